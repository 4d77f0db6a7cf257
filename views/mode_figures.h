// The two figures of the view mode that both the daily graph and the summary panel show: the
// period's total so far and, for the current period, the total expected at its end.
#pragma once

#include <cstdint>

#include "records/records.h"
#include "tariffs/day_ratio.h"

namespace nuvo {

// In the mode's unit: yen, whole minutes (every begun minute) or calls.
std::uint32_t modeTotal(const PeriodTotals& totals, ViewMode mode) noexcept;

// The total scaled by `ratio` to the whole period: call charges rounded up to whole 10 yen,
// time to every begun minute of the scaled seconds. The access charges' forecast is the one
// `accessForecast` the accounting library computed. Held at the 32-bit limit.
std::uint32_t modeForecast(const PeriodTotals& totals, ViewMode mode, const DayRatio& ratio,
                           std::uint32_t accessForecast) noexcept;

}  // namespace nuvo
