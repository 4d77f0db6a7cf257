#include "tariffs/access_period.h"

#include <algorithm>
#include <limits>

#include "tariffs/day_ratio.h"

namespace nuvo {
namespace {

struct FeeGroup {
    std::int16_t types[2];  // -1 for no second type
    std::int16_t fee;       // yen per month
    bool from1996Only;      // NIFTY-Serve had no fixed fee before April 1996
};
constexpr FeeGroup kFeeGroups[] = {
    {{1, 2}, 200, true},    {{25, 26}, 1800, true},  {{5, -1}, 2000, false},
    {{6, -1}, 2000, false}, {{7, -1}, 970, false},   {{8, -1}, 1000, false},
    {{14, 20}, 600, false}, {{15, -1}, 2000, false}, {{16, 21}, 1900, false},
};

// Types whose charge is not proportional to the time used; the forecast works them out from
// the seconds of the reading instead of scaling their charges.
constexpr std::int16_t kNonLinearTypes[] = {6, 7, 8, 14, 15, 20};
constexpr std::int16_t kNiftyHighSpeedTypes[] = {25, 26};  // non-linear from April 1996

// Allowance schemes of the forecast: free seconds, then one yen per so many seconds, as the
// per-minute prices come to when charged per second.
struct AllowanceForecast {
    std::int16_t type;
    std::int16_t partner;  // shares the allowance, -1 for none
    std::uint32_t allowance;
    std::uint32_t secondsPerYen;
    std::uint32_t cap;  // 0 for none
};
constexpr AllowanceForecast kAllowanceForecasts[] = {
    {6, -1, 18000, 9, 0},
    {8, -1, 7200, 6, 9000},
    {14, 20, 6000, 10, 0},  // 6 yen a minute
    {15, -1, 18000, 6, 0},
};
constexpr std::int16_t kCopernicusHighSpeed = 20;
constexpr std::uint32_t kCopernicusSurchargeSecondsPerYen = 4;  // 15 yen a minute

constexpr std::int16_t kNikkeiMix = 7;
constexpr std::uint32_t kNikkeiMixAllowance = 1800;
constexpr std::uint32_t kNikkeiMixSecondPriceFrom = 14400;
constexpr std::uint32_t kNikkeiMixFirstPriceYen = 4200;  // 12600 s at one yen per 3 s
constexpr std::uint32_t kNikkeiMixCap = 9030;

constexpr std::int16_t kNiftyFast2400 = 25;
constexpr std::int16_t kNiftyFast9600 = 26;
constexpr std::uint64_t kNiftyAllowance = 10800;

// Beyond this nothing is meaningful; it keeps the sums from wrapping.
constexpr std::uint64_t kMaxYen = std::numeric_limits<std::uint32_t>::max();

int usedSlots(const HostTable& hosts) {
    return std::clamp<int>(hosts.NumofNet, 0, kHostCapacity);
}

AccessTariffEra referenceEra(const PeriodTotals& totals, const CalendarDate& periodStart,
                             bool accessMonthSeparate) {
    const PeriodCalendar& calendar = totals.calendar;
    return accessMonthSeparate
               ? accessTariffEra(calendar.accessYear, calendar.accessMonth, periodStart.day)
               : accessTariffEra(periodStart.year, periodStart.month, periodStart.day);
}

template <std::size_t N>
bool isOneOf(std::int16_t type, const std::int16_t (&types)[N]) {
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

std::uint64_t nikkeiMixForecast(const DayRatio& ratio, const AccessUsage& usage) {
    if (usage.usageSeconds[kNikkeiMix] == 0) return 0;
    const std::uint64_t x = ratio.scale(usage.usageSeconds[kNikkeiMix]);
    if (x <= kNikkeiMixAllowance) return 0;
    if (x <= kNikkeiMixSecondPriceFrom) return (x - kNikkeiMixAllowance - 1) / 3 + 1;
    return std::min<std::uint64_t>(
        (x - kNikkeiMixSecondPriceFrom - 1) / 6 + kNikkeiMixFirstPriceYen + 1, kNikkeiMixCap);
}

// Splits the time beyond the shared allowance between the two types in the proportion of
// their seconds. The product of seconds by seconds passes 2^32 after about 20 hours a month,
// so it is taken in 64 bits.
std::uint64_t niftyHighSpeedForecast(const DayRatio& ratio, const AccessUsage& usage) {
    const std::uint64_t u25 = usage.usageSeconds[kNiftyFast2400];
    const std::uint64_t u26 = usage.usageSeconds[kNiftyFast9600];
    if (u25 + u26 == 0) return 0;
    const std::uint64_t x25 = ratio.scale(u25);
    const std::uint64_t x26 = ratio.scale(u26);
    const std::uint64_t z = x25 + x26;
    if (z <= kNiftyAllowance) return 0;
    const std::uint64_t beyond = z - kNiftyAllowance - 1;
    std::uint64_t yen = 0;
    if (x25 != 0) yen += beyond * u25 / (u25 + u26) * 7 / 60 + 1;  // 7 yen a minute
    if (x26 != 0) yen += beyond * u26 / (u25 + u26) / 4 + 1;       // 15 yen a minute
    return yen;
}

}  // namespace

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
            if (host.selected != 0 && isOneOf(host.billingType, group.types)) {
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
        if (isOneOf(host.billingType, kNonLinearTypes) ||
            (from1996 && isOneOf(host.billingType, kNiftyHighSpeedTypes))) {
            // Totals that no longer match the tallies must not wrap the forecast.
            linear -= std::min(linear, tallies[slot].accessChargeTotal);
        }
    }
    std::uint64_t forecast = ratio.scale(linear);

    for (const AllowanceForecast& scheme : kAllowanceForecasts) {
        std::uint64_t seconds = usage.usageSeconds[scheme.type];
        if (scheme.partner >= 0) seconds += usage.usageSeconds[scheme.partner];
        if (seconds == 0) continue;
        const std::uint64_t x = ratio.scale(seconds);
        if (x <= scheme.allowance) continue;
        std::uint64_t yen = (x - scheme.allowance - 1) / scheme.secondsPerYen + 1;
        if (scheme.cap != 0) yen = std::min<std::uint64_t>(yen, scheme.cap);
        forecast += yen;
    }
    // The high-speed surcharge of COPERNICUS applies to all its seconds, allowance or not.
    if (usage.usageSeconds[kCopernicusHighSpeed] != 0) {
        forecast += ratio.scale(usage.usageSeconds[kCopernicusHighSpeed]) /
                        kCopernicusSurchargeSecondsPerYen +
                    1;
    }
    forecast += nikkeiMixForecast(ratio, usage);
    if (from1996) forecast += niftyHighSpeedForecast(ratio, usage);

    if (forecast == 0) return 0;
    const std::uint64_t rounded = (forecast - 1) / 10 * 10 + 10;
    return static_cast<std::uint32_t>(std::min(rounded, kMaxYen / 10 * 10));
}

}  // namespace nuvo
