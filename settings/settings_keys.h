// The keys of NUVO.INI, one table per group: how each is read, checked and defaulted, the field
// it fills and which saves write it. Every key's name is spelled here once; the load and the
// saves of this folder walk the tables or find a key by its name, so that a row may move
// without a position elsewhere going stale. Only the settings library includes this header.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "records/records.h"
#include "settings/settings.h"

namespace nuvo::detail {

enum class KeyKind : std::uint8_t {
    Text,  // any characters
    Number,  // decimal, checked against min..max when `checked`
    Digit,  // one character '0' + min .. '0' + max
    Mark,  // a BudgetMark, "1996-11-01 90"
};

// How a stored value reaches a field of the record it belongs to.
template <typename Record>
struct FieldRef {
    void (*set)(Record&, std::int32_t);
    std::int32_t (*get)(const Record&);
};

template <typename Member>
struct MemberOf;
template <typename Value, typename Owner>
struct MemberOf<Value Owner::*> {
    using Record = Owner;
    using Field = Value;
};

template <auto Member>
constexpr auto field() {
    using Record = typename MemberOf<decltype(Member)>::Record;
    using Value = typename MemberOf<decltype(Member)>::Field;
    return FieldRef<Record>{[](Record& r, std::int32_t v) { r.*Member = static_cast<Value>(v); },
                            [](const Record& r) { return static_cast<std::int32_t>(r.*Member); }};
}

template <typename Record>
struct Key {
    const char* name;
    int width = 0;  // characters read
    KeyKind kind = KeyKind::Number;
    bool checked = false;  // a Number outside min..max is invalid; false: any value is taken
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t fallback = 0;  // when missing or invalid
    bool writeFallback = true;  // a missing value's default is written back
    // An invalid value is taken as the default and left in the file as the user wrote it: the
    // keys of NUVO's own that are written only once the user sets them.
    bool keepInvalid = false;
    bool environmentSave = false;  // written by saveEnvironment
    bool newHostSave = false;  // written by saveNewHost
    FieldRef<Record> ref{nullptr, nullptr};  // none for the texts, read into their own buffers
};

using EnvKey = Key<Settings>;
using HostKey = Key<HostEntry>;

// clang-format off

// "NUVO Env" in the order it is read (the window position comes after the host register).
inline constexpr EnvKey kEnvKeys[] = {
    {.name = "Version",     .width = 5, .writeFallback = false, .ref = field<&Settings::Version>()},
    {.name = "PhoneTxt",    .width = kPhoneTxtLength, .kind = KeyKind::Text},
    {.name = "GraphMode",   .width = 1, .kind = KeyKind::Digit, .max = 3, .environmentSave = true, .ref = field<&Settings::GraphMode>()},
    {.name = "StartDay",    .width = 2, .checked = true, .min = 1, .max = 28, .fallback = 1, .environmentSave = true, .ref = field<&Settings::StartDay>()},
    {.name = "ReadBak",     .width = 1, .kind = KeyKind::Digit, .max = 1, .environmentSave = true, .ref = field<&Settings::ReadBak>()},
    {.name = "ChangeScale", .width = 1, .kind = KeyKind::Digit, .max = 1, .environmentSave = true, .ref = field<&Settings::ChangeScale>()},
    {.name = "AddKotei",    .width = 1, .kind = KeyKind::Digit, .max = 1, .environmentSave = true, .ref = field<&Settings::AddKotei>()},
    {.name = "NoUseOldNTT", .width = 1, .kind = KeyKind::Digit, .max = 1, .environmentSave = true, .ref = field<&Settings::NoUseOldNTT>()},
    {.name = "ExecOne",     .width = 1, .kind = KeyKind::Digit, .max = 1, .environmentSave = true, .ref = field<&Settings::ExecOne>()},
    {.name = "StopBeep",    .width = 1, .kind = KeyKind::Digit, .max = 1, .environmentSave = true, .ref = field<&Settings::StopBeep>()},
    {.name = "BillStart",   .width = 1, .kind = KeyKind::Digit, .max = 1, .environmentSave = true, .ref = field<&Settings::BillStart>()},
    {.name = "Service",     .width = 3, .checked = true, .max = 14, .ref = field<&Settings::Service>()},
    {.name = "Budget",      .width = 7, .checked = true, .max = kBudgetLimit, .writeFallback = false, .keepInvalid = true, .ref = field<&Settings::Budget>()},
    {.name = "BudgetWarned", .width = 23, .kind = KeyKind::Mark, .writeFallback = false, .keepInvalid = true},
};

inline constexpr EnvKey kWindowKeys[] = {
    {.name = "WinPosX", .width = 5, .fallback = 30, .ref = field<&Settings::WinPosX>()},
    {.name = "WinPosY", .width = 5, .fallback = 30, .ref = field<&Settings::WinPosY>()},
};

// The keys of a host slot, each followed by the slot's two digits, in the order the saves
// write them.
inline constexpr HostKey kHostKeys[] = {
    {.name = "NetName", .width = kHostNameLength, .kind = KeyKind::Text, .newHostSave = true},
    {.name = "NetArea", .width = 2, .checked = true, .max = 9, .newHostSave = true, .ref = field<&HostEntry::distanceBand>()},
    {.name = "NetType", .width = 2, .checked = true, .max = 26, .newHostSave = true, .ref = field<&HostEntry::billingType>()},
    {.name = "NetServ", .width = 2, .checked = true, .max = 1, .ref = field<&HostEntry::discountTarget>()},
};

inline constexpr HostKey kHostCount{.name = "NumofNet", .width = 3, .checked = true, .max = 100};

// clang-format on

// The row of `name`; a name the table does not hold stops the build.
template <typename Record, std::size_t Size>
consteval const Key<Record>& keyNamed(const Key<Record> (&table)[Size], std::string_view name) {
    for (const Key<Record>& key : table) {
        if (name == key.name) return key;
    }
    throw "no key of this name";  // not a constant expression
}

inline constexpr const EnvKey& kVersionKey = keyNamed(kEnvKeys, "Version");
inline constexpr const EnvKey& kPhoneTxtKey = keyNamed(kEnvKeys, "PhoneTxt");
inline constexpr const EnvKey& kServiceKey = keyNamed(kEnvKeys, "Service");
inline constexpr const EnvKey& kExecOneKey = keyNamed(kEnvKeys, "ExecOne");
inline constexpr const EnvKey& kBudgetKey = keyNamed(kEnvKeys, "Budget");
inline constexpr const EnvKey& kBudgetWarnedKey = keyNamed(kEnvKeys, "BudgetWarned");
inline constexpr const HostKey& kHostNameKey = keyNamed(kHostKeys, "NetName");
inline constexpr const HostKey& kDiscountTargetKey = keyNamed(kHostKeys, "NetServ");

}  // namespace nuvo::detail
