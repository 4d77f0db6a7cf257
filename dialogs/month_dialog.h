// The month "MonthDlgBox": a year and a month to show the period that begins in it, from
// January of the earliest year the caller allows to the month in which the current period
// began. It only picks; the caller moves to the period.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "records/records.h"

namespace nuvo {

enum MonthDialogId : int {
    IDC_MONTH_YEAR = 450,  // drop-down lists
    IDC_MONTH_MONTH = 451,
    IDC_MONTH_RANGE = 452,  // which months can be picked
    IDC_MONTH_OK = 453,
    IDC_MONTH_CANCEL = 454,
    IDC_MONTH_HELP = 455,
};

void registerMonthDialog();

platform::BOOL MONTHDLGPROC(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                            platform::LPARAM lParam);

// Runs the dialog modal to `owner`, opened on the month of `shown` (the first day of the shown
// period), offering January of `earliestYear` up to the month of `latest` (the first day of the
// current period). 1 with the year and month picked in `chosen` (its day and isCurrent left as
// they were) when OK picked another month than the shown one; 0 otherwise (also Cancel); -1
// when it could not be shown.
int showMonthDialog(platform::HWND owner, const CalendarDate& shown, const CalendarDate& latest,
                    std::int16_t earliestYear, CalendarDate& chosen);

}  // namespace nuvo
