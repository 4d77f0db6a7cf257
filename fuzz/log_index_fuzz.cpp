// Any bytes as the cache file of a log's index, made to look like the index of the log the
// fuzzer reads (its paths, the log's identity, the size and the checksum put in place), so that
// everything else reaches the checks of the index and, when they pass, the reading from the
// places it gives: neither may crash nor touch memory it does not own, whatever the index says.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/index_cache.h"
#include "core/log_index.h"
#include "core/period.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "fuzz/fuzz_folder.h"
#include "platform/cache_file.h"
#include "platform/file.h"
#include "tools/loggen/log_generator.h"

using namespace nuvo;

namespace {

// Set once by LLVMFuzzerInitialize and only read afterwards: the log stays as generated, so its
// identity holds for every input.
std::string folder;
std::string logPath;
platform::FileIdentity identity{};

// Writes the low byte first whatever the host's byte order: 3000 in width 4 becomes B8 0B 00 00. A
// width above 8 would shift past the value.
void putNumber(unsigned char* at, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The path must be shorter than the field, which the caller checks; the zeros then end it and
// clear what the input had there.
void putPath(unsigned char* at, const std::string& path) {
    std::memset(at, 0, kIndexPathBytes);
    std::memcpy(at, path.data(), path.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fuzz::makeRunFolder("index");
    ::setenv("NUVO_CONFIG_DIR", (folder + "/config").c_str(), 1);
    ::setenv("NUVO_CACHE_DIR", (folder + "/cache").c_str(), 1);
    logPath = folder + "/phone.txt";
    loggen::LogOptions options;
    options.lines = 3000;
    options.damagedPpm = 20000;
    options.outOfOrderPpm = 5000;
    options.startYear = 1996;
    options.startMonth = 1;
    options.days = 75;
    options.lineEnds = loggen::LineEnds::Mixed;
    std::string error;
    loggen::LogSummary summary;
    if (!loggen::writeLogFile(options, logPath, summary, error)) ::_exit(1);
    // The identity is taken only once the log is complete, since writing more would change its
    // size and times.
    const platform::HFILE log = platform::_lopen(logPath.c_str(), platform::OF_READ);
    if (log == platform::HFILE_ERROR || !platform::GetFileIdentity(log, identity)) ::_exit(1);
    platform::_lclose(log);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The header is followed by one path field, then by the log's record: its path, then five
    // 8-byte identity numbers.
    constexpr std::size_t kLogRecord = kIndexCacheHeaderBytes + kIndexPathBytes;
    constexpr std::size_t kIdentity = kLogRecord + kIndexPathBytes;
    if (logPath.size() >= kIndexPathBytes || size > kIndexCacheBytes) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    // A shorter input is written as it came, so truncated files are tried too.
    if (bytes.size() >= kIdentity + 5 * 8) {
        std::memcpy(bytes.data(), "NUVOIDX\x1a", 8);
        putNumber(bytes.data() + 8, 1, 4);
        putPath(bytes.data() + kIndexCacheHeaderBytes, logPath);
        putPath(bytes.data() + kLogRecord, logPath);
        putNumber(bytes.data() + kIdentity, identity.device, 8);
        putNumber(bytes.data() + kIdentity + 8, identity.inode, 8);
        putNumber(bytes.data() + kIdentity + 16, identity.size, 8);
        putNumber(bytes.data() + kIdentity + 24, static_cast<std::uint64_t>(identity.modified), 8);
        putNumber(bytes.data() + kIdentity + 32, static_cast<std::uint64_t>(identity.changed), 8);
        putNumber(bytes.data() + 12, bytes.size(), 4);
        // The checksum comes last because it is computed over the bytes with all the other fields
        // in place.
        putNumber(bytes.data() + 16, indexCacheChecksum(bytes.data(), bytes.size()), 8);
    }
    char cache[4096];
    if (!platform::cacheFileFor(logPath.c_str(), "index", cache, sizeof cache)) return 0;
    if (!platform::writeCacheFile(cache, bytes.data(), bytes.size())) return 0;

    // Nothing an earlier input left in memory may stand in for the file just written.
    resetRunState();
    forgetIndexes();
    // The options are the input's last byte, read before any patching. For example, 0xA3 (163)
    // gives start day 24, BillStart 1 and month offset -2. The day stays within 1 to 28, so it
    // exists in every month.
    const std::uint8_t options = size > 0 ? data[size - 1] : 0;
    state::settings.StartDay = static_cast<std::int16_t>(1 + options % 28);
    state::settings.BillStart = (options >> 5) & 1;
    std::snprintf(state::settings.PhoneTxt, sizeof state::settings.PhoneTxt, "%s",
                  logPath.c_str());
    registrationMode = RegisterInMemory;
    CalendarDate start{};
    PeriodTotals totals{};
    setUpPeriod({1996, 3, 20, 1}, -static_cast<int>((options >> 6) & 3), state::settings, start,
                totals);
    PeriodForecast forecast{};
    // The results are dropped: an input fails only by crashing or by a memory error the fuzzer's
    // build detects.
    computePeriod(nullptr, state::settings, start, totals, forecast);
    return 0;
}
