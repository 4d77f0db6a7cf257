// Speed of reading a large call-history log through readCallLog, beside the speed of merely
// counting its lines (what `wc -l` does) on the same file.
//
//   log_reader_bench [--log_lines=N] [--log_kind=dense|years] [benchmark flags]
//
// The log is generated once in a temporary folder by the log generator: N lines (1,000,000 by
// default), dated in order over the three months that end with the displayed period, or over
// the seven years 1990 to 1996. The displayed period is the log's last month.
//
//   BM_ReadCallLog                  the reading of the period, with the index of the log (as
//                                   every reading after the first, and `nuvo report` with its
//                                   cache file)
//   BM_ReadCallLogBuildingTheIndex  the first reading of the log: from its first line, building
//                                   the index as it goes (no cache file to keep it in)
//   BM_ReadLogFileFromTheFirstLine  the reading from the first line without an index, as
//                                   every reading was before the index
//   BM_ReadThePeriodsBefore         the reading of each of the twelve periods before, in turn
//   BM_CountLinesLikeWc             every line of the file
//   BM_CountPeriodLinesLikeWc       the lines from where the reading of the period begins
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bench_log.h"
#include "core/calendar.h"
#include "core/log_index.h"
#include "core/log_reader.h"
#include "core/period.h"
#include "core/run_state.h"
#include "platform/file.h"

namespace nuvo {
namespace {

namespace fs = std::filesystem;

bench::BenchLog benchLog;

PeriodTotals periodTotals(CalendarDate& periodStart, int monthOffset = 0) {
    PeriodTotals totals{};
    setUpPeriod(bench::lastDayOf(benchLog.kind), monthOffset, state::settings, periodStart, totals);
    buildPeriodCalendar(periodStart, state::settings.StartDay, state::settings.BillStart != 0,
                        totals.calendar);
    return totals;
}

void BM_ReadCallLog(benchmark::State& benchState) {
    bench::setUpBenchState(benchLog);
    CalendarDate periodStart{};
    const PeriodTotals totals = periodTotals(periodStart);
    readCallLog(nullptr, periodStart, totals);  // builds the index
    for (auto _ : benchState) {
        if (readCallLog(nullptr, periodStart, totals) != 1) benchState.SkipWithError("failed");
        benchmark::DoNotOptimize(state::hostTallies);
    }
    if (linesRead != static_cast<std::uint32_t>(benchLog.summary.wellFormed()))
        benchState.SkipWithError("lines lost");
    bench::setPerLineCounters(benchState, benchLog.lines);
}
BENCHMARK(BM_ReadCallLog)->Unit(benchmark::kMillisecond);

void BM_ReadCallLogBuildingTheIndex(benchmark::State& benchState) {
    bench::setUpBenchState(benchLog);
    const std::string cache = std::getenv("NUVO_CACHE_DIR");
    ::setenv("NUVO_CACHE_DIR", "/dev/null/no-cache", 1);
    CalendarDate periodStart{};
    const PeriodTotals totals = periodTotals(periodStart);
    for (auto _ : benchState) {
        forgetIndexes();
        if (readCallLog(nullptr, periodStart, totals) != 1) benchState.SkipWithError("failed");
        benchmark::DoNotOptimize(state::hostTallies);
    }
    ::setenv("NUVO_CACHE_DIR", cache.c_str(), 1);
    if (linesRead != static_cast<std::uint32_t>(benchLog.summary.wellFormed()))
        benchState.SkipWithError("lines lost");
    bench::setPerLineCounters(benchState, benchLog.lines);
}
BENCHMARK(BM_ReadCallLogBuildingTheIndex)->Unit(benchmark::kMillisecond);

void BM_ReadLogFileFromTheFirstLine(benchmark::State& benchState) {
    bench::setUpBenchState(benchLog);
    CalendarDate periodStart{};
    const PeriodTotals totals = periodTotals(periodStart);
    for (auto _ : benchState) {
        // As readCallLog sets the reading up, then the one file from its first line.
        std::memset(state::hostTallies, 0, sizeof state::hostTallies);
        state::accessUsage = AccessUsage{};
        linesRead = 0;
        const platform::HFILE log = platform::_lopen(benchLog.file.c_str(), platform::OF_READ);
        if (readLogFile(nullptr, log, periodStart, totals) != 1) benchState.SkipWithError("failed");
        platform::_lclose(log);
        benchmark::DoNotOptimize(state::hostTallies);
    }
    if (linesRead != static_cast<std::uint32_t>(benchLog.summary.wellFormed()))
        benchState.SkipWithError("lines lost");
    bench::setPerLineCounters(benchState, benchLog.lines);
}
BENCHMARK(BM_ReadLogFileFromTheFirstLine)->Unit(benchmark::kMillisecond);

void BM_ReadThePeriodsBefore(benchmark::State& benchState) {
    bench::setUpBenchState(benchLog);
    CalendarDate periodStart{};
    PeriodTotals totals = periodTotals(periodStart);
    readCallLog(nullptr, periodStart, totals);  // builds the index
    int offset = 0;
    for (auto _ : benchState) {
        offset = offset <= -12 ? -1 : offset - 1;
        benchState.PauseTiming();
        totals = periodTotals(periodStart, offset);
        benchState.ResumeTiming();
        if (readCallLog(nullptr, periodStart, totals) != 1) benchState.SkipWithError("failed");
        benchmark::DoNotOptimize(state::hostTallies);
    }
}
BENCHMARK(BM_ReadThePeriodsBefore)->Unit(benchmark::kMicrosecond);

void BM_CountLinesLikeWc(benchmark::State& benchState) {
    bench::countLinesLikeWc(benchState, benchLog);
}
BENCHMARK(BM_CountLinesLikeWc)->Unit(benchmark::kMillisecond);

void BM_CountPeriodLinesLikeWc(benchmark::State& benchState) {
    bench::setUpBenchState(benchLog);
    CalendarDate periodStart{};
    const PeriodTotals totals = periodTotals(periodStart);
    readCallLog(nullptr, periodStart, totals);  // builds the index
    bench::countLinesFrom(benchState, benchLog,
                          bench::readingStartOf(benchLog, periodStart, totals));
}
BENCHMARK(BM_CountPeriodLinesLikeWc)->Unit(benchmark::kMillisecond);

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
