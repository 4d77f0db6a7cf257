// Speed of reading a large call-history log through readCallLog, beside the speed of merely
// counting its lines (what `wc -l` does) on the same file.
//
//   log_reader_bench [--log_lines=N] [benchmark flags]
//
// The log is generated once in a temporary folder by the log generator: N lines (1,000,000 by
// default), dated in order over the three months that end with the displayed period.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/calendar.h"
#include "core/log_reader.h"
#include "core/period.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "tools/loggen/log_generator.h"

namespace nuvo {
namespace {

namespace fs = std::filesystem;

constexpr CalendarDate kPeriodStart{1996, 4, 1, 1};
constexpr CalendarDate kToday{1996, 4, 30, 1};  // the last day of that period

long logLines = 1000000;
std::string logFile;
fs::path folder;
std::int64_t wellFormedLines = 0;

// February to April 1996, 40 hosts of every band and billing type and two the register does
// not hold, one line in a thousand damaged.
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

void generateLog() {
    loggen::LogSummary summary;
    std::string error;
    if (!loggen::writeLogFile(logOptions(), logFile, summary, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    wellFormedLines = summary.wellFormed();
}

void setUpState() {
    resetRunState();
    state::settings.StartDay = 1;
    std::snprintf(state::settings.PhoneTxt, sizeof state::settings.PhoneTxt, "%s", logFile.c_str());
    loggen::GeneratedHost hosts[kHostCapacity];
    const int count = loggen::generatedHosts(logOptions(), hosts);
    for (int slot = 0; slot < count; ++slot) {
        HostEntry& entry = state::hostTable.hosts[state::hostTable.NumofNet++];
        std::memcpy(entry.name, hosts[slot].name, sizeof entry.name);
        entry.distanceBand = hosts[slot].distanceBand;
        entry.billingType = hosts[slot].billingType;
        entry.selected = 1;
    }
    // Unregistered hosts are passed over without a question.
    registrationMode = SkipAll;
}

PeriodTotals periodTotals(CalendarDate& periodStart) {
    PeriodTotals totals{};
    setUpPeriod(kToday, 0, state::settings, periodStart, totals);
    buildPeriodCalendar(periodStart, state::settings.StartDay, state::settings.BillStart != 0,
                        totals.calendar);
    return totals;
}

void BM_ReadCallLog(benchmark::State& benchState) {
    setUpState();
    CalendarDate periodStart{};
    const PeriodTotals totals = periodTotals(periodStart);
    for (auto _ : benchState) {
        if (readCallLog(nullptr, periodStart, totals) != 1) benchState.SkipWithError("failed");
        benchmark::DoNotOptimize(state::hostTallies);
    }
    if (linesRead != static_cast<std::uint32_t>(wellFormedLines))
        benchState.SkipWithError("lines lost");
    benchState.SetItemsProcessed(benchState.iterations() * logLines);
    benchState.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(benchState.iterations() * logLines),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ReadCallLog)->Unit(benchmark::kMillisecond);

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

    std::string folder = (nuvo::fs::temp_directory_path() / "nuvo-log-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return 2;
    nuvo::folder = folder;
    ::setenv("NUVO_CONFIG_DIR", nuvo::folder.c_str(), 1);
    nuvo::logFile = (nuvo::folder / "phone.txt").string();
    nuvo::generateLog();
    std::printf("log: %s, %ld lines\n", nuvo::logFile.c_str(), nuvo::logLines);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Keep the log for a comparison by hand when asked to.
    if (std::getenv("NUVO_KEEP_BENCH_LOG") == nullptr) nuvo::fs::remove_all(nuvo::folder);
    return 0;
}
