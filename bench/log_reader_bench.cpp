// Speed of reading a large call-history log through readCallLog, beside the speed of merely
// counting its lines (what `wc -l` does) on the same file.
//
//   log_reader_bench [--log_lines=N] [benchmark flags]
//
// The log is generated once in a temporary folder: N lines (1,000,000 by default) of a few
// dozen hosts of several distance bands and billing types, calls of seconds to hours, some
// past midnight, dated in order over the three months that end with the displayed period.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "core/calendar.h"
#include "core/log_reader.h"
#include "core/period.h"
#include "core/registration.h"
#include "core/run_state.h"

namespace nuvo {
namespace {

namespace fs = std::filesystem;

struct BenchHost {
    const char* name;
    std::int16_t band;
    std::int16_t billingType;
};

// Local access points and a few long-distance ones, with the services behind them.
constexpr BenchHost kHosts[] = {
    {"NIFTY-TOKYO", 0, 1},      {"NIFTY-OSAKA", 8, 2},    {"NIFTY-HS", 0, 25},
    {"NIFTY-HS9600", 3, 26},    {"PC-VAN", 0, 3},         {"PC-VAN-9600", 1, 4},
    {"PC-VAN-FLAT", 0, 5},      {"PC-VAN-HS", 2, 15},     {"ASCII-NET", 0, 6},
    {"NIKKEI-MIX", 4, 7},       {"ASAHI-NET", 0, 8},      {"PEOPLE", 0, 9},
    {"PEOPLE-9600", 5, 10},     {"PEOPLE-28800", 0, 17},  {"TOKYO-BBS", 0, 11},
    {"TOKYO-BBS-9600", 6, 12},  {"JRA-VAN", 7, 13},       {"JRA-VAN-9600", 0, 22},
    {"JRA-VAN-VTX", 0, 23},     {"JRA-VAN-VTX96", 0, 24}, {"COPERNICUS", 0, 14},
    {"COPERNICUS-FLAT", 0, 16}, {"COPERNICUS-HS", 1, 20}, {"COPERNICUS-HSF", 0, 21},
    {"MASTER-NET", 0, 18},      {"MASTER-NET-96", 2, 19}, {"FRIEND BBS", 0, 0},
    {"UNIV LAB", 1, 0},         {"OFFICE", 3, 0},         {"HOME SERVER", 0, 0},
    {"FREE DIAL", 9, 0},        {"HOBBY NET", 4, 0},      {"CLUB BBS", 5, 0},
    {"LOCAL BBS #1", 0, 0},     {"LOCAL BBS #2", 0, 0},   {"FAR BBS", 8, 0},
};
constexpr int kHostCount = static_cast<int>(std::size(kHosts));

constexpr CalendarDate kPeriodStart{1996, 4, 1, 1};
constexpr CalendarDate kToday{1996, 4, 30, 1};  // the last day of that period

long logLines = 1000000;
std::string logFile;
fs::path folder;

void writeLine(std::FILE* out, const char* host, int month, int day, std::int32_t start,
               std::int32_t end) {
    std::fprintf(out, "%-29.29s %04d/%02d/%02d     %02d:%02d:%02d  %02d:%02d:%02d\r\n", host, 1996,
                 month, day, start / 3600, start / 60 % 60, start % 60, end / 3600, end / 60 % 60,
                 end % 60);
}

// February to April 1996, one line after another in date order.
void generateLog() {
    std::FILE* out = std::fopen(logFile.c_str(), "wb");
    if (out == nullptr) std::abort();
    std::mt19937 random(1996);
    std::uniform_int_distribution<int> hostOf(0, kHostCount + 1);  // two of them unregistered
    std::uniform_int_distribution<std::int32_t> startOf(0, 86399);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<std::int32_t> shortCall(5, 600);
    std::uniform_int_distribution<std::int32_t> session(600, 3600);
    std::uniform_int_distribution<std::int32_t> longCall(3600, 5 * 3600);
    constexpr int kMonthDays[] = {29, 31, 30};
    constexpr int kDays = 29 + 31 + 30;
    for (long i = 0; i < logLines; ++i) {
        int dayOfRange = static_cast<int>(i * kDays / logLines);
        int month = 2;
        while (dayOfRange >= kMonthDays[month - 2]) dayOfRange -= kMonthDays[month++ - 2];
        const int k = kind(random);
        const std::int32_t length = k < 6   ? shortCall(random)
                                    : k < 9 ? session(random)
                                            : longCall(random);
        const std::int32_t start = startOf(random);
        const int h = hostOf(random);
        const char* name =
            h < kHostCount ? kHosts[h].name : (h == kHostCount ? "NEW ONE" : "NEW TWO");
        writeLine(out, name, month, dayOfRange + 1, start, (start + length) % 86400);
    }
    std::fclose(out);
}

void setUpState() {
    resetRunState();
    state::settings.StartDay = 1;
    std::snprintf(state::settings.PhoneTxt, sizeof state::settings.PhoneTxt, "%s", logFile.c_str());
    for (const BenchHost& host : kHosts) {
        HostEntry& entry = state::hostTable.hosts[state::hostTable.NumofNet++];
        std::memset(entry.name, ' ', kHostNameLength);
        std::memcpy(entry.name, host.name, std::strlen(host.name));
        entry.distanceBand = host.band;
        entry.billingType = host.billingType;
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
    if (linesRead != static_cast<std::uint32_t>(logLines)) benchState.SkipWithError("lines lost");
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
