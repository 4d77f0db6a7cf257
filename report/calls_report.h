// The calls of the period one by one in a report (--calls): as JSON, an object per call with
// the fields of the call list and the lines that explain it, and as CSV, one row per call.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "core/call_list.h"
#include "report/period_figures.h"

namespace nuvo::report {

nlohmann::ordered_json callsJson(const CallList& list, const PeriodFigures& figures);

std::string callsCsv(const CallList& list, const PeriodFigures& figures);

}  // namespace nuvo::report
