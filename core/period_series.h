// Up to twelve consecutive periods read in one pass over the log: for a view of a whole year,
// each period with the totals and figures that setting it up and computing it alone would give
// (setUpPeriod and computePeriod with the hosts the register does not hold passed over).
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
    // 1 for a period before 1990, or older than the log's oldest data: every line of a real
    // date the reading of that period met (in the backup and in the log) lay after it.
    std::uint8_t noData[kSeriesPeriods];
    // What the reader's flags would be after a reading of that period alone.
    std::uint32_t linesRead[kSeriesPeriods];
    std::int16_t noOlderData[kSeriesPeriods];
    AggregatedHost aggregatedHost[kSeriesPeriods];
};

// The `count` (1..12) periods ending with the one at `newestOffset` (0 the current one, -1 the
// one before, ...), with the host selection of `table`, read in one pass over the log named by
// settings.PhoneTxt (and its backup before it when ReadBak is on). Lines of hosts `table` does
// not hold are not counted, and nothing is registered, asked or written; a log that cannot be
// opened reads as none, as after a cancelled path question. The run state is left as it was.
// Returns 1, or 0 (and `out` untouched) for a count outside 1..12.
int computePeriodSeries(const Settings& settings, const HostTable& table, const CalendarDate& today,
                        int newestOffset, int count, PeriodSeries& out);

}  // namespace nuvo
