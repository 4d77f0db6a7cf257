// What the benchmarks that read a large generated log have in common: the log itself (made once
// in a temporary folder), the host register that matches it, the `wc -l` yardstick and the
// per-line counters.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "records/records.h"
#include "tools/loggen/log_generator.h"

namespace nuvo::bench {

// The two kinds of log the aims speak of: three dense months, a third of the lines in the
// displayed period, and seven years (1990 to 1996), a period holding one line in 84.
enum class LogKind { Dense, SevenYears };

struct BenchLog {
    long lines = 1000000;           // --log_lines=N
    LogKind kind = LogKind::Dense;  // --log_kind=dense|years
    std::filesystem::path folder;   // temporary; NUVO_CONFIG_DIR points here
    std::string file;               // phone.txt inside it
    loggen::LogSummary summary;
};

// February to April 1996 (dense) or January 1990 to December 1996 (seven years), 40 hosts of
// every band and billing type and two the register does not hold, one line in a thousand
// damaged.
loggen::LogOptions benchLogOptions(long lines, LogKind kind = LogKind::Dense);

// The last day of the log: today of the displayed period.
CalendarDate lastDayOf(LogKind kind);

// Takes --log_lines=N and --log_kind=dense|years out of the arguments, makes the temporary folder
// (its name begins with folderPrefix), points NUVO_CONFIG_DIR at it and NUVO_CACHE_DIR into it, and
// writes the log there. Returns an exit code: 0 when the log is ready, 2 (after saying why) when it
// is not.
int prepareBenchLog(int& argc, char** argv, const char* folderPrefix, BenchLog& log);

// Hands the remaining arguments to the benchmark library and runs what they select.
// Returns 1 for an argument the library does not know, 0 otherwise.
int runBenchmarks(int& argc, char** argv);

// Fresh run state reading the log from day 1 of the month, with every generated host
// registered and selected, and unregistered hosts passed over without a question.
void setUpBenchState(const BenchLog& log);

// Items processed and nanoseconds per line, for a benchmark that handles every line of the
// log once an iteration.
void setPerLineCounters(benchmark::State& benchState, long lines);

// What `wc -l` does: large reads and a search for every LF, over the whole file.
void countLinesLikeWc(benchmark::State& benchState, const BenchLog& log);

// The same over the bytes from `offset` to the end of the file: the lines a reading that
// begins there must read. Returns the count.
long countLinesFrom(benchmark::State& benchState, const BenchLog& log, std::uint64_t offset);

// Where the reading of the period that begins at `periodStart` (calendar built in `totals`)
// begins in the log, by the index a reading of the log has built.
std::uint64_t readingStartOf(const BenchLog& log, const CalendarDate& periodStart,
                             const PeriodTotals& totals);

}  // namespace nuvo::bench
