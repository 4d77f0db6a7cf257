// The writes made after start-up, each named after what it saves. A save of several keys
// gathers them and writes them in one replacement of the file: all of them or, when the file
// cannot be written, none, so that a failure never leaves the file half updated.
#include <algorithm>
#include <cstring>

#include "platform/profile.h"
#include "settings/settings.h"
#include "settings/settings_edits.h"
#include "settings/stored_value.h"

namespace nuvo {

namespace {

// The keys of one save, gathered for one write, with the writes of the host keys.
class SaveEdits : public detail::SettingsEdits {
  public:
    void putHostNumber(const char* prefix, int slot, std::int32_t value) {
        char key[10];
        hostKeyName(prefix, slot, key);
        putNumber(kHostSection, key, value);
    }
    // `keepOneBlank`: a name of blanks only is written as one blank instead of nothing.
    void putHostName(const HostEntry& host, int slot, bool keepOneBlank) {
        std::size_t length = ::strnlen(host.name, kHostNameLength);
        const std::size_t least = keepOneBlank ? 1 : 0;
        while (length > least && host.name[length - 1] == ' ') --length;
        char value[kHostNameLength + 3];
        storedValueOf(host.name, length, value);
        char key[10];
        hostKeyName("NetName", slot, key);
        put(kHostSection, key, value);
    }
    void removeHostKeys(int slot) {
        for (const char* prefix : {"NetName", "NetArea", "NetType", "NetServ"}) {
            char key[10];
            hostKeyName(prefix, slot, key);
            put(kHostSection, key, nullptr);
        }
    }
};

}  // namespace

int saveLogPath(const Settings& settings) {
    char value[kPhoneTxtLength + 3];
    storedValueOf(settings.PhoneTxt, ::strnlen(settings.PhoneTxt, kPhoneTxtLength), value);
    return platform::WritePrivateProfileString(kEnvSection, "PhoneTxt", value, kSettingsFile);
}

int saveNewHost(const HostTable& table, int slot) {
    if (slot < 0 || slot >= kHostCapacity) return 0;
    const HostEntry& host = table.hosts[slot];
    SaveEdits file;
    file.putNumber(kHostSection, "NumofNet", table.NumofNet);
    file.putHostName(host, slot, true);
    file.putHostNumber("NetArea", slot, host.distanceBand);
    file.putHostNumber("NetType", slot, host.billingType);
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
        file.putHostName(host, slot, false);
        file.putHostNumber("NetArea", slot, host.distanceBand);
        file.putHostNumber("NetType", slot, host.billingType);
        file.putHostNumber("NetServ", slot, host.discountTarget);
    }
    if (table.NumofNet != oldCount) file.putNumber(kHostSection, "NumofNet", table.NumofNet);
    return file.write();
}

int saveDiscountService(const Settings& settings, const HostTable& table) {
    SaveEdits file;
    file.putNumber(kEnvSection, "Service", settings.Service);
    const int slots = usedSlots(table);
    for (int slot = 0; slot < slots; ++slot) {
        file.putHostNumber("NetServ", slot, table.hosts[slot].discountTarget);
    }
    return file.write();
}

}  // namespace nuvo
