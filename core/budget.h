// The monthly budget against the forecast bill of a period: the share of the budget the bill
// is expected to reach, the thresholds it passes, and which of them the window has still to
// warn of. The bill is the telephone bill as the summary panel forecasts it: 請求予想 with the
// discount service in force, 合計予想 when there is none.
#pragma once

#include <cstdint>

#include "core/period_forecast.h"
#include "records/records.h"
#include "settings/settings.h"

namespace nuvo {

// The shares of the budget, in percent, that the window warns of once each per period.
inline constexpr std::int16_t kBudgetThresholds[] = {80, 90, 100};

struct BudgetShare {
    std::int32_t budget;        // yen; 0: no budget, and nothing below counts
    std::int32_t forecastBill;  // yen
    std::uint32_t tenths;       // the bill in tenths of a percent of the budget, fraction dropped
    std::int16_t passed;        // the highest threshold the bill passes (is above), 0: none

    // Whether the bill passes `threshold` percent of the budget.
    constexpr bool passes(std::int16_t threshold) const noexcept {
        return budget > 0 &&
               std::int64_t{forecastBill} * 100 > std::int64_t{budget} * threshold;
    }
};

// The bill the budget is held against: the forecast bill with the service when one is in
// force, else the forecast of the call charges.
std::int32_t budgetedBill(const PeriodForecast& forecast, std::int16_t service) noexcept;

// The share of `budget` (yen, 0 or less: none) that `forecastBill` reaches.
BudgetShare budgetShare(std::int32_t budget, std::int32_t forecastBill) noexcept;

// The threshold the window is to warn of now, in the period that begins at `periodStart`: the
// highest one passed, unless `warned` already holds it or a higher one for that period; 0 when
// there is nothing to tell. A warning of another period does not count.
std::int16_t thresholdToWarn(const BudgetShare& share, const BudgetMark& warned,
                             const CalendarDate& periodStart) noexcept;

// The mark that remembers a warning of `threshold` in the period that begins at `periodStart`.
constexpr BudgetMark budgetMarkOf(const CalendarDate& periodStart,
                                  std::int16_t threshold) noexcept {
    return {periodStart.year, periodStart.month, periodStart.day, threshold};
}

}  // namespace nuvo
