// One displayed period from its set-up to its figures: which period and access month a month
// offset from today gives, and the computing half of the recalculation pass (calendar, log
// reading, totals with the fixed fees, and the access forecast as a value). The painting half
// is the views'; the shell composes the two.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "records/records.h"
#include "settings/settings.h"

namespace nuvo {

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
// the settings of the run state: builds the calendar into `totals`, reads the log into the
// host tallies (dialogs it opens are modal to `owner`), sums the selected hosts with the fixed
// fees, and sets `accessForecast` to the forecast of the access charges (yen, fixed fees not
// included). Returns 0 at once when the reading fails, leaving the totals and the forecast as
// they were; 1 otherwise.
int computePeriod(platform::HWND owner, const CalendarDate& periodStart, PeriodTotals& totals,
                  std::uint32_t& accessForecast);

}  // namespace nuvo
