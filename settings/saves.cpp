// The writes made after start-up, each named after what it saves. A save of several keys
// gathers them and writes them in one replacement of the file: all of them or, when the file
// cannot be written, none, so that a failure never leaves the file half updated.
#include <cstring>

#include "platform/profile.h"
#include "settings/settings.h"
#include "settings/settings_edits.h"
#include "settings/settings_keys.h"
#include "settings/stored_value.h"

namespace nuvo {

namespace {

using detail::HostKey;
using detail::kHostKeys;

// The keys of one save, gathered for one write, with the writes of the host keys.
class SaveEdits : public detail::SettingsEdits {
  public:
    void putHostNumber(const HostKey& hostKey, int slot, const HostEntry& host) {
        char key[10];
        hostKeyName(hostKey.name, slot, key);
        putNumber(kHostSection, key, hostKey.ref.get(host));
    }
    // `keepOneBlank`: a name of blanks only is written as one blank instead of nothing.
    void putHostName(const HostEntry& host, int slot, bool keepOneBlank) {
        std::size_t length = ::strnlen(host.name, kHostNameLength);
        const std::size_t least = keepOneBlank ? 1 : 0;
        while (length > least && host.name[length - 1] == ' ') --length;
        char value[kHostNameLength + 3];
        storedValueOf(host.name, length, value);
        char key[10];
        hostKeyName(detail::kHostNameKey.name, slot, key);
        put(kHostSection, key, value);
    }
    // Every key of the slot in the table's order, or only those a registration writes.
    void putHost(const HostEntry& host, int slot, bool newHost) {
        for (const HostKey& hostKey : kHostKeys) {
            if (newHost && !hostKey.newHostSave) continue;
            if (hostKey.kind == detail::KeyKind::Text) {
                putHostName(host, slot, newHost);
            } else {
                putHostNumber(hostKey, slot, host);
            }
        }
    }
    void removeHostKeys(int slot) {
        for (const HostKey& hostKey : kHostKeys) {
            char key[10];
            hostKeyName(hostKey.name, slot, key);
            put(kHostSection, key, nullptr);
        }
    }
};

}  // namespace

int saveLogPath(const Settings& settings) {
    char value[kPhoneTxtLength + 3];
    storedValueOf(settings.PhoneTxt, ::strnlen(settings.PhoneTxt, kPhoneTxtLength), value);
    return platform::WritePrivateProfileString(kEnvSection, detail::kPhoneTxtKey.name, value,
                                               kSettingsFile);
}

int saveBudget(const Settings& settings) {
    SaveEdits file;
    file.putNumber(kEnvSection, detail::kBudgetKey.name, detail::kBudgetKey.ref.get(settings));
    file.put(kEnvSection, detail::kBudgetWarnedKey.name, nullptr);
    return file.write();
}

int saveBudgetWarned(const Settings& settings) {
    char text[32];
    budgetMarkText(settings.BudgetWarned, text);
    return platform::WritePrivateProfileString(kEnvSection, detail::kBudgetWarnedKey.name, text,
                                               kSettingsFile);
}

int saveNewHost(const HostTable& table, int slot) {
    if (slot < 0 || slot >= kHostCapacity) return 0;
    SaveEdits file;
    file.putNumber(kHostSection, detail::kHostCount.name, table.NumofNet);
    file.putHost(table.hosts[slot], slot, true);
    return file.write();
}

int saveHostRegister(const HostTable& table, int oldCount) {
    SaveEdits file;
    const int slots = usedSlots(oldCount);
    for (int slot = 0; slot < slots; ++slot) {
        const HostEntry& host = table.hosts[slot];
        if (host.name[0] == '\0') {
            file.removeHostKeys(slot);
            continue;
        }
        file.putHost(host, slot, false);
    }
    if (table.NumofNet != oldCount) {
        file.putNumber(kHostSection, detail::kHostCount.name, table.NumofNet);
    }
    return file.write();
}

int saveDiscountService(const Settings& settings, const HostTable& table) {
    SaveEdits file;
    file.putNumber(kEnvSection, detail::kServiceKey.name, detail::kServiceKey.ref.get(settings));
    const int slots = usedSlots(table);
    for (int slot = 0; slot < slots; ++slot) {
        file.putHostNumber(detail::kDiscountTargetKey, slot, table.hosts[slot]);
    }
    return file.write();
}

}  // namespace nuvo
