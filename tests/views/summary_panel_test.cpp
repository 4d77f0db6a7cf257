/*
 * Checks the summary panel first as a layout, a list of placed and coloured texts, and then as
 * drawn on a surface. Helpers build one fixed set of figures, a start date and settings, pass them
 * through the forecast into the layout and turn the result into readable lines. A table gives
 * whole panels by mode, period and service; the single tests after it change a few figures to
 * reach rounding, signs, limits and overlong values. Many of them pick lines by index, so the
 * order of the layout's texts matters. The painting tests hold recorded texts and pixels against
 * the layout.
 */
#include "views/summary_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "platform/gdi/gdi.h"
#include "platform/sjis.h"
#include "tests/views/window_fixture.h"
#include "views/regions.h"

namespace nuvo {
namespace {

// "(x,y) colour font 'text'" for every text of a layout, the text as UTF-8 and cut to the
// bytes drawn, so that an expectation reads like the panel.
std::string describe(const PanelText& t) {
    std::string utf8;
    // Bytes that do not decode, such as half a double-byte character left by a cut, become a
    // visible marker, so the comparison fails with a message that can be read.
    if (!platform::sjisToUtf8(t.drawn(), utf8)) utf8 = "<not code page 932>";
    const char* colour = t.color == kPanelBlue        ? "blue"
                         : t.color == kPanelBlack     ? "black"
                         : t.color == kPanelDarkGreen ? "green"
                         : t.color == kPanelRed       ? "red"
                                                      : "?";
    // A font that is neither of the two Gothic ones prints as m16b, whereas an unknown colour
    // prints as a question mark.
    const char* font = t.font == PanelFont::Gothic16   ? "g16"
                       : t.font == PanelFont::Gothic14 ? "g14"
                                                       : "m16b";
    return "(" + std::to_string(t.x) + "," + std::to_string(t.y) + ") " + colour + " " + font +
           " '" + utf8 + "'";
}

std::vector<std::string> describe(const SummaryPanelLayout& layout) {
    std::vector<std::string> out;
    // Keeps the layout's own order, which the tests need when they pick a line by index. Entries
    // from count onwards are not part of the panel.
    for (int i = 0; i < layout.count; ++i) out.push_back(describe(layout.texts[i]));
    return out;
}

// A 31-day period, current on its 10th day or past; the figures are chosen so that every
// average and forecast has a remainder to drop.
PeriodTotals periodTotals(bool current) {
    // Value-initialised, so figures not set here, such as discountTargetLateNightCharge, are zero.
    PeriodTotals t{};
    t.calendar.periodDays = 31;
    t.calendar.accessMonthDays = 31;
    // The divisor of the averages: 1234 over 10 days gives 123.4, over 31 days 39.8.
    t.calendar.shownDays = current ? 10 : 31;
    t.calendar.todayDay = 10;
    t.chargeTotal = 1234;
    t.accessChargeTotal = 2345;
    t.fixedFeeTotal = 200;
    // Minutes are rounded up: 12345 / 60 = 205.75 becomes 206, and the 4000 seconds below, 66.67
    // minutes, become 67.
    t.secondsTotal = 12345;  // 206 minutes
    t.countTotal = 47;
    t.nonLocalCharge = 3000;   // テレワイズ 10: 550 - 300 = +250
    t.nonLocalSeconds = 4000;  // 67 minutes
    t.nonLocalCount = 12;
    return t;
}

CalendarDate periodStart(bool current) {
    // The last field tells the layout whether the period is current. With the same totals,
    // changing it alone switches between the current and the past panel.
    return CalendarDate{1996, 5, 1, static_cast<std::int16_t>(current ? 1 : 0)};
}

// Service 0 stands for no discount service. Fields not set here, among them BillStart, stay zero.
Settings settingsFor(ViewMode mode, std::int16_t service) {
    Settings s{};
    s.viewMode = mode;
    s.Service = service;
    s.StartDay = 1;
    return s;
}

// Scaling 2345 by 31 / 10 and rounding up to ten yen would give 7270, so 7280 on the panel shows
// that the forecast handed in is the one used.
constexpr std::uint32_t kAccessForecast = 7280;

// The panel of these totals with the forecast the accounting library computes for them under
// the same settings, `accessForecast` standing for the reading's forecast of the access charges.
SummaryPanelLayout layOut(const PeriodTotals& t, const CalendarDate& start, const Settings& s,
                          std::uint32_t accessForecast) {
    // Forecast and layout get the same totals, start and settings; otherwise the forecast rows
    // would belong to another period than the totals beside them.
    return layOutSummaryPanel(t, start, s, forecastPeriod(t, start, s, accessForecast));
}

void drawPanel(platform::HWND window, platform::HDC surface, const PeriodTotals& t,
               const CalendarDate& start, const FontSet& fonts, std::uint32_t accessForecast) {
    // The settings come from shared state here, so a test has to fill state::settings before
    // calling this.
    drawSummaryPanel(window, surface, t, start, state::settings,
                     forecastPeriod(t, start, state::settings, accessForecast), fonts);
}

std::vector<std::string> panel(ViewMode mode, bool current, std::int16_t service) {
    // The flag goes into both the totals and the start date, which have to describe the same kind
    // of period.
    return describe(layOut(periodTotals(current), periodStart(current),
                                       settingsFor(mode, service), kAccessForecast));
}

using Lines = std::vector<std::string>;

struct PanelCase {
    // Becomes the end of the test's name, so it must be unique and may hold letters, digits and
    // underscores but no blanks.
    const char* name;
    ViewMode mode;
    bool current;
    std::int16_t service;
    // In drawing order, not from top to bottom: the heading, the labels, then the values. In a
    // current period with a service, for instance, the label at y 143 precedes the one at 117. An
    // 8-byte label at 7 pixels a byte ends at 360 + 56 = 416, just before the values at 418. The
    // 10 bytes of '>>割引適用' reach 430, so the value beside it starts at 445.
    Lines expected;
};

// clang-format off
const PanelCase kPanelCases[] = {
    {"CallChargesCurrentWithoutService", ViewMode::CallCharges, true, 0, {
        "(363,54) blue g16 '**** 通話料金 ****'",
        "(360,77) black g14 '料金小計'",
        "(360,97) black g14 '一日平均'",
        "(360,117) red g14 '合計予想'",
        "(418,77) black m16b '    1234円 '",
        "(418,97) black m16b '   123.4円 '",
        "(418,117) red m16b '    3830円 '",  // 31 x 1234 / 10 = 3825, up to ten yen
    }},
    {"CallChargesCurrentWithService", ViewMode::CallCharges, true, 1, {
        "(363,54) blue g16 '**** 通話料金 ****'",
        "(360,77) black g14 '料金小計'",
        "(360,97) black g14 '一日平均'",
        "(360,143) green g14 '割引小計'",
        "(360,117) red g14 '合計予想'",
        "(360,183) red g14 '請求予想'",
        "(360,163) red g14 '割引予想'",
        "(418,77) black m16b '    1234円 '",
        "(418,97) black m16b '   123.4円 '",
        "(418,117) red m16b '    3830円 '",
        "(418,143) green m16b '    +250円 '",
        "(418,163) red m16b '    -380円 '",  // 550 - 31 x 3000 / 100
        "(418,183) red m16b '    3450円 '",  // 3830 - 380, no sign
    }},
    {"CallChargesPastWithoutService", ViewMode::CallCharges, false, 0, {
        "(363,54) blue g16 '**** 通話料金 ****'",
        "(360,77) black g14 '合計料金'",
        "(360,97) black g14 '一日平均'",
        "(418,77) black m16b '    1234円 '",
        "(418,97) black m16b '    39.8円 '",  // over the 31 days of the period
    }},
    {"CallChargesPastWithService", ViewMode::CallCharges, false, 1, {
        "(363,54) blue g16 '**** 通話料金 ****'",
        "(360,77) black g14 '合計料金'",
        "(360,97) black g14 '一日平均'",
        "(360,130) green g14 '割引料金'",
        "(360,150) green g14 '請求料金'",
        "(418,77) black m16b '    1234円 '",
        "(418,97) black m16b '    39.8円 '",
        "(418,130) green m16b '    +250円 '",
        "(418,150) green m16b '    1484円 '",
    }},
    {"AccessChargesCurrent", ViewMode::AccessCharges, true, 0, {
        "(363,54) blue g16 '**** 課金情報 ****'",
        "(360,77) black g14 '課金小計'",
        "(360,97) black g14 '一日平均'",
        "(360,143) green g14 '固定料金'",
        "(360,117) red g14 '合計予想'",
        "(360,163) red g14 '請求予想'",
        "(418,77) black m16b '    2345円 '",
        "(418,97) black m16b '   234.5円 '",
        "(418,117) red m16b '    7280円 '",
        "(418,143) green m16b '    +200円 '",
        "(418,163) red m16b '    7480円 '",
    }},
    {"AccessChargesPast", ViewMode::AccessCharges, false, 0, {
        "(363,54) blue g16 '**** 課金情報 ****'",
        "(360,77) black g14 '合計課金'",
        "(360,97) black g14 '一日平均'",
        "(360,130) green g14 '固定料金'",
        "(360,150) green g14 '請求料金'",
        "(418,77) black m16b '    2345円 '",
        "(418,97) black m16b '    75.6円 '",
        "(418,130) green m16b '    +200円 '",
        "(418,150) green m16b '    2545円 '",
    }},
    {"ConnectTimeCurrentWithoutService", ViewMode::ConnectTime, true, 0, {
        "(363,54) blue g16 '**** 接続時間 ****'",
        "(360,77) black g14 '時間小計'",
        "(360,97) black g14 '一日平均'",
        "(360,117) red g14 '合計予想'",
        "(418,77) black m16b '     206分 '",
        "(418,97) black m16b '    20.5分 '",  // 1234 s a day
        "(418,117) red m16b '     638分 '",  // 38269 s
    }},
    {"ConnectTimeCurrentWithService", ViewMode::ConnectTime, true, 1, {
        "(363,54) blue g16 '**** 接続時間 ****'",
        "(360,77) black g14 '時間小計'",
        "(360,97) black g14 '一日平均'",
        "(360,147) green g14 '>>割引適用'",
        "(360,117) red g14 '合計予想'",
        "(418,77) black m16b '     206分 '",
        "(418,97) black m16b '    20.5分 '",
        "(418,117) red m16b '     638分 '",
        "(445,147) green m16b '   67分 '",
        "(418,167) green m16b '    32.5％ '",  // 67 of 206 minutes
    }},
    {"ConnectTimePastWithService", ViewMode::ConnectTime, false, 1, {
        "(363,54) blue g16 '**** 接続時間 ****'",
        "(360,77) black g14 '合計時間'",
        "(360,97) black g14 '一日平均'",
        "(360,130) green g14 '>>割引適用'",
        "(418,77) black m16b '     206分 '",
        "(418,97) black m16b '     6.6分 '",  // 398 s a day
        "(445,130) green m16b '   67分 '",
        "(418,150) green m16b '    32.5％ '",
    }},
    {"ConnectTimePastWithoutService", ViewMode::ConnectTime, false, 0, {
        "(363,54) blue g16 '**** 接続時間 ****'",
        "(360,77) black g14 '合計時間'",
        "(360,97) black g14 '一日平均'",
        "(418,77) black m16b '     206分 '",
        "(418,97) black m16b '     6.6分 '",
    }},
    {"ConnectCountCurrentWithService", ViewMode::ConnectCount, true, 1, {
        "(363,54) blue g16 '**** 接続回数 ****'",
        "(360,77) black g14 '回数小計'",
        "(360,97) black g14 '一日平均'",
        "(360,147) green g14 '>>割引適用'",
        "(360,117) red g14 '合計予想'",
        "(418,77) black m16b '      47回 '",
        "(418,97) black m16b '     4.7回 '",
        "(418,117) red m16b '     145回 '",  // 47 x 31 / 10, truncated
        "(445,147) green m16b '   12回 '",
        "(418,167) green m16b '    25.5％ '",
    }},
    {"ConnectCountCurrentWithoutService", ViewMode::ConnectCount, true, 0, {
        "(363,54) blue g16 '**** 接続回数 ****'",
        "(360,77) black g14 '回数小計'",
        "(360,97) black g14 '一日平均'",
        "(360,117) red g14 '合計予想'",
        "(418,77) black m16b '      47回 '",
        "(418,97) black m16b '     4.7回 '",
        "(418,117) red m16b '     145回 '",
    }},
    {"ConnectCountPastWithService", ViewMode::ConnectCount, false, 1, {
        "(363,54) blue g16 '**** 接続回数 ****'",
        "(360,77) black g14 '合計回数'",
        "(360,97) black g14 '一日平均'",
        "(360,130) green g14 '>>割引適用'",
        "(418,77) black m16b '      47回 '",
        "(418,97) black m16b '     1.5回 '",
        "(445,130) green m16b '   12回 '",
        "(418,150) green m16b '    25.5％ '",
    }},
    {"ConnectCountPastWithoutService", ViewMode::ConnectCount, false, 0, {
        "(363,54) blue g16 '**** 接続回数 ****'",
        "(360,77) black g14 '合計回数'",
        "(360,97) black g14 '一日平均'",
        "(418,77) black m16b '      47回 '",
        "(418,97) black m16b '     1.5回 '",
    }},
};
// clang-format on

class SummaryPanelTexts : public ::testing::TestWithParam<PanelCase> {};

TEST_P(SummaryPanelTexts, AreTheLabelsAndValuesOfTheModeAndPeriodAtTheirPlaces) {
    const PanelCase& c = GetParam();
    // Comparing whole lists also catches a text that is missing, extra or out of order.
    EXPECT_EQ(panel(c.mode, c.current, c.service), c.expected);
}

std::string caseName(const ::testing::TestParamInfo<PanelCase>& param) {
    // Without a name function the cases would be numbered; with it a failure names the mode, the
    // period and the service.
    return param.param.name;
}
INSTANTIATE_TEST_SUITE_P(FourModes, SummaryPanelTexts, ::testing::ValuesIn(kPanelCases), caseName);

TEST(SummaryPanel, AccessChargesLookTheSameWithAndWithoutADiscountService) {
    // The table has no access case with a service. Equality with the panel for service 0, which
    // the table does cover, fills that gap for both kinds of period.
    for (bool current : {true, false})
        EXPECT_EQ(panel(ViewMode::AccessCharges, current, 9),
                  panel(ViewMode::AccessCharges, current, 0));
}

TEST(SummaryPanel, DrawsEachHeadingWithoutItsLastAsteriskAndEachTextWithTheListedByteCount) {
    for (ViewMode mode : {ViewMode::CallCharges, ViewMode::AccessCharges, ViewMode::ConnectTime,
                          ViewMode::ConnectCount}) {
        for (bool current : {true, false}) {
            const SummaryPanelLayout layout = layOut(
                periodTotals(current), periodStart(current), settingsFor(mode, 1), kAccessForecast);
            ASSERT_GE(layout.count, 1);
            // Four asterisks, a blank, eight bytes of title, a blank and four asterisks make 18
            // bytes. At 8 pixels each the heading ends at 363 + 144 = 507.
            EXPECT_EQ(layout.texts[0].length, 18);
            EXPECT_EQ(std::string(layout.texts[0].bytes).size(), 19u);  // one asterisk more
            for (int i = 1; i < layout.count; ++i) {
                const PanelText& t = layout.texts[i];
                // The later conditions override the earlier ones: 11 bytes for a value, 8 for the
                // field at x 445, and for a Gothic14 label 8 or, with the angle brackets, 10.
                int expected = 11;  // the values, but the narrow field
                if (t.x == 445) expected = 8;
                if (t.font == PanelFont::Gothic14)
                    expected = describe(t).ends_with("'>>割引適用'") ? 10 : 8;
                EXPECT_EQ(t.length, expected) << describe(t);
            }
        }
    }
}

// The cases the figures of one period can meet at their edges.
TEST(SummaryPanel, PastTeleWiseBillAddsThePositiveBalance) {
    PeriodTotals t = periodTotals(false);
    t.chargeTotal = 5000;
    const Lines lines = describe(
        layOut(t, periodStart(false), settingsFor(ViewMode::CallCharges, 1), 0));
    EXPECT_EQ(lines[5], "(418,77) black m16b '    5000円 '");
    EXPECT_EQ(lines[7], "(418,130) green m16b '    +250円 '");
    EXPECT_EQ(lines[8], "(418,150) green m16b '    5250円 '");
}

TEST(SummaryPanel, ANegativeBalanceKeepsItsMinusAndAZeroBalanceHasNoSign) {
    struct Row {
        std::uint32_t nonLocalCharge;
        const char* balance;
        const char* bill;
    };
    // The balance is 550 less a tenth of the charge: 9500 gives 550 - 950 = -400, 5490 gives 550 -
    // 549 = +1, and 5500 gives exactly zero. The bill adds the balance to the total, so the first
    // row has 1234 - 400 = 834.
    const Row rows[] = {
        {9500, "(418,130) green m16b '    -400円 '", "(418,150) green m16b '     834円 '"},
        {5500, "(418,130) green m16b '       0円 '", "(418,150) green m16b '    1234円 '"},
        {5490, "(418,130) green m16b '      +1円 '", "(418,150) green m16b '    1235円 '"},
    };
    for (const Row& row : rows) {
        PeriodTotals t = periodTotals(false);
        t.nonLocalCharge = row.nonLocalCharge;
        const Lines lines = describe(
            layOut(t, periodStart(false), settingsFor(ViewMode::CallCharges, 1), 0));
        EXPECT_EQ(lines[7], row.balance);
        EXPECT_EQ(lines[8], row.bill);
    }
}

TEST(SummaryPanel, ConnectTimeWithoutCallsShowsZeroesEverywhere) {
    PeriodTotals t = periodTotals(true);
    // With no seconds at all the covered share would be 0 minutes divided by 0; it has to come out
    // as 0.0.
    t.secondsTotal = 0;
    t.nonLocalSeconds = 0;
    EXPECT_EQ(describe(layOut(t, periodStart(true),
                                          settingsFor(ViewMode::ConnectTime, 1), 0)),
              (Lines{
                  "(363,54) blue g16 '**** 接続時間 ****'",
                  "(360,77) black g14 '時間小計'",
                  "(360,97) black g14 '一日平均'",
                  "(360,147) green g14 '>>割引適用'",
                  "(360,117) red g14 '合計予想'",
                  "(418,77) black m16b '       0分 '",
                  "(418,97) black m16b '     0.0分 '",
                  "(418,117) red m16b '       0分 '",
                  "(445,147) green m16b '    0分 '",
                  "(418,167) green m16b '     0.0％ '",
              }));
}

TEST(SummaryPanel, ConnectCountNeverShowsMoreCoveredCallsThanThereAre) {
    PeriodTotals t = periodTotals(false);
    t.nonLocalCount = 60;  // more than the 47 calls counted
    const Lines lines = describe(
        layOut(t, periodStart(false), settingsFor(ViewMode::ConnectCount, 1), 0));
    // The covered count is capped at the total and the share is taken from the capped value: 47 of
    // 47 is 100.0, where 60 of 47 would be 127.6.
    EXPECT_EQ(lines[6], "(445,130) green m16b '   47回 '");
    EXPECT_EQ(lines[7], "(418,150) green m16b '   100.0％ '");
}

TEST(SummaryPanel, AccessForecastIsShownEvenWithoutChargesAndTheBillAddsTheFixedFees) {
    PeriodTotals t = periodTotals(true);
    // With no charges so far there is nothing to scale, yet the forecast row shows the 350 that
    // was handed in. The bill is 350 + 1800 = 2150.
    t.accessChargeTotal = 0;
    t.fixedFeeTotal = 1800;
    const Lines lines = describe(
        layOut(t, periodStart(true), settingsFor(ViewMode::AccessCharges, 0), 350));
    EXPECT_EQ(lines[6], "(418,77) black m16b '       0円 '");
    EXPECT_EQ(lines[8], "(418,117) red m16b '     350円 '");
    EXPECT_EQ(lines[9], "(418,143) green m16b '   +1800円 '");
    EXPECT_EQ(lines[10], "(418,163) red m16b '    2150円 '");
}

TEST(SummaryPanel, NoFixedFeeIsShownAsZeroWithoutSign) {
    PeriodTotals t = periodTotals(false);
    t.fixedFeeTotal = 0;
    const Lines lines = describe(
        layOut(t, periodStart(false), settingsFor(ViewMode::AccessCharges, 0), 0));
    // The row keeps its place at index 7 when there is no fee; just the plus sign is gone.
    EXPECT_EQ(lines[7], "(418,130) green m16b '       0円 '");
}

// With access charges counted by calendar month (BillStart, StartDay not 1) the access mode
// scales over the access month up to today; the other modes keep the billing period.
TEST(SummaryPanel, AccessMonthRatioAppliesToTheAccessModeOnly) {
    PeriodTotals t = periodTotals(true);
    // The four day counts, 30, 16, 31 and 9, all differ, so an expected average points to a single
    // divisor.
    t.calendar.periodDays = 30;
    t.calendar.shownDays = 16;  // period from the 25th, today the 9th of the next month
    t.calendar.accessMonthDays = 31;
    t.calendar.todayDay = 9;
    t.accessChargeTotal = 1000;
    t.chargeTotal = 1000;
    Settings s = settingsFor(ViewMode::AccessCharges, 0);
    s.BillStart = 1;
    s.StartDay = 25;
    Lines lines = describe(layOut(t, periodStart(true), s, 0));
    EXPECT_EQ(lines[7], "(418,97) black m16b '   111.1円 '");  // 1000 over 9 days
    s.viewMode = ViewMode::CallCharges;
    lines = describe(layOut(t, periodStart(true), s, 0));
    EXPECT_EQ(lines[5], "(418,97) black m16b '    62.5円 '");  // 1000 over 16 days
    EXPECT_EQ(lines[6], "(418,117) red m16b '    1880円 '");   // 30 x 1000 / 16 = 1875

    // A past period is scaled over the whole access month.
    s.viewMode = ViewMode::AccessCharges;
    // The totals are unchanged and still say day 9; the start date alone makes the period past and
    // moves the divisor from todayDay to accessMonthDays. The past panel has one label fewer, so
    // the average is at index 6 and not 7.
    lines = describe(layOut(t, periodStart(false), s, 0));
    EXPECT_EQ(lines[6], "(418,97) black m16b '    32.2円 '");  // 1000 over 31 days
}

TEST(SummaryPanel, ForecastServiceBalanceScalesOverThePeriod) {
    // テレホーダイ 1800, target late-night charges of 1000 on day 10 of 30: 1800 - 3000.
    PeriodTotals t = periodTotals(true);
    t.calendar.periodDays = 30;
    // So far the balance is 1800 - 1000 = +800. For the forecast the charge is scaled first, 1000
    // x 30 / 10 = 3000, but the 1800 is not, which turns the balance negative.
    t.discountTargetLateNightCharge = 1000;
    const Lines lines = describe(
        layOut(t, periodStart(true), settingsFor(ViewMode::CallCharges, 9), 0));
    EXPECT_EQ(lines[10], "(418,143) green m16b '    +800円 '");
    EXPECT_EQ(lines[11], "(418,163) red m16b '   -1200円 '");
    // The total scales to 1234 x 30 / 10 = 3702 and is rounded up to 3710 before the balance is
    // applied.
    EXPECT_EQ(lines[12], "(418,183) red m16b '    2510円 '");  // 3710 - 1200
}

TEST(SummaryPanel, TheTenthsDigitOfAnAverageIsTruncatedNotRounded) {
    PeriodTotals t = periodTotals(true);
    t.calendar.shownDays = 3;
    t.chargeTotal = 2000;      // 666.67 a day
    t.secondsTotal = 3 * 119;  // 119 s a day: 1.98 minutes
    Lines lines = describe(
        layOut(t, periodStart(true), settingsFor(ViewMode::CallCharges, 0), 0));
    // Rounding would show 666.7 here and 2.0 in the minutes below.
    EXPECT_EQ(lines[5], "(418,97) black m16b '   666.6円 '");
    lines = describe(
        layOut(t, periodStart(true), settingsFor(ViewMode::ConnectTime, 0), 0));
    EXPECT_EQ(lines[5], "(418,97) black m16b '     1.9分 '");
}

// The share of the calls or minutes the service covers keeps its tenths digit as it falls.
TEST(SummaryPanel, TheTenthsDigitOfAShareIsTruncatedNotRounded) {
    PeriodTotals t = periodTotals(false);
    // Two of three is 66.67 percent, which rounding would show as 66.7. The seconds are whole
    // minutes, so rounding up to minutes changes nothing and both modes must produce the same
    // line.
    t.countTotal = 3;
    t.nonLocalCount = 2;
    t.secondsTotal = 3 * 60;
    t.nonLocalSeconds = 2 * 60;
    for (const ViewMode mode : {ViewMode::ConnectCount, ViewMode::ConnectTime}) {
        const Lines lines =
            describe(layOut(t, periodStart(false), settingsFor(mode, 1), 0));
        // The line is searched for, not indexed, and the whole panel is printed if it is not
        // found.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "(418,150) green m16b '    66.6％ '"),
                  lines.end())
            << ::testing::PrintToString(lines);
    }
}

// Values wider than their fields are not expected; they are shown whole as far as the panel
// reaches, the unit's blank given up first, and never with a digit or half a character lost
// to the sign or to the cut.
TEST(SummaryPanel, WideValuesKeepTheirDigitsAndStayInsideThePanel) {
    PeriodTotals t = periodTotals(false);
    // The panel ends at x 517. From 418 that leaves room for 99 / 8 = 12 whole cells, from 445 for
    // 72 / 8 = 9.
    t.chargeTotal = 123456789;
    t.secondsTotal = 60u * 1234567;
    t.nonLocalSeconds = 60u * 1234567;
    Lines lines = describe(
        layOut(t, periodStart(false), settingsFor(ViewMode::CallCharges, 0), 0));
    EXPECT_EQ(lines[3], "(418,77) black m16b '123456789円'");  // 11 bytes, blank dropped
    // The largest 32-bit value has ten digits, which with the unit fill the 12 cells once the
    // blank is gone. Its average over 31 days needs 13 bytes with the unit; half of 円 cannot be
    // drawn, so that text stops after 11.
    t.chargeTotal = 4294967295u;
    lines = describe(
        layOut(t, periodStart(false), settingsFor(ViewMode::CallCharges, 0), 0));
    EXPECT_EQ(lines[3], "(418,77) black m16b '4294967295円'");  // 12 bytes end at x 514
    EXPECT_EQ(lines[4], "(418,97) black m16b '138547332.0'");   // 13 bytes: the unit is cut

    lines = describe(
        layOut(t, periodStart(false), settingsFor(ViewMode::ConnectTime, 1), 0));
    EXPECT_EQ(lines[6], "(445,130) green m16b '1234567分'");  // 9 bytes end at x 517

    // A balance of -1999998200 yen: 13 bytes with the unit; the digits fit, the unit does not.
    t.discountTargetLateNightCharge = 2000000000u;
    lines = describe(
        layOut(t, periodStart(false), settingsFor(ViewMode::CallCharges, 9), 0));
    EXPECT_EQ(lines[7], "(418,130) green m16b '-1999998200'");

    // Lays out both kinds of period with these extreme totals, so the forecasts built from them
    // are held to the panel's edge as well as the past bill.
    for (int i = 0; i < 2; ++i) {
        const SummaryPanelLayout layout = layOut(
            t, periodStart(i == 0), settingsFor(ViewMode::CallCharges, 9), 4294967295u);
        for (int k = 0; k < layout.count; ++k) {
            const PanelText& text = layout.texts[k];
            // A cell is half the font's height, 8 or 7 pixels. The right edge is exclusive, so a
            // text may end exactly on it.
            const int cell =
                text.font == PanelFont::Mincho16Bold || text.font == PanelFont::Gothic16 ? 8 : 7;
            EXPECT_LE(text.x + cell * text.length, kSummaryRect.right) << describe(text);
        }
    }
}

TEST(PanelValue, PlusGoesIntoTheBlankBeforeTheFirstDigitOrWidensTheText) {
    struct Row {
        const char* before;
        const char* after;
    };
    // X takes the place of the unit. The last text grows from 10 to 11 bytes, so the buffer handed
    // to putPlusSign needs room for one more byte.
    const Row rows[] = {
        {"     250X ", "    +250X "},
        {" 1234567X ", "+1234567X "},
        {"12345678X ", "+12345678X "},  // no blank left: the first digit stays
    };
    for (const Row& row : rows) {
        char text[PanelText::kMaxBytes + 1] = {};
        std::snprintf(text, sizeof text, "%s", row.before);
        putPlusSign(text);
        EXPECT_EQ(std::string(text), row.after);
    }
}

TEST(PanelValue, AWideTextIsCutAtThePanelEdgeNeverInsideADoubleByteCharacter) {
    // 円 is 0x89 0x7E in code page 932.
    char text[PanelText::kMaxBytes + 1] = "12345678901\x89\x7E ";
    // Twelve cells end at 418 + 96 = 514, inside the panel, but the twelfth of the 14 bytes is
    // 0x89, the first half of 円. The count therefore goes back to 11.
    EXPECT_EQ(fitPanelValue(text, 418, 11), 11);  // 12 bytes fit; the 12th would split 円
    char fits[PanelText::kMaxBytes + 1] = "   1234\x89\x7E ";
    EXPECT_EQ(fitPanelValue(fits, 418, 11), 10);  // shorter than the field: as it is
    char exact[PanelText::kMaxBytes + 1] = "    1234\x89\x7E ";
    // Exactly as long as the field given in the last argument, so nothing is cut and the closing
    // blank stays.
    EXPECT_EQ(fitPanelValue(exact, 418, 11), 11);
}

// ---------------------------------------------------------------------------------------------
// Painting

using SummaryPanelPainting = testing::MainWindowTest;

int heightOf(PanelFont font) {
    // Gives the height the platform records for a font; both fonts other than Gothic14 are 16
    // high.
    return font == PanelFont::Gothic14 ? 14 : 16;
}

// Everything drawn is what the layout says, in its colours and fonts, and the surface is left
// as it was found.
TEST_F(SummaryPanelPainting, drawsEveryTextOfTheLayoutAndRestoresTheSurface) {
    struct Case {
        ViewMode mode;
        bool current;
        std::int16_t service;
    };
    const Case cases[] = {{ViewMode::CallCharges, true, 1},
                          {ViewMode::AccessCharges, false, 0},
                          {ViewMode::ConnectTime, true, 1},
                          {ViewMode::ConnectCount, false, 1}};
    for (const Case& c : cases) {
        // The record grows across calls; unless it is emptied the count below would include the
        // panels of earlier cases.
        recorded.texts.clear();
        // Drawing and the expected layout both use these settings, so this test compares the
        // drawing with the layout and leaves the wording to the table above.
        state::settings = settingsFor(c.mode, c.service);
        const PeriodTotals totals = periodTotals(c.current);
        const SummaryPanelLayout layout =
            layOut(totals, periodStart(c.current), state::settings, kAccessForecast);
        const Selection before = selection();
        drawPanel(window, surface, totals, periodStart(c.current), fonts, kAccessForecast);
        EXPECT_EQ(selection(), before);
        // Has to hold before the loop, which indexes the recorded texts by the layout's count.
        ASSERT_EQ(recorded.texts.size(), static_cast<std::size_t>(layout.count));
        for (int i = 0; i < layout.count; ++i) {
            const PanelText& want = layout.texts[i];
            const platform::gdi::DrawnText& got = recorded.texts[static_cast<std::size_t>(i)];
            SCOPED_TRACE(describe(want));
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(std::string(got.bytes, got.length), std::string(want.drawn()));
            EXPECT_EQ(got.textColor, want.color);
            EXPECT_EQ(got.fontHeight, heightOf(want.font));
            // 700 and 400 are the GDI weights FW_BOLD and FW_NORMAL.
            EXPECT_EQ(got.fontWeight, want.font == PanelFont::Mincho16Bold ? 700 : 400);
            // In opaque mode a text also fills its background, so drawing over an older value of
            // the same length leaves nothing of it showing.
            EXPECT_EQ(got.bkMode, platform::OPAQUE);
        }
        // The painted area is the whole panel rectangle, not just the area the texts cover.
        EXPECT_EQ(paintedRect(), kSummaryRect);
    }
}

// Pixels at the places of the texts: each row shows ink of its colour and of no other, and
// nothing is drawn outside the panel's rectangle.
TEST_F(SummaryPanelPainting, inkOfEachColourLiesInItsRowsAndNoneOutsideThePanel) {
    using platform::RGB;
    state::settings = settingsFor(ViewMode::CallCharges, 1);
    const PeriodTotals totals = periodTotals(true);
    drawPanel(window, surface, totals, periodStart(true), fonts, kAccessForecast);

    // Collects the distinct colours of a box in the order they are met, leaving out white.
    // Equality with a list of one colour therefore demands that there is ink and that it has no
    // second colour.
    auto inkIn = [&](const platform::RECT& box) {
        std::vector<platform::COLORREF> colours;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (const auto c = pixel(x, y);
                    c != RGB(255, 255, 255) &&
                    std::find(colours.begin(), colours.end(), c) == colours.end())
                    colours.push_back(c);
        return colours;
    };
    using Colours = std::vector<platform::COLORREF>;
    // Heading, total label and value, forecast, balance, forecast bill: label and value rows.
    EXPECT_EQ(inkIn({363, 54, 507, 70}), Colours{kPanelBlue});
    // The boxes follow from bytes and cells: a label is 8 x 7 = 56 wide, from 360 to 416, and a
    // value 11 x 8 = 88, from 418 to 506. Their heights are those of the fonts, 14 and 16.
    EXPECT_EQ(inkIn({360, 77, 416, 91}), Colours{kPanelBlack});
    EXPECT_EQ(inkIn({418, 77, 506, 93}), Colours{kPanelBlack});
    EXPECT_EQ(inkIn({360, 117, 416, 131}), Colours{kPanelRed});
    EXPECT_EQ(inkIn({418, 117, 506, 133}), Colours{kPanelRed});
    EXPECT_EQ(inkIn({360, 143, 416, 157}), Colours{kPanelDarkGreen});
    EXPECT_EQ(inkIn({418, 143, 506, 159}), Colours{kPanelDarkGreen});
    // Label and value of the forecast bill are both red, so one box can span the two.
    EXPECT_EQ(inkIn({360, 183, 506, 199}), Colours{kPanelRed});
    // The "+" of the balance: its cell (the fifth of the value) has ink, the blank before
    // it none.
    EXPECT_FALSE(inkIn({418 + 4 * 8, 143, 418 + 5 * 8, 159}).empty());
    // In '    +250円 ' the plus is at index 4, x 450 to 458, and the last blank before it at index
    // 3, x 442 to 450.
    EXPECT_TRUE(inkIn({418 + 3 * 8, 143, 418 + 4 * 8, 159}).empty());

    // The surface starts white, so any other colour outside the rectangle came from this drawing.
    // The first such pixel is reported and ends the test.
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x)
            if (!(x >= kSummaryRect.left && x < kSummaryRect.right && y >= kSummaryRect.top &&
                  y < kSummaryRect.bottom) &&
                pixel(x, y) != RGB(255, 255, 255)) {
                ADD_FAILURE() << "ink outside the panel at " << x << "," << y;
                return;
            }
}

TEST_F(SummaryPanelPainting, createsNoObjectAndLeavesNoneSelected) {
    state::settings = settingsFor(ViewMode::ConnectTime, 9);
    // Counted before the first drawing, so an object that is created once and then kept would show
    // up as well.
    const int live = platform::gdi::liveObjectCount();
    const Selection before = selection();
    for (bool current : {true, false})
        drawPanel(window, surface, periodTotals(current), periodStart(current), fonts, 0);
    EXPECT_EQ(platform::gdi::liveObjectCount(), live);
    EXPECT_EQ(selection(), before);
}

}  // namespace
}  // namespace nuvo
