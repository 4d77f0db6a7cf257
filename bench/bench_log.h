// What the benchmarks that read a large generated log have in common: the log itself (made once
// in a temporary folder), the host register that matches it, the `wc -l` yardstick and the
// per-line counters.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "tools/loggen/log_generator.h"

namespace nuvo::bench {

struct BenchLog {
    long lines = 1000000;          // --log_lines=N
    std::filesystem::path folder;  // temporary; NUVO_CONFIG_DIR points here
    std::string file;              // phone.txt inside it
    loggen::LogSummary summary;
};

// February to April 1996, 40 hosts of every band and billing type and two the register does
// not hold, one line in a thousand damaged.
loggen::LogOptions benchLogOptions(long lines);

// Takes --log_lines=N out of the arguments, makes the temporary folder (its name begins with
// folderPrefix), points NUVO_CONFIG_DIR at it and NUVO_CACHE_DIR into it, and writes the log
// there. Returns an exit code:
// 0 when the log is ready, 2 (after saying why) when it is not.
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

// What `wc -l` does: large reads and a search for every LF.
void countLinesLikeWc(benchmark::State& benchState, const BenchLog& log);

}  // namespace nuvo::bench
