#include "tariffs/access_period.h"

#include <algorithm>
#include <limits>

#include "tariffs/access_rules.h"
#include "tariffs/day_ratio.h"

namespace nuvo {
namespace {

using detail::AccessRule;
using detail::accessRule;
using detail::kAccessRules;
using detail::Rule;
using detail::typeOf;

struct FeeGroup {
    BillingType types[2];
    int count;           // of the types used
    std::int16_t fee;    // yen per month
    bool from1996Only;   // NIFTY-Serve had no fixed fee before April 1996
};
using B = BillingType;
// clang-format off
constexpr FeeGroup kFeeGroups[] = {
    {{B::NiftyServe2400, B::NiftyServe9600}, 2, 200, true},
    {{B::NiftyServeHighSpeed2400, B::NiftyServeHighSpeed9600}, 2, 1800, true},
    {{B::PcVanFlatRate}, 1, 2000, false},
    {{B::AsciiNet}, 1, 2000, false},
    {{B::NikkeiMix}, 1, 970, false},
    {{B::AsahiNet}, 1, 1000, false},
    {{B::CopernicusMetered, B::CopernicusMeteredHighSpeed}, 2, 600, false},
    {{B::PcVanHighSpeed}, 1, 2000, false},
    {{B::CopernicusFlatRate, B::CopernicusFlatRateHighSpeed}, 2, 1900, false},
};
// clang-format on

bool isInGroup(std::int16_t type, const FeeGroup& group) {
    for (int i = 0; i < group.count; ++i) {
        if (type == typeOf(group.types[i])) return true;
    }
    return false;
}

bool isBillingType(std::int16_t type) {
    return type >= 0 && type < kBillingTypeCount;
}

// A type whose charge is not proportional to the time used: it has a free allowance (and so a
// cap or a second price after it). The forecast works it out from the seconds of the reading
// instead of scaling its charges. NIFTY-Serve's per-minute types have their allowance only
// from April 1996.
bool isNonLinear(std::int16_t type, bool from1996) {
    if (!isBillingType(type)) return false;
    const AccessRule& rule = kAccessRules[type];
    return rule.allowance != 0 && (rule.rule != Rule::Minutes || from1996);
}

// The yen of `seconds` at a per-unit price applied per second, dropping the fraction: the
// forecast's way with the prices (20 yen a minute as one yen per 3 seconds, and so on).
constexpr std::uint64_t perSecondYen(std::uint64_t seconds, std::uint32_t price,
                                     std::uint32_t unit) {
    return seconds * price / unit;
}

// Beyond this nothing is meaningful; it keeps the sums from wrapping.
constexpr std::uint64_t kMaxYen = std::numeric_limits<std::uint32_t>::max();

AccessTariffEra referenceEra(const PeriodTotals& totals, const CalendarDate& periodStart,
                             bool accessMonthSeparate) {
    const PeriodCalendar& calendar = totals.calendar;
    return accessMonthSeparate
               ? accessTariffEra(calendar.accessYear, calendar.accessMonth, periodStart.day)
               : accessTariffEra(periodStart.year, periodStart.month, periodStart.day);
}

// Free seconds, then one price up to kNikkeiMixSecondPriceFrom and the other beyond, capped.
std::uint64_t nikkeiMixForecast(const DayRatio& ratio, const AccessUsage& usage) {
    constexpr std::int16_t type = typeOf(BillingType::NikkeiMix);
    constexpr AccessRule rule = kAccessRules[type];
    constexpr std::uint32_t secondFrom = detail::kNikkeiMixSecondPriceFrom;
    constexpr std::uint64_t firstPriceYen = perSecondYen(secondFrom - rule.allowance, rule.price,
                                                         rule.unit);
    if (usage.usageSeconds[type] == 0) return 0;
    const std::uint64_t x = ratio.scale(usage.usageSeconds[type]);
    if (x <= rule.allowance) return 0;
    if (x <= secondFrom) return perSecondYen(x - rule.allowance - 1, rule.price, rule.unit) + 1;
    return std::min<std::uint64_t>(
        perSecondYen(x - secondFrom - 1, rule.price, rule.altUnit) + firstPriceYen + 1, rule.cap);
}

// The free seconds of the group, then the type's price per second, capped where it has a cap.
// A group of two types is worked out once, at the row that has the rule.
std::uint64_t allowanceForecast(std::int16_t type, const DayRatio& ratio,
                                const AccessUsage& usage) {
    const AccessRule& rule = kAccessRules[type];
    std::uint64_t seconds = usage.usageSeconds[type];
    if (rule.partner != detail::kNoPartner) seconds += usage.usageSeconds[rule.partner];
    if (seconds == 0) return 0;
    const std::uint64_t x = ratio.scale(seconds);
    if (x <= rule.allowance) return 0;
    std::uint64_t yen = perSecondYen(x - rule.allowance - 1, rule.price, rule.unit) + 1;
    if (rule.cap != 0) yen = std::min<std::uint64_t>(yen, rule.cap);
    return yen;
}

// The high-speed surcharge of COPERNICUS applies to all its seconds, allowance or not; what
// lies beyond the allowance is charged with the metered type's seconds.
std::uint64_t copernicusHighSpeedForecast(std::int16_t type, const DayRatio& ratio,
                                          const AccessUsage& usage) {
    const AccessRule& rule = kAccessRules[type];
    if (usage.usageSeconds[type] == 0) return 0;
    return perSecondYen(ratio.scale(usage.usageSeconds[type]), rule.price, rule.unit) + 1;
}

// Splits the time beyond the shared allowance between the two types in the proportion of
// their seconds. The product of seconds by seconds passes 2^32 after about 20 hours a month,
// so it is taken in 64 bits.
std::uint64_t niftyHighSpeedForecast(const DayRatio& ratio, const AccessUsage& usage) {
    constexpr AccessRule r25 = accessRule(BillingType::NiftyServeHighSpeed2400);
    constexpr AccessRule r26 = accessRule(BillingType::NiftyServeHighSpeed9600);
    static_assert(r25.allowance == r26.allowance, "the two types share one allowance");
    const std::uint64_t u25 = usage.usageSeconds[detail::kNiftyHs2400];
    const std::uint64_t u26 = usage.usageSeconds[detail::kNiftyHs9600];
    if (u25 + u26 == 0) return 0;
    const std::uint64_t x25 = ratio.scale(u25);
    const std::uint64_t x26 = ratio.scale(u26);
    const std::uint64_t z = x25 + x26;
    if (z <= r25.allowance) return 0;
    const std::uint64_t beyond = z - r25.allowance - 1;
    std::uint64_t yen = 0;
    if (x25 != 0) yen += perSecondYen(beyond * u25 / (u25 + u26), r25.price, r25.unit) + 1;
    if (x26 != 0) yen += perSecondYen(beyond * u26 / (u25 + u26), r26.price, r26.unit) + 1;
    return yen;
}

}  // namespace

std::int16_t monthlyFeeOf(std::int16_t billingType, bool from1996) noexcept {
    for (const FeeGroup& group : kFeeGroups) {
        if (group.from1996Only && !from1996) continue;
        if (isInGroup(billingType, group)) return group.fee;
    }
    return 0;
}

void computeFixedFees(PeriodTotals& totals, const CalendarDate& periodStart, const HostTable& hosts,
                      bool accessMonthSeparate) noexcept {
    const bool from1996 =
        referenceEra(totals, periodStart, accessMonthSeparate) == AccessTariffEra::From1996;
    const int slots = usedSlots(hosts);
    std::int16_t total = 0;
    for (const FeeGroup& group : kFeeGroups) {
        if (group.from1996Only && !from1996) continue;
        for (int slot = 0; slot < slots; ++slot) {
            const HostEntry& host = hosts.hosts[slot];
            if (host.selected != 0 && isInGroup(host.billingType, group)) {
                total = static_cast<std::int16_t>(total + group.fee);
                break;  // once per group, however many hosts share it
            }
        }
    }
    totals.fixedFeeTotal = total;
}

std::uint32_t forecastAccessCharges(const PeriodTotals& totals, const CalendarDate& periodStart,
                                    const HostTable& hosts,
                                    std::span<const HostTally, kHostCapacity> tallies,
                                    const AccessUsage& usage, bool accessMonthSeparate) noexcept {
    const DayRatio ratio = dayRatio(totals.calendar, periodStart, accessMonthSeparate);
    const bool from1996 =
        referenceEra(totals, periodStart, accessMonthSeparate) == AccessTariffEra::From1996;

    // The linear part: every selected host's charges less those of the non-linear types.
    std::uint32_t linear = totals.accessChargeTotal;
    const int slots = usedSlots(hosts);
    for (int slot = 0; slot < slots; ++slot) {
        const HostEntry& host = hosts.hosts[slot];
        if (host.selected == 0) continue;
        if (isNonLinear(host.billingType, from1996)) {
            // Totals that no longer match the tallies must not wrap the forecast.
            linear -= std::min(linear, tallies[slot].accessChargeTotal);
        }
    }
    std::uint64_t forecast = ratio.scale(linear);

    for (std::int16_t type = 0; type < kBillingTypeCount; ++type) {
        switch (kAccessRules[type].rule) {
            case Rule::Allowance:
                forecast += allowanceForecast(type, ratio, usage);
                break;
            case Rule::CopernicusHighSpeed:
                forecast += copernicusHighSpeedForecast(type, ratio, usage);
                break;
            default:
                break;
        }
    }
    forecast += nikkeiMixForecast(ratio, usage);
    if (from1996) forecast += niftyHighSpeedForecast(ratio, usage);

    if (forecast == 0) return 0;
    const std::uint64_t rounded = (forecast - 1) / 10 * 10 + 10;
    return static_cast<std::uint32_t>(std::min(rounded, kMaxYen / 10 * 10));
}

}  // namespace nuvo
