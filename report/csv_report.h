// The CSV of a report, a header row first: one row per day and selected host with the date, the
// day type, the telephone charge, the access charge, the seconds and the calls; or, for
// --plans, one row per discount service; or, for --year, one row per period.
#pragma once

#include <string>

#include "report/period_figures.h"

namespace nuvo::report {

std::string csvReport(const PeriodFigures& figures);

// The service, its name, the target hosts it counts (slots, separated by blanks), its balance,
// bill and their forecasts; the same of its best choice of targets; its twelve-period sums.
std::string plansCsv(const PeriodFigures& figures);

// The period's first day, whether it holds data, its totals by kind and its two bills.
std::string yearCsv(const PeriodFigures& figures);

}  // namespace nuvo::report
