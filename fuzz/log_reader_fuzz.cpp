// Any bytes as the call log, under any combination of the options that change how it is read:
// the reader and the totals must neither crash nor touch memory they do not own.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/period.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "fuzz/fuzz_folder.h"

using namespace nuvo;

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fuzz::makeRunFolder("log");
    ::setenv("NUVO_CONFIG_DIR", (folder + "/config").c_str(), 1);
    ::setenv("NUVO_CACHE_DIR", (folder + "/cache").c_str(), 1);
    return 0;
}

// The first byte chooses the options, the rest is the log.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    const std::string path = folder + "/phone.txt";
    // Every input starts from no registered host, so that runs repeat.
    std::remove((folder + "/config/NUVO.INI").c_str());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    resetRunState();
    state::settings.StartDay = static_cast<std::int16_t>(1 + options % 28);
    state::settings.BillStart = (options >> 5) & 1;
    state::settings.NoUseOldNTT = (options >> 6) & 1;
    std::snprintf(state::settings.PhoneTxt, sizeof state::settings.PhoneTxt, "%s", path.c_str());
    registrationMode = (options & 0x80) ? AutoRegister : SkipAll;

    const CalendarDate today{1996, 2, 15, 1};
    CalendarDate start{};
    PeriodTotals totals{};
    setUpPeriod(today, 0, state::settings, start, totals);
    PeriodForecast forecast{};
    computePeriod(nullptr, state::settings, start, totals, forecast);
    return 0;
}
