// The telephone company's discount services: their texts, and what the service in force
// saves or costs on the period's telephone bill, fee included (negative: a saving).
//
// The per-call charges stay at the plain tariff; a balance is worked out from the category
// sums of `PeriodTotals` that the totals pass has built.
#pragma once

#include <cstdint>

#include "platform/sjis.h"
#include "records/records.h"
#include "tariffs/day_ratio.h"

namespace nuvo {

// Setting `Service`; at most one is in force.
enum class DiscountService : std::int16_t {
    None = 0,
    TeleWise10 = 1,  // テレワイズ: calls to non-local hosts
    TeleWise15 = 2,
    TeleJaws2000 = 3,  // テレジョーズ: the night-and-weekend part of every call
    TeleJaws3000 = 4,
    TeleJaws5000 = 5,
    TeleJaws8000 = 6,
    TeleChoice10 = 7,  // テレチョイス: calls to target hosts
    TeleChoice15 = 8,
    TeleHoudai1800 = 9,  // テレホーダイ: the late-night part of calls to target hosts
    TeleHoudai3600 = 10,
    InsTeleHoudaiHomeLocal = 11,
    InsTeleHoudaiHomeAdjacent = 12,
    InsTeleHoudaiBusinessLocal = 13,
    InsTeleHoudaiBusinessAdjacent = 14,
};
inline constexpr int kDiscountServiceCount = 15;

// Texts by value; empty outside 0..14. The list name is for the service dialog's list, the
// caption for under the summary panel. The dialog shows the description prefix (non-empty
// for the テレジョーズ services only) directly in front of the description.
const platform::SjisText& discountServiceListName(int service) noexcept;
const platform::SjisText& discountServiceCaption(int service) noexcept;
const platform::SjisText& discountServiceDescription(int service) noexcept;
const platform::SjisText& discountServiceDescriptionPrefix(int service) noexcept;

// The part of a call's telephone charge that the service's base takes, call by call: the
// same parts the period's base sums add up.
enum class ServiceBase : std::uint8_t {
    None,                  // "(なし)"
    NonLocalCalls,         // テレワイズ: all of a call to a host outside the local band
    NightWeekendPart,      // テレジョーズ: the night-and-weekend part of every call
    TargetCalls,           // テレチョイス: all of a call to a target host
    TargetLateNightPart,   // テレホーダイ: the late-night part of a call to a target host
};
ServiceBase serviceBase(std::int16_t service) noexcept;

// True for the services that apply to chosen numbers (テレチョイス, テレホーダイ), whose
// base is the calls of the hosts marked as targets.
bool serviceUsesTargetHosts(std::int16_t service) noexcept;

// Balance of the period so far, in yen. 0 for "(なし)" and values outside 1..14.
std::int32_t serviceBalance(std::int16_t service, const PeriodTotals& totals) noexcept;

// Balance at the end of the period: the base charge scaled by numerator / denominator
// (period days over days shown), then the same fee. A denominator of 0 takes the base as it is.
std::int32_t forecastServiceBalance(std::int16_t service, const PeriodTotals& totals,
                                    std::uint32_t numerator, std::uint32_t denominator) noexcept;

// The charges, the connect time and the number of calls the service applies to; 0 outside
// 1..14.
std::uint32_t serviceBaseCharge(std::int16_t service, const PeriodTotals& totals) noexcept;
std::uint32_t serviceBaseSeconds(std::int16_t service, const PeriodTotals& totals) noexcept;
std::uint16_t serviceBaseCount(std::int16_t service, const PeriodTotals& totals) noexcept;

// What one service makes of a period's telephone charges, so far and at the period's end. The
// bills are the call charges with the balance added, held to 32 signed bits.
struct ServiceFigures {
    std::int32_t balance;          // serviceBalance
    std::int32_t bill;             // the call charges so far with the balance
    std::int32_t forecastBalance;  // forecastServiceBalance by the period's day ratio
    std::int32_t forecastBill;     // forecastCallCharges with the forecast balance
    std::uint32_t baseSeconds;     // serviceBaseSeconds
    std::uint16_t baseCount;       // serviceBaseCount
};

// The figures of `service` (any value: outside 1..14 every balance is 0) for the period whose
// totals `totals` holds, projected by `periodRatio` (the period's days over its days shown; a
// ratio without days takes the figures as they are).
ServiceFigures serviceFigures(std::int16_t service, const PeriodTotals& totals,
                              const DayRatio& periodRatio) noexcept;

inline bool serviceUsesTargetHosts(DiscountService service) noexcept {
    return serviceUsesTargetHosts(static_cast<std::int16_t>(service));
}
inline std::int32_t serviceBalance(DiscountService service, const PeriodTotals& totals) noexcept {
    return serviceBalance(static_cast<std::int16_t>(service), totals);
}
inline std::int32_t forecastServiceBalance(DiscountService service, const PeriodTotals& totals,
                                           std::uint32_t numerator,
                                           std::uint32_t denominator) noexcept {
    return forecastServiceBalance(static_cast<std::int16_t>(service), totals, numerator,
                                  denominator);
}
inline std::uint32_t serviceBaseSeconds(DiscountService service,
                                        const PeriodTotals& totals) noexcept {
    return serviceBaseSeconds(static_cast<std::int16_t>(service), totals);
}
inline std::uint16_t serviceBaseCount(DiscountService service,
                                      const PeriodTotals& totals) noexcept {
    return serviceBaseCount(static_cast<std::int16_t>(service), totals);
}

}  // namespace nuvo
