// The month arithmetic of the previous / next period commands and the limit of how far back
// the user may go.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "records/records.h"

namespace nuvo {

// Periods before 1990 are out of the tariffs' range: from a period starting in January 1990
// one more step back is allowed, and after it 前月 is disabled.
inline constexpr std::int16_t kEarliestYear = 1990;

// One month back or forward; the day is kept.
constexpr void monthBack(std::int16_t& year, std::int16_t& month) noexcept {
    if (--month < 1) month = 12, --year;
}
constexpr void monthForward(std::int16_t& year, std::int16_t& month) noexcept {
    if (++month > 12) month = 1, ++year;
}

// Whether 前月 may be chosen while the period that begins at `periodStart` is shown.
constexpr bool olderPeriodReachable(const CalendarDate& periodStart, bool nothingOlder) noexcept {
    return periodStart.year >= kEarliestYear && !nothingOlder;
}

// The 前月 button sits here (client pixels, right and bottom excluded); a double-click on it
// does not return to the current period, even while it is disabled.
inline constexpr platform::RECT kPreviousButtonArea{351, 256, 434, 286};

constexpr bool insideArea(const platform::RECT& r, int x, int y) noexcept {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace nuvo
