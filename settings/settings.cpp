#include "settings/settings.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/profile.h"
#include "settings/settings_edits.h"
#include "settings/settings_keys.h"

namespace nuvo {
namespace {

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

using detail::EnvKey;
using detail::HostKey;
using detail::Key;
using detail::KeyKind;
using detail::kEnvKeys;
using detail::kHostCount;
using detail::kHostKeys;
using detail::kWindowKeys;

constexpr char kDefaultPhoneTxt[] = "phone.txt";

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

// The file as one load sees it: read once, with every value the load writes back gathered and
// written in one replacement at the end (write), so that a start with many keys missing does
// not rewrite the file per key. Reading without write leaves the file untouched.
using LoadFile = detail::SettingsEdits;

// Reads one key into `value` as its table entry says, gathering the default it has to write
// back.
template <typename Record>
void readValue(LoadFile& file, const char* section, const char* keyName, const Key<Record>& key,
               std::int32_t& value) {
    char text[kPhoneTxtLength + 1];
    int count = file.get(section, keyName, text, key.width + 1);
    bool valid = count > 0;
    if (valid) {
        if (key.kind == KeyKind::Digit) {
            valid = text[0] >= '0' + key.min && text[0] <= '0' + key.max;
            value = text[0] - '0';
        } else {
            value = parseNumber(text);
            valid = !key.checked || (value >= key.min && value <= key.max);
        }
    }
    if (valid) return;
    value = key.fallback;
    if (count == 0 ? !key.writeFallback : key.keepInvalid) return;
    file.putNumber(section, keyName, key.fallback);
}

void migrateOldLayout(LoadFile& file) {
    char probe[64];
    if (file.get(kEnvSection, nullptr, probe, sizeof probe) > 0) return;
    for (const char* key : kMigratedKeys) {
        char value[2];
        if (file.get(kHostSection, key, value, sizeof value) == 0) continue;
        // Moved as the file spells it, quotes included, so that it reads back the same (a
        // path with blanks at its ends is kept within quotes). Old and new key go together.
        const auto written = file.writtenValue(kHostSection, key);
        if (!written) continue;
        file.put(kEnvSection, key, written->c_str());
        file.put(kHostSection, key, nullptr);
    }
}

void loadEnvironmentKey(LoadFile& file, const EnvKey& key, Settings& settings) {
    if (key.kind == KeyKind::Mark) {
        // Missing or not a mark: nothing warned yet; the file is left as it is.
        char text[32];
        settings.BudgetWarned = BudgetMark{};
        if (file.get(kEnvSection, key.name, text, key.width + 1) > 0)
            parseBudgetMark(text, settings.BudgetWarned);
        return;
    }
    if (key.kind == KeyKind::Text) {
        if (file.get(kEnvSection, key.name, settings.PhoneTxt, sizeof settings.PhoneTxt) > 0)
            return;
        std::strcpy(settings.PhoneTxt, kDefaultPhoneTxt);
        file.put(kEnvSection, key.name, kDefaultPhoneTxt);
        return;
    }
    std::int32_t value = 0;
    readValue(file, kEnvSection, key.name, key, value);
    key.ref.set(settings, value);
}

// The stored name of a slot, padded with blanks to the 29 characters of the log. A name that
// holds a NUL cannot be told from its padding: it counts as missing.
void loadHostName(LoadFile& file, int slot, HostEntry& host) {
    char key[10];
    hostKeyName(detail::kHostNameKey.name, slot, key);
    char name[kHostNameLength + 1];
    const int count = file.get(kHostSection, key, name, sizeof name);
    if (count == 0 || std::strlen(name) < static_cast<std::size_t>(count)) {
        std::snprintf(name, sizeof name, "Net #%02d", slot);
        file.put(kHostSection, key, name);
    }
    std::size_t length = std::strlen(name);
    std::memcpy(host.name, name, length);
    std::memset(host.name + length, ' ', kHostNameLength - length);
    host.name[kHostNameLength] = '\0';
}

void loadHost(LoadFile& file, int slot, HostEntry& host) {
    loadHostName(file, slot, host);
    for (const HostKey& hostKey : kHostKeys) {
        if (hostKey.kind == KeyKind::Text) continue;
        char key[10];
        hostKeyName(hostKey.name, slot, key);
        std::int32_t value = 0;
        readValue(file, kHostSection, key, hostKey, value);
        hostKey.ref.set(host, value);
    }
    host.selected = 1;
}

// Everything a load reads, in the order of the file's keys; the defaults it needs are gathered
// in `file`.
void readSettings(LoadFile& file, Settings& settings, HostTable& table) {
    migrateOldLayout(file);

    for (const EnvKey& key : kEnvKeys) loadEnvironmentKey(file, key, settings);
    settings.viewMode = settings.GraphMode;

    std::int32_t count = 0;
    readValue(file, kHostSection, kHostCount.name, kHostCount, count);
    // The register has 64 slots; hosts stored beyond them stay in the file untouched.
    table.NumofNet = static_cast<std::int16_t>(count < kHostCapacity ? count : kHostCapacity);
    for (int slot = 0; slot < table.NumofNet; ++slot) loadHost(file, slot, table.hosts[slot]);

    for (const EnvKey& key : kWindowKeys) loadEnvironmentKey(file, key, settings);
}

// Several values of one save written together, so that they land in one replacement.
int saveNumbers(const EnvKey* begin, const EnvKey* end, const Settings& settings,
                bool (*wanted)(const EnvKey&)) {
    detail::SettingsEdits file;
    for (const EnvKey* key = begin; key != end; ++key) {
        if (wanted(*key)) file.putNumber(kEnvSection, key->name, key->ref.get(settings));
    }
    return file.write();
}

}  // namespace

void hostKeyName(const char* prefix, int slot, char (&key)[10]) noexcept {
    std::snprintf(key, sizeof key, "%.7s%02u", prefix, static_cast<unsigned>(slot) % 100u);
}

void detail::settingNumberText(std::int32_t value, char (&text)[16]) noexcept {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
}

int writeSettingNumber(const char* section, const char* key, std::int32_t value) {
    char text[16];
    detail::settingNumberText(value, text);
    return WritePrivateProfileString(section, key, text, kSettingsFile);
}

void budgetMarkText(const BudgetMark& mark, char (&text)[32]) noexcept {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %d", mark.year, mark.month, mark.day,
                  mark.share);
}

int parseBudgetMark(const char* text, BudgetMark& mark) noexcept {
    int year = 0, month = 0, day = 0, share = 0, used = 0;
    if (std::sscanf(text, "%4d-%2d-%2d %3d%n", &year, &month, &day, &share, &used) != 4 ||
        text[used] != '\0')
        return 0;
    static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] ||
        share < 1 || share > 100)
        return 0;
    mark = BudgetMark{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                      static_cast<std::int16_t>(day), static_cast<std::int16_t>(share)};
    return 1;
}

int loadSettings(Settings& settings, HostTable& table) {
    LoadFile file;
    readSettings(file, settings, table);
    return file.write();
}

void loadSettingsReadOnly(Settings& settings, HostTable& table) {
    LoadFile file;
    readSettings(file, settings, table);  // the gathered write-backs are dropped with `file`
}

void loadSettingsFromText(std::string bytes, Settings& settings, HostTable& table) {
    LoadFile file(std::move(bytes));
    readSettings(file, settings, table);
}

int saveEnvironment(const Settings& settings) {
    return saveNumbers(std::begin(kEnvKeys), std::end(kEnvKeys), settings,
                       [](const EnvKey& key) { return key.environmentSave; });
}

int saveWindowPosition(const Settings& settings) {
    return saveNumbers(std::begin(kWindowKeys), std::end(kWindowKeys), settings,
                       [](const EnvKey&) { return true; });
}

int saveVersionStamp(Settings& settings) {
    if (!writeSettingNumber(kEnvSection, detail::kVersionKey.name, kVersionStamp)) return 0;
    settings.Version = kVersionStamp;
    return 1;
}

int loadSettingsAtStartUp(Settings& settings, HostTable& table) {
    // The stamp goes with the load's own write-backs: one write at start-up, at most.
    LoadFile file;
    readSettings(file, settings, table);
    const bool stamp = settings.Version < kVersionStamp;
    if (stamp) file.putNumber(kEnvSection, detail::kVersionKey.name, kVersionStamp);
    if (!file.write()) return 0;
    if (stamp) settings.Version = kVersionStamp;
    return 1;
}

int peekExecOne() {
    char value[2] = {};
    GetPrivateProfileString(kEnvSection, detail::kExecOneKey.name, "", value, sizeof value,
                            kSettingsFile);
    return value[0] == '1' ? 1 : 0;
}

}  // namespace nuvo
