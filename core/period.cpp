/*
 * Set-up fixes the period's start and the access month; the computing pass then builds the
 * calendar, books the log into the shared host tallies, sums them and forecasts from the sums. The
 * order matters, because the reading needs the finished calendar and the forecast needs the access
 * usage the reading leaves.
 */
#include "core/period.h"

#include "core/calendar.h"
#include "core/log_reader.h"
#include "core/run_state.h"
#include "core/totals.h"
#include "tariffs/access_period.h"

namespace nuvo {

void shiftMonth(std::int16_t& year, std::int16_t& month, int months) noexcept {
    // Months counted from January of year 0, so that the division rounds the same way on both
    // sides of a year end.
    const int index = year * 12 + (month - 1) + months;
    // Integer division truncates toward zero, so a negative index is rounded down by hand to keep
    // the month in 1 to 12: index -1 gives year -1, month 12.
    const int y = index >= 0 ? index / 12 : -((-index + 11) / 12);
    year = static_cast<std::int16_t>(y);
    month = static_cast<std::int16_t>(index - y * 12 + 1);
}

void setUpPeriod(const CalendarDate& today, int monthOffset, const Settings& settings,
                 CalendarDate& periodStart, PeriodTotals& totals) noexcept {
    periodStartFor(today, settings.StartDay, periodStart);
    shiftMonth(periodStart.year, periodStart.month, monthOffset);
    periodStart.isCurrent = monthOffset == 0 ? 1 : 0;

    PeriodCalendar& calendar = totals.calendar;
    calendar.todayDay = today.day;
    calendar.accessYear = today.year;
    calendar.accessMonth = today.month;
    if (settings.BillStart != 0) shiftMonth(calendar.accessYear, calendar.accessMonth, monthOffset);
}

PeriodForecast lastReadingForecast(const Settings& settings, const CalendarDate& periodStart,
                                   const PeriodTotals& totals) noexcept {
    const std::uint32_t accessForecast = forecastAccessCharges(
        totals, periodStart, state::hostTable, state::hostTallies, state::accessUsage,
        accessMonthSeparate(settings.StartDay, settings.BillStart != 0));
    return forecastPeriod(totals, periodStart, settings, accessForecast);
}

int computePeriod(platform::HWND owner, const Settings& settings, const CalendarDate& periodStart,
                  PeriodTotals& totals, PeriodForecast& forecast) {
    buildPeriodCalendar(periodStart, settings.StartDay, settings.BillStart != 0, totals.calendar);
    // The calendar in `totals` is already rebuilt when this fails, while the sums and `forecast`
    // are still untouched.
    if (readCallLog(owner, periodStart, totals) == 0) return 0;
    if (computePeriodTotals(settings, periodStart, totals) == 0) return 0;
    forecast = lastReadingForecast(settings, periodStart, totals);
    return 1;
}

}  // namespace nuvo
