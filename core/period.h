// One displayed period from its set-up to its figures: which period and access month a month
// offset from today gives, and the computing half of the recalculation pass (calendar, log
// reading, totals with the fixed fees, and the forecasts and bills as values). The painting
// half is the views'; the shell composes the two. The window and `nuvo report` set up and
// compute every period through these calls alone, so that the two always agree.
#pragma once

#include <cstdint>

#include "core/period_forecast.h"
#include "platform/types.h"
#include "records/records.h"
#include "settings/settings.h"

namespace nuvo {

// Periods before 1990 are out of the tariffs' range.
inline constexpr std::int16_t kEarliestYear = 1990;

// Moves year/month by `months` calendar months (negative: back), across year ends.
void shiftMonth(std::int16_t& year, std::int16_t& month, int months) noexcept;

// Fills `periodStart` with the period that contains `today`, moved by `monthOffset` periods
// (0 the current one, -1 the one before, ...), with isCurrent set only at offset 0; and the
// shell's fields of `totals.calendar`: todayDay from today, and the access month, which is
// today's calendar month moved by the same offset while BillStart is on, today's month
// otherwise (it is then not used). Nothing else of `totals` is touched. Any offset is taken:
// how far back the user may go is the caller's rule.
void setUpPeriod(const CalendarDate& today, int monthOffset, const Settings& settings,
                 CalendarDate& periodStart, PeriodTotals& totals) noexcept;

// Steps 1 to 3 of the recalculation pass for the period that begins at `periodStart`, with
// the StartDay and BillStart of `settings`: builds the calendar into `totals`, reads the log
// into the host tallies (dialogs it opens are modal to `owner`), sums the selected hosts with
// the fixed fees, and works out the period's `forecast`. Returns 0 at once when the reading
// fails, leaving the totals and the forecast as they were; 1 otherwise.
//
// The reading itself takes the log's path and the register from the run state (core/run_state.h),
// where its path dialog and the registration of new hosts change them: `settings` is the run
// state's own record in the window, or a copy of it that the run state then holds.
int computePeriod(platform::HWND owner, const Settings& settings, const CalendarDate& periodStart,
                  PeriodTotals& totals, PeriodForecast& forecast);

// The forecast of the period from totals already computed and the access usage the last reading
// left, for a redraw that reads no log (a new view mode, a new discount service): the same
// figures computePeriod gave with the same settings.
PeriodForecast lastReadingForecast(const Settings& settings, const CalendarDate& periodStart,
                                   const PeriodTotals& totals) noexcept;

}  // namespace nuvo
