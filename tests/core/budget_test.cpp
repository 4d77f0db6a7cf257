#include "core/budget.h"

#include <gtest/gtest.h>

#include "core/period_forecast.h"
#include "settings/settings.h"

namespace nuvo {
namespace {

TEST(BudgetShare, PassesAThresholdOnlyAboveItAndCountsNothingWithoutABudget) {
    struct Case {
        std::int32_t budget, bill;
        std::uint32_t tenths;
        std::int16_t passed;
    };
    const Case cases[] = {
        {8000, 6399, 799, 0},
        {8000, 6400, 800, 0},  // at 80 % exactly: not passed yet
        {8000, 6401, 800, 80},
        {8000, 7201, 900, 90},
        {8000, 8000, 1000, 90},
        {8000, 8001, 1000, 100},
        {8000, 40000, 5000, 100},
        {8000, -250, 0, 0},  // a bill below nothing (a large discount) passes nothing
        {0, 9000, 0, 0},
        {-5, 9000, 0, 0},
        {1, 2147483647, 4294967295u, 100},  // the share is held, not wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.budget << " " << c.bill);
        const BudgetShare s = budgetShare(c.budget, c.bill);
        EXPECT_EQ(s.tenths, c.tenths);
        EXPECT_EQ(s.passed, c.passed);
        EXPECT_EQ(s.forecastBill, c.bill);
    }
}

TEST(BudgetShare, HoldsTheBillWithTheServiceOrTheCallChargesWithoutOne) {
    PeriodForecast f{};
    f.chargeForecast = 6510;
    f.accessBillForecast = 99999;  // the access charges are not the telephone bill
    f.service.forecastBill = 7305;
    EXPECT_EQ(budgetedBill(f, 9), 7305);
    EXPECT_EQ(budgetedBill(f, 0), 6510);
    f.chargeForecast = 4294967295u;
    EXPECT_EQ(budgetedBill(f, 0), 2147483647);
}

// The warnings of a month as the window meets them: each pass gives a bill, and a threshold is
// told once in its period, the mark kept as NUVO.INI keeps it, so that a restart (the mark read
// back from its text) does not tell it again.
TEST(BudgetWarnings, TellEachThresholdOncePerPeriodAlsoAcrossARestart) {
    const CalendarDate november{1996, 11, 1, 1};
    const CalendarDate december{1996, 12, 1, 1};
    struct Pass {
        const char* what;
        const CalendarDate* period;
        std::int32_t bill;
        bool restartBefore;
        std::int16_t told;
    };
    const Pass passes[] = {
        {"below every threshold", &november, 7000, false, 0},
        {"past 80 %", &november, 8100, false, 80},
        {"still past 80 %", &november, 8500, false, 0},
        {"the forecast falls back below 80 %", &november, 7500, false, 0},
        {"and passes 80 % again: told already", &november, 8200, false, 0},
        {"after a restart, still past 80 %", &november, 8300, true, 0},
        {"past 90 % and 100 % at once: the higher one", &november, 10100, false, 100},
        {"after a restart, past 100 %", &november, 12000, true, 0},
        {"a new period starts over", &december, 9500, false, 90},
        {"after a restart in it", &december, 10001, true, 100},
    };
    BudgetMark mark{};
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.what);
        if (p.restartBefore) {
            char text[32];
            budgetMarkText(mark, text);
            BudgetMark read{};
            ASSERT_EQ(parseBudgetMark(text, read), 1) << text;
            mark = read;
        }
        const BudgetShare share = budgetShare(10000, p.bill);
        const std::int16_t told = thresholdToWarn(share, mark, *p.period);
        EXPECT_EQ(told, p.told);
        if (told != 0) mark = budgetMarkOf(*p.period, told);
    }
}

TEST(BudgetWarnings, AMarkOfAnotherStartDayIsAnotherPeriod) {
    const BudgetMark warnedOnThe1st{1996, 11, 1, 100};
    const BudgetShare share = budgetShare(1000, 1200);
    EXPECT_EQ(thresholdToWarn(share, warnedOnThe1st, CalendarDate{1996, 11, 1, 1}), 0);
    EXPECT_EQ(thresholdToWarn(share, warnedOnThe1st, CalendarDate{1996, 11, 10, 1}), 100);
    EXPECT_EQ(thresholdToWarn(budgetShare(0, 1200), BudgetMark{}, CalendarDate{1996, 11, 1, 1}),
              0);
}

}  // namespace
}  // namespace nuvo
