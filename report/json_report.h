// The JSON of a report: everything the period's figures hold, with the field names of the
// records, texts as UTF-8.
#pragma once

#include <string>

#include "core/call_list.h"
#include "report/period_figures.h"

namespace nuvo::report {

// `calls`: the calls one by one (--calls), or null.
std::string jsonReport(const PeriodFigures& figures, const ReportOptions& options,
                       const CallList* calls = nullptr);

}  // namespace nuvo::report
