// The day ratio by which the figures of the days so far are projected to the whole period, and
// the projections of the call charges, the connect time and the calls by it. The forecast of
// the access charges and the discount services' forecast balances scale by the same ratio.
#pragma once

#include <cstdint>

#include "records/records.h"

namespace nuvo {

struct DayRatio {
    std::int32_t days;   // of the period, or of the access month in its own view
    std::int32_t shown;  // the days so far: all of them for a period that is not the current one

    // days * x / shown, dropping the fraction, in 64 bits, so that a month of many long calls
    // does not wrap. A calendar that was never built (no days) leaves x as it is rather than
    // divide by zero.
    constexpr std::uint64_t project(std::uint64_t x) const noexcept {
        if (days <= 0 || shown <= 0) return x;
        return static_cast<std::uint64_t>(days) * x / static_cast<std::uint64_t>(shown);
    }
    // The same, held to 32 bits.
    constexpr std::uint64_t scale(std::uint64_t x) const noexcept {
        return heldToUint32(project(x));
    }
};

// The ratio of the period that begins at `periodStart`. `accessMonthView` is true when the
// figures are those of the access month counted apart from the period (BillStart on and
// StartDay other than 1; for the graph and the panel also only in the access-charge mode):
// its days, and today's day of the month for the current period. Otherwise the period's days
// and its shown days.
constexpr DayRatio dayRatio(const PeriodCalendar& calendar, const CalendarDate& periodStart,
                            bool accessMonthView) noexcept {
    if (accessMonthView) {
        return {calendar.accessMonthDays,
                periodStart.isCurrent == 1 ? calendar.todayDay : calendar.accessMonthDays};
    }
    return {calendar.periodDays, calendar.shownDays};
}

namespace detail {

constexpr std::uint64_t ceilDiv64(std::uint64_t x, std::uint64_t n) noexcept {
    return x == 0 ? 0 : (x - 1) / n + 1;
}

}  // namespace detail

// The figures of the days so far projected to the whole period by `ratio`. Each is rounded on
// the projection in 64 bits and only then held at the 32-bit limit, so that a projection past
// it is held there rather than wrapped.
// Call charges: rounded up to whole 10 yen.
constexpr std::uint32_t forecastCallCharges(std::uint32_t yen, const DayRatio& ratio) noexcept {
    return heldToUint32(detail::ceilDiv64(ratio.project(yen), 10) * 10);
}
// Connect time: every begun minute of the projected seconds.
constexpr std::uint32_t forecastMinutes(std::uint32_t seconds, const DayRatio& ratio) noexcept {
    return heldToUint32(detail::ceilDiv64(ratio.project(seconds), 60));
}
// Calls: the fraction dropped.
constexpr std::uint32_t forecastCalls(std::uint32_t calls, const DayRatio& ratio) noexcept {
    return heldToUint32(ratio.project(calls));
}

}  // namespace nuvo
