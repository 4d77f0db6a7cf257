// The CSV of a report: one row per day and selected host with the date, the day type, the
// telephone charge, the access charge, the seconds and the calls; a header row first.
#pragma once

#include <string>

#include "report/period_figures.h"

namespace nuvo::report {

std::string csvReport(const PeriodFigures& figures);

}  // namespace nuvo::report
