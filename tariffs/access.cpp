#include "tariffs/access.h"

#include <algorithm>

#include "tariffs/access_rules.h"
#include "tariffs/era_start.h"
#include "tariffs/unit_division.h"

namespace nuvo {
namespace {

using detail::AccessRule;
using detail::kNikkeiMixSecondPriceFrom;
using detail::Rule;

constexpr std::int32_t kDaySeconds = kSecondsPerDay;

// Any day of the month counts: the fees and the forecast pass the period's start day with the
// access month, so the changes are at the start of April 1996 and of August 1994.
// clang-format off
constexpr detail::EraStart<AccessTariffEra> kEraStarts[] = {
    {dateKey(1996, 4, 0), AccessTariffEra::From1996},
    {dateKey(1994, 8, 0), AccessTariffEra::From1994},
};
// clang-format on

// Pieces of a weekday for the VTX lines, in seconds after midnight, end exclusive.
struct VtxPiece {
    std::int32_t from;
    std::int32_t to;
    bool dayTime;
};
// clang-format off
constexpr VtxPiece kVtxPieces[] = {
    {0, 28800, false},
    {28800, 68400, true},
    {68400, kDaySeconds, false},
};
// clang-format on

// Night reduction of NIFTY-Serve before April 1996: 20 % off a call that begins (seven seconds
// after its logged start) and ends inside the band.
constexpr std::int32_t kReductionFrom = 10800;          // 03:00
constexpr std::int32_t kReductionToBefore1994 = 28800;  // 08:00
constexpr std::int32_t kReductionToFrom1994 = 43200;    // 12:00
constexpr std::int32_t kStartDelay = 7;

// Begun units of the seconds of one call (below a day) by a multiplication instead of a
// division, as every logged call of the per-unit types takes one.
struct UnitReciprocals {
    std::uint64_t of[kBillingTypeCount];
};

constexpr UnitReciprocals kUnitReciprocals = [] {
    UnitReciprocals r{};
    for (int type = 0; type < kBillingTypeCount; ++type) {
        r.of[type] = detail::reciprocalOf(detail::kAccessRules[type].unit);
    }
    return r;
}();

// ceilDiv(seconds, unit of `type`) for the seconds of one call.
std::uint32_t callUnits(std::uint32_t seconds, std::int16_t type) {
    if (seconds == 0) return 0;
    return detail::quotientBy(seconds - 1, kUnitReciprocals.of[type]) + 1;
}

// What the explanation of a call learns on the way; the charge does not depend on it.
struct NoteOut {
    AccessChargeNote* note;  // null: nobody asks
};

// Adds the call to its group and returns the part of it beyond the group's allowance.
std::uint32_t beyondAllowance(std::int16_t type, const AccessRule& rule, std::uint32_t billable,
                              AccessUsage& usage, NoteOut out) {
    usage.usageSeconds[type] += billable;
    std::uint32_t total = usage.usageSeconds[type];
    if (rule.partner >= 0) total += usage.usageSeconds[rule.partner];
    const std::uint32_t beyond = total <= rule.allowance ? 0 : std::min(total - rule.allowance, billable);
    if (out.note) out.note->allowanceSeconds = billable - beyond;
    return beyond;
}

std::uint32_t withinCap(std::int16_t type, const AccessRule& rule, std::uint32_t charge,
                        AccessUsage& usage, NoteOut out) {
    if (out.note) out.note->beforeCap = charge;
    if (rule.cap == 0) return charge;
    std::uint32_t& used = usage.usageCharge[type];
    const std::uint32_t left = used >= rule.cap ? 0 : rule.cap - used;
    if (out.note) out.note->capHeld = charge > left;
    charge = std::min(charge, left);
    used += charge;
    return charge;
}

// Before August 1994 every begun minute; later rounded to the nearest minute, 30 seconds and
// less dropped, at least one.
std::uint32_t chargedMinutes(std::uint32_t seconds, AccessTariffEra era) {
    if (era == AccessTariffEra::Before1994) return ceilDiv(seconds, 60);
    return detail::roundedMinutes(seconds);
}

bool nightReduced(std::int32_t startSeconds, std::int32_t endSeconds, AccessTariffEra era) {
    const std::int32_t to =
        era == AccessTariffEra::Before1994 ? kReductionToBefore1994 : kReductionToFrom1994;
    const std::int32_t begins = startSeconds + kStartDelay;
    return begins >= kReductionFrom && endSeconds >= kReductionFrom && begins < to &&
           endSeconds < to;
}

std::uint32_t minutesCharge(std::int32_t startSeconds, std::int32_t endSeconds, std::int16_t type,
                            const AccessRule& rule, std::uint32_t billable, AccessTariffEra era,
                            AccessUsage& usage, NoteOut out) {
    if (era == AccessTariffEra::From1996) {
        // The high-speed types charge only what lies beyond the allowance of the fixed fee.
        if (rule.allowance != 0) billable = beyondAllowance(type, rule, billable, usage, out);
        const std::uint32_t minutes = billable == 0 ? 0 : chargedMinutes(billable, era);
        if (out.note) {
            out.note->unit = 60;
            out.note->chargedMinutes = minutes;
        }
        return rule.price * minutes;
    }
    const std::uint32_t minutes = chargedMinutes(billable, era);
    const std::uint32_t charge = rule.altPrice * minutes;
    const bool reduced = nightReduced(startSeconds, endSeconds, era);
    if (out.note) {
        out.note->price = rule.altPrice;
        out.note->unit = 60;
        out.note->chargedMinutes = minutes;
        out.note->nightReduced = reduced;
    }
    return reduced ? charge * 4 / 5 : charge;
}

std::uint32_t nikkeiMixCharge(std::int16_t type, const AccessRule& rule, std::uint32_t billable,
                              AccessUsage& usage, NoteOut out) {
    const std::uint32_t used = usage.usageSeconds[type] += billable;
    if (out.note) {
        const std::uint32_t before = used - billable;
        out.note->allowanceSeconds =
            before >= rule.allowance ? 0 : std::min(rule.allowance - before, billable);
        out.note->capHeld = usage.usageCharge[type] >= rule.cap;
    }
    if (usage.usageCharge[type] >= rule.cap || used <= rule.allowance) return 0;
    std::uint32_t charge = 0;
    if (used <= kNikkeiMixSecondPriceFrom) {
        charge = ceilDiv(std::min(used - rule.allowance, billable), rule.unit);
    } else {
        const std::uint32_t second = std::min(used - kNikkeiMixSecondPriceFrom, billable);
        charge = ceilDiv(second, rule.altUnit);
        if (second < billable) {
            // The rest of the call, as far as it lay between the allowance and the second price.
            const std::uint32_t first =
                std::min(billable - second, kNikkeiMixSecondPriceFrom - rule.allowance);
            charge += ceilDiv(first, rule.unit);
        }
    }
    return withinCap(type, rule, charge, usage, out);
}

std::uint32_t copernicusHighSpeedCharge(std::int16_t type, const AccessRule& rule,
                                        std::uint32_t billable, AccessUsage& usage, NoteOut out) {
    const std::uint32_t beyond = beyondAllowance(type, rule, billable, usage, out);
    return rule.price * ceilDiv(billable - beyond, 60) + rule.altPrice * ceilDiv(beyond, 60);
}

std::uint32_t vtxPieceCharge(const AccessRule& rule, std::int32_t from, std::int32_t to) {
    std::uint32_t charge = 0;
    for (const VtxPiece& piece : kVtxPieces) {
        const std::int32_t length = std::min(to, piece.to) - std::max(from, piece.from);
        if (length <= 0) continue;
        const std::uint32_t unit = piece.dayTime ? rule.unit : rule.altUnit;
        charge += rule.price * ceilDiv(static_cast<std::uint32_t>(length), unit);
    }
    return charge;
}

// The weekday cut uses the logged times themselves, without the 12-second deduction, and also
// governs the part after midnight whatever that day is.
std::uint32_t vtxCharge(std::int32_t startSeconds, std::int32_t endSeconds, const AccessRule& rule,
                        std::uint32_t billable, DayType dayType) {
    if (dayType != DayType::Weekday) return rule.price * ceilDiv(billable, rule.altUnit);
    if (startSeconds <= endSeconds) return vtxPieceCharge(rule, startSeconds, endSeconds);
    return vtxPieceCharge(rule, startSeconds, kDaySeconds) + vtxPieceCharge(rule, 0, endSeconds);
}

}  // namespace

AccessTariffEra accessTariffEra(std::int16_t year, std::int16_t month, std::int16_t day) noexcept {
    return detail::eraOn(year, month, day, kEraStarts, AccessTariffEra::Before1994);
}

AccessDay accessDayOf(std::int16_t year, std::int16_t month, std::int16_t day,
                      DayType dayType) noexcept {
    const AccessTariffEra era = accessTariffEra(year, month, day);
    const int other = dayType == DayType::Weekday ? 0 : 1;
    return {era, dayType, &detail::kOwnAccessRates.of[static_cast<int>(era) + 1][other]};
}

namespace {

constexpr AccessCharging chargingOf(Rule rule) {
    switch (rule) {
        case Rule::Free:
            return AccessCharging::None;
        case Rule::PerUnit:
            return AccessCharging::PerUnit;
        case Rule::Minutes:
            return AccessCharging::Minutes;
        case Rule::Allowance:
            return AccessCharging::Allowance;
        case Rule::NikkeiMix:
            return AccessCharging::NikkeiMix;
        case Rule::CopernicusHighSpeed:
            return AccessCharging::HighSpeed;
        case Rule::Vtx:
            return AccessCharging::Vtx;
    }
    return AccessCharging::None;
}

// Inlined into every public function, so that the charge of every logged call carries no test
// of a note that nobody asks for. `eraOf()` gives the price generation of the call's date, which
// only some types need.
template <typename EraOf>
[[gnu::always_inline]] inline std::uint32_t accessCharge(std::int32_t startSeconds,
                                                         std::int32_t endSeconds,
                                                         std::int16_t billingType, EraOf&& eraOf,
                                                         DayType dayType, AccessUsage& usage,
                                                         NoteOut out) {
    if (billingType < 1 || billingType >= kBillingTypeCount) return 0;
    if (!isTimeOfDay(startSeconds) || !isTimeOfDay(endSeconds)) return 0;
    const std::uint32_t billable = billableSeconds(startSeconds, endSeconds);
    if (billable == 0) return 0;

    const AccessRule& rule = detail::kAccessRules[billingType];
    if (out.note) {
        *out.note = AccessChargeNote{};
        out.note->how = chargingOf(rule.rule);
        out.note->price = rule.price;
        out.note->unit = rule.unit;
        out.note->altPrice = rule.altPrice;
        out.note->altUnit = rule.altUnit;
        out.note->billableSeconds = billable;
        out.note->weekday = dayType == DayType::Weekday;
    }
    switch (rule.rule) {
        case Rule::Free:
            return 0;
        case Rule::PerUnit:
            return rule.price * callUnits(billable, billingType);
        case Rule::Minutes:
            return minutesCharge(startSeconds, endSeconds, billingType, rule, billable, eraOf(),
                                 usage, out);
        case Rule::Allowance: {
            const std::uint32_t beyond = beyondAllowance(billingType, rule, billable, usage, out);
            return withinCap(billingType, rule, rule.price * callUnits(beyond, billingType), usage,
                             out);
        }
        case Rule::NikkeiMix:
            return nikkeiMixCharge(billingType, rule, billable, usage, out);
        case Rule::CopernicusHighSpeed:
            return copernicusHighSpeedCharge(billingType, rule, billable, usage, out);
        case Rule::Vtx:
            return vtxCharge(startSeconds, endSeconds, rule, billable, dayType);
    }
    return 0;
}

}  // namespace

std::uint32_t computeAccessCharge(std::int32_t startSeconds, std::int32_t endSeconds,
                                  std::int16_t billingType, std::int16_t year, std::int16_t month,
                                  std::int16_t day, DayType dayType, AccessUsage& usage) noexcept {
    return accessCharge(
        startSeconds, endSeconds, billingType, [&] { return accessTariffEra(year, month, day); },
        dayType, usage, NoteOut{nullptr});
}

std::uint32_t computeAccessCharge(std::int32_t startSeconds, std::int32_t endSeconds,
                                  std::int16_t billingType, std::int16_t year, std::int16_t month,
                                  std::int16_t day, DayType dayType, AccessUsage& usage,
                                  AccessChargeNote& note) noexcept {
    note = AccessChargeNote{};
    return accessCharge(
        startSeconds, endSeconds, billingType, [&] { return accessTariffEra(year, month, day); },
        dayType, usage, NoteOut{&note});
}

bool accessChargeUsesUsage(const AccessDay& day, std::int16_t billingType) noexcept {
    if (billingType < 1 || billingType >= kBillingTypeCount) return false;
    const AccessRule& rule = detail::kAccessRules[billingType];
    switch (rule.rule) {
        case Rule::Allowance:
        case Rule::NikkeiMix:
        case Rule::CopernicusHighSpeed:
            return true;
        case Rule::Minutes:
            return day.era == AccessTariffEra::From1996 && rule.allowance != 0;
        default:
            return false;
    }
}

std::uint32_t computeAccessCharge(const AccessDay& day, std::int32_t startSeconds,
                                  std::int32_t endSeconds, std::int16_t billingType,
                                  AccessUsage& usage) noexcept {
    return accessCharge(
        startSeconds, endSeconds, billingType, [&] { return day.era; }, day.dayType, usage,
        NoteOut{nullptr});
}

}  // namespace nuvo
