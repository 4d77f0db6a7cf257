// SCAFFOLD, not to be landed: the series by one reading per period, until the one-pass
// reading of the series is on main. Keeps the run state of the displayed period as it was.
#include "core/period_series.h"

#include <algorithm>

#include "core/period.h"
#include "core/registration.h"
#include "core/run_state.h"

namespace nuvo {

int computePeriodSeries(const Settings& settings, const HostTable& table,
                        const CalendarDate& today, int newestOffset, int count,
                        PeriodSeries& out) {
    static HostTally tallies[kHostCapacity];
    std::copy(std::begin(state::hostTallies), std::end(state::hostTallies), tallies);
    const HostTable savedTable = state::hostTable;
    const AccessUsage usage = state::accessUsage;
    const std::int16_t older = noOlderData, mode = registrationMode;
    const std::uint32_t lines = linesRead;
    const AggregatedHost aggregated = aggregatedHost;
    state::hostTable = table;
    registrationMode = SkipAll;
    out = PeriodSeries{};
    out.count = std::clamp(count, 0, kSeriesPeriods);
    int ok = 1;
    bool dataSeen = false;
    for (int k = 0; k < out.count && ok; ++k) {
        const int offset = newestOffset - (out.count - 1 - k);
        setUpPeriod(today, offset, settings, out.periodStart[k], out.totals[k]);
        ok = computePeriod(nullptr, settings, out.periodStart[k], out.totals[k], out.figures[k]);
        dataSeen = dataSeen || out.totals[k].countTotal != 0;
        out.noData[k] = out.periodStart[k].year < 1990 || !dataSeen;
    }
    std::copy(std::begin(tallies), std::end(tallies), state::hostTallies);
    state::hostTable = savedTable;
    state::accessUsage = usage;
    noOlderData = older;
    registrationMode = mode;
    linesRead = lines;
    aggregatedHost = aggregated;
    return ok;
}

}  // namespace nuvo
