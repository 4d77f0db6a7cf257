// The year view's layout: the scale chosen for the highest bar or bill, the parts of each bar
// stacked without a gap, the empty periods saying so, the line before each January, and the
// panel's figures of each view mode; then its painting, which puts back what it selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/sjis.h"
#include "tests/views/window_fixture.h"
#include "views/graph_scale.h"
#include "views/year_graph.h"
#include "views/year_panel.h"

namespace nuvo {
namespace {

std::string utf8(std::string_view sjis) {
    std::string out;
    platform::sjisToUtf8(sjis, out);
    return out;
}

// Twelve periods from July 1996, the first three without data; each with call charges,
// access charges, fixed fees and a bill of its own.
PeriodSeries series() {
    PeriodSeries s{};
    s.count = kSeriesPeriods;
    for (int k = 0; k < kSeriesPeriods; ++k) {
        std::int16_t year = 1996, month = static_cast<std::int16_t>(7 + k);
        if (month > 12) {
            month = static_cast<std::int16_t>(month - 12);
            ++year;
        }
        s.periodStart[k] = CalendarDate{year, month, 1, static_cast<std::int16_t>(k == 11)};
        s.noData[k] = k < 3;
        PeriodTotals& t = s.totals[k];
        t.fixedFeeTotal = 500;
        if (k < 3) continue;
        t.chargeTotal = 1000u * static_cast<std::uint32_t>(k);
        t.accessChargeTotal = 2000;
        t.secondsTotal = 3600u * static_cast<std::uint32_t>(k) + 1;
        t.countTotal = static_cast<std::uint16_t>(10 * k);
        s.figures[k].service.bill = static_cast<std::int32_t>(t.chargeTotal) + 1800 - 700;
        s.figures[k].accessBill = 2500;
    }
    return s;
}

Settings withFees(bool fees) {
    Settings s{};
    s.AddKotei = fees ? 1 : 0;
    s.StartDay = 1;
    return s;
}

TEST(YearGraphLayout, ScalesForTheHighestBarOrBillAndStacksThePartsWithoutAGap) {
    const PeriodSeries s = series();
    for (bool fees : {false, true}) {
        SCOPED_TRACE(fees);
        const YearGraphLayout g = layOutYearGraph(s, withFees(fees));
        // The highest: 11,000 + 2,000 (+ 500) yen in the last period, above its bill.
        EXPECT_EQ(g.largest, fees ? 13500u : 13000u);
        const TotalScale scale = chooseTotalScale(g.largest);
        EXPECT_EQ(g.divisions, scale.divisions);
        EXPECT_EQ(g.step, scale.step);
        ASSERT_EQ(g.count, 12);
        for (int k = 3; k < 12; ++k) {
            const YearBar& b = g.bars[k];
            EXPECT_TRUE(b.hasData);
            EXPECT_EQ(b.chargeTop, 250 - plotHeightOf(b.charge, g.divisions, g.step));
            EXPECT_EQ(b.accessTop, 250 - plotHeightOf(b.charge + b.access, g.divisions, g.step));
            EXPECT_EQ(b.feeTop,
                      fees ? 250 - plotHeightOf(b.charge + b.access + 500, g.divisions, g.step)
                           : b.accessTop);
            EXPECT_EQ(b.bill.y, 250 - plotHeightOf(std::uint64_t(b.billYen), g.divisions, g.step));
            EXPECT_EQ(b.right - b.left, 13);
            EXPECT_EQ(b.bill.x, b.left + 6);
            EXPECT_EQ(b.left - g.bars[k - 1].left, 21);
        }
        EXPECT_EQ(g.legendCount, fees ? 4 : 3);
    }
}

TEST(YearGraphLayout, NamesTheMonthsLinesTheNewYearAndSaysWhereThereIsNoData) {
    const YearGraphLayout g = layOutYearGraph(series(), withFees(false));
    EXPECT_EQ(utf8(g.title.text()), "1996年7月～1997年6月");
    EXPECT_EQ(g.months[0].text(), "7");
    EXPECT_EQ(g.months[5].text(), "12");
    EXPECT_EQ(g.months[6].text(), "1");
    ASSERT_EQ(g.yearLineCount, 1);  // before January 1997 only
    EXPECT_LT(g.yearLineX[0], g.bars[6].left);
    EXPECT_GT(g.yearLineX[0], g.bars[5].right);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(g.bars[k].hasData);
        std::string letters;
        for (const PlacedText& t : g.noData[k]) letters += utf8(t.text());
        EXPECT_EQ(letters, "記録なし");
    }
}

TEST(YearGraphLayout, WithoutDataAnywhereHasTheSmallestMoneyScale) {
    PeriodSeries s = series();
    for (auto& flag : s.noData) flag = 1;
    const YearGraphLayout g = layOutYearGraph(s, withFees(true));
    EXPECT_EQ(g.largest, 0u);
    EXPECT_EQ(g.divisions, 5);
    EXPECT_EQ(g.step, 10u);
}

// The panel's texts as "x,y text".
std::vector<std::string> panelTexts(const PeriodSeries& s, ViewMode mode) {
    const YearPanelLayout p = layOutYearPanel(s, mode);
    std::vector<std::string> out;
    for (int i = 0; i < p.count; ++i)
        out.push_back(std::to_string(p.texts[i].text.x) + "," + std::to_string(p.texts[i].text.y) +
                      " " + utf8(p.texts[i].text.text()));
    return out;
}

TEST(YearPanelLayout, ListsEveryPeriodWithTheFiguresOfTheViewMode) {
    PeriodSeries s = series();
    s.totals[4].chargeTotal = 1234567;  // the commas no longer fit: the digits alone
    s.totals[5].chargeTotal = 123456789;  // not even they fit
    const std::vector<std::string> calls = panelTexts(s, ViewMode::CallCharges);
    ASSERT_EQ(calls.size(), 3u + 2 * 3 + 3 * 9);  // the heads, the empty periods, the rest
    EXPECT_EQ(calls[0], "358,52 期間");
    EXPECT_EQ(calls[1], "410,52 通話料金");
    EXPECT_EQ(calls[2], "462,52 請求料金");
    EXPECT_EQ(calls[3], "358,65 96年 7月");
    EXPECT_EQ(calls[4], "462,65 記録なし");
    EXPECT_EQ(calls[9], "358,98 96年10月");
    EXPECT_EQ(calls[10], "428,98 3,000");
    EXPECT_EQ(calls[11], "480,98 4,100");
    EXPECT_EQ(calls[13], "416,109 1234567");
    EXPECT_EQ(calls[16], "410,120 ########");
    EXPECT_EQ(calls.back(), "474,186 12,100");

    const std::vector<std::string> access = panelTexts(s, ViewMode::AccessCharges);
    EXPECT_EQ(access[1], "410,52 課金情報");
    EXPECT_EQ(access[10], "428,98 2,000");
    EXPECT_EQ(access[11], "480,98 2,500");
    const std::vector<std::string> time = panelTexts(s, ViewMode::ConnectTime);
    ASSERT_EQ(time.size(), 2u + 2 * 3 + 2 * 9);  // one column
    EXPECT_EQ(time[1], "410,52 時間(分)");
    EXPECT_EQ(time[9], "440,98 181");  // 3 hours and a second: every begun minute
    const std::vector<std::string> count = panelTexts(s, ViewMode::ConnectCount);
    EXPECT_EQ(count[9], "446,98 30");
}

class YearViewPainting : public testing::MainWindowTest {};

TEST_F(YearViewPainting, DrawsTheBarsAndTheBillAndPutsBackWhatItSelected) {
    const PeriodSeries s = series();
    const Settings settings = withFees(true);
    const Selection before = selection();
    drawYearGraph(window, surface, s, settings, fonts);
    drawYearPanel(window, surface, s, settings, fonts);
    EXPECT_EQ(selection(), before);
    const YearGraphLayout g = layOutYearGraph(s, settings);
    const YearBar& last = g.bars[11];
    EXPECT_EQ(pixel(last.left + 1, 249), kYearChargeColour);
    EXPECT_EQ(pixel(last.left + 1, last.accessTop), kYearAccessColour);
    EXPECT_EQ(pixel(last.left + 1, last.feeTop), kYearFeeColour);
    EXPECT_EQ(pixel(last.left + 1, last.feeTop - 1), platform::RGB(255, 255, 255));
    // Nothing stands where a period has no data but its letters.
    const YearBar& empty = g.bars[0];
    EXPECT_NE(pixel(empty.left + 1, 249), kYearChargeColour);
}

}  // namespace
}  // namespace nuvo
