/*
 * Prepares a generated log for a benchmark program, fills the global run state to match it, and
 * counts the log's lines as a speed reference. prepareBenchLog has to run first: it fills the
 * BenchLog that setUpBenchState and countLinesLikeWc read, and shortens the argument list that
 * runBenchmarks passes to the library. The log and the host register are both generated from
 * benchLogOptions with the same line count, which keeps their hosts in step.
 */
#include "bench_log.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/registration.h"
#include "core/run_state.h"

namespace nuvo::bench {

namespace fs = std::filesystem;

loggen::LogOptions benchLogOptions(long lines) {
    loggen::LogOptions options;
    options.lines = lines;
    options.hosts = 40;
    options.newHosts = 2;
    options.damagedPpm = 1000;
    options.startYear = 1996;
    options.startMonth = 2;
    options.startDay = 1;
    // 1996 is a leap year, so these 90 days from 1 February end on 30 April.
    options.days = 29 + 31 + 30;
    return options;
}

int prepareBenchLog(int& argc, char** argv, const char* folderPrefix, BenchLog& log) {
    // Our own flag is taken out before the library sees the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--log_lines=", 12) == 0) {
            log.lines = std::strtol(argv[i] + 12, nullptr, 10);
        } else {
            // kept never passes i, so compacting in place overwrites only arguments already looked
            // at.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // strtol gives 0 for text that does not begin with a number, so such a value is refused here
    // too.
    if (log.lines < 1) return 2;

    std::string folder =
        (fs::temp_directory_path() / (std::string(folderPrefix) + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's in folder itself, so log.folder can be set only
    // afterwards.
    if (::mkdtemp(folder.data()) == nullptr) return 2;
    log.folder = folder;
    ::setenv("NUVO_CONFIG_DIR", folder.c_str(), 1);
    ::setenv("NUVO_CACHE_DIR", (folder + "/cache").c_str(), 1);
    log.file = (log.folder / "phone.txt").string();
    std::string error;
    if (!loggen::writeLogFile(benchLogOptions(log.lines), log.file, log.summary, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::printf("log: %s, %ld lines\n", log.file.c_str(), log.lines);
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
    const int count = loggen::generatedHosts(benchLogOptions(log.lines), hosts);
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
    // The rate is lines per second and its inverse seconds per line: 1,000,000 lines in 0.05 s
    // give 5e-8, printed as 50n.
    benchState.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(benchState.iterations() * lines),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void countLinesLikeWc(benchmark::State& benchState, const BenchLog& log) {
    static char buffer[128 * 1024];
    long lines = 0;
    for (auto _ : benchState) {
        const int fd = ::open(log.file.c_str(), O_RDONLY);
        lines = 0;
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            // After an LF that ends the block, the remaining length is 0 and memchr returns null.
            // A line split between two reads counts once, at its LF.
            for (const char* p = buffer;
                 (p = static_cast<const char*>(std::memchr(p, '\n', buffer + n - p))) != nullptr;
                 ++p)
                ++lines;
        }
        ::close(fd);
        benchmark::DoNotOptimize(lines);
    }
    // lines holds the last iteration's count; a failed open leaves it 0, which is reported here as
    // well.
    if (lines != log.lines) benchState.SkipWithError("miscounted");
    setPerLineCounters(benchState, log.lines);
}

}  // namespace nuvo::bench
