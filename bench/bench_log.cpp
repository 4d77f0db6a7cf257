#include "bench_log.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/calendar.h"
#include "core/line_booking.h"
#include "core/log_index.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "platform/file.h"

namespace nuvo::bench {

namespace fs = std::filesystem;

loggen::LogOptions benchLogOptions(long lines, LogKind kind) {
    loggen::LogOptions options;
    options.lines = lines;
    options.hosts = 40;
    options.newHosts = 2;
    options.damagedPpm = 1000;
    options.startDay = 1;
    if (kind == LogKind::SevenYears) {
        options.startYear = 1990;
        options.startMonth = 1;
        options.days = 7 * 365 + 2;  // to 31 December 1996
    } else {
        options.startYear = 1996;
        options.startMonth = 2;
        options.days = 29 + 31 + 30;
    }
    return options;
}

CalendarDate lastDayOf(LogKind kind) {
    return kind == LogKind::SevenYears ? CalendarDate{1996, 12, 31, 1}
                                       : CalendarDate{1996, 4, 30, 1};
}

int prepareBenchLog(int& argc, char** argv, const char* folderPrefix, BenchLog& log) {
    // Our own flag is taken out before the library sees the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--log_lines=", 12) == 0) {
            log.lines = std::strtol(argv[i] + 12, nullptr, 10);
        } else if (std::strcmp(argv[i], "--log_kind=years") == 0) {
            log.kind = LogKind::SevenYears;
        } else if (std::strcmp(argv[i], "--log_kind=dense") == 0) {
            log.kind = LogKind::Dense;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (log.lines < 1) return 2;

    std::string folder =
        (fs::temp_directory_path() / (std::string(folderPrefix) + "-XXXXXX")).string();
    if (::mkdtemp(folder.data()) == nullptr) return 2;
    log.folder = folder;
    ::setenv("NUVO_CONFIG_DIR", folder.c_str(), 1);
    ::setenv("NUVO_CACHE_DIR", (folder + "/cache").c_str(), 1);
    log.file = (log.folder / "phone.txt").string();
    std::string error;
    if (!loggen::writeLogFile(benchLogOptions(log.lines, log.kind), log.file, log.summary, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::printf("log: %s, %ld lines, %s\n", log.file.c_str(), log.lines,
                log.kind == LogKind::SevenYears ? "seven years" : "three dense months");
    return 0;
}

int runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

void setUpBenchState(const BenchLog& log) {
    resetRunState();
    state::settings.StartDay = 1;
    std::snprintf(state::settings.PhoneTxt, sizeof state::settings.PhoneTxt, "%s",
                  log.file.c_str());
    loggen::GeneratedHost hosts[kHostCapacity];
    const int count = loggen::generatedHosts(benchLogOptions(log.lines, log.kind), hosts);
    for (int slot = 0; slot < count; ++slot) {
        HostEntry& entry = state::hostTable.hosts[state::hostTable.NumofNet++];
        std::memcpy(entry.name, hosts[slot].name, sizeof entry.name);
        entry.distanceBand = hosts[slot].distanceBand;
        entry.billingType = hosts[slot].billingType;
        entry.selected = 1;
    }
    registrationMode = SkipAll;
}

void setPerLineCounters(benchmark::State& benchState, long lines) {
    benchState.SetItemsProcessed(benchState.iterations() * lines);
    benchState.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(benchState.iterations() * lines),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

namespace {

long countLines(const BenchLog& log, std::uint64_t offset) {
    static char buffer[128 * 1024];
    const int fd = ::open(log.file.c_str(), O_RDONLY);
    ::lseek(fd, static_cast<off_t>(offset), SEEK_SET);
    long lines = 0;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        for (const char* p = buffer;
             (p = static_cast<const char*>(std::memchr(p, '\n', buffer + n - p))) != nullptr; ++p)
            ++lines;
    }
    ::close(fd);
    return lines;
}

}  // namespace

void countLinesLikeWc(benchmark::State& benchState, const BenchLog& log) {
    long lines = 0;
    for (auto _ : benchState) {
        lines = countLines(log, 0);
        benchmark::DoNotOptimize(lines);
    }
    if (lines != log.lines) benchState.SkipWithError("miscounted");
    setPerLineCounters(benchState, log.lines);
}

long countLinesFrom(benchmark::State& benchState, const BenchLog& log, std::uint64_t offset) {
    long lines = 0;
    for (auto _ : benchState) {
        lines = countLines(log, offset);
        benchmark::DoNotOptimize(lines);
    }
    setPerLineCounters(benchState, lines);
    return lines;
}

std::uint64_t readingStartOf(const BenchLog& log, const CalendarDate& periodStart,
                             const PeriodTotals& totals) {
    const platform::HFILE file = platform::_lopen(log.file.c_str(), platform::OF_READ);
    const LogIndex& index = indexFor(IndexedFile::Log, log.file.c_str(), log.file.c_str(), file);
    platform::_lclose(file);
    const ReadingPeriod p =
        readingPeriodOf(state::settings, periodStart, totals.calendar, monthLength[1]);
    return startFor(index, firstDateRead(p)).offset;
}

}  // namespace nuvo::bench
