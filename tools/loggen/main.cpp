// nuvo_loggen: writes a large call-history log (and, when asked, the settings file that
// registers its hosts) for benchmarks and tests.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "tools/loggen/log_generator.h"

namespace {

// The defaults and ranges in this text are copies: the defaults stand in LogOptions and the ranges
// in the parseCount calls of main. A change to either has to be made here as well.
constexpr char kUsage[] =
    "usage: nuvo_loggen [options]\n"
    "Writes a call-history log of fixed-width lines in date order.\n"
    "  -o, --output FILE   the log (default: standard output)\n"
    "  --lines N           number of lines (default 1000000)\n"
    "  --hosts N           registered hosts, 1..64 (default 40)\n"
    "  --new-hosts N       further hosts not in the register, 0..99 (default 2)\n"
    "  --damaged PERCENT   share of damaged lines, e.g. 0.1 (default 0)\n"
    "  --seed N            seed of the random calls (default 1996)\n"
    "  --start YYYY-MM-DD  date of the first line (default 1996-02-01)\n"
    "  --days N            days the lines are spread over (default 90)\n"
    "  --line-ends KIND    crlf (default), lf, or mixed (either, line by line)\n"
    "  --out-of-order PERCENT  share of lines dated up to 40 days off their place\n"
    "  --clock-slips PERCENT   share of lines that start a run dated up to 60 days back\n"
    "  --ini FILE          also write a settings file that registers the hosts\n"
    "  --quiet             no summary on standard error\n";

// Reads the whole text as one decimal number within low..high, both ends included. The end pointer
// rejects an empty text and trailing characters such as the k of "10k". strtoll sets errno on
// overflow but does not reset it on success, so it is cleared first. `value` is overwritten even
// when the result is false, so use it only after true.
bool parseCount(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// A percentage with up to four decimals, as millionths of the lines.
bool parsePercent(const char* text, std::uint32_t& ppm) {
    // Works in integers, so no binary rounding gets in. "0.1" gives whole 0, fraction 1 and one
    // digit; the padding makes the fraction 1000, which is 1000 millionths. A digit must come
    // first, so ".5" is refused while "5." passes. `ppm` is written only on success.
    long long whole = 0;
    long long fraction = 0;
    int digits = 0;
    const char* p = text;
    if (*p < '0' || *p > '9') return false;
    for (; *p >= '0' && *p <= '9'; ++p) whole = whole * 10 + (*p - '0');
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p) {
            // A fifth decimal is refused rather than rounded, because a millionth of the lines is
            // the smallest share that can be expressed.
            if (digits == 4) return false;
            fraction = fraction * 10 + (*p - '0');
            ++digits;
        }
    }
    if (*p != '\0' || whole > 100) return false;
    for (; digits < 4; ++digits) fraction *= 10;
    const long long value = whole * 10000 + fraction;
    // Catches what the test of the whole part lets through: "100.0001" has whole 100 but comes to
    // 1000001.
    if (value > 1000000) return false;
    ppm = static_cast<std::uint32_t>(value);
    return true;
}

bool parseDate(const char* text, nuvo::loggen::LogOptions& options) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The trailing %c matches only if something follows the day, which makes the result 4 instead
    // of 3, so "1996-02-01x" is refused. Leading zeros are not required.
    if (std::sscanf(text, "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    // The day is compared with the month's length last, when the month is already known to be
    // 1..12.
    if (y < 1900 || y > 2099 || m < 1 || m > 12 || d < 1 || d > platform::daysInMonth(y, m))
        return false;
    // Stored only after all the checks, so a refused date leaves the options as they were.
    options.startYear = static_cast<std::int16_t>(y);
    options.startMonth = static_cast<std::int16_t>(m);
    options.startDay = static_cast<std::int16_t>(d);
    return true;
}

// Returns the exit code 2, so that main can report and leave in one statement, for bad arguments
// and failed writes alike.
int fail(const std::string& message) {
    std::fprintf(stderr, "nuvo_loggen: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    nuvo::loggen::LogOptions options;
    std::string output;
    std::string ini;
    bool quiet = false;
    // Options take effect in the order given, and a repeated one overrides the earlier. --help
    // ends the run as soon as it is reached, before anything is written.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--quiet") {
            quiet = true;
            continue;
        }
        // From here on every option takes a value, whatever that value looks like. An unknown word
        // at the very end is caught here too, hence the double message; one followed by another
        // argument reaches the last else.
        if (i + 1 >= argc) return fail("unknown option or missing value: " + arg);
        const char* value = argv[++i];
        long long n = 0;
        if (arg == "-o" || arg == "--output") {
            output = value;
        } else if (arg == "--ini") {
            ini = value;
        } else if (arg == "--lines") {
            if (!parseCount(value, 0, 1000000000000LL, n)) return fail("--lines: not a count");
            options.lines = n;
        } else if (arg == "--hosts") {
            if (!parseCount(value, 1, 64, n)) return fail("--hosts: 1 to 64");
            options.hosts = static_cast<int>(n);
        } else if (arg == "--new-hosts") {
            if (!parseCount(value, 0, 99, n)) return fail("--new-hosts: 0 to 99");
            options.newHosts = static_cast<int>(n);
        } else if (arg == "--damaged") {
            if (!parsePercent(value, options.damagedPpm))
                return fail("--damaged: a percentage from 0 to 100");
        } else if (arg == "--seed") {
            if (!parseCount(value, 0, 0x7FFFFFFFFFFFFFFFLL, n)) return fail("--seed: not a number");
            options.seed = static_cast<std::uint64_t>(n);
        } else if (arg == "--start") {
            if (!parseDate(value, options)) return fail("--start: a date YYYY-MM-DD");
        } else if (arg == "--out-of-order") {
            if (!parsePercent(value, options.outOfOrderPpm))
                return fail("--out-of-order: a percentage from 0 to 100");
        } else if (arg == "--clock-slips") {
            if (!parsePercent(value, options.clockSlipPpm))
                return fail("--clock-slips: a percentage from 0 to 100");
        } else if (arg == "--line-ends") {
            const std::string kind = value;
            if (kind == "crlf") {
                options.lineEnds = nuvo::loggen::LineEnds::CrLf;
            } else if (kind == "lf") {
                options.lineEnds = nuvo::loggen::LineEnds::Lf;
            } else if (kind == "mixed") {
                options.lineEnds = nuvo::loggen::LineEnds::Mixed;
            } else {
                return fail("--line-ends: crlf, lf or mixed");
            }
        } else if (arg == "--days") {
            if (!parseCount(value, 1, 100000, n)) return fail("--days: 1 to 100000");
            options.days = static_cast<int>(n);
        } else {
            return fail("unknown option: " + arg);
        }
    }

    nuvo::loggen::LogSummary summary;
    std::string error;
    if (output.empty() || output == "-") {
        if (!nuvo::loggen::writeLog(options, stdout, summary)) return fail("standard output: write failed");
    } else if (!nuvo::loggen::writeLogFile(options, output, summary, error)) {
        return fail(error);
    }
    // Comes after the log, so a failed log returns before the settings file is touched. If no
    // output was named, the settings file refers to phone.txt.
    if (!ini.empty()) {
        const std::string phoneTxt = output.empty() ? "phone.txt" : output;
        if (!nuvo::loggen::writeRegisterFile(options, ini, phoneTxt.c_str(), error))
            return fail(error);
    }
    if (!quiet) {
        // Goes to standard error to stay out of a log written to standard output. The two counts
        // overlap, because lines with a garbled or impossible date are in both: 95 intact, 2
        // garbled dates and 3 short lines print as 97 well-formed and 5 damaged.
        std::fprintf(stderr, "nuvo_loggen: %lld lines (%lld bytes), %lld well-formed, %lld damaged\n",
                     static_cast<long long>(summary.lines), static_cast<long long>(summary.bytes),
                     static_cast<long long>(summary.wellFormed()),
                     static_cast<long long>(summary.lines - summary.byDamage[0]));
    }
    return 0;
}
