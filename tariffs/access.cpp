#include "tariffs/access.h"

#include <algorithm>

namespace nuvo {
namespace {

constexpr std::int32_t kDaySeconds = 86400;
constexpr std::uint32_t kLoggedOverhead = 12;  // seconds of every logged call not billed

// ceil(x / n) for x >= 1; 0 for nothing to charge.
constexpr std::uint32_t ceilDiv(std::uint32_t x, std::uint32_t n) {
    return x == 0 ? 0 : (x - 1) / n + 1;
}

struct EraStart {
    std::int32_t firstDay;  // year * 10000 + month * 100 + day
    AccessTariffEra era;
};
// Any day of the month counts: the fees and the forecast pass the period's start day with the
// access month, so the changes are at the start of April 1996 and of August 1994.
constexpr EraStart kEraStarts[] = {
    {19960400, AccessTariffEra::From1996},
    {19940800, AccessTariffEra::From1994},
};

enum class Rule : std::uint8_t {
    Free,                 // no variable charge (no service, or a fixed monthly fee only)
    PerUnit,              // price per begun unit of the billable seconds
    Minutes,              // NIFTY-Serve: per charged minute, cheaper at night before April 1996
    Allowance,            // free seconds shared by a group, then price per begun unit, maybe capped
    NikkeiMix,            // free seconds, then two prices one after the other, capped
    CopernicusHighSpeed,  // surcharge per minute, more once the group's allowance is used
    Vtx,                  // per begun unit, shorter units on weekdays 08:00-19:00
};

// One row per `BillingType`. Fields a rule does not read stay 0.
struct AccessRule {
    Rule rule;
    std::uint16_t price;      // yen per unit; Minutes: per minute from April 1996
    std::uint16_t unit;       // seconds per unit; Vtx: weekdays 08:00-19:00; NikkeiMix: first price
    std::uint16_t altPrice;   // Minutes: per minute before April 1996; High speed: beyond
    std::uint16_t altUnit;    // Vtx: other times and days; NikkeiMix: second price
    std::uint32_t allowance;  // free billable seconds of the group per reading
    std::int16_t partner;     // the other type of the group, -1 for a group of one
    std::uint32_t cap;        // most variable yen per reading, 0 for none
};

// clang-format off
constexpr AccessRule kRules[kBillingTypeCount] = {
    /*  0 none             */ {Rule::Free,      0,   0,  0,   0,     0, -1,    0},
    /*  1 NIFTY 2400       */ {Rule::Minutes,   8,  60, 10,   0,     0, -1,    0},
    /*  2 NIFTY 9600       */ {Rule::Minutes,  20,  60, 25,   0,     0, -1,    0},
    /*  3 PC-VAN 2400      */ {Rule::PerUnit,   1,   9,  0,   0,     0, -1,    0},
    /*  4 PC-VAN 9600      */ {Rule::PerUnit,   1,   3,  0,   0,     0, -1,    0},
    /*  5 PC-VAN flat      */ {Rule::Free,      0,   0,  0,   0,     0, -1,    0},
    /*  6 ASCII-net        */ {Rule::Allowance, 1,   9,  0,   0, 18000, -1,    0},
    /*  7 Nikkei MIX       */ {Rule::NikkeiMix, 1,   3,  0,   6,  1800, -1, 9030},
    /*  8 ASAHI-net        */ {Rule::Allowance, 1,   6,  0,   0,  7200, -1, 9000},
    /*  9 People 2400      */ {Rule::PerUnit,   1,   6,  0,   0,     0, -1,    0},
    /* 10 People 9600      */ {Rule::PerUnit,   1,   3,  0,   0,     0, -1,    0},
    /* 11 Tokyo BBS 2400   */ {Rule::PerUnit,  10, 180,  0,   0,     0, -1,    0},
    /* 12 Tokyo BBS 9600   */ {Rule::PerUnit,  20, 180,  0,   0,     0, -1,    0},
    /* 13 JRA-VAN Q2 2400  */ {Rule::PerUnit,  30,  60,  0,   0,     0, -1,    0},
    /* 14 COPERNICUS       */ {Rule::Allowance, 6,  60,  0,   0,  6000, 20,    0},
    /* 15 PC-VAN fast      */ {Rule::Allowance, 1,   6,  0,   0, 18000, -1,    0},
    /* 16 COPERNICUS flat  */ {Rule::Free,      0,   0,  0,   0,     0, -1,    0},
    /* 17 People 28800     */ {Rule::PerUnit,   1,   2,  0,   0,     0, -1,    0},
    /* 18 MasterNet 2400   */ {Rule::PerUnit,   1,   6,  0,   0,     0, -1,    0},
    /* 19 MasterNet 9600   */ {Rule::PerUnit,   1,   3,  0,   0,     0, -1,    0},
    /* 20 COPERNICUS fast  */ {Rule::CopernicusHighSpeed, 15, 60, 21, 0, 6000, 14, 0},
    /* 21 COPER. flat fast */ {Rule::PerUnit,  15,  60,  0,   0,     0, -1,    0},
    /* 22 JRA-VAN Q2 9600  */ {Rule::PerUnit,  90,  60,  0,   0,     0, -1,    0},
    /* 23 JRA-VAN VTX 2400 */ {Rule::Vtx,      30, 180,  0, 300,     0, -1,    0},
    /* 24 JRA-VAN VTX 9600 */ {Rule::Vtx,      30,  90,  0, 150,     0, -1,    0},
    /* 25 NIFTY fast 2400  */ {Rule::Minutes,   7,  60, 10,   0, 10800, 26,    0},
    /* 26 NIFTY fast 9600  */ {Rule::Minutes,  15,  60, 25,   0, 10800, 25,    0},
};
// clang-format on

// 日経ＭＩＸ: the first price runs from the end of the allowance to this many seconds.
constexpr std::uint32_t kNikkeiMixSecondPriceFrom = 14400;

// Pieces of a weekday for the VTX lines, in seconds after midnight, end exclusive.
struct VtxPiece {
    std::int32_t from;
    std::int32_t to;
    bool dayTime;
};
constexpr VtxPiece kVtxPieces[] = {
    {0, 28800, false},
    {28800, 68400, true},
    {68400, kDaySeconds, false},
};

// Night reduction of NIFTY-Serve before April 1996: 20 % off a call that begins (seven seconds
// after its logged start) and ends inside the band.
constexpr std::int32_t kReductionFrom = 10800;          // 03:00
constexpr std::int32_t kReductionToBefore1994 = 28800;  // 08:00
constexpr std::int32_t kReductionToFrom1994 = 43200;    // 12:00
constexpr std::int32_t kStartDelay = 7;

bool isTimeOfDay(std::int32_t seconds) {
    return seconds >= 0 && seconds < kDaySeconds;
}

std::uint32_t connectSeconds(std::int32_t startSeconds, std::int32_t endSeconds) {
    const std::int32_t d = endSeconds - startSeconds;
    return static_cast<std::uint32_t>(d < 0 ? d + kDaySeconds : d);
}

// Adds the call to its group and returns the part of it beyond the group's allowance.
std::uint32_t beyondAllowance(std::int16_t type, const AccessRule& rule, std::uint32_t billable,
                              AccessUsage& usage) {
    usage.usageSeconds[type] += billable;
    std::uint32_t total = usage.usageSeconds[type];
    if (rule.partner >= 0) total += usage.usageSeconds[rule.partner];
    if (total <= rule.allowance) return 0;
    return std::min(total - rule.allowance, billable);
}

std::uint32_t withinCap(std::int16_t type, const AccessRule& rule, std::uint32_t charge,
                        AccessUsage& usage) {
    if (rule.cap == 0) return charge;
    std::uint32_t& used = usage.usageCharge[type];
    const std::uint32_t left = used >= rule.cap ? 0 : rule.cap - used;
    charge = std::min(charge, left);
    used += charge;
    return charge;
}

// Before August 1994 every begun minute; later rounded to the nearest minute, 30 seconds and
// less dropped, at least one.
std::uint32_t chargedMinutes(std::uint32_t seconds, AccessTariffEra era) {
    if (era == AccessTariffEra::Before1994) return ceilDiv(seconds, 60);
    const std::uint32_t minutes = seconds / 60 + (seconds % 60 > 30 ? 1 : 0);
    return std::max<std::uint32_t>(minutes, 1);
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
                            AccessUsage& usage) {
    if (era == AccessTariffEra::From1996) {
        // The high-speed types charge only what lies beyond the allowance of the fixed fee.
        if (rule.allowance != 0) billable = beyondAllowance(type, rule, billable, usage);
        return billable == 0 ? 0 : rule.price * chargedMinutes(billable, era);
    }
    const std::uint32_t charge = rule.altPrice * chargedMinutes(billable, era);
    return nightReduced(startSeconds, endSeconds, era) ? charge * 4 / 5 : charge;
}

std::uint32_t nikkeiMixCharge(std::int16_t type, const AccessRule& rule, std::uint32_t billable,
                              AccessUsage& usage) {
    const std::uint32_t used = usage.usageSeconds[type] += billable;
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
    return withinCap(type, rule, charge, usage);
}

std::uint32_t copernicusHighSpeedCharge(std::int16_t type, const AccessRule& rule,
                                        std::uint32_t billable, AccessUsage& usage) {
    const std::uint32_t beyond = beyondAllowance(type, rule, billable, usage);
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
    const std::int32_t v = year * 10000 + month * 100 + day;
    for (const EraStart& start : kEraStarts) {
        if (v >= start.firstDay) return start.era;
    }
    return AccessTariffEra::Before1994;
}

std::uint32_t billableSeconds(std::int32_t startSeconds, std::int32_t endSeconds) noexcept {
    const std::uint32_t connect = connectSeconds(startSeconds, endSeconds);
    if (connect == 0) return 0;
    return connect > kLoggedOverhead ? connect - kLoggedOverhead : 1;
}

std::uint32_t computeAccessCharge(std::int32_t startSeconds, std::int32_t endSeconds,
                                  std::int16_t billingType, std::int16_t year, std::int16_t month,
                                  std::int16_t day, DayType dayType, AccessUsage& usage) noexcept {
    if (billingType < 1 || billingType >= kBillingTypeCount) return 0;
    if (!isTimeOfDay(startSeconds) || !isTimeOfDay(endSeconds)) return 0;
    const std::uint32_t billable = billableSeconds(startSeconds, endSeconds);
    if (billable == 0) return 0;

    const AccessRule& rule = kRules[billingType];
    switch (rule.rule) {
        case Rule::Free:
            return 0;
        case Rule::PerUnit:
            return rule.price * ceilDiv(billable, rule.unit);
        case Rule::Minutes:
            return minutesCharge(startSeconds, endSeconds, billingType, rule, billable,
                                 accessTariffEra(year, month, day), usage);
        case Rule::Allowance: {
            const std::uint32_t beyond = beyondAllowance(billingType, rule, billable, usage);
            return withinCap(billingType, rule, rule.price * ceilDiv(beyond, rule.unit), usage);
        }
        case Rule::NikkeiMix:
            return nikkeiMixCharge(billingType, rule, billable, usage);
        case Rule::CopernicusHighSpeed:
            return copernicusHighSpeedCharge(billingType, rule, billable, usage);
        case Rule::Vtx:
            return vtxCharge(startSeconds, endSeconds, rule, billable, dayType);
    }
    return 0;
}

}  // namespace nuvo
