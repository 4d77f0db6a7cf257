// The parts of a report's JSON that go beyond the period: the comparison of the discount
// services (--plans) and the twelve periods ending with the period (--year).
#pragma once

#include <nlohmann/json.hpp>

#include "report/period_figures.h"

namespace nuvo::report {

// One object per service (value, name, balance, bill and their forecasts, the target hosts
// used, the best choice with its figures, the twelve-period sums), the ranking, the cheapest
// with its saving, the twelve periods' cheapest with the month from which it paid, and the
// texts of the window's dialog.
nlohmann::ordered_json plansJson(const PeriodFigures& figures);

// The twelve periods (start, totals by kind, bills) and the year view's layout as the window
// draws it.
nlohmann::ordered_json yearJson(const PeriodFigures& figures);

}  // namespace nuvo::report
