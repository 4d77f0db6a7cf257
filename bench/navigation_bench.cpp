// One step of 前月 and 次月 in the window, from the key to the repainted window, through the
// headless front end: the program's own entry, message loop, command, recalculation and
// painting, on a generated log of N lines (1,000,000 by default) over seven years or three
// dense months. Each iteration is one run of the program: its first window (with the index
// of the log read from the cache file, as every start after the first) and then twelve steps
// back and twelve forward; the time is that of the steps alone, per step.
//
//   navigation_bench [--log_lines=N] [--log_kind=dense|years] [benchmark flags]
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_log.h"
#include "core/log_index.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "platform/ui/headless.h"
#include "platform/ui/system.h"
#include "platform/ui/user.h"
#include "shell/entry.h"
#include "tools/loggen/log_generator.h"

namespace nuvo {
namespace {

using platform::HeadlessFrontEnd;

bench::BenchLog benchLog;
constexpr int kSteps = 12;

void BM_NavigationStep(benchmark::State& benchState) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : benchState) {
        HeadlessFrontEnd ui;
        platform::resetUiState();
        platform::setFrontEnd(&ui);
        state::settings = Settings{};
        state::hostTable = HostTable{};
        registrationMode = SkipAll;
        logPathCancelled = 0;
        noOlderData = 0;
        forgetIndexes();  // a new run: the index comes from the cache file
        Clock::time_point first{}, last{};
        ui.then([&] { first = Clock::now(); });
        for (int i = 0; i < kSteps; ++i) ui.pressKey('S', platform::ModControl);
        for (int i = 0; i < kSteps; ++i) ui.pressKey('D', platform::ModControl);
        ui.then([&] { last = Clock::now(); });
        ui.close();
        if (nuvoMain() != 0) benchState.SkipWithError("the program failed");
        if (!ui.failureReport().empty()) benchState.SkipWithError(ui.failureReport().c_str());
        benchState.SetIterationTime(std::chrono::duration<double>(last - first).count() /
                                    (2 * kSteps));
        platform::resetUiState();
    }
}
BENCHMARK(BM_NavigationStep)->UseManualTime()->Unit(benchmark::kMillisecond);

// The settings of the generated register beside the log, today the log's last day.
int prepareProgram() {
    const std::string folder = benchLog.folder.string();
    std::string error;
    if (!loggen::writeRegisterFile(bench::benchLogOptions(benchLog.lines, benchLog.kind),
                                   folder + "/NUVO.INI", benchLog.file.c_str(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const std::string runtime = folder + "/run";
    ::mkdir(runtime.c_str(), 0700);
    ::setenv("NUVO_RUNTIME_DIR", runtime.c_str(), 1);
    const CalendarDate today = bench::lastDayOf(benchLog.kind);
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
    ::setenv("NUVO_TODAY", date, 1);
    platform::setModuleFileName((folder + "/nuvo").c_str());
    return 0;
}

}  // namespace
}  // namespace nuvo

int main(int argc, char** argv) {
    if (const int failed =
            nuvo::bench::prepareBenchLog(argc, argv, "nuvo-navigation-bench", nuvo::benchLog))
        return failed;
    if (const int failed = nuvo::prepareProgram()) return failed;
    const int result = nuvo::bench::runBenchmarks(argc, argv);
    std::filesystem::remove_all(nuvo::benchLog.folder);
    return result;
}
