// The access charge of one call at the online service behind its host, by the host's
// `BillingType`, and the running state of the schemes whose price depends on earlier calls.
#pragma once

#include <cstdint>

#include "records/records.h"
#include "tariffs/access_rules.h"
#include "tariffs/billing_types.h"
#include "tariffs/unit_division.h"

namespace nuvo {

// Price generation of the online services; only the NIFTY-Serve types (1, 2, 25, 26) differ.
enum class AccessTariffEra : std::int16_t {
    Before1994 = -1,  // up to 31 July 1994
    From1994 = 0,     // 1 August 1994 to 31 March 1996
    From1996 = 1,     // from 1 April 1996
};

AccessTariffEra accessTariffEra(std::int16_t year, std::int16_t month, std::int16_t day) noexcept;

// What the calls of one log reading have used so far, for the free allowances and monthly caps.
// Hosts of one billing type share it, and some types share an allowance ({14, 20}, {25, 26}).
// Value-initialise it (`AccessUsage{}`) before every reading, so that it covers exactly the
// calls of that reading. All 32-bit unsigned, indexed by `BillingType`.
struct AccessUsage {
    std::uint32_t usageSeconds[kBillingTypeCount];  // billable seconds; kept for 6, 7, 8, 14,
                                                    // 15, 20, and for 25, 26 from April 1996
    std::uint32_t usageCharge[kBillingTypeCount];   // variable yen of the capped types 7 and 8
};

// Billable seconds of a call: its connect time less 12 seconds, at least 1; 0 for a call of no
// connect time (start equal to end), which has no access charge at all.
inline constexpr std::uint32_t kLoggedOverheadSeconds = 12;  // of every logged call, not billed
constexpr std::uint32_t billableSeconds(std::int32_t startSeconds,
                                        std::int32_t endSeconds) noexcept {
    const std::int32_t d = endSeconds - startSeconds;
    const std::uint32_t connect = static_cast<std::uint32_t>(d < 0 ? d + kSecondsPerDay : d);
    if (connect == 0) return 0;
    return connect > kLoggedOverheadSeconds ? connect - kLoggedOverheadSeconds : 1;
}

// The access charge in yen of one call, and the call's share of `usage`. `startSeconds` and
// `endSeconds` are seconds after midnight (an end below the start is on the next day); the
// date is the one on which the call started; `dayType` is that of the start day in the
// calendar by which access charges are counted. A type outside 1..26 costs 0. A time outside
// 0..86399 (only a damaged log line has one) is taken as a call of no connect time: 0, and
// `usage` is left alone.
std::uint32_t computeAccessCharge(std::int32_t startSeconds, std::int32_t endSeconds,
                                  std::int16_t billingType, std::int16_t year, std::int16_t month,
                                  std::int16_t day, DayType dayType, AccessUsage& usage) noexcept;
// How the access charge of one call came about, for an explanation of it.
enum class AccessCharging : std::uint8_t {
    None,        // no variable charge: no service, or a fixed monthly fee only
    PerUnit,     // `price` yen per begun `unit` seconds of the billable seconds
    Minutes,     // `price` yen per charged minute (NIFTY-Serve)
    Allowance,   // free seconds shared by a group, then `price` yen per begun `unit` seconds
    NikkeiMix,   // free seconds, then two prices one after the other
    HighSpeed,   // a surcharge per begun minute, higher beyond the group's allowance
    Vtx,         // `price` yen per begun unit, shorter units on weekdays 08:00-19:00
};

struct AccessChargeNote {
    AccessCharging how;
    std::uint16_t price;              // yen per unit or minute (the one in force for the call)
    std::uint16_t unit;               // seconds per unit; Vtx: the daytime one
    std::uint16_t altPrice;           // HighSpeed: yen a minute beyond the allowance
    std::uint16_t altUnit;            // Vtx: the unit of other times; NikkeiMix: second price
    std::uint32_t billableSeconds;    // the connect time less 12 seconds
    std::uint32_t allowanceSeconds;   // of them within the group's allowance (free, or cheaper)
    std::uint32_t chargedMinutes;     // Minutes: the minutes charged
    std::uint32_t beforeCap;          // capped types: the charge before the monthly cap
    bool capHeld;                     // the cap took (part of) the charge, or all was used
    bool nightReduced;                // 20 % off a night call before April 1996
    bool weekday;                     // Vtx: cut at 08:00 and 19:00
};

// The same charge, by the same rules, with how it came about in `note`.
std::uint32_t computeAccessCharge(std::int32_t startSeconds, std::int32_t endSeconds,
                                  std::int16_t billingType, std::int16_t year, std::int16_t month,
                                  std::int16_t day, DayType dayType, AccessUsage& usage,
                                  AccessChargeNote& note) noexcept;

inline std::uint32_t computeAccessCharge(std::int32_t startSeconds, std::int32_t endSeconds,
                                         BillingType billingType, std::int16_t year,
                                         std::int16_t month, std::int16_t day, DayType dayType,
                                         AccessUsage& usage) noexcept {
    return computeAccessCharge(startSeconds, endSeconds, static_cast<std::int16_t>(billingType),
                               year, month, day, dayType, usage);
}

namespace detail {

// Minutes charged from April 1996: the nearest minute, 30 seconds and less dropped, at least one.
constexpr std::uint32_t roundedMinutes(std::uint32_t seconds) noexcept {
    const std::uint32_t minutes = seconds / 60 + (seconds % 60 > 30 ? 1 : 0);
    return minutes > 1 ? minutes : 1;
}

// How a type charges a call on a kind of day when the charge is the call's own, independent of
// earlier calls and of the call's hours: `price` per begun unit of its billable seconds (the
// unit's `reciprocal`, for quotientBy; price 0 for the types without a variable charge), or
// `price` per rounded minute. Own::No for every other type, which goes by its rule.
enum class Own : std::uint8_t { No, Units, Minutes };
struct OwnAccessRate {
    Own own;
    std::uint16_t price;
    std::uint64_t reciprocal;
};
struct OwnAccessRates {
    OwnAccessRate of[kBillingTypeCount];
};

// The rates by price generation (Before1994, From1994, From1996) and by weekday or other day.
struct OwnAccessRateTable {
    OwnAccessRates of[3][2];
};
inline constexpr OwnAccessRateTable kOwnAccessRates = [] {
    OwnAccessRateTable table{};
    for (int era = 0; era < 3; ++era) {
        for (int other = 0; other < 2; ++other) {
            for (int type = 0; type < kBillingTypeCount; ++type) {
                const AccessRule& rule = kAccessRules[type];
                OwnAccessRate& rate = table.of[era][other].of[type];
                rate = {Own::No, 0, 0};
                if (rule.rule == Rule::Free) rate = {Own::Units, 0, 0};
                if (rule.rule == Rule::PerUnit)
                    rate = {Own::Units, rule.price, reciprocalOf(rule.unit)};
                // Before April 1996 a night call may be reduced; a high-speed type has its
                // group's allowance.
                if (rule.rule == Rule::Minutes && era == 2 && rule.allowance == 0)
                    rate = {Own::Minutes, rule.price, 0};
                // The weekday cut at 08:00 and 19:00 is no other day's.
                if (rule.rule == Rule::Vtx && other == 1)
                    rate = {Own::Units, rule.price, reciprocalOf(rule.altUnit)};
            }
        }
    }
    return table;
}();

// The billable seconds of a call are below a day, the units below the limit of quotientBy.
constexpr bool ownUnitsAreSmall() {
    for (const AccessRule& rule : kAccessRules)
        if (rule.unit >= kUnitLimit || rule.altUnit >= kUnitLimit) return false;
    return static_cast<std::uint64_t>(kSecondsPerDay) <= kDividendLimit;
}
static_assert(ownUnitsAreSmall());

}  // namespace detail

// What the access charges of the calls of one day share: the price generation of the date and
// the day type in the access calendar, and with them the types whose charge is the call's own,
// worked out once for the day's calls.
struct AccessDay {
    AccessTariffEra era;
    DayType dayType;
    const detail::OwnAccessRates* own;
};
AccessDay accessDayOf(std::int16_t year, std::int16_t month, std::int16_t day,
                      DayType dayType) noexcept;

// computeAccessCharge of a call on the day of `day`.
std::uint32_t computeAccessCharge(const AccessDay& day, std::int32_t startSeconds,
                                  std::int32_t endSeconds, std::int16_t billingType,
                                  AccessUsage& usage) noexcept;

// Whether the charge of a call of `billingType` on `day` depends on the calls before it, as a
// free allowance or a monthly cap does: only such charges depend on the order of the calls.
bool accessChargeUsesUsage(const AccessDay& day, std::int16_t billingType) noexcept;

// The charge of a call whose type and day need no more than the call itself (no allowance,
// cap or earlier calls): true, and the charge in `yen`; false for any other, which
// computeAccessCharge charges with the usage of the calls before it.
inline bool ownAccessChargeOfCall(const AccessDay& day, std::int32_t startSeconds,
                                  std::int32_t endSeconds, std::int16_t billingType,
                                  std::uint32_t& yen) noexcept {
    if (billingType < 1 || billingType >= kBillingTypeCount || !isTimeOfDay(startSeconds) ||
        !isTimeOfDay(endSeconds))
        return false;
    const detail::OwnAccessRate& rate = day.own->of[billingType];
    if (rate.own == detail::Own::No) return false;
    const std::uint32_t billable = billableSeconds(startSeconds, endSeconds);
    yen = billable == 0 ? 0
                        : rate.price * (rate.own == detail::Own::Units
                                            ? detail::quotientBy(billable - 1, rate.reciprocal) + 1
                                            : detail::roundedMinutes(billable));
    return true;
}

// The same charge as computeAccessCharge, the types whose charge on this day is the call's own
// (most of them) worked out here, where the reader books every call; every other type by its
// rule.
inline std::uint32_t accessChargeOfCall(const AccessDay& day, std::int32_t startSeconds,
                                        std::int32_t endSeconds, std::int16_t billingType,
                                        AccessUsage& usage) noexcept {
    std::uint32_t yen;
    if (ownAccessChargeOfCall(day, startSeconds, endSeconds, billingType, yen)) return yen;
    return computeAccessCharge(day, startSeconds, endSeconds, billingType, usage);
}

}  // namespace nuvo
