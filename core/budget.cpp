/*
 * Picks the forecast bill that counts, measures it against the budget, and from that share and the
 * last remembered warning decides which threshold is still to be told.
 */
#include "core/budget.h"

namespace nuvo {

std::int32_t budgetedBill(const PeriodForecast& forecast, std::int16_t service) noexcept {
    if (service != 0) return forecast.service.forecastBill;
    return heldToInt32(std::int64_t{forecast.chargeForecast});
}

BudgetShare budgetShare(std::int32_t budget, std::int32_t forecastBill) noexcept {
    BudgetShare s{};
    s.forecastBill = forecastBill;
    if (budget <= 0) return s;
    s.budget = budget;
    // A bill of 8500 on a budget of 10000 gives 850, and a negative bill leaves 0.
    if (forecastBill > 0)
        s.tenths = heldToUint32(static_cast<std::uint64_t>(forecastBill) * 1000 /
                                static_cast<std::uint64_t>(budget));
    // The thresholds ascend, so the last one passed is the highest; exactly 80 percent passes
    // none.
    for (const std::int16_t threshold : kBudgetThresholds) {
        if (s.passes(threshold)) s.passed = threshold;
    }
    return s;
}

std::int16_t thresholdToWarn(const BudgetShare& share, const BudgetMark& warned,
                             const CalendarDate& periodStart) noexcept {
    if (share.passed == 0) return 0;
    const bool samePeriod = warned.year == periodStart.year &&
                            warned.month == periodStart.month && warned.day == periodStart.day;
    if (samePeriod && warned.share >= share.passed) return 0;
    return share.passed;
}

}  // namespace nuvo
