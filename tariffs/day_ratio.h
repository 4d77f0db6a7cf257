// The day ratio by which the figures of the days so far are projected to the whole period: the
// forecast of the access charges, the daily graph's projected total and the summary panel's
// forecasts all scale by it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "records/records.h"

namespace nuvo {

struct DayRatio {
    std::int32_t days;   // of the period, or of the access month in its own view
    std::int32_t shown;  // the days so far: all of them for a period that is not the current one

    // days * x / shown, dropping the fraction; in 64 bits, so that a month of many long calls
    // does not wrap, and held to 32 bits after. A calendar that was never built (no days)
    // leaves x as it is rather than divide by zero.
    constexpr std::uint64_t scale(std::uint64_t x) const noexcept {
        if (days <= 0 || shown <= 0) return x;
        const std::uint64_t scaled =
            static_cast<std::uint64_t>(days) * x / static_cast<std::uint64_t>(shown);
        return std::min<std::uint64_t>(scaled, std::numeric_limits<std::uint32_t>::max());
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

}  // namespace nuvo
