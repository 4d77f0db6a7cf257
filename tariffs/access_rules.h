// The charging rules of the online services, one row per `BillingType`: the single table from
// which both the charge of a call and the forecast of a period take their prices, units,
// allowances, caps and the groups that share an allowance.
#pragma once

#include <cstdint>

#include "tariffs/billing_types.h"

namespace nuvo::detail {

constexpr std::int16_t typeOf(BillingType type) noexcept {
    return static_cast<std::int16_t>(type);
}
inline constexpr std::int16_t kNoPartner = -1;
inline constexpr std::int16_t kCopernicus = typeOf(BillingType::CopernicusMetered);
inline constexpr std::int16_t kCopernicusHs = typeOf(BillingType::CopernicusMeteredHighSpeed);
inline constexpr std::int16_t kNiftyHs2400 = typeOf(BillingType::NiftyServeHighSpeed2400);
inline constexpr std::int16_t kNiftyHs9600 = typeOf(BillingType::NiftyServeHighSpeed9600);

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
    std::int16_t partner;     // the other type of the group, kNoPartner for a group of one
    std::uint32_t cap;        // most variable yen per reading, 0 for none
};

// clang-format off
inline constexpr AccessRule kAccessRules[kBillingTypeCount] = {
    /*  0 none             */ {Rule::Free,      0,   0,  0,   0,     0, kNoPartner,    0},
    /*  1 NIFTY 2400       */ {Rule::Minutes,   8,  60, 10,   0,     0, kNoPartner,    0},
    /*  2 NIFTY 9600       */ {Rule::Minutes,  20,  60, 25,   0,     0, kNoPartner,    0},
    /*  3 PC-VAN 2400      */ {Rule::PerUnit,   1,   9,  0,   0,     0, kNoPartner,    0},
    /*  4 PC-VAN 9600      */ {Rule::PerUnit,   1,   3,  0,   0,     0, kNoPartner,    0},
    /*  5 PC-VAN flat      */ {Rule::Free,      0,   0,  0,   0,     0, kNoPartner,    0},
    /*  6 ASCII-net        */ {Rule::Allowance, 1,   9,  0,   0, 18000, kNoPartner,    0},
    /*  7 Nikkei MIX       */ {Rule::NikkeiMix, 1,   3,  0,   6,  1800, kNoPartner, 9030},
    /*  8 ASAHI-net        */ {Rule::Allowance, 1,   6,  0,   0,  7200, kNoPartner, 9000},
    /*  9 People 2400      */ {Rule::PerUnit,   1,   6,  0,   0,     0, kNoPartner,    0},
    /* 10 People 9600      */ {Rule::PerUnit,   1,   3,  0,   0,     0, kNoPartner,    0},
    /* 11 Tokyo BBS 2400   */ {Rule::PerUnit,  10, 180,  0,   0,     0, kNoPartner,    0},
    /* 12 Tokyo BBS 9600   */ {Rule::PerUnit,  20, 180,  0,   0,     0, kNoPartner,    0},
    /* 13 JRA-VAN Q2 2400  */ {Rule::PerUnit,  30,  60,  0,   0,     0, kNoPartner,    0},
    /* 14 COPERNICUS       */ {Rule::Allowance, 6,  60,  0,   0,  6000, kCopernicusHs, 0},
    /* 15 PC-VAN fast      */ {Rule::Allowance, 1,   6,  0,   0, 18000, kNoPartner,    0},
    /* 16 COPERNICUS flat  */ {Rule::Free,      0,   0,  0,   0,     0, kNoPartner,    0},
    /* 17 People 28800     */ {Rule::PerUnit,   1,   2,  0,   0,     0, kNoPartner,    0},
    /* 18 MasterNet 2400   */ {Rule::PerUnit,   1,   6,  0,   0,     0, kNoPartner,    0},
    /* 19 MasterNet 9600   */ {Rule::PerUnit,   1,   3,  0,   0,     0, kNoPartner,    0},
    /* 20 COPERNICUS fast  */ {Rule::CopernicusHighSpeed, 15, 60, 21, 0, 6000, kCopernicus, 0},
    /* 21 COPER. flat fast */ {Rule::PerUnit,  15,  60,  0,   0,     0, kNoPartner,    0},
    /* 22 JRA-VAN Q2 9600  */ {Rule::PerUnit,  90,  60,  0,   0,     0, kNoPartner,    0},
    /* 23 JRA-VAN VTX 2400 */ {Rule::Vtx,      30, 180,  0, 300,     0, kNoPartner,    0},
    /* 24 JRA-VAN VTX 9600 */ {Rule::Vtx,      30,  90,  0, 150,     0, kNoPartner,    0},
    /* 25 NIFTY fast 2400  */ {Rule::Minutes,   7,  60, 10,   0, 10800, kNiftyHs9600, 0},
    /* 26 NIFTY fast 9600  */ {Rule::Minutes,  15,  60, 25,   0, 10800, kNiftyHs2400, 0},
};
// clang-format on

// 日経ＭＩＸ: the first price runs from the end of the allowance to this many seconds.
inline constexpr std::uint32_t kNikkeiMixSecondPriceFrom = 14400;

constexpr const AccessRule& accessRule(BillingType type) noexcept {
    return kAccessRules[typeOf(type)];
}

}  // namespace nuvo::detail
