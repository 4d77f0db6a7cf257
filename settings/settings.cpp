#include "settings/settings.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/profile.h"

namespace nuvo {
namespace {

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

enum class Kind : std::uint8_t {
    Text,  // any characters
    Number,  // decimal, checked against min..max unless unchecked
    Digit,  // one character '0' + min .. '0' + max
};

// How a stored value reaches a field of the record it belongs to.
template <typename Record>
struct FieldRef {
    void (*set)(Record&, std::int32_t);
    std::int32_t (*get)(const Record&);
};

template <auto Member, typename Record>
constexpr FieldRef<Record> field() {
    using Value = std::remove_cvref_t<decltype(std::declval<Record&>().*Member)>;
    return {[](Record& r, std::int32_t v) { r.*Member = static_cast<Value>(v); },
            [](const Record& r) { return static_cast<std::int32_t>(r.*Member); }};
}

template <typename Record>
struct Key {
    const char* name;
    int width;  // characters read
    Kind kind;
    bool checked;  // false: any value is taken
    std::int32_t min;
    std::int32_t max;
    std::int32_t fallback;  // when missing or invalid
    bool writeFallback;  // a missing value's default is written back
    bool environmentSave;  // written by saveEnvironment
    FieldRef<Record> ref;
};

using EnvKey = Key<Settings>;
using HostKey = Key<HostEntry>;

constexpr FieldRef<Settings> kNoField{nullptr, nullptr};

// "NUVO Env" in the order it is read (the window position comes after the host register).
constexpr EnvKey kEnvKeys[] = {
    {"Version", 5, Kind::Number, false, 0, 0, 0, false, false, field<&Settings::Version, Settings>()},
    {"PhoneTxt", kPhoneTxtLength, Kind::Text, false, 0, 0, 0, true, false, kNoField},
    {"GraphMode", 1, Kind::Digit, true, 0, 3, 0, true, true, field<&Settings::GraphMode, Settings>()},
    {"StartDay", 2, Kind::Number, true, 1, 28, 1, true, true, field<&Settings::StartDay, Settings>()},
    {"ReadBak", 1, Kind::Digit, true, 0, 1, 0, true, true, field<&Settings::ReadBak, Settings>()},
    {"ChangeScale", 1, Kind::Digit, true, 0, 1, 0, true, true, field<&Settings::ChangeScale, Settings>()},
    {"AddKotei", 1, Kind::Digit, true, 0, 1, 0, true, true, field<&Settings::AddKotei, Settings>()},
    {"NoUseOldNTT", 1, Kind::Digit, true, 0, 1, 0, true, true, field<&Settings::NoUseOldNTT, Settings>()},
    {"ExecOne", 1, Kind::Digit, true, 0, 1, 0, true, true, field<&Settings::ExecOne, Settings>()},
    {"StopBeep", 1, Kind::Digit, true, 0, 1, 0, true, true, field<&Settings::StopBeep, Settings>()},
    {"BillStart", 1, Kind::Digit, true, 0, 1, 0, true, true, field<&Settings::BillStart, Settings>()},
    {"Service", 3, Kind::Number, true, 0, 14, 0, true, false, field<&Settings::Service, Settings>()},
};

constexpr EnvKey kWindowKeys[] = {
    {"WinPosX", 5, Kind::Number, false, 0, 0, 30, true, false, field<&Settings::WinPosX, Settings>()},
    {"WinPosY", 5, Kind::Number, false, 0, 0, 30, true, false, field<&Settings::WinPosY, Settings>()},
};

constexpr char kDefaultPhoneTxt[] = "phone.txt";

// Keys of a host slot, each followed by the slot's two digits.
constexpr HostKey kHostKeys[] = {
    {"NetName", kHostNameLength, Kind::Text, false, 0, 0, 0, true, false, {nullptr, nullptr}},
    {"NetArea", 2, Kind::Number, true, 0, 9, 0, true, false, field<&HostEntry::distanceBand, HostEntry>()},
    {"NetType", 2, Kind::Number, true, 0, 26, 0, true, false, field<&HostEntry::billingType, HostEntry>()},
    {"NetServ", 2, Kind::Number, true, 0, 1, 0, true, false, field<&HostEntry::discountTarget, HostEntry>()},
};

constexpr HostKey kHostCount{"NumofNet", 3, Kind::Number, true, 0, 100, 0, true, false, {nullptr, nullptr}};

// Moved from "NUVO" to "NUVO Env" when a file of the old layout has no "NUVO Env" yet.
constexpr const char* kMigratedKeys[] = {
    "PhoneTxt", "WinPosX", "WinPosY",   "StartDay", "BillStart", "Service",
    "GraphMode", "ReadBak", "ChangeScale", "ExecOne", "AddKotei",  "StopBeep",
};

// A decimal number as the old runtime read one: leading white space, one sign, digits up to the
// first other character; no digits give 0.
std::int32_t parseNumber(const char* s) noexcept {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') ++s;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    std::int32_t value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) value = value * 10 + (*s - '0');
    return negative ? -value : value;
}

// Reads one key into `value` as its table entry says. Returns 1, or 0 when the default it had
// to write back could not be written.
template <typename Record>
int readValue(const char* section, const char* keyName, const Key<Record>& key, std::int32_t& value) {
    char text[kPhoneTxtLength + 1];
    int count = GetPrivateProfileString(section, keyName, "", text, key.width + 1, kSettingsFile);
    bool valid = count > 0;
    if (valid) {
        if (key.kind == Kind::Digit) {
            valid = text[0] >= '0' + key.min && text[0] <= '0' + key.max;
            value = text[0] - '0';
        } else {
            value = parseNumber(text);
            valid = !key.checked || (value >= key.min && value <= key.max);
        }
    }
    if (valid) return 1;
    value = key.fallback;
    if (count == 0 && !key.writeFallback) return 1;
    return writeSettingNumber(section, keyName, key.fallback);
}

void migrateOldLayout() {
    char probe[64];
    if (GetPrivateProfileString(kEnvSection, nullptr, "", probe, sizeof probe, kSettingsFile) > 0)
        return;
    for (const char* key : kMigratedKeys) {
        char value[kPhoneTxtLength + 1];
        if (GetPrivateProfileString(kHostSection, key, "", value, sizeof value, kSettingsFile) == 0)
            continue;
        // Failed moves are passed over, but the old key goes only once its value is safe.
        if (WritePrivateProfileString(kEnvSection, key, value, kSettingsFile))
            WritePrivateProfileString(kHostSection, key, nullptr, kSettingsFile);
    }
}

int loadEnvironmentKey(const EnvKey& key, Settings& settings) {
    if (key.kind == Kind::Text) {
        if (GetPrivateProfileString(kEnvSection, key.name, "", settings.PhoneTxt,
                                    sizeof settings.PhoneTxt, kSettingsFile) > 0)
            return 1;
        std::strcpy(settings.PhoneTxt, kDefaultPhoneTxt);
        return WritePrivateProfileString(kEnvSection, key.name, kDefaultPhoneTxt, kSettingsFile);
    }
    std::int32_t value = 0;
    int ok = readValue(kEnvSection, key.name, key, value);
    key.ref.set(settings, value);
    return ok;
}

// The stored name of a slot, padded with blanks to the 29 characters of the log.
int loadHostName(int slot, HostEntry& host) {
    char key[10];
    hostKeyName(kHostKeys[0].name, slot, key);
    char name[kHostNameLength + 1];
    if (GetPrivateProfileString(kHostSection, key, "", name, sizeof name, kSettingsFile) == 0) {
        std::snprintf(name, sizeof name, "Net #%02d", slot);
        if (!WritePrivateProfileString(kHostSection, key, name, kSettingsFile)) return 0;
    }
    std::size_t length = std::strlen(name);
    std::memcpy(host.name, name, length);
    std::memset(host.name + length, ' ', kHostNameLength - length);
    host.name[kHostNameLength] = '\0';
    return 1;
}

int loadHost(int slot, HostEntry& host) {
    if (!loadHostName(slot, host)) return 0;
    for (const HostKey& hostKey : kHostKeys) {
        if (hostKey.kind == Kind::Text) continue;
        char key[10];
        hostKeyName(hostKey.name, slot, key);
        std::int32_t value = 0;
        if (!readValue(kHostSection, key, hostKey, value)) return 0;
        hostKey.ref.set(host, value);
    }
    host.selected = 1;
    return 1;
}

}  // namespace

void hostKeyName(const char* prefix, int slot, char (&key)[10]) noexcept {
    std::snprintf(key, sizeof key, "%.7s%02u", prefix, static_cast<unsigned>(slot) % 100u);
}

int writeSettingNumber(const char* section, const char* key, std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return WritePrivateProfileString(section, key, text, kSettingsFile);
}

int loadSettings(Settings& settings, HostTable& table) {
    migrateOldLayout();

    for (const EnvKey& key : kEnvKeys)
        if (!loadEnvironmentKey(key, settings)) return 0;
    settings.viewMode = settings.GraphMode;

    std::int32_t count = 0;
    if (!readValue(kHostSection, kHostCount.name, kHostCount, count)) return 0;
    // The register has 64 slots; hosts stored beyond them stay in the file untouched.
    table.NumofNet = static_cast<std::int16_t>(count < kHostCapacity ? count : kHostCapacity);
    for (int slot = 0; slot < table.NumofNet; ++slot)
        if (!loadHost(slot, table.hosts[slot])) return 0;

    for (const EnvKey& key : kWindowKeys)
        if (!loadEnvironmentKey(key, settings)) return 0;
    return 1;
}

int saveEnvironment(const Settings& settings) {
    for (const EnvKey& key : kEnvKeys) {
        if (!key.environmentSave) continue;
        if (!writeSettingNumber(kEnvSection, key.name, key.ref.get(settings))) return 0;
    }
    return 1;
}

namespace {

// Counts the stored keys of a save of several.
struct KeyCounter {
    int* out;
    int count = 0;
    int stored(int ok) {
        if (ok) ++count;
        if (out) *out = count;
        return ok;
    }
};

int writeHostSlot(const HostEntry& host, int slot, KeyCounter& counter) {
    char key[10];
    if (host.name[0] == '\0') {
        for (const HostKey& hostKey : kHostKeys) {
            hostKeyName(hostKey.name, slot, key);
            if (!counter.stored(WritePrivateProfileString(kHostSection, key, nullptr, kSettingsFile)))
                return 0;
        }
        return 1;
    }
    char name[kHostNameLength + 1];
    std::size_t length = strnlen(host.name, kHostNameLength);
    std::memcpy(name, host.name, length);
    while (length > 0 && name[length - 1] == ' ') --length;
    name[length] = '\0';
    hostKeyName(kHostKeys[0].name, slot, key);
    if (!counter.stored(WritePrivateProfileString(kHostSection, key, name, kSettingsFile))) return 0;
    for (const HostKey& hostKey : kHostKeys) {
        if (hostKey.kind == Kind::Text) continue;
        hostKeyName(hostKey.name, slot, key);
        if (!counter.stored(writeSettingNumber(kHostSection, key, hostKey.ref.get(host)))) return 0;
    }
    return 1;
}

}  // namespace

int saveHostRegister(const HostTable& table, int oldCount, int* keysWritten) {
    KeyCounter counter{keysWritten};
    if (keysWritten) *keysWritten = 0;
    const int slots = oldCount < kHostCapacity ? oldCount : kHostCapacity;
    for (int slot = 0; slot < slots; ++slot)
        if (!writeHostSlot(table.hosts[slot], slot, counter)) return 0;
    if (table.NumofNet != oldCount &&
        !counter.stored(writeSettingNumber(kHostSection, kHostCount.name, table.NumofNet)))
        return 0;
    return 1;
}

int saveDiscountService(const Settings& settings, const HostTable& table, int* keysWritten) {
    KeyCounter counter{keysWritten};
    if (keysWritten) *keysWritten = 0;
    if (!counter.stored(writeSettingNumber(kEnvSection, "Service", settings.Service))) return 0;
    const int slots = table.NumofNet < kHostCapacity ? table.NumofNet : kHostCapacity;
    for (int slot = 0; slot < slots; ++slot) {
        char key[10];
        hostKeyName("NetServ", slot, key);
        if (!counter.stored(writeSettingNumber(kHostSection, key, table.hosts[slot].discountTarget)))
            return 0;
    }
    return 1;
}

int savePhoneTxt(const Settings& settings) {
    return WritePrivateProfileString(kEnvSection, "PhoneTxt", settings.PhoneTxt, kSettingsFile);
}

int saveWindowPosition(const Settings& settings) {
    for (const EnvKey& key : kWindowKeys)
        if (!writeSettingNumber(kEnvSection, key.name, key.ref.get(settings))) return 0;
    return 1;
}

int saveVersionStamp(Settings& settings) {
    if (!writeSettingNumber(kEnvSection, kEnvKeys[0].name, kVersionStamp)) return 0;
    settings.Version = kVersionStamp;
    return 1;
}

int loadSettingsAtStartUp(Settings& settings, HostTable& table) {
    if (!loadSettings(settings, table)) return 0;
    if (settings.Version < kVersionStamp && !saveVersionStamp(settings)) return 0;
    return 1;
}

int peekExecOne() {
    char value[2] = {};
    GetPrivateProfileString(kEnvSection, "ExecOne", "", value, sizeof value, kSettingsFile);
    return value[0] == '1' ? 1 : 0;
}

}  // namespace nuvo
