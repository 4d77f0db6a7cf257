// What can go wrong in a report, each kind with its own exit code.
#pragma once

#include <string>

namespace nuvo::report {

enum class ReportExit : int {
    Ok = 0,
    BadArguments = 2,
    LogUnreadable = 3,  // the call-history log is missing or cannot be read
    SettingsUnreadable = 4,  // the settings file cannot be read or is not a settings file
    UnknownPeriod = 5,  // no such period: after the current one, or before the calendar
    OutputFailed = 6,  // an output file could not be written
    ComputeFailed = 7,  // the recalculation itself failed
    BudgetPassed = 8,  // with --alert: the forecast bill passes the budget (the report is written)
};

struct ReportFailure {
    ReportExit exit = ReportExit::Ok;
    std::string message;  // one line, naming what and where
};

}  // namespace nuvo::report
