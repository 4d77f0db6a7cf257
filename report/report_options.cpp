/*
 * Turns the words of the command line into a ReportOptions in one pass from left to right, then
 * checks the rules that span several options and fills in the default output. The small parsers
 * above the main loop each judge one value and report only success or not; the loop words the
 * message, through fail(), and stops at the first error. Options may be partly filled by then, so
 * they are to be used only after a return of 1. When an option is repeated the later value wins,
 * except for the choice of period, which may be made once.
 */
#include "report/report_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/view_mode.h"

namespace nuvo::report {
namespace {

// Printed exactly as it stands. The options repeat what parseReportOptions accepts and the exit
// codes repeat ReportExit, so a change in either has to be made here as well.
constexpr char kUsage[] =
    "usage: nuvo report [options]\n"
    "Prints the figures of one billing period without opening a window. Reads the settings\n"
    "file and the call-history log; writes nothing to the settings file.\n"
    "\n"
    "Period:\n"
    "  --period YYYY-MM       the period that begins in that month\n"
    "  --back N               N periods before the current one (default: the current one)\n"
    "  --today YYYY-MM-DD     take that day as today\n"
    "Figures:\n"
    "  --mode calls|access|time|count\n"
    "                         the quantity of the graph, the panel and the ranking\n"
    "                         (default: the start-up mode of the settings)\n"
    "  --select all|SLOTS     the hosts counted: all, or slots such as 0,2,5-7 (default: all)\n"
    "  --new-hosts skip|count hosts the register does not hold are passed over, or counted\n"
    "                         as local hosts without access charge (never written; default skip)\n"
    "  --ini FILE             the settings file (default: the program's NUVO.INI)\n"
    "  --log FILE             the call-history log (default: PhoneTxt of the settings)\n"
    "  --calls                the calls one by one, with what made each one's charges, in\n"
    "                         the JSON; the CSV then has one row per call\n"
    "  --alert                exit with 8 when the forecast bill of the period (with the\n"
    "                         discount service in force) passes the Budget of the settings\n"
    "  --plans                every discount service compared for the period and over the\n"
    "                         twelve periods ending with it: in the JSON, and as the rows of\n"
    "                         the CSV\n"
    "  --year                 the twelve periods ending with the period: in the JSON, as the\n"
    "                         rows of the CSV, and as the window's year view in the PNG\n"
    "Output (any combination, each to a file of its own; --json to standard output when\n"
    "none is given). A FIFO, a device or standard output is written into first, then the\n"
    "files are renamed into place, each keeping the mode of the file it replaces:\n"
    "  --json [FILE]          everything as JSON (UTF-8), to FILE or standard output (-)\n"
    "  --csv FILE             one row per day and host; per call with --calls, per service\n"
    "                         with --plans, per period with --year (one table a file, so\n"
    "                         only one of the three)\n"
    "  --png FILE             the 540 x 340 picture of the main window\n"
    "  --help, --version\n"
    "\n"
    "Exit codes:\n"
    "  0  the report was written\n"
    "  2  bad arguments\n"
    "  3  the call-history log is missing or cannot be read\n"
    "  4  the settings file cannot be read or is not a settings file\n"
    "  5  no such period (after the current one, or before 1970)\n"
    "  6  an output could not be written (no partial file is left)\n"
    "  7  the figures could not be computed\n"
    "  8  with --alert: the forecast bill passes the budget (the report is written)\n";

// Returns false so that a caller can set the failure and leave in one statement; in
// parseReportOptions that false becomes the 0 of its int result.
bool fail(ReportFailure& failure, const std::string& message) {
    failure = {ReportExit::BadArguments, message};
    return false;
}

// Takes plain decimal digits and nothing else. The first character is tested because strtol would
// let leading spaces and a sign through, and an empty text fails there too. A number too large for
// long comes back as LONG_MAX and is refused by the upper bound, which holds as long as callers
// pass a smaller `high`. The range is checked after the conversion, so `value` may be changed even
// on failure.
bool parseInt(const char* text, long low, long high, long& value) {
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= low && value <= high;
}

bool parseMonth(const char* text, ReportOptions& options) {
    // The length is checked first, which makes the fixed positions below readable. "2024-5" has
    // six characters and is refused; the month needs its leading zero.
    if (std::strlen(text) != 7 || text[4] != '-') return false;
    // Each part is copied out with its own end, since parseInt demands that the digits run to the
    // end of the text. "2024-05" becomes "2024" and "05", giving 2024 and 5.
    char year[5] = {text[0], text[1], text[2], text[3], '\0'};
    char month[3] = {text[5], text[6], '\0'};
    long y = 0, m = 0;
    if (!parseInt(year, 0, 9999, y) || !parseInt(month, 1, 12, m)) return false;
    options.periodYear = static_cast<int>(y);
    options.periodMonth = static_cast<int>(m);
    return true;
}

// Compares with modeName instead of a list of its own, so the words accepted here are the same
// ones modeName gives out. The match is exact, including case.
bool parseMode(const std::string& text, ReportOptions& options) {
    for (ViewMode mode : {ViewMode::CallCharges, ViewMode::AccessCharges, ViewMode::ConnectTime,
                          ViewMode::ConnectCount}) {
        if (text == modeName(mode)) {
            options.mode = mode;
            return true;
        }
    }
    return false;
}

// "all", or slots and ranges of slots separated by commas: 0,2,5-7.
bool parseSlots(const std::string& text, ReportOptions& options) {
    if (text == "all") {
        options.selectAll = true;
        return true;
    }
    options.selectAll = false;
    // A second --select replaces the first list instead of adding to it.
    options.slots.reset();
    std::size_t at = 0;
    // The end position itself still counts as the start of an item: "0,2," leaves an empty last
    // item, which parseInt refuses, as it does an empty list. After a proper last item `at` is one
    // past the size and the loop ends.
    while (at <= text.size()) {
        // Without a further comma find gives npos, which the minimum turns into the end of the
        // text.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        // The first dash splits a range, so "-3" has an empty start and "5-6-7" an end of "6-7";
        // both fail in parseInt. "7-5" fails because its end lies below its start.
        const std::size_t dash = item.find('-');
        long first = 0, last = 0;
        if (dash == std::string::npos) {
            if (!parseInt(item.c_str(), 0, kHostCapacity - 1, first)) return false;
            last = first;
        } else if (!parseInt(item.substr(0, dash).c_str(), 0, kHostCapacity - 1, first) ||
                   !parseInt(item.substr(dash + 1).c_str(), 0, kHostCapacity - 1, last) ||
                   last < first) {
            return false;
        }
        // Both ends are included: 5-7 sets 5, 6 and 7. Slots named twice or in overlapping ranges
        // are simply set again. The bounds checked above keep set() from throwing.
        for (long slot = first; slot <= last; ++slot) options.slots.set(static_cast<std::size_t>(slot));
        at = comma + 1;
    }
    return true;
}

}  // namespace

const char* modeName(ViewMode mode) noexcept {
    return byViewMode<const char*>(mode, "calls", "access", "time", "count");
}

std::string shownArgument(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // Made unsigned so that the bytes of UTF-8 text, 0x80 and above, are not negative where
        // char is signed; they pass through unchanged, while a line feed becomes \x0A.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return shown;
}

const char* reportUsage() {
    return kUsage;
}

int parseReportOptions(int argc, char** argv, int first, ReportOptions& options,
                       ReportFailure& failure) {
    // Shared by --period and --back, so giving either one twice is refused as well.
    bool periodGiven = false;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // Only the first equals sign divides: "--csv=a=b.csv" is --csv with the file a=b.csv.
        // hasValue is kept apart from the text because "--json=" gives a value that is empty.
        if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        // Fetches the value from behind the equals sign or else from the next word, moving i past
        // it so that the loop does not read it as an option. False when the words have run out;
        // value is then still empty.
        auto take = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            // The scan goes on, so a wrong argument later in the line is still reported instead of
            // the help.
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--calls") {
            // A value written with an equals sign would otherwise be dropped unnoticed.
            if (hasValue) return fail(failure, "--calls takes no value");
            options.calls = true;
        } else if (arg == "--alert") {
            if (hasValue) return fail(failure, "--alert takes no value");
            options.alert = true;
        } else if (arg == "--json") {
            options.json = true;
            // The file is optional: a following word that is not an option names it.
            if (hasValue) {
                options.jsonPath = value;
            } else if (i + 1 < argc && (argv[i + 1][0] != '-' || std::strcmp(argv[i + 1], "-") == 0)) {
                // A lone "-" is taken as the name although it starts like an option. A file whose
                // name begins with a dash has to be given as --json=NAME.
                options.jsonPath = argv[++i];
            }
        } else if (arg == "--csv" || arg == "--png" || arg == "--ini" || arg == "--log") {
            // A file name is never taken from the next option: "--csv --json" is a mistake.
            if (!take() || value.empty() || (!hasValue && value.rfind("--", 0) == 0))
                return fail(failure, arg + ": a file name is missing");
            (arg == "--csv"   ? options.csvPath
             : arg == "--png" ? options.pngPath
             : arg == "--ini" ? options.ini
                              : options.log) = value;
        } else if (arg == "--period") {
            if (!take() || !parseMonth(value.c_str(), options))
                return fail(failure, "--period: a month in the form YYYY-MM is expected, not \"" +
                                         shownArgument(value) + "\"");
            // Tested after the value, so a malformed month is reported before the conflict of
            // options.
            if (periodGiven) return fail(failure, "--period and --back: only one period at a time");
            periodGiven = true;
            options.period = ReportOptions::Period::Month;
        } else if (arg == "--back") {
            long n = 0;
            if (!take() || !parseInt(value.c_str(), 0, 100000, n))
                return fail(failure, "--back: a number of periods (0 or more) is expected, not \"" +
                                         shownArgument(value) + "\"");
            if (periodGiven) return fail(failure, "--period and --back: only one period at a time");
            periodGiven = true;
            options.period = ReportOptions::Period::Back;
            options.back = static_cast<int>(n);
        } else if (arg == "--today") {
            if (!take() || value.empty()) return fail(failure, "--today: a date YYYY-MM-DD is missing");
            // Kept as text here; choosePeriod judges whether it is a date.
            options.today = value;
        } else if (arg == "--mode") {
            if (!take() || !parseMode(value, options))
                return fail(failure, "--mode: one of calls, access, time, count is expected, not \"" +
                                         shownArgument(value) + "\"");
        } else if (arg == "--select") {
            if (!take() || !parseSlots(value, options))
                return fail(failure, "--select: all, or slots 0 to 63 such as 0,2,5-7, is expected, "
                                     "not \"" + shownArgument(value) + "\"");
        } else if (arg == "--plans" || arg == "--year") {
            if (hasValue) return fail(failure, arg + " takes no value");
            (arg == "--plans" ? options.plans : options.year) = true;
        } else if (arg == "--new-hosts") {
            if (!take() || (value != "skip" && value != "count"))
                return fail(failure, "--new-hosts: skip or count is expected, not \"" +
                                         shownArgument(value) + "\"");
            options.countNewHosts = value == "count";
        } else {
            // Quotes argv[i] and not arg, which has lost whatever followed the equals sign.
            return fail(failure, "unknown argument \"" + shownArgument(argv[i]) +
                                     "\" (see nuvo report --help)");
        }
    }
    // Stands after the loop because the options may come in any order. Two of the three together
    // are accepted as long as no CSV is asked for.
    if (int{options.calls} + int{options.plans} + int{options.year} > 1 && !options.csvPath.empty())
        return fail(failure, "--csv holds one table: the calls of --calls, the services of "
                             "--plans or the periods of --year, only one of them (write one "
                             "report for each)");
    // With no output named, the report goes to standard output as JSON.
    if (!options.json && options.csvPath.empty() && options.pngPath.empty()) options.json = true;
    // From here on an empty path is the one sign for standard output, which is what reportMain's
    // check of the outputs tests for.
    if (options.jsonPath == "-") options.jsonPath.clear();
    return 1;
}

}  // namespace nuvo::report
