/*
 * Derives the two figures of a view mode from the period's totals: modeTotal reads the sum so far,
 * modeForecast scales it by days / shown. Scaling and rounding run in 64 bits, and the clamp to 32
 * bits comes last, so a huge forecast sticks at the limit instead of wrapping.
 */
#include "views/mode_figures.h"

#include <algorithm>

namespace nuvo {

namespace {

// Written without x + n - 1, which could overflow; zero is taken apart because x - 1 would wrap.
// 61 seconds by 60 give 60 / 60 + 1 = 2 minutes.
constexpr std::uint64_t ceilDiv64(std::uint64_t x, std::uint64_t n) noexcept {
    return x == 0 ? 0 : (x - 1) / n + 1;
}

// days * x / shown, rounded by the caller before it is held to 32 bits.
std::uint64_t scaledToPeriod(const DayRatio& ratio, std::uint64_t x) noexcept {
    // Without a usable ratio the total stands unscaled, which also avoids a division by zero.
    if (ratio.days <= 0 || ratio.shown <= 0) return x;
    return static_cast<std::uint64_t>(ratio.days) * x / static_cast<std::uint64_t>(ratio.shown);
}

std::uint32_t held(std::uint64_t v) noexcept {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 0xFFFFFFFFu));
}

}  // namespace

std::uint32_t modeTotal(const PeriodTotals& t, ViewMode mode) noexcept {
    switch (mode) {
        case ViewMode::AccessCharges:
            return t.accessChargeTotal;
        case ViewMode::ConnectTime:
            return minutesOf(t.secondsTotal);
        case ViewMode::ConnectCount:
            return t.countTotal;
        case ViewMode::CallCharges:
            break;
    }
    return t.chargeTotal;
}

std::uint32_t modeForecast(const PeriodTotals& t, ViewMode mode, const DayRatio& ratio,
                           std::uint32_t accessForecast) noexcept {
    switch (mode) {
        case ViewMode::AccessCharges:
            return accessForecast;
        case ViewMode::ConnectTime:
            return held(ceilDiv64(scaledToPeriod(ratio, t.secondsTotal), 60));
        case ViewMode::ConnectCount:
            return held(scaledToPeriod(ratio, t.countTotal));
        case ViewMode::CallCharges:
            break;
    }
    // With 1234 yen after 10 of 31 days, 38254 / 10 gives 3825, then 383 tens, so 3830 yen.
    return held(ceilDiv64(scaledToPeriod(ratio, t.chargeTotal), 10) * 10);
}

}  // namespace nuvo
