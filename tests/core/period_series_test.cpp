// Twelve periods read in one pass, held against twelve separate computations of the same
// periods (setUpPeriod and computePeriod with the hosts the register does not hold passed
// over) over generated logs with lines out of order, clock slips, damaged lines and dates
// that do not exist, under every way of counting the period, with and without an overlapping
// backup.
#include "core/period_series.h"

#include <cstring>
#include <string>

#include "core/calendar.h"
#include "core/period.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "log_fixture.h"
#include "period_compare.h"
#include "tools/loggen/log_generator.h"

namespace nuvo::test {
namespace {

// A fixed seed and start date make the log the same on each run, so a failure can be repeated.
// 20000 ppm is 2 percent and 300 ppm is 0.03 percent; the caller chooses only the span, the number
// of lines and the seed.
loggen::LogOptions spread(std::int16_t year, std::int16_t month, int days, std::int64_t lines,
                          std::uint64_t seed) {
    loggen::LogOptions options;
    options.lines = lines;
    options.hosts = 30;
    options.newHosts = 3;
    options.damagedPpm = 20000;
    options.outOfOrderPpm = 300;
    options.clockSlipPpm = 300;
    options.seed = seed;
    options.startYear = year;
    options.startMonth = month;
    options.startDay = 1;
    options.days = days;
    options.lineEnds = loggen::LineEnds::Mixed;
    return options;
}

class PeriodSeriesReading : public LogFolder {
  protected:
    // The register of the generated hosts: some not selected, some discount targets.
    HostTable registerOf(const loggen::LogOptions& options) {
        // The shared table is emptied first, so that hosts left by an earlier call do not mix with
        // the generated ones. The caller gets a copy, which `compare` puts back into the shared
        // state before each period.
        state::hostTable = HostTable{};
        addGeneratedHosts(options);
        return state::hostTable;
    }

    // `newestOffset` is the offset of the last of `count` consecutive periods, counted from the
    // one that holds `today`. `withCalls` set to false drops the demand for more than 100 calls in
    // the whole window.
    struct Case {
        const char* what;
        std::int16_t startDay, billStart, readBak, noOldTariff;
        CalendarDate today;
        int newestOffset, count;
        bool withCalls = true;
    };

    // The series against a computation of each of its periods alone.
    void compare(const Case& c, const HostTable& table) {
        SCOPED_TRACE(c.what);
        // The case before leaves its settings in `state::settings`, so this copy may start from
        // them; that does no harm because each field that varies between cases is assigned below.
        Settings settings = state::settings;
        settings.StartDay = c.startDay;
        settings.BillStart = c.billStart;
        settings.ReadBak = c.readBak;
        settings.NoUseOldNTT = c.noOldTariff;
        settings.Service = 9;
        std::snprintf(settings.PhoneTxt, sizeof settings.PhoneTxt, "%s", logPath().c_str());

        // Static storage keeps the object off the stack and also keeps the previous case's results
        // in it, so the computation has to overwrite what it finds for the comparison to hold.
        static PeriodSeries series;
        // A failed ASSERT leaves only this function, so the test goes on with its next case.
        ASSERT_EQ(computePeriodSeries(settings, table, c.today, c.newestOffset, c.count, series),
                  1);
        ASSERT_EQ(series.count, c.count);
        int calls = 0;
        for (int k = 0; k < c.count; ++k) calls += series.totals[k].countTotal;
        // Two empty results would be equal too; this makes sure that the comparison below is about
        // periods with calls in them.
        if (c.withCalls) {
            EXPECT_GT(calls, 100);
        }
        for (int k = 0; k < c.count; ++k) {
            SCOPED_TRACE("period " + std::to_string(k));
            // The reset comes first because it also clears the settings and the host table and
            // puts `registrationMode` back to AskEachTime. Setting any of them before it would
            // lose them.
            resetRunState();
            state::settings = settings;
            state::hostTable = table;
            registrationMode = SkipAll;
            CalendarDate start{};
            PeriodTotals totals{};
            // Index 0 is the oldest period. With `newestOffset` -4 and `count` 12, k = 0 gives -4
            // - 11 = -15 and k = 11 gives -4.
            setUpPeriod(c.today, c.newestOffset - (c.count - 1 - k), settings, start, totals);
            PeriodForecast figures{};
            ASSERT_EQ(computePeriod(nullptr, settings, start, totals, figures), 1);
            EXPECT_EQ(series.periodStart[k].year, start.year);
            EXPECT_EQ(series.periodStart[k].month, start.month);
            EXPECT_EQ(series.periodStart[k].day, start.day);
            EXPECT_EQ(series.periodStart[k].isCurrent, start.isCurrent);
            expectSameTotals(series.totals[k], totals);
            expectSameForecast(series.figures[k], figures);
            // These globals describe the single computation that has just finished, and the next
            // round's reset clears them, so they must be compared inside the loop.
            EXPECT_EQ(series.linesRead[k], linesRead);
            EXPECT_EQ(series.noOlderData[k], noOlderData);
            EXPECT_EQ(series.aggregatedHost[k], aggregatedHost);
            EXPECT_EQ(std::memcmp(&state::hostTable, &table, sizeof table), 0);  // none registered
        }
    }
};

// 486 days from 1 January 1995 end on 30 April 1996 (365 + 121), and 140 days from 1 October 1994
// end on 17 February 1995 (92 + 31 + 17). Log and backup thus overlap for 48 days.
TEST_F(PeriodSeriesReading, EveryPeriodEqualsItsOwnComputation) {
    // January 1995 to April 1996; the backup from October 1994 into February 1995.
    const loggen::LogOptions logOptions = spread(1995, 1, 486, 40000, 3);
    const loggen::LogOptions backupOptions = spread(1994, 10, 140, 8000, 4);
    const HostTable table = registerOf(logOptions);
    writeLog(loggen::logBytes(logOptions));
    writeLog(loggen::logBytes(backupOptions), "phone.bak");
    // The second case moves back by four so that its window runs from January to December 1995 and
    // meets the overlap. With start day 28 and today 10 September 1995 the oldest period begins on
    // 28 September 1994, shortly before the backup's first day.
    const Case cases[] = {
        {"calendar months", 1, 0, 0, 0, {1996, 4, 20, 1}, 0, 12},
        {"calendar months with the backup", 1, 0, 1, 0, {1996, 4, 20, 1}, -4, 12},
        {"start day 20", 20, 0, 1, 0, {1996, 3, 25, 1}, 0, 12},
        {"start day 20, access by month", 20, 1, 1, 0, {1996, 3, 25, 1}, 0, 12},
        {"start day 20, access by month, before the start day",
         20,
         1,
         0,
         1,
         {1996, 3, 5, 1},
         -1,
         7},
        {"start day 28, access by month, into the backup", 28, 1, 1, 0, {1995, 9, 10, 1}, 0, 12},
        {"one period", 5, 0, 1, 0, {1996, 2, 29, 1}, 0, 1},
        {"after the log", 1, 0, 1, 0, {1996, 9, 1, 1}, 0, 12, false},
        {"before the log", 15, 1, 1, 0, {1994, 9, 1, 1}, 0, 12, false},
    };
    for (const Case& c : cases) compare(c, table);
}

// The comparison of `linesRead` matters most here: it shows that both ways stop at the same place,
// even for periods whose sums would agree anyway.
TEST_F(PeriodSeriesReading, ALineOfAFarFutureYearEndsEveryPeriodsReadingAsItWouldEach) {
    const loggen::LogOptions options = spread(1995, 6, 200, 12000, 5);
    const HostTable table = registerOf(options);
    std::string log = loggen::logBytes(options);
    // A year read as 9999 a third of the way in, a date of no calendar just before it.
    const std::size_t at = log.find('\n', log.size() / 3) + 1;
    std::string line = logLine("DAMAGED", 1995, 2, 30);
    log.insert(at, line);
    line = logLine("DAMAGED", 9999, 1, 1);
    // 65 is the length of the line just inserted, so the second one lands directly behind it. A
    // change to the length of `logLine` would have to be followed here.
    log.insert(at + 65, line);
    writeLog(log);
    const Case cases[] = {
        {"calendar months", 1, 0, 0, 0, {1995, 12, 20, 1}, 0, 12},
        {"start day 10, access by month", 10, 1, 0, 0, {1995, 12, 20, 1}, 0, 12},
    };
    for (const Case& c : cases) compare(c, table);
}

// With today in March 1990, k = 7 is November 1989, which holds a call and is still marked as
// without data; k = 9 is January 1990, which holds none and is not marked. Only the periods before
// 1990 (k < 9) are.
TEST_F(PeriodSeriesReading, PeriodsBeforeTheLogOrBefore1990HaveNoData) {
    addHost("LOCAL");
    writeLog(logLine("LOCAL", 1989, 11, 3) + logLine("LOCAL", 1990, 2, 10));
    static PeriodSeries series;
    Settings settings = state::settings;
    ASSERT_EQ(computePeriodSeries(settings, state::hostTable, {1990, 3, 15, 1}, 0, 12, series), 1);
    // April 1989 to March 1990: no data before November 1989 (the log's first line) nor, by
    // the tariffs' range, before 1990.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(series.noData[k], k < 9 ? 1 : 0)
            << series.periodStart[k].year << "-" << series.periodStart[k].month;
    EXPECT_EQ(series.totals[10].countTotal, 1u);
    // Twelve periods are accepted above; thirteen and none are refused with 0.
    EXPECT_EQ(computePeriodSeries(settings, state::hostTable, {1990, 3, 15, 1}, 0, 13, series), 0);
    EXPECT_EQ(computePeriodSeries(settings, state::hostTable, {1990, 3, 15, 1}, 0, 0, series), 0);
}

// Recognisable values are planted in the shared state before the series is computed, and each must
// still be there afterwards.
TEST_F(PeriodSeriesReading, LeavesTheRunStateAsItWas) {
    const int host = addHost("LOCAL");
    writeLog(logLine("LOCAL", 1996, 1, 5) + logLine("NEW", 1996, 1, 6));
    // In this mode an ordinary reading would register the unknown host NEW. The series must pass
    // it over, which the host count of 1, the missing stored name and the single call in January
    // show.
    registrationMode = AutoRegister;
    // The series runs from April 1995 to March 1996 and so crosses a February of 29 days; the
    // length of 28 set here must be back in `monthLength` at the end.
    setFebruaryFor(1995);
    state::hostTallies[host].countTotal = 77;
    linesRead = 123;
    noOlderData = 1;
    aggregatedHost = 5;
    state::accessUsage.usageSeconds[3] = 9;
    static PeriodSeries series;
    ASSERT_EQ(
        computePeriodSeries(state::settings, state::hostTable, {1996, 3, 15, 1}, 0, 12, series), 1);
    EXPECT_EQ(series.totals[9].countTotal, 1u);  // January 1996
    EXPECT_EQ(monthLength[1], 28);
    EXPECT_EQ(state::hostTallies[host].countTotal, 77u);
    EXPECT_EQ(linesRead, 123u);
    EXPECT_EQ(noOlderData, 1);
    EXPECT_EQ(aggregatedHost, 5);
    EXPECT_EQ(state::accessUsage.usageSeconds[3], 9u);
    EXPECT_EQ(state::hostTable.NumofNet, 1);
    EXPECT_EQ(registrationMode, AutoRegister);
    EXPECT_EQ(stored(kHostSection, "NetName01"), "<missing>");
}

}  // namespace
}  // namespace nuvo::test
