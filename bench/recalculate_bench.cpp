// Speed of the recalculation pass of the current period (calendar, log reading, totals,
// forecast, graph and panel) over a large generated log, beside the speed of merely counting
// the same file's lines (what `wc -l` does), all of them and those the pass must read (from
// where the log's index lets the reading begin); and of one frame of the main window (mode
// lamps, graph, panel, host banner, service caption) from totals already computed.
//
//   recalculate_bench [--log_lines=N] [--log_kind=dense|years] [benchmark flags]
//
// The log (1,000,000 lines by default) is generated once in a temporary folder: February to
// April 1996 (or the seven years 1990 to 1996), 40 hosts of every band and billing type, two
// the register does not hold, one line in a thousand damaged. The displayed period is the
// log's last month with today its last day; the pass reads it with the index a first pass
// built, and with the threads that read in parts running, as the window a person uses has them.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_log.h"
#include "core/period.h"
#include "core/reading_pool.h"
#include "core/run_state.h"
#include "platform/gdi/gdi.h"
#include "shell/recalculate.h"
#include "views/daily_graph.h"
#include "views/fonts.h"
#include "views/host_banner.h"
#include "views/mode_lamps.h"
#include "views/regions.h"
#include "views/service_caption.h"
#include "views/summary_panel.h"

namespace nuvo {
namespace {

using namespace platform;

bench::BenchLog benchLog;

void setUpState(ViewMode mode) {
    bench::setUpBenchState(benchLog);
    state::settings.Service = 9;  // テレホーダイ 1800, so that the panel shows every group
    state::settings.viewMode = mode;
    for (int slot = 0; slot < state::hostTable.NumofNet; slot += 3)
        state::hostTable.hosts[slot].discountTarget = 1;  // every third host
}

// The off-screen bitmap and the fonts, as the main window holds them.
struct Offscreen {
    Offscreen()
        : dc(CreateCompatibleDC(nullptr)),
          bitmap(CreateCompatibleBitmap(dc, kClientWidth, kClientHeight)),
          entry(SelectObject(dc, bitmap)),
          fonts(createFonts()) {}
    ~Offscreen() {
        deleteFonts(fonts);
        SelectObject(dc, entry);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HBITMAP entry;
    FontSet fonts;
};

void whiten(HDC dc, const RECT& r) {
    PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, WHITENESS);
}

void BM_Recalculate(benchmark::State& benchState) {
    ReadingPool::instance();  // what the window's ReadingPool::startSoon() has started
    setUpState(ViewMode::CallCharges);
    Offscreen screen;
    CalendarDate periodStart{};
    PeriodTotals totals{};
    setUpPeriod(bench::lastDayOf(benchLog.kind), 0, state::settings, periodStart, totals);
    recalculate(nullptr, screen.dc, state::settings, periodStart, totals, screen.fonts);
    for (auto _ : benchState) {
        whiten(screen.dc, kGraphRect);
        whiten(screen.dc, kSummaryRect);
        if (recalculate(nullptr, screen.dc, state::settings, periodStart, totals, screen.fonts) !=
            1)
            benchState.SkipWithError("failed");
        benchmark::DoNotOptimize(GetPixel(screen.dc, 300, 200));
    }
    if (totals.countTotal == 0) benchState.SkipWithError("nothing counted");
    bench::setPerLineCounters(benchState, benchLog.lines);
}
BENCHMARK(BM_Recalculate)->Unit(benchmark::kMillisecond);

void BM_CountLinesLikeWc(benchmark::State& benchState) {
    bench::countLinesLikeWc(benchState, benchLog);
}
BENCHMARK(BM_CountLinesLikeWc)->Unit(benchmark::kMillisecond);

// The lines the pass must read: from where the index lets the reading of the period begin.
void BM_CountPeriodLinesLikeWc(benchmark::State& benchState) {
    setUpState(ViewMode::CallCharges);
    CalendarDate periodStart{};
    PeriodTotals totals{};
    setUpPeriod(bench::lastDayOf(benchLog.kind), 0, state::settings, periodStart, totals);
    PeriodForecast forecast{};
    computePeriod(nullptr, state::settings, periodStart, totals, forecast);  // builds the index
    bench::countLinesFrom(benchState, benchLog,
                          bench::readingStartOf(benchLog, periodStart, totals));
}
BENCHMARK(BM_CountPeriodLinesLikeWc)->Unit(benchmark::kMillisecond);

// One frame in the view mode of the argument, from the totals of one pass: what a change of
// mode or a new selection costs on top of the computing.
void BM_Frame(benchmark::State& benchState) {
    const auto mode = static_cast<ViewMode>(benchState.range(0));
    setUpState(mode);
    Offscreen screen;
    CalendarDate periodStart{};
    PeriodTotals totals{};
    setUpPeriod(bench::lastDayOf(benchLog.kind), 0, state::settings, periodStart, totals);
    PeriodForecast forecast{};
    if (computePeriod(nullptr, state::settings, periodStart, totals, forecast) != 1)
        benchState.SkipWithError("failed");
    for (auto _ : benchState) {
        whiten(screen.dc, RECT{0, 0, kClientWidth, kClientHeight});
        drawModeLamps(nullptr, screen.dc, mode);
        drawDailyGraph(nullptr, screen.dc, totals, periodStart, state::settings, forecast,
                       screen.fonts);
        drawSummaryPanel(nullptr, screen.dc, totals, periodStart, state::settings, forecast,
                         screen.fonts);
        drawHostBanner(nullptr, screen.dc, screen.fonts);
        drawServiceCaption(nullptr, screen.dc, screen.fonts);
        benchmark::DoNotOptimize(GetPixel(screen.dc, 300, 200));
    }
}
BENCHMARK(BM_Frame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nuvo

int main(int argc, char** argv) {
    if (const int failed =
            nuvo::bench::prepareBenchLog(argc, argv, "nuvo-recalc-bench", nuvo::benchLog))
        return failed;
    const int result = nuvo::bench::runBenchmarks(argc, argv);
    if (result != 0) return result;

    std::filesystem::remove_all(nuvo::benchLog.folder);
    return 0;
}
