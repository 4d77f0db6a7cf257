// The JSON of a report: everything the period's figures hold, with the field names of the
// records, texts as UTF-8.
#pragma once

#include <string>

#include "report/period_figures.h"

namespace nuvo::report {

std::string jsonReport(const PeriodFigures& figures, const ReportOptions& options);

}  // namespace nuvo::report
