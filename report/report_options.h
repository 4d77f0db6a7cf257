// The command line of `nuvo report`.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "records/records.h"
#include "report/report_error.h"

namespace nuvo::report {

struct ReportOptions {
    enum class Period { Current, Month, Back };
    Period period = Period::Current;
    int periodYear = 0;  // --period YYYY-MM
    int periodMonth = 0;
    int back = 0;  // --back N
    std::optional<ViewMode> mode;  // default: GraphMode of the settings
    bool selectAll = true;
    std::bitset<kHostCapacity> slots;  // --select SLOTS
    std::string today;  // --today YYYY-MM-DD; empty: the system's date
    std::string ini;  // --ini FILE; empty: the program's own settings file
    std::string log;  // --log FILE; empty: PhoneTxt of the settings
    bool countNewHosts = false;  // --new-hosts count
    bool calls = false;  // --calls: the calls one by one (JSON; the CSV then has a row per call)
    bool alert = false;  // --alert: exit 8 when the forecast bill passes the budget
    bool plans = false;  // --plans: every discount service compared
    bool year = false;  // --year: the twelve periods ending with the period
    bool json = false;
    std::string jsonPath;  // empty or "-": standard output
    std::string csvPath;
    std::string pngPath;
    bool help = false;
    bool version = false;
};

// Parses argv[first..argc-1]. Returns 1, or 0 with `failure` set (BadArguments).
int parseReportOptions(int argc, char** argv, int first, ReportOptions& options,
                       ReportFailure& failure);

// An argument as a message quotes it: control characters (a line break, an escape sequence)
// shown as \xNN, so that the message stays one line and says what was typed.
std::string shownArgument(std::string_view text);

// The text of --help, with the exit codes.
const char* reportUsage();

// A view mode's name, as --mode takes it and the JSON report gives it.
const char* modeName(ViewMode mode) noexcept;

}  // namespace nuvo::report
