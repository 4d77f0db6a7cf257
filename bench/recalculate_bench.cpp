// Speed of the recalculation pass of the current period (calendar, log reading, totals,
// forecast, graph and panel) over a large generated log, beside the speed of merely counting
// the same file's lines (what `wc -l` does); and of one frame of the main window (mode lamps,
// graph, panel, host banner, service caption) from totals already computed.
//
//   recalculate_bench [--log_lines=N] [benchmark flags]
//
// The log (1,000,000 lines by default) is generated once in a temporary folder: February to
// April 1996, 40 hosts of every band and billing type, two the register does not hold, one
// line in a thousand damaged. The displayed period is April 1996 with today its last day.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/period.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "platform/gdi/gdi.h"
#include "shell/recalculate.h"
#include "tools/loggen/log_generator.h"
#include "views/daily_graph.h"
#include "views/fonts.h"
#include "views/host_banner.h"
#include "views/mode_lamps.h"
#include "views/regions.h"
#include "views/service_caption.h"
#include "views/summary_panel.h"

namespace nuvo {
namespace {

namespace fs = std::filesystem;
using namespace platform;

constexpr CalendarDate kToday{1996, 4, 30, 1};

long logLines = 1000000;
std::string logFile;

loggen::LogOptions logOptions() {
    loggen::LogOptions options;
    options.lines = logLines;
    options.hosts = 40;
    options.newHosts = 2;
    options.damagedPpm = 1000;
    options.startYear = 1996;
    options.startMonth = 2;
    options.startDay = 1;
    options.days = 29 + 31 + 30;
    return options;
}

void setUpState(ViewMode mode) {
    resetRunState();
    state::settings.StartDay = 1;
    state::settings.Service = 9;  // テレホーダイ 1800, so that the panel shows every group
    state::settings.viewMode = mode;
    std::snprintf(state::settings.PhoneTxt, sizeof state::settings.PhoneTxt, "%s", logFile.c_str());
    loggen::GeneratedHost hosts[kHostCapacity];
    const int count = loggen::generatedHosts(logOptions(), hosts);
    for (int slot = 0; slot < count; ++slot) {
        HostEntry& entry = state::hostTable.hosts[state::hostTable.NumofNet++];
        std::memcpy(entry.name, hosts[slot].name, sizeof entry.name);
        entry.distanceBand = hosts[slot].distanceBand;
        entry.billingType = hosts[slot].billingType;
        entry.discountTarget = slot % 3 == 0 ? 1 : 0;
        entry.selected = 1;
    }
    registrationMode = SkipAll;  // unregistered hosts are passed over without a question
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
    setUpState(ViewMode::CallCharges);
    Offscreen screen;
    CalendarDate periodStart{};
    PeriodTotals totals{};
    setUpPeriod(kToday, 0, state::settings, periodStart, totals);
    for (auto _ : benchState) {
        whiten(screen.dc, kGraphRect);
        whiten(screen.dc, kSummaryRect);
        if (recalculate(nullptr, screen.dc, periodStart, totals, screen.fonts) != 1)
            benchState.SkipWithError("failed");
        benchmark::DoNotOptimize(GetPixel(screen.dc, 300, 200));
    }
    if (totals.countTotal == 0) benchState.SkipWithError("nothing counted");
    benchState.SetItemsProcessed(benchState.iterations() * logLines);
    benchState.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(benchState.iterations() * logLines),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_Recalculate)->Unit(benchmark::kMillisecond);

// What `wc -l` does: large reads and a search for every LF.
void BM_CountLinesLikeWc(benchmark::State& benchState) {
    static char buffer[128 * 1024];
    long lines = 0;
    for (auto _ : benchState) {
        const int fd = ::open(logFile.c_str(), O_RDONLY);
        lines = 0;
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            for (const char* p = buffer;
                 (p = static_cast<const char*>(std::memchr(p, '\n', buffer + n - p))) != nullptr;
                 ++p)
                ++lines;
        }
        ::close(fd);
        benchmark::DoNotOptimize(lines);
    }
    if (lines != logLines) benchState.SkipWithError("miscounted");
    benchState.SetItemsProcessed(benchState.iterations() * logLines);
    benchState.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(benchState.iterations() * logLines),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_CountLinesLikeWc)->Unit(benchmark::kMillisecond);

// One frame in the view mode of the argument, from the totals of one pass: what a change of
// mode or a new selection costs on top of the computing.
void BM_Frame(benchmark::State& benchState) {
    const auto mode = static_cast<ViewMode>(benchState.range(0));
    setUpState(mode);
    Offscreen screen;
    CalendarDate periodStart{};
    PeriodTotals totals{};
    setUpPeriod(kToday, 0, state::settings, periodStart, totals);
    std::uint32_t accessForecast = 0;
    if (computePeriod(nullptr, periodStart, totals, accessForecast) != 1)
        benchState.SkipWithError("failed");
    for (auto _ : benchState) {
        whiten(screen.dc, RECT{0, 0, kClientWidth, kClientHeight});
        drawModeLamps(nullptr, screen.dc, mode);
        drawDailyGraph(nullptr, screen.dc, totals, periodStart, screen.fonts, accessForecast);
        drawSummaryPanel(nullptr, screen.dc, totals, periodStart, screen.fonts, accessForecast);
        drawHostBanner(nullptr, screen.dc, screen.fonts);
        drawServiceCaption(nullptr, screen.dc, screen.fonts);
        benchmark::DoNotOptimize(GetPixel(screen.dc, 300, 200));
    }
}
BENCHMARK(BM_Frame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nuvo

int main(int argc, char** argv) {
    // Our own flag is taken out before the library sees the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--log_lines=", 12) == 0) {
            nuvo::logLines = std::strtol(argv[i] + 12, nullptr, 10);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (nuvo::logLines < 1) return 2;

    std::string folder = (nuvo::fs::temp_directory_path() / "nuvo-recalc-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return 2;
    ::setenv("NUVO_CONFIG_DIR", folder.c_str(), 1);
    nuvo::logFile = (nuvo::fs::path(folder) / "phone.txt").string();
    nuvo::loggen::LogSummary summary;
    std::string error;
    if (!nuvo::loggen::writeLogFile(nuvo::logOptions(), nuvo::logFile, summary, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::printf("log: %s, %ld lines\n", nuvo::logFile.c_str(), nuvo::logLines);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    nuvo::fs::remove_all(folder);
    return 0;
}
