// The writes made after start-up, each named after what it saves.
#include <algorithm>
#include <cstring>

#include "platform/profile.h"
#include "settings/settings.h"
#include "settings/stored_value.h"

namespace nuvo {

using platform::WritePrivateProfileString;

namespace {

// `keepOneBlank`: a name of blanks only is written as one blank instead of nothing.
int writeHostName(const HostEntry& host, int slot, bool keepOneBlank) {
    std::size_t length = ::strnlen(host.name, kHostNameLength);
    const std::size_t least = keepOneBlank ? 1 : 0;
    while (length > least && host.name[length - 1] == ' ') --length;
    char value[kHostNameLength + 3];
    storedValueOf(host.name, length, value);
    char key[10];
    hostKeyName("NetName", slot, key);
    return WritePrivateProfileString(kHostSection, key, value, kSettingsFile);
}

int writeHostNumber(const char* prefix, int slot, std::int32_t value) {
    char key[10];
    hostKeyName(prefix, slot, key);
    return writeSettingNumber(kHostSection, key, value);
}

int removeHostKeys(int slot) {
    int ok = 1;
    for (const char* prefix : {"NetName", "NetArea", "NetType", "NetServ"}) {
        char key[10];
        hostKeyName(prefix, slot, key);
        if (!WritePrivateProfileString(kHostSection, key, nullptr, kSettingsFile)) ok = 0;
    }
    return ok;
}

}  // namespace

int saveLogPath(const Settings& settings) {
    char value[kPhoneTxtLength + 3];
    storedValueOf(settings.PhoneTxt, ::strnlen(settings.PhoneTxt, kPhoneTxtLength), value);
    return WritePrivateProfileString(kEnvSection, "PhoneTxt", value, kSettingsFile);
}

int saveNewHost(const HostTable& table, int slot) {
    if (slot < 0 || slot >= kHostCapacity) return 0;
    const HostEntry& host = table.hosts[slot];
    return writeSettingNumber(kHostSection, "NumofNet", table.NumofNet) &&
           writeHostName(host, slot, true) &&
           writeHostNumber("NetArea", slot, host.distanceBand) &&
           writeHostNumber("NetType", slot, host.billingType);
}

int saveHostRegister(const HostTable& table, int oldCount) {
    int ok = 1;
    const int slots = std::min(oldCount, kHostCapacity);
    for (int slot = 0; slot < slots; ++slot) {
        const HostEntry& host = table.hosts[slot];
        if (host.name[0] == '\0') {
            ok = removeHostKeys(slot) && ok;
            continue;
        }
        ok = writeHostName(host, slot, false) && ok;
        ok = writeHostNumber("NetArea", slot, host.distanceBand) && ok;
        ok = writeHostNumber("NetType", slot, host.billingType) && ok;
        ok = writeHostNumber("NetServ", slot, host.discountTarget) && ok;
    }
    if (table.NumofNet != oldCount) {
        ok = writeSettingNumber(kHostSection, "NumofNet", table.NumofNet) && ok;
    }
    return ok;
}

int saveDiscountService(const Settings& settings, const HostTable& table) {
    if (!writeSettingNumber(kEnvSection, "Service", settings.Service)) return 0;
    const int slots = std::min<int>(table.NumofNet, kHostCapacity);
    for (int slot = 0; slot < slots; ++slot) {
        if (!writeHostNumber("NetServ", slot, table.hosts[slot].discountTarget)) return 0;
    }
    return 1;
}

}  // namespace nuvo
