// The comparison of the discount services against the summary panel: for every service, the
// balance, bill and forecasts the comparison gives are what the panel shows once that service
// is chosen, over generated logs of every band, with hosts marked and unmarked, several start
// days and the access charges counted by period or by calendar month.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "core/plan_comparison.h"
#include "core/totals.h"
#include "tests/core/log_fixture.h"
#include "tools/loggen/log_generator.h"
#include "views/summary_panel.h"

namespace nuvo {
namespace {

// The signed number the panel shows at (x, y), its sign and unit taken off; none when no text
// stands there.
std::optional<long> panelNumber(const SummaryPanelLayout& layout, int x, int y) {
    for (int i = 0; i < layout.count; ++i) {
        const PanelText& t = layout.texts[i];
        if (t.x != x || t.y != y || t.font != PanelFont::Mincho16Bold) continue;
        std::string text(t.drawn());
        for (char& c : text)
            if (c == '+') c = ' ';
        long value = 0;
        if (std::sscanf(text.c_str(), "%ld", &value) != 1) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

struct Figures {
    std::optional<long> balance, bill, forecastBalance, forecastBill;
};

// What the panel of the call charges shows of the service in force (positions by period).
Figures shownOnPanel(const SummaryPanelLayout& layout, bool current) {
    if (current)
        return {panelNumber(layout, 418, 143), std::nullopt, panelNumber(layout, 418, 163),
                panelNumber(layout, 418, 183)};
    return {panelNumber(layout, 418, 130), panelNumber(layout, 418, 150), std::nullopt,
            std::nullopt};
}

class ComparisonAgainstThePanel : public test::LogFolder {
  protected:
    void SetUp() override {
        LogFolder::SetUp();
        loggen::LogOptions options;
        options.lines = 9000;
        options.hosts = 64;
        options.newHosts = 0;
        options.seed = 21;
        options.startYear = 1996;
        options.startMonth = 1;
        options.startDay = 3;
        options.days = 140;
        loggen::LogSummary summary;
        std::string error;
        ASSERT_EQ(loggen::writeLogFile(options, logPath(), summary, error), 1) << error;
        loggen::GeneratedHost hosts[kHostCapacity];
        const int count = loggen::generatedHosts(options, hosts);
        for (int slot = 0; slot < count; ++slot)
            addHost(hosts[slot].name, hosts[slot].distanceBand, hosts[slot].billingType);
        registrationMode = SkipAll;
    }
};

TEST_F(ComparisonAgainstThePanel, GivesForEveryServiceWhatThePanelShowsWhenItIsChosen) {
    const CalendarDate today{1996, 5, 20, 1};
    int compared = 0;
    for (std::int16_t startDay : {1, 10, 25}) {
        for (std::int16_t billStart : {0, 1}) {
            for (int marks : {0, 3, 1}) {  // no host, every third host, every host marked
                for (int offset : {0, -2}) {
                    SCOPED_TRACE("StartDay " + std::to_string(startDay) + ", BillStart " +
                                 std::to_string(billStart) + ", marks " + std::to_string(marks) +
                                 ", offset " + std::to_string(offset));
                    Settings& s = state::settings;
                    s.StartDay = startDay;
                    s.BillStart = billStart;
                    s.Service = 9;
                    s.viewMode = ViewMode::CallCharges;
                    for (int slot = 0; slot < state::hostTable.NumofNet; ++slot)
                        state::hostTable.hosts[slot].discountTarget =
                            marks != 0 && slot % marks == 0 ? 1 : 0;
                    CalendarDate start{};
                    PeriodTotals totals{};
                    PeriodForecast forecast{};
                    setUpPeriod(today, offset, s, start, totals);
                    ASSERT_EQ(computePeriod(nullptr, s, start, totals, forecast), 1);
                    ASSERT_GT(totals.chargeTotal, 0u);

                    PlanComparison c;
                    comparePlans(totals, forecast, start, s.Service, state::hostTable,
                                 state::hostTallies, nullptr, c);
                    for (std::int16_t v = 0; v < kDiscountServiceCount; ++v) {
                        SCOPED_TRACE("service " + std::to_string(v));
                        // Chosen as the discount-service command does it: the discount sums
                        // re-summed, the panel redrawn from the last reading.
                        s.Service = v;
                        PeriodTotals chosen = totals;
                        if (serviceUsesTargetHosts(v)) sumDiscountTargets(chosen);
                        const PeriodForecast shown = lastReadingForecast(s, start, chosen);
                        const ServiceFigures& mine = c.plans[v].marked;
                        EXPECT_EQ(mine.balance, shown.service.balance);
                        EXPECT_EQ(mine.bill, shown.service.bill);
                        EXPECT_EQ(mine.forecastBalance, shown.service.forecastBalance);
                        EXPECT_EQ(mine.forecastBill, shown.service.forecastBill);
                        if (v == 0) continue;  // the panel shows no service figures
                        const Figures panel = shownOnPanel(
                            layOutSummaryPanel(chosen, start, s, shown), start.isCurrent != 0);
                        ASSERT_TRUE(panel.balance.has_value());
                        EXPECT_EQ(*panel.balance, mine.balance);
                        if (start.isCurrent != 0) {
                            EXPECT_EQ(panel.forecastBalance, mine.forecastBalance);
                            EXPECT_EQ(panel.forecastBill, mine.forecastBill);
                        } else {
                            EXPECT_EQ(panel.bill, mine.bill);
                        }
                        ++compared;
                    }
                }
            }
        }
    }
    EXPECT_EQ(compared, 3 * 2 * 3 * 2 * 14);
}

}  // namespace
}  // namespace nuvo
