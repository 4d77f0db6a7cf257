// The last periods ending with the displayed one, read in one pass over the log: their totals,
// calendars and forecasts, each equal to what setting up and computing that period alone gives.
#pragma once

#include <cstdint>

#include "core/period_forecast.h"
#include "records/records.h"
#include "settings/settings.h"

namespace nuvo {

inline constexpr int kSeriesPeriods = 12;

struct PeriodSeries {
    int count;  // periods filled, oldest first
    CalendarDate periodStart[kSeriesPeriods];
    PeriodTotals totals[kSeriesPeriods];     // with their calendars built
    PeriodForecast figures[kSeriesPeriods];  // core/period_forecast.h
    std::uint8_t noData[kSeriesPeriods];     // before 1990, or older than the log's oldest data
};

// The `count` (<= 12) periods ending with the one at `newestOffset` (0 current, -1 the one
// before, ...), with the host selection of the register, read in one pass. Lines of hosts the
// register does not hold are not counted and nothing is registered or written (no dialog).
int computePeriodSeries(const Settings& settings, const HostTable& table,
                        const CalendarDate& today, int newestOffset, int count,
                        PeriodSeries& out);

}  // namespace nuvo
