#include "views/daily_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/inspect.h"
#include "tests/views/window_fixture.h"

namespace nuvo {
namespace {

using namespace platform;
using testing::MainWindowTest;

std::string sj(std::u8string_view text) {
    return HeadlessFrontEnd::sjis(text);
}

// A period of `days` days of which `shown` have data, every seventh day (from index 6) a
// Sunday, nothing counted yet.
PeriodTotals period(int days, int shown) {
    PeriodTotals t{};
    t.calendar.periodDays = static_cast<std::int16_t>(days);
    t.calendar.shownDays = static_cast<std::int16_t>(shown);
    t.calendar.accessMonthDays = static_cast<std::int16_t>(days);
    t.calendar.todayDay = static_cast<std::int16_t>(shown);
    t.calendar.accessYear = 1996;
    t.calendar.accessMonth = 6;
    for (int i = 6; i < kDaySlots; i += 7) t.calendar.dayType[i] = DayType::Holiday;
    return t;
}

constexpr CalendarDate kCurrentMay{1996, 5, 1, 1};
constexpr CalendarDate kPastMay{1996, 5, 1, 0};

GraphSettings plain(ViewMode mode) {
    return GraphSettings{mode, false, false, false, 1};
}

// The forecast the accounting library hands the graph for these totals under the same
// settings, `accessForecast` standing for the reading's forecast of the access charges.
PeriodForecast forecastFor(const PeriodTotals& t, const CalendarDate& start,
                           const GraphSettings& graph, std::uint32_t accessForecast) {
    Settings settings{};
    settings.StartDay = graph.startDay;
    settings.BillStart = graph.billStart ? 1 : 0;
    return forecastPeriod(t, start, settings, accessForecast);
}

DailyGraphLayout layOut(const PeriodTotals& t, const CalendarDate& start,
                        const GraphSettings& graph, std::uint32_t accessForecast) {
    return layOutDailyGraph(t, start, graph, forecastFor(t, start, graph, accessForecast));
}

// ---------------------------------------------------------------------------------------------
// Projected total and scales

struct ProjectionCase {
    const char* what;
    ViewMode mode;
    bool current;
    std::uint32_t total;  // of the mode: yen, seconds or calls
    std::uint32_t forecast;
    std::uint32_t projected;
};

TEST(DailyGraphLayout, projectsTheTotalToTheEndOfTheCurrentPeriodOnly) {
    const ProjectionCase cases[] = {
        {"charges: 31 x 1001 / 10 rounded up to 10 yen", ViewMode::CallCharges, true, 1001, 0,
         3110},
        {"charges of a past period", ViewMode::CallCharges, false, 1001, 0, 1001},
        {"no charges yet", ViewMode::CallCharges, true, 0, 0, 0},
        {"a multiple of ten stays", ViewMode::CallCharges, true, 10, 0, 40},  // 31 yen -> 40
        {"access charges: the forecast given", ViewMode::AccessCharges, true, 500, 4321, 4321},
        {"access charges of a past period: the total", ViewMode::AccessCharges, false, 500, 4321,
         500},
        {"seconds: 31 x 600 / 10 = 1860 s, 31 min", ViewMode::ConnectTime, true, 600, 0, 31},
        {"seconds of a past period, rounded up", ViewMode::ConnectTime, false, 59, 0, 1},
        {"no seconds", ViewMode::ConnectTime, true, 0, 0, 0},
        {"calls: 31 x 7 / 10 rounded down", ViewMode::ConnectCount, true, 7, 0, 21},
        {"calls of a past period", ViewMode::ConnectCount, false, 7, 0, 7},
    };
    for (const ProjectionCase& c : cases) {
        PeriodTotals t = period(31, 10);
        if (!c.current) t.calendar.shownDays = 31;
        t.chargeTotal = c.mode == ViewMode::CallCharges ? c.total : 0;
        t.accessChargeTotal = c.mode == ViewMode::AccessCharges ? c.total : 0;
        t.secondsTotal = c.mode == ViewMode::ConnectTime ? c.total : 0;
        t.countTotal = static_cast<std::uint16_t>(c.mode == ViewMode::ConnectCount ? c.total : 0);
        const DailyGraphLayout g =
            layOut(t, c.current ? kCurrentMay : kPastMay, plain(c.mode), c.forecast);
        EXPECT_EQ(g.projected, c.projected) << c.what;
    }
}

// Scaled in 64 bits and rounded before being held at the 32-bit limit, as the summary panel's
// forecast is: a charge forecast near the limit once wrapped round to a few yen.
TEST(DailyGraphLayout, aProjectionBeyondThirtyTwoBitsIsHeldAtTheLimitNotWrapped) {
    PeriodTotals t = period(31, 10);
    t.chargeTotal = 1400000000;  // 31 / 10 of it is 4340000000 yen
    EXPECT_EQ(layOut(t, kCurrentMay, plain(ViewMode::CallCharges), 0).projected,
              4294967295u);
    t.secondsTotal = 2000000000;  // 6200000000 s, beyond 32 bits before it is made minutes
    EXPECT_EQ(layOut(t, kCurrentMay, plain(ViewMode::ConnectTime), 0).projected,
              103333334u);
}

TEST(DailyGraphLayout, moneyStepsAreAtLeastTenOtherStepsAsChosen) {
    const PeriodTotals t = period(30, 30);
    const DailyGraphLayout charges = layOut(t, kPastMay, plain(ViewMode::CallCharges), 0);
    EXPECT_EQ(charges.divisions, 5);
    EXPECT_EQ(charges.totalStep, 10u);
    EXPECT_EQ(charges.dailyStep, 10u);
    const char* expected[] = {"     10", "     20", "     30", "     40", "     50"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(charges.leftLabels[i].text(), expected[i]);
        EXPECT_EQ(charges.rightLabels[i].text(), std::string(expected[i] + 5) + "    ");
        EXPECT_EQ(charges.gridY[i], 250 - 35 * (i + 1));
    }
    const DailyGraphLayout access =
        layOut(t, kPastMay, plain(ViewMode::AccessCharges), 0);
    EXPECT_EQ(access.totalStep, 10u);
    EXPECT_EQ(access.dailyStep, 10u);
    const DailyGraphLayout calls = layOut(t, kPastMay, plain(ViewMode::ConnectCount), 0);
    EXPECT_EQ(calls.totalStep, 1u);
    EXPECT_EQ(calls.dailyStep, 1u);
    // Connect time: the largest day is taken as at least one second, one minute.
    const DailyGraphLayout time = layOut(t, kPastMay, plain(ViewMode::ConnectTime), 0);
    EXPECT_EQ(time.largest, 1u);
    EXPECT_EQ(time.dailyStep, 1u);
}

// ---------------------------------------------------------------------------------------------
// Bars, marker, running total

TEST(DailyGraphLayout, barsMarkerAndRunningTotalFollowTheTwoScales) {
    PeriodTotals t = period(30, 30);
    t.chargeByDay[0] = 100;
    t.chargeByDay[1] = 1;  // far below one step: a dot
    t.chargeByDay[3] = 2;
    t.chargeTotal = 103;
    t.maxChargeByDay = 100;
    const DailyGraphLayout g = layOut(t, kPastMay, plain(ViewMode::CallCharges), 0);
    // P = 103 -> 11 with m = 10: 6 divisions of 20; largest 100 -> 10 with m = 10: step 20.
    EXPECT_EQ(g.projected, 103u);
    EXPECT_EQ(g.divisions, 6);
    EXPECT_EQ(g.totalStep, 20u);
    EXPECT_EQ(g.dailyStep, 20u);
    EXPECT_EQ(g.barHeight[0], 100 * 175 / 120 - 1);  // q = 145
    EXPECT_EQ(g.barHeight[1], 1);
    EXPECT_EQ(g.barHeight[2], 0);  // no value, no bar
    EXPECT_EQ(g.barHeight[3], 1);
    EXPECT_EQ(g.marker, (POINT{50 + 8 * 30, 250 - 103 * 175 / 120 - 5}));
    ASSERT_EQ(g.runningTotalPoints, 31);
    EXPECT_EQ(g.runningTotal[0], (POINT{53, 250}));
    EXPECT_EQ(g.runningTotal[1], (POINT{61, 250 - 145}));
    EXPECT_EQ(g.runningTotal[2], (POINT{69, 250 - 101 * 175 / 120}));
    EXPECT_EQ(g.runningTotal[4], (POINT{85, 250 - 103 * 175 / 120}));
    EXPECT_EQ(g.runningTotal[30], (POINT{61 + 8 * 29, 250 - 103 * 175 / 120}));
}

TEST(DailyGraphLayout, nothingCountedYetLeavesEverythingOnTheBaseLine) {
    // Current period, so the projection's guard against no charges is what keeps P at 0.
    const DailyGraphLayout g =
        layOut(period(31, 10), kCurrentMay, plain(ViewMode::CallCharges), 0);
    EXPECT_EQ(g.projected, 0u);
    EXPECT_EQ(g.divisions, 5);
    EXPECT_EQ(g.totalStep, 10u);
    EXPECT_EQ(g.dailyStep, 10u);
    for (int i = 0; i < kDaySlots; ++i) EXPECT_EQ(g.barHeight[i], 0) << i;
    ASSERT_EQ(g.runningTotalPoints, 11);
    for (int i = 0; i < g.runningTotalPoints; ++i) EXPECT_EQ(g.runningTotal[i].y, 250) << i;
    EXPECT_EQ(g.marker, (POINT{50 + 8 * 31, 250 - 5}));
}

TEST(DailyGraphLayout, barHeightsAtTheEdgesOfTheDot) {
    // 5 divisions of 1000: q = v * 175 / 5000; q <= 2 gives the dot, else q - 1.
    struct Case {
        std::uint32_t value;
        int height;
    };
    for (const Case c :
         {Case{0, 0}, Case{1, 1}, Case{57, 1}, Case{85, 1}, Case{86, 2}, Case{4900, 170}}) {
        PeriodTotals t = period(31, 31);
        t.accessChargeByDay[5] = c.value;
        t.maxAccessChargeByDay = 4900;
        const DailyGraphLayout g = layOut(t, kPastMay, plain(ViewMode::AccessCharges), 0);
        ASSERT_EQ(g.divisions * g.dailyStep, 5000u);
        EXPECT_EQ(g.barHeight[5], c.height) << c.value;
    }
}

TEST(DailyGraphLayout, onlyShownDaysGetBarsAndRunningTotalPoints) {
    PeriodTotals t = period(31, 10);
    for (int i = 0; i < 31; ++i) t.countByDay[i] = 2;
    t.countTotal = 20;
    t.maxCountByDay = 2;
    const DailyGraphLayout g = layOut(t, kCurrentMay, plain(ViewMode::ConnectCount), 0);
    EXPECT_EQ(g.projected, 62u);  // 31 x 20 / 10
    EXPECT_NE(g.barHeight[9], 0);
    EXPECT_EQ(g.barHeight[10], 0);
    EXPECT_EQ(g.runningTotalPoints, 11);
    // The marker stands over the last day of the period, not of the data.
    EXPECT_EQ(g.marker.x, 50 + 8 * 31);
}

TEST(DailyGraphLayout, connectTimeCountsBegunMinutesOfTheDayAndOfTheRunningSum) {
    PeriodTotals t = period(30, 30);
    t.secondsByDay[0] = 61;  // 2 minutes for its bar
    t.secondsByDay[1] = 30;
    t.secondsByDay[2] = 30;
    t.secondsTotal = 121;
    t.maxSecondsByDay = 61;
    const DailyGraphLayout g = layOut(t, kPastMay, plain(ViewMode::ConnectTime), 0);
    EXPECT_EQ(g.projected, 3u);
    EXPECT_EQ(g.largest, 2u);
    // P = 3: 5 divisions of 1; largest 2: step 1.
    EXPECT_EQ(g.barHeight[0], 2 * 175 / 5 - 1);
    EXPECT_EQ(g.barHeight[1], 1 * 175 / 5 - 1);
    // Running sums 61, 91, 121 seconds: 2, 2, 3 minutes (not 2, 3, 4).
    EXPECT_EQ(g.runningTotal[1].y, 250 - 2 * 35);
    EXPECT_EQ(g.runningTotal[2].y, 250 - 2 * 35);
    EXPECT_EQ(g.runningTotal[3].y, 250 - 3 * 35);
}

TEST(DailyGraphLayout, aRunningTotalAboveTheForecastRisesAboveTheGrid) {
    PeriodTotals t = period(31, 10);
    t.accessChargeByDay[0] = 900;
    t.accessChargeTotal = 900;
    t.maxAccessChargeByDay = 900;
    const DailyGraphLayout g =
        layOut(t, kCurrentMay, plain(ViewMode::AccessCharges), 100);
    EXPECT_EQ(g.projected, 100u);  // the forecast given, even below the charges so far
    EXPECT_EQ(g.marker.y, 250 - 175 - 5);
    EXPECT_LT(g.runningTotal[1].y, 75);  // not held to the top grid line
}

// ---------------------------------------------------------------------------------------------
// Day lines and numbers

std::vector<std::string> dayLabelTexts(const DailyGraphLayout& g) {
    std::vector<std::string> out;
    for (int i = 0; i < g.dayLabelCount; ++i) out.emplace_back(g.dayLabels[i].text());
    return out;
}

TEST(DailyGraphLayout, dayNumbersFromTheFirstEveryFifthDay) {
    const DailyGraphLayout g =
        layOut(period(31, 31), kPastMay, plain(ViewMode::CallCharges), 0);
    EXPECT_EQ(dayLabelTexts(g), (std::vector<std::string>{"1", "6", "11", "16", "21", "26", "31"}));
    EXPECT_EQ(g.dayLabels[0].x, 58);       // one digit centred on x 61
    EXPECT_EQ(g.dayLabels[2].x, 55 + 80);  // two digits centred on x 141
    EXPECT_EQ(g.dayLabels[2].y, 254);
    EXPECT_EQ(g.dayX[0], 61);
    EXPECT_EQ(g.dayX[30], 301);
}

TEST(DailyGraphLayout, aPeriodFromThe25thLabelsTheFirstOfTheNextMonth) {
    GraphSettings settings = plain(ViewMode::CallCharges);
    settings.startDay = 25;
    const DailyGraphLayout g = layOut(period(31, 31), kPastMay, settings, 0);
    EXPECT_EQ(dayLabelTexts(g), (std::vector<std::string>{"27", "1", "6", "11", "16", "21"}));
    const int indices[] = {2, 7, 12, 17, 22, 27};
    for (int k = 0; k < 6; ++k) {
        const int x = g.dayLabels[k].text().size() == 1 ? 58 : 55;
        EXPECT_EQ(g.dayLabels[k].x, x + 8 * indices[k]) << k;
    }
    // A 30-day period from the 25th: phase (30 - 25 + 1) mod 5 = 1, the 1st at index 6.
    const DailyGraphLayout june = layOut(period(30, 30), kPastMay, settings, 0);
    EXPECT_EQ(dayLabelTexts(june), (std::vector<std::string>{"26", "1", "6", "11", "16", "21"}));
}

TEST(DailyGraphLayout, sundaysAndHolidaysAreMarkedForTheirOwnLine) {
    const DailyGraphLayout g =
        layOut(period(31, 31), kPastMay, plain(ViewMode::CallCharges), 0);
    EXPECT_FALSE(g.dayIsHoliday[5]);
    EXPECT_TRUE(g.dayIsHoliday[6]);
    EXPECT_TRUE(g.dayIsHoliday[13]);
}

// ---------------------------------------------------------------------------------------------
// The access-month view

TEST(DailyGraphLayout, accessChargesByCalendarMonthShowThatMonth) {
    PeriodTotals t = period(31, 10);  // a period from the 25th, 10 days in
    t.calendar.accessMonthDays = 30;
    t.calendar.todayDay = 4;  // the 4th of the access month
    t.calendar.accessDayType[0] = DayType::Holiday;
    t.calendar.dayType[6] = DayType::Weekday;
    t.accessChargeByDay[3] = 40;
    t.accessChargeByDay[4] = 40;  // after today: not shown
    t.maxAccessChargeByDay = 40;
    GraphSettings settings{ViewMode::AccessCharges, false, false, true, 25};
    const DailyGraphLayout g = layOut(t, kCurrentMay, settings, 300);
    EXPECT_TRUE(g.accessMonthView);
    EXPECT_EQ(g.days, 30);
    EXPECT_EQ(g.shown, 4);
    EXPECT_TRUE(g.dayIsHoliday[0]);
    EXPECT_FALSE(g.dayIsHoliday[6]);
    EXPECT_NE(g.barHeight[3], 0);
    EXPECT_EQ(g.barHeight[4], 0);
    EXPECT_EQ(dayLabelTexts(g).front(), "1");
    EXPECT_EQ(g.title.text(), sj(u8"1996年 6月"));
    EXPECT_EQ(g.marker.x, 50 + 8 * 30);

    // A past period shows the whole access month.
    const DailyGraphLayout past = layOut(t, kPastMay, settings, 300);
    EXPECT_EQ(past.shown, 30);
    // Other modes, or a period from the 1st, keep the billing period.
    settings.mode = ViewMode::CallCharges;
    EXPECT_FALSE(layOut(t, kCurrentMay, settings, 0).accessMonthView);
    settings = GraphSettings{ViewMode::AccessCharges, false, false, true, 1};
    EXPECT_FALSE(layOut(t, kCurrentMay, settings, 0).accessMonthView);
    settings = GraphSettings{ViewMode::AccessCharges, false, false, false, 25};
    EXPECT_FALSE(layOut(t, kCurrentMay, settings, 0).accessMonthView);
}

// ---------------------------------------------------------------------------------------------
// Title

TEST(DailyGraphLayout, titleNamesTheMonthOrTheTwoMonthsOfThePeriod) {
    struct Case {
        std::int16_t startDay;
        bool billStart;
        CalendarDate start;
        std::u8string_view title;
    };
    const Case cases[] = {
        {1, false, {1996, 5, 1, 0}, u8"1996年 5月"},
        {1, true, {1996, 5, 1, 0}, u8"1996年 6月"},  // the access month of the calendar
        {25, false, {1996, 5, 25, 0}, u8"1996年 5月 ～ 6月"},
        {25, true, {1996, 11, 25, 0}, u8"1996年 11月 ～ 12月"},
        {10, false, {1996, 12, 10, 0}, u8"1996年12月 ～ 1997年1月"},
    };
    for (const Case& c : cases) {
        GraphSettings settings{ViewMode::CallCharges, false, false, c.billStart, c.startDay};
        const DailyGraphLayout g = layOut(period(31, 31), c.start, settings, 0);
        EXPECT_EQ(g.title.text(), sj(c.title)) << c.startDay << " " << c.start.month;
    }
}

// ---------------------------------------------------------------------------------------------
// ChangeScale and AddKotei

TEST(DailyGraphLayout, changeScaleSwapsTheAxesAndMovesThePlotLeft) {
    PeriodTotals t = period(31, 31);
    t.chargeByDay[0] = 1234;
    t.chargeTotal = 1234;
    t.maxChargeByDay = 1234;
    GraphSettings settings = plain(ViewMode::CallCharges);
    settings.changeScale = true;
    const DailyGraphLayout g = layOut(t, kPastMay, settings, 0);
    // 1234 -> 124 -> 13 with m = 100: 5 divisions of 300 for both.
    EXPECT_EQ(g.totalStep, 300u);
    EXPECT_EQ(g.dailyStep, 300u);
    EXPECT_EQ(g.shift, 6);
    EXPECT_EQ(g.totalHeader.x, 272);
    EXPECT_EQ(g.dailyHeader.x, 21);
    EXPECT_EQ(g.leftLabels[0].x, 1);
    EXPECT_EQ(g.rightLabels[0].x, 307);
    EXPECT_EQ(g.rightLabels[0].text(), "300    ");
    EXPECT_EQ(g.dayX[0], 55);
    EXPECT_EQ(g.runningTotal[0].x, 47);
    EXPECT_EQ(g.marker.x, 50 + 8 * 31 - 6);
    EXPECT_EQ(g.dayUnit.x, 304);
    EXPECT_TRUE(g.dayUnitShown);
    EXPECT_EQ(g.title.x, 95);  // the title box does not move
}

TEST(DailyGraphLayout, fixedFeesAreAddedToTheTotalAxisOfAccessCharges) {
    PeriodTotals t = period(31, 31);
    t.accessChargeTotal = 45;
    t.fixedFeeTotal = 2000;
    GraphSettings settings{ViewMode::AccessCharges, false, true, false, 1};
    // Total axis on the left: 5 divisions of 10 plus the fees, the fees at the base.
    const DailyGraphLayout left = layOut(t, kPastMay, settings, 0);
    EXPECT_EQ(left.leftLabels[0].text(), "   2010");
    EXPECT_EQ(left.leftLabels[4].text(), "   2050");
    EXPECT_EQ(left.rightLabels[0].text(), "10    ");
    ASSERT_TRUE(left.fixedFeeLabelShown);
    EXPECT_EQ(left.fixedFeeLabel.text(), "   2000");
    EXPECT_EQ(left.fixedFeeLabel.x, 7);
    EXPECT_EQ(left.fixedFeeLabel.y, 244);
    EXPECT_TRUE(left.dayUnitShown);
    // The plotted values themselves exclude the fees.
    EXPECT_EQ(left.marker.y, 250 - 45 * 175 / 50 - 5);

    settings.changeScale = true;
    const DailyGraphLayout right = layOut(t, kPastMay, settings, 0);
    EXPECT_EQ(right.rightLabels[0].text(), "2010   ");
    EXPECT_EQ(right.leftLabels[0].text(), "     10");
    EXPECT_EQ(right.fixedFeeLabel.text(), "2000   ");
    EXPECT_EQ(right.fixedFeeLabel.x, 307);
    EXPECT_FALSE(right.dayUnitShown);

    // Not in other modes.
    settings.mode = ViewMode::CallCharges;
    const DailyGraphLayout charges = layOut(t, kPastMay, settings, 0);
    EXPECT_FALSE(charges.fixedFeeLabelShown);
    EXPECT_EQ(charges.rightLabels[0].text(), "10     ");
    EXPECT_TRUE(charges.dayUnitShown);
}

TEST(DailyGraphLayout, aNumberWiderThanItsFieldKeepsItsFirstCharacters) {
    PeriodTotals t = period(31, 31);
    t.chargeByDay[0] = 4000000;
    t.chargeTotal = 40000000;
    t.maxChargeByDay = 4000000;
    const DailyGraphLayout g = layOut(t, kPastMay, plain(ViewMode::CallCharges), 0);
    // 4 divisions of 10,000,000 (8 digits in a field of 7) and daily steps of 1,500,000 (7
    // digits in a field of 6).
    EXPECT_EQ(g.totalStep, 10000000u);
    EXPECT_EQ(g.dailyStep, 1500000u);
    EXPECT_EQ(g.leftLabels[3].text(), "4000000");
    EXPECT_EQ(g.rightLabels[3].text(), "600000");
}

// ---------------------------------------------------------------------------------------------
// Painting on the real surface

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kPink = RGB(255, 116, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class DailyGraphPaintTest : public MainWindowTest {
  protected:
    // A current period of 31 days, 10 shown, some charges.
    void SetUp() override {
        MainWindowTest::SetUp();
        totals = period(31, 10);
        totals.chargeByDay[2] = 100;
        totals.chargeByDay[4] = 50;
        totals.chargeTotal = 150;
        totals.maxChargeByDay = 100;
        state::settings.viewMode = ViewMode::CallCharges;
        state::settings.StartDay = 1;
        state::settings.ChangeScale = 0;
        state::settings.AddKotei = 0;
        state::settings.BillStart = 0;
    }

    int count(int x0, int x1, int y0, int y1, COLORREF colour) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pixel(x, y) == colour;
        return n;
    }

    void draw(const CalendarDate& start, std::uint32_t accessForecast) {
        const PeriodForecast forecast =
            forecastFor(totals, start, GraphSettings::from(state::settings), accessForecast);
        drawDailyGraph(window, surface, totals, start, state::settings, forecast, fonts);
    }

    PeriodTotals totals{};
};

TEST_F(DailyGraphPaintTest, leavesNoObjectSelectedOrUndeletedAndInvalidatesTheGraph) {
    for (const ViewMode mode : {ViewMode::CallCharges, ViewMode::AccessCharges,
                                ViewMode::ConnectTime, ViewMode::ConnectCount}) {
        state::settings.viewMode = mode;
        const Selection before = selection();
        const int objects = gdi::liveObjectCount();
        draw(kCurrentMay, 1000);
        EXPECT_EQ(selection(), before);
        EXPECT_EQ(gdi::liveObjectCount(), objects);
        EXPECT_EQ(paintedRect(), (RECT{0, 41, 349, 270}));
    }
}

TEST_F(DailyGraphPaintTest, pixelsOfGridDayLinesBarsFrameAndTitleBox) {
    draw(kCurrentMay, 0);
    const DailyGraphLayout g =
        layOut(totals, kCurrentMay, GraphSettings::from(state::settings), 0);
    // Dotted cyan grid lines, every other pixel, between the day lines.
    const int y = g.gridY[0];
    EXPECT_GE(count(63, 68, y, y + 1, kCyan), 2);
    EXPECT_GE(count(63, 68, y, y + 1, kWhite), 2);
    EXPECT_EQ(count(62, 69, y - 1, y, kCyan), 0) << "one pixel thick";
    // Weekday lines cyan, the Sunday (index 6, x 109) pink, from y 75 to 247.
    EXPECT_GT(count(61, 62, 76, 248, kCyan), 60);
    EXPECT_LE(count(109, 110, 76, 248, kCyan), g.divisions);  // where the grid crosses
    EXPECT_GT(count(109, 110, 76, 248, kPink), 60);
    // The bar of day index 2 (x 77): 3 pixels wide, from y 249 up to 250 - h.
    const int h = g.barHeight[2];
    ASSERT_GT(h, 10);
    for (int x = 76; x <= 78; ++x) {
        EXPECT_EQ(pixel(x, 249), kGreen) << x;
        EXPECT_EQ(pixel(x, 250 - h + 2), kGreen) << x;
    }
    EXPECT_NE(pixel(77, 250 - h - 3), kGreen);
    EXPECT_NE(pixel(75, 240), kGreen);
    // No bar after the shown days.
    EXPECT_EQ(count(61 + 8 * 10 - 1, 302, 200, 250, kGreen), 0);
    // Frame: left axis, base line and right axis in black; the top stays open.
    EXPECT_EQ(pixel(53, 70), kBlack);
    EXPECT_EQ(pixel(53, 160), kBlack);
    EXPECT_EQ(pixel(200, 250), kBlack);
    EXPECT_EQ(pixel(309, 71), kBlack);
    EXPECT_EQ(pixel(309, 250), kBlack);
    EXPECT_EQ(pixel(309, 70), kWhite) << "LineTo leaves out its end";
    EXPECT_EQ(pixel(150, 69), kWhite);
    // Title box: a black border around white.
    EXPECT_EQ(pixel(95, 43), kBlack);
    EXPECT_EQ(pixel(265, 64), kBlack);
    EXPECT_EQ(pixel(266, 64), kWhite);
    EXPECT_EQ(pixel(96, 44), kWhite);
    // Legend lines under the headers: green under the daily one, red under the total one.
    EXPECT_EQ(count(275, 335, 64, 65, kGreen), 60);
    EXPECT_EQ(count(15, 87, 64, 65, kRed), 72);
}

TEST_F(DailyGraphPaintTest, theMarkerAndTheRunningTotalAreInTheModeColour) {
    draw(kCurrentMay, 0);
    const DailyGraphLayout g =
        layOut(totals, kCurrentMay, GraphSettings::from(state::settings), 0);
    // "*" in a 6 x 12 cell at the marker, drawn transparent over the grid.
    EXPECT_GT(count(g.marker.x, g.marker.x + 6, g.marker.y, g.marker.y + 12, kRed), 3);
    EXPECT_EQ(count(g.marker.x, g.marker.x + 6, g.marker.y, g.marker.y + 12, kBlack), 0);
    // The running total climbs from the base line to its last point.
    const POINT last = g.runningTotal[g.runningTotalPoints - 1];
    EXPECT_EQ(pixel(55, 250), kBlack);  // the base line under the flat start is drawn after
    EXPECT_EQ(pixel(last.x - 1, last.y), kRed);
    EXPECT_EQ(pixel(77, g.runningTotal[3].y), kRed);
}

TEST_F(DailyGraphPaintTest, textsAreDrawnWhereTheLayoutPutsThem) {
    state::settings.StartDay = 25;
    draw(kPastMay, 0);
    const auto texts = recorded.utf8();
    // Headers, "(日)", 5 x 2 labels, 6 day numbers (from the 25th), "*", title.
    ASSERT_EQ(texts.size(), 3u + 2 * 5 + 6 + 1 + 1) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], "合計料金(円)");
    EXPECT_EQ(recorded.texts[0].x, 15);
    EXPECT_EQ(recorded.texts[0].y, 51);
    EXPECT_EQ(recorded.texts[0].fontHeight, 12);
    EXPECT_EQ(texts[1], "一日間(円)");
    EXPECT_EQ(recorded.texts[1].x, 275);
    EXPECT_EQ(texts[2], "(日)");
    EXPECT_EQ(recorded.texts[2].x, 310);
    EXPECT_EQ(recorded.texts[2].y, 255);
    // Past period: P = 150 -> 15 with m = 10, 5 divisions of 30; daily 100 -> 10 with m=10: 30.
    EXPECT_EQ(texts[3], "     30");
    EXPECT_EQ(recorded.texts[3].x, 7);
    EXPECT_EQ(recorded.texts[3].y, 250 - 35 - 6);
    EXPECT_EQ(texts[4], "30    ");
    EXPECT_EQ(recorded.texts[4].x, 313);
    EXPECT_EQ(texts[13 + 0], "27");
    EXPECT_EQ(texts[13 + 1], "1");
    const auto& star = recorded.texts[19];
    EXPECT_EQ(texts[19], "*");
    EXPECT_EQ(star.textColor, kRed);
    EXPECT_EQ(star.bkMode, TRANSPARENT);
    const auto& title = recorded.texts[20];
    EXPECT_EQ(texts[20], "1996年 5月 ～ 6月");
    EXPECT_EQ(title.fontHeight, 14);
    EXPECT_EQ(title.y, 47);
    EXPECT_EQ(title.x, 95 + (171 - title.width) / 2);
    EXPECT_EQ(title.textColor, kBlack);
    EXPECT_EQ(title.bkMode, OPAQUE);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(recorded.texts[static_cast<std::size_t>(i)].textColor, kBlack) << texts[i];
    }
}

TEST_F(DailyGraphPaintTest, accessChargesOfTheCurrentPeriodPlaceTheMarkerAtTheForecastGiven) {
    state::settings.viewMode = ViewMode::AccessCharges;
    totals.accessChargeTotal = 0;
    draw(kCurrentMay, 90);
    // 90 yen: 5 divisions of 20, the marker at the top grid line.
    EXPECT_EQ(recorded.texts.back().y, 47);  // the title last
    const auto* star = recorded.find(u8"*");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->y, 250 - 90 * 175 / 100 - 5);
    EXPECT_EQ(star->textColor, RGB(63, 63, 63));
}

}  // namespace
}  // namespace nuvo
