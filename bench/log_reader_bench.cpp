// Speed of reading a large call-history log through readCallLog, beside the speed of merely
// counting its lines (what `wc -l` does) on the same file.
//
//   log_reader_bench [--log_lines=N] [benchmark flags]
//
// The log is generated once in a temporary folder by the log generator: N lines (1,000,000 by
// default), dated in order over the three months that end with the displayed period.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench_log.h"
#include "core/calendar.h"
#include "core/log_reader.h"
#include "core/period.h"
#include "core/run_state.h"

namespace nuvo {
namespace {

namespace fs = std::filesystem;

constexpr CalendarDate kToday{1996, 4, 30, 1};  // the last day of the displayed period

bench::BenchLog benchLog;

PeriodTotals periodTotals(CalendarDate& periodStart) {
    PeriodTotals totals{};
    setUpPeriod(kToday, 0, state::settings, periodStart, totals);
    buildPeriodCalendar(periodStart, state::settings.StartDay, state::settings.BillStart != 0,
                        totals.calendar);
    return totals;
}

void BM_ReadCallLog(benchmark::State& benchState) {
    bench::setUpBenchState(benchLog);
    CalendarDate periodStart{};
    const PeriodTotals totals = periodTotals(periodStart);
    for (auto _ : benchState) {
        if (readCallLog(nullptr, periodStart, totals) != 1) benchState.SkipWithError("failed");
        benchmark::DoNotOptimize(state::hostTallies);
    }
    if (linesRead != static_cast<std::uint32_t>(benchLog.summary.wellFormed()))
        benchState.SkipWithError("lines lost");
    bench::setPerLineCounters(benchState, benchLog.lines);
}
BENCHMARK(BM_ReadCallLog)->Unit(benchmark::kMillisecond);

void BM_CountLinesLikeWc(benchmark::State& benchState) {
    bench::countLinesLikeWc(benchState, benchLog);
}
BENCHMARK(BM_CountLinesLikeWc)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvo

int main(int argc, char** argv) {
    if (const int failed =
            nuvo::bench::prepareBenchLog(argc, argv, "nuvo-log-bench", nuvo::benchLog))
        return failed;
    const int result = nuvo::bench::runBenchmarks(argc, argv);
    if (result != 0) return result;

    // Keep the log for a comparison by hand when asked to.
    if (std::getenv("NUVO_KEEP_BENCH_LOG") == nullptr) nuvo::fs::remove_all(nuvo::benchLog.folder);
    return 0;
}
