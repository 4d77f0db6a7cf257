// How far back the previous / next period commands may go, and where the 前月 button is that a
// double-click leaves alone. The periods themselves are set up by core/period.h.
#pragma once

#include <cstdint>

#include "core/period.h"
#include "platform/types.h"
#include "records/records.h"
#include "views/push_buttons.h"

namespace nuvo {

// From a period starting in January 1990 (kEarliestYear, core/period.h) one more step back is
// allowed, and after it 前月 is disabled.
// Whether 前月 may be chosen while the period that begins at `periodStart` is shown.
constexpr bool olderPeriodReachable(const CalendarDate& periodStart, bool nothingOlder) noexcept {
    return periodStart.year >= kEarliestYear && !nothingOlder;
}

// The 前月 button sits here (client pixels, right and bottom excluded); a double-click on it
// does not return to the current period, even while it is disabled.
inline constexpr platform::RECT kPreviousButtonArea = pushButton(kButtonPreviousPeriod).rect();

constexpr bool insideArea(const platform::RECT& r, int x, int y) noexcept {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace nuvo
