/*
 * Checks how a period is laid out from today's date, an offset and the start day, and how
 * computing it fills the totals, the tallies and the forecast. The set-up tests work on local
 * settings and totals and pass the result on to `buildPeriodCalendar`, which needs the access
 * month that the set-up wrote. The computing tests write a log into a test folder, register hosts
 * and then read the results from the global run state. As that state outlives a call, the last
 * test plants a value in its records and flags and expects `resetRunState` to bring back the
 * defaults.
 */
#include "core/period.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/calendar.h"
#include "core/run_state.h"
#include "log_fixture.h"
#include "tariffs/access_period.h"

namespace nuvo {
namespace {

using test::logLine;

// The period start and the access month move separately. For 10 March 1996, start day 25 and
// offset -1, the current period began on 25 February, so the one before begins on 25 January and
// has 31 days; the access month goes from March to February, with 29 days.
TEST(SetUpPeriod, MovesThePeriodAndTheAccessMonthByTheOffset) {
    struct Case {
        const char* what;
        CalendarDate today;
        int offset;
        std::int16_t startDay, billStart;
        CalendarDate periodStart;
        std::int16_t accessYear, accessMonth;
        std::int16_t periodDays, accessMonthDays;  // of the calendar built from it; 0: not built
    };
    // The access month has days of its own only with BillStart set and a start day other than the
    // 1st; the other rows expect 0. Without BillStart the access month also stays that of today,
    // whatever the offset.
    const Case cases[] = {
        {"current, from the 1st", {1996, 3, 10, 1}, 0, 1, 0, {1996, 3, 1, 1}, 1996, 3, 31, 0},
        {"one back, from the 1st: the 29-day February", {1996, 3, 10, 1}, -1, 1, 0,
         {1996, 2, 1, 0}, 1996, 3, 29, 0},
        {"one back in 1995: 28 days", {1995, 3, 10, 1}, -1, 1, 0, {1995, 2, 1, 0}, 1995, 3, 28, 0},
        {"BillStart moves the access month along", {1996, 3, 10, 1}, -1, 1, 1, {1996, 2, 1, 0},
         1996, 2, 29, 0},
        {"from the 25th, today before it: the period began last month", {1996, 3, 10, 1}, 0, 25,
         1, {1996, 2, 25, 1}, 1996, 3, 29, 31},
        {"from the 25th, today on it", {1996, 3, 25, 1}, 0, 25, 1, {1996, 3, 25, 1}, 1996, 3, 31,
         31},
        {"from the 25th, the access month is February of a leap year", {1996, 3, 10, 1}, -1, 25, 1,
         {1996, 1, 25, 0}, 1996, 2, 31, 29},
        {"from the 25th without BillStart: the access month stays today's", {1996, 3, 10, 1}, -1,
         25, 0, {1996, 1, 25, 0}, 1996, 3, 31, 0},
        {"the period began in the year before", {1996, 1, 10, 1}, 0, 25, 1, {1995, 12, 25, 1},
         1996, 1, 31, 31},
        {"one back across the year end", {1996, 1, 10, 1}, -1, 25, 1, {1995, 11, 25, 0}, 1995,
         12, 30, 31},
        {"two back from February", {1996, 2, 5, 1}, -2, 1, 1, {1995, 12, 1, 0}, 1995, 12, 31, 0},
        {"thirteen back", {1996, 3, 10, 1}, -13, 25, 1, {1995, 1, 25, 0}, 1995, 2, 31, 28},
        {"one forward across the year end", {1995, 12, 10, 1}, 1, 1, 1, {1996, 1, 1, 0}, 1996, 1,
         31, 0},
        {"no limit at 1990: that is the shell's", {1990, 1, 15, 1}, -2, 1, 1, {1989, 11, 1, 0},
         1989, 11, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings{};
        settings.StartDay = c.startDay;
        settings.BillStart = c.billStart;
        CalendarDate periodStart{};
        // Zeroed totals matter for the rows that expect `accessMonthDays` 0: the calendar leaves
        // no access month there, and a leftover value would show.
        PeriodTotals totals{};
        totals.chargeTotal = 1234;  // the set-up touches nothing but the shell's fields
        setUpPeriod(c.today, c.offset, settings, periodStart, totals);
        EXPECT_EQ(periodStart.year, c.periodStart.year);
        EXPECT_EQ(periodStart.month, c.periodStart.month);
        EXPECT_EQ(periodStart.day, c.periodStart.day);
        EXPECT_EQ(periodStart.isCurrent, c.periodStart.isCurrent);
        EXPECT_EQ(totals.calendar.accessYear, c.accessYear);
        EXPECT_EQ(totals.calendar.accessMonth, c.accessMonth);
        // The day of today is kept as it is for past and future periods too; only the months are
        // moved by the offset.
        EXPECT_EQ(totals.calendar.todayDay, c.today.day);
        EXPECT_EQ(totals.chargeTotal, 1234u);

        // This must follow the set-up, as the access month's length depends on the year and month
        // stored there: February gives 29 days for 1996 and 28 for 1995.
        buildPeriodCalendar(periodStart, c.startDay, c.billStart != 0, totals.calendar);
        EXPECT_EQ(totals.calendar.periodDays, c.periodDays);
        EXPECT_EQ(totals.calendar.accessMonthDays, c.accessMonthDays);
    }
}

TEST(SetUpPeriod, ShowsTheDaysUpToTodayOnlyInTheCurrentPeriod) {
    Settings settings{};
    settings.StartDay = 25;
    // Only offset 0 is marked as current, and there the days stop at today: 5 in February and 10
    // in March. The period one back runs from 25 January to 24 February, 7 + 24 = 31 days, all
    // shown.
    for (int offset : {0, -1}) {
        CalendarDate periodStart{};
        PeriodTotals totals{};
        setUpPeriod({1996, 3, 10, 1}, offset, settings, periodStart, totals);
        buildPeriodCalendar(periodStart, settings.StartDay, false, totals.calendar);
        // 25 February to 10 March 1996 are 15 days; the period before is complete.
        EXPECT_EQ(totals.calendar.shownDays, offset == 0 ? 15 : 31) << offset;
    }
}

// Months count from 1, so a shift that lands on a year's edge must give 12 of the year before,
// never 0. From March 1996, 14 months back is January 1995 and 15 back is December 1994. Year and
// month are changed in place, hence the copies in the loop.
TEST(ShiftMonth, CrossesYearEndsBothWays) {
    struct Case {
        std::int16_t year, month;
        int by;
        std::int16_t expectedYear, expectedMonth;
    };
    const Case cases[] = {
        {1996, 1, -1, 1995, 12}, {1996, 12, 1, 1997, 1},  {1996, 3, -14, 1995, 1},
        {1996, 3, -15, 1994, 12}, {1996, 3, 0, 1996, 3},  {1996, 11, 14, 1998, 1},
    };
    for (const Case& c : cases) {
        std::int16_t year = c.year, month = c.month;
        shiftMonth(year, month, c.by);
        EXPECT_EQ(year, c.expectedYear) << c.year << "-" << c.month << " by " << c.by;
        EXPECT_EQ(month, c.expectedMonth) << c.year << "-" << c.month << " by " << c.by;
    }
}

// Adds nothing to the folder fixture; it gives these tests a suite name of their own.
class ComputePeriod : public test::LogFolder {};

TEST_F(ComputePeriod, BuildsReadsSumsAndForecasts) {
    // Today 10 January 1996: day 10 of 31.
    usePeriod({1996, 1, 10, 1});
    totals_.calendar.periodDays = 0;  // computing builds the calendar itself
    const int pcVan = addHost("PCVAN", 0, 4);
    addHost("FLAT", 0, 5);
    writeLog(logLine("PCVAN", 1996, 1, 5, {10, 0, 0}, {10, 10, 0}));
    PeriodForecast figures{};
    // A stale value, so that a forecast left unwritten would show up as 77 instead of the expected
    // 610.
    figures.accessForecast = 77;
    std::uint32_t& forecast = figures.accessForecast;
    ASSERT_EQ(computePeriod(nullptr, state::settings, periodStart_, totals_, figures), 1);

    EXPECT_EQ(totals_.calendar.periodDays, 31);
    EXPECT_EQ(totals_.calendar.shownDays, 10);
    EXPECT_EQ(state::hostTallies[pcVan].accessChargeTotal, 196u);
    EXPECT_EQ(totals_.accessChargeTotal, 196u);
    // The day arrays count from 0 at the start of the period: 5 January in a period from the 1st
    // is index 4.
    EXPECT_EQ(totals_.countByDay[4], 1u);
    EXPECT_EQ(totals_.fixedFeeTotal, 2000);  // the flat rate, called or not
    EXPECT_EQ(aggregatedHost, kAllHostsSelected);
    // 31 * 196 / 10 = 607, rounded up to ten yen.
    EXPECT_EQ(forecast, 610u);
    EXPECT_EQ(forecast, forecastAccessCharges(totals_, periodStart_, state::hostTable,
                                              state::hostTallies, state::accessUsage, false));
}

// The configuration folder is placed beneath a regular file, where no directory can exist, so
// nothing can be saved there. The failure therefore comes from storing the new host, not from
// reading the log.
TEST_F(ComputePeriod, FailedReadingReturnsZeroAndLeavesTheForecast) {
    std::ofstream(folder_ / "plain-file") << "x";
    useConfigFolder(folder_ / "plain-file" / "config");
    // Needed for the failure: with automatic registration the unknown host of the log leads to the
    // write that cannot succeed.
    registrationMode = AutoRegister;
    writeLog(logLine("NEWHOST", 1996, 1, 5, {10, 0, 0}, {10, 10, 0}));
    // Planted, like the 77 below, to show that a failed reading leaves the caller's earlier
    // results alone.
    totals_.chargeTotal = 55;
    PeriodForecast figures{};
    figures.accessForecast = 77;
    const std::uint32_t& forecast = figures.accessForecast;
    EXPECT_EQ(computePeriod(nullptr, state::settings, periodStart_, totals_, figures), 0);
    EXPECT_EQ(forecast, 77u);
    EXPECT_EQ(totals_.chargeTotal, 55u);  // no totals pass after the failure
}

// Each record and flag first gets a value other than its default, as a reset that did nothing
// would otherwise pass. Entries 63 and 7 show that the arrays are cleared beyond their first
// element.
TEST(ResetRunState, ClearsEveryRecordAndFlag) {
    state::settings.StartDay = 9;
    state::hostTable.NumofNet = 3;
    state::hostTallies[63].chargeTotal = 5;
    state::accessUsage.usageSeconds[7] = 5;
    logPathCancelled = 1;
    noOlderData = 1;
    linesRead = 5;
    aggregatedHost = 3;
    registrationMode = SkipAll;
    resetRunState();
    EXPECT_EQ(state::settings.StartDay, 0);
    EXPECT_EQ(state::hostTable.NumofNet, 0);
    EXPECT_EQ(state::hostTallies[63].chargeTotal, 0u);
    EXPECT_EQ(state::accessUsage.usageSeconds[7], 0u);
    EXPECT_EQ(logPathCancelled, 0);
    EXPECT_EQ(noOlderData, 0);
    EXPECT_EQ(linesRead, 0u);
    EXPECT_EQ(aggregatedHost, kAllHostsSelected);
    // The reset returns to asking, so a caller that wants unknown hosts skipped or registered has
    // to set the mode after it.
    EXPECT_EQ(registrationMode, AskEachTime);
}

}  // namespace
}  // namespace nuvo
