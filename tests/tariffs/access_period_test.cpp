#include "tariffs/access_period.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tariffs/day_ratio.h"

namespace nuvo {
namespace {

// A register, its tallies and the period's totals as the totals pass leaves them.
struct Period {
    HostTable hosts{};
    HostTally tallies[kHostCapacity]{};
    PeriodTotals totals{};
    CalendarDate periodStart{1996, 4, 1, 1};
    AccessUsage usage{};

    Period() {
        totals.calendar.periodDays = 30;
        totals.calendar.shownDays = 30;
    }

    void addHost(std::int16_t type, std::uint32_t accessCharge = 0, bool selected = true) {
        const int slot = hosts.NumofNet++;
        hosts.hosts[slot].billingType = type;
        hosts.hosts[slot].selected = selected ? 1 : 0;
        tallies[slot].accessChargeTotal = accessCharge;
        if (selected) totals.accessChargeTotal += accessCharge;
    }

    void showDays(std::int16_t shown, std::int16_t of) {
        totals.calendar.shownDays = shown;
        totals.calendar.periodDays = of;
    }

    std::int16_t fixedFees(bool accessMonthSeparate = false) {
        computeFixedFees(totals, periodStart, hosts, accessMonthSeparate);
        return totals.fixedFeeTotal;
    }

    std::uint32_t forecast(bool accessMonthSeparate = false) {
        return forecastAccessCharges(totals, periodStart, hosts, tallies, usage,
                                     accessMonthSeparate);
    }
};

// ---------------------------------------------------------------------------------------------
// Fixed fees

struct FeeCase {
    const char* what;
    std::vector<std::int16_t> selected;
    std::vector<std::int16_t> notSelected;
    CalendarDate periodStart;
    std::int16_t expected;
};

TEST(ComputeFixedFees, addsTheFeeOfEachGroupOnceForTheSelectedHosts) {
    const CalendarDate april1996{1996, 4, 1, 1};
    const CalendarDate march1996{1996, 3, 1, 1};
    const FeeCase cases[] = {
        {"COPERNICUS metered and high speed share one fee", {14, 20}, {}, april1996, 600},
        {"two hosts of one type pay once", {5, 5}, {}, april1996, 2000},
        {"NIFTY-Serve from April 1996", {1}, {}, april1996, 200},
        {"NIFTY-Serve before April 1996", {1}, {}, march1996, 0},
        {"both NIFTY-Serve groups", {1, 2, 25, 26}, {}, april1996, 2000},
        {"the high-speed group alone, before April 1996", {26}, {}, march1996, 0},
        {"every other group",
         {5, 6, 7, 8, 15, 16, 21},
         {},
         march1996,
         2000 + 2000 + 970 + 1000 + 2000 + 1900},
        {"metered types have no fee",
         {3, 4, 9, 10, 11, 12, 13, 17, 18, 19, 22, 23, 24},
         {},
         april1996,
         0},
        {"a host that is not selected pays nothing", {}, {5}, april1996, 0},
        {"a selected host pays once even beside an unselected one", {16}, {21}, april1996, 1900},
        {"no hosts", {}, {}, april1996, 0},
        // -1 must not match the empty second place of a group of one type.
        {"a type outside 0..26 has no fee", {-1, 27, -32768, 32767}, {}, april1996, 0},
    };
    for (const FeeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Period p;
        p.periodStart = c.periodStart;
        p.totals.fixedFeeTotal = 12345;  // left from an earlier pass
        for (std::int16_t type : c.selected) p.addHost(type);
        for (std::int16_t type : c.notSelected) p.addHost(type, 0, false);
        EXPECT_EQ(p.fixedFees(), c.expected);
    }
}

TEST(ComputeFixedFees, readsOnlyTheUsedSlotsOfTheRegister) {
    Period p;
    p.addHost(5);
    p.addHost(6);
    p.hosts.NumofNet = 1;  // slot 1 is no longer in use
    EXPECT_EQ(p.fixedFees(), 2000);
}

TEST(ComputeFixedFees, takesTheEraFromTheAccessMonthWhenItIsCountedSeparately) {
    Period p;
    p.addHost(1);
    p.periodStart = {1996, 3, 20, 1};  // a period from 20 March
    p.totals.calendar.accessYear = 1996;
    p.totals.calendar.accessMonth = 4;
    EXPECT_EQ(p.fixedFees(false), 0);   // by the month of the period: March
    EXPECT_EQ(p.fixedFees(true), 200);  // by the access month: April
}

// ---------------------------------------------------------------------------------------------
// Day ratio

TEST(DayRatio, TakesThePeriodOrTheAccessMonthUpToToday) {
    PeriodCalendar calendar{};
    calendar.periodDays = 31;
    calendar.shownDays = 12;
    calendar.accessMonthDays = 29;
    calendar.todayDay = 7;
    struct Case {
        const char* what;
        std::int16_t isCurrent;
        bool accessMonthView;
        std::int32_t days, shown;
    };
    const Case cases[] = {
        {"the period", 1, false, 31, 12},
        {"a past period: its calendar says all days", 0, false, 31, 12},
        {"the access month of the current period: up to today", 1, true, 29, 7},
        {"the access month of a past period: complete", 0, true, 29, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DayRatio ratio = dayRatio(calendar, {1996, 2, 25, c.isCurrent}, c.accessMonthView);
        EXPECT_EQ(ratio.days, c.days);
        EXPECT_EQ(ratio.shown, c.shown);
    }
}

TEST(DayRatio, ScalesDroppingTheFractionWithoutWrapping) {
    EXPECT_EQ((DayRatio{31, 10}.scale(1234)), 3825u);
    EXPECT_EQ((DayRatio{31, 3}.scale(100)), 1033u);
    EXPECT_EQ((DayRatio{31, 1}.scale(0xFFFFFFFFu)), 0xFFFFFFFFu);  // held to 32 bits
    EXPECT_EQ((DayRatio{31, 2}.scale(0x10000000u)), 31ull * 0x10000000u / 2);  // product past 2^32
    EXPECT_EQ((DayRatio{0, 0}.scale(95)), 95u);  // a calendar never built
    EXPECT_EQ((DayRatio{30, 0}.scale(95)), 95u);
}

// ---------------------------------------------------------------------------------------------
// Forecast

TEST(ForecastAccessCharges, scalesTheLinearChargesAndRoundsUpToTenYen) {
    struct Case {
        const char* what;
        std::uint32_t charges;
        std::int16_t shownDays, periodDays;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"day 10 of 30: 30 * 1234 / 10 = 3702", 1234, 10, 30, 3710},
        {"a whole period: the ratio is 1", 1234, 30, 30, 1240},
        {"already a multiple of ten", 1230, 30, 30, 1230},
        {"nothing charged", 0, 10, 30, 0},
        {"one yen", 1, 31, 31, 10},
        {"day 3 of 31 drops the fraction: 31 * 100 / 3 = 1033", 100, 3, 31, 1040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Period p;
        p.addHost(4, c.charges);
        p.showDays(c.shownDays, c.periodDays);
        EXPECT_EQ(p.forecast(), c.expected);
    }
}

TEST(ForecastAccessCharges, scalesBySeparateAccessMonthUpToToday) {
    Period p;
    p.addHost(4, 100);
    p.showDays(5, 30);  // the period's own ratio must not be used
    p.totals.calendar.accessMonthDays = 31;
    p.totals.calendar.todayDay = 10;
    p.periodStart.isCurrent = 1;
    EXPECT_EQ(p.forecast(true), 310u);
    p.periodStart.isCurrent = 0;  // an earlier period: the month is complete
    EXPECT_EQ(p.forecast(true), 100u);
}

TEST(ForecastAccessCharges, worksOutAllowanceSchemesFromTheirScaledSeconds) {
    struct Case {
        const char* what;
        std::int16_t type;
        std::uint32_t seconds;
        std::uint32_t otherSeconds;  // of the partner type where there is one
        std::uint32_t expected;
    };
    // All at a ratio of 3 (day 10 of 30) unless the seconds are small.
    const Case cases[] = {
        {"ASCII-net: 55764 s, (55764 - 18001) / 9 + 1", 6, 18588, 0, 4200},
        {"ASCII-net inside the allowance", 6, 6000, 0, 0},
        {"PC-VAN high speed: (55728 - 18001) / 6 + 1", 15, 18576, 0, 6290},
        {"ASAHI-net: (23328 - 7201) / 6 + 1", 8, 7776, 0, 2690},
        {"ASAHI-net is capped", 8, 100000, 0, 9000},
        {"Nikkei MIX in its first step: (7020 - 1801) / 3 + 1", 7, 2340, 0, 1740},
        {"Nikkei MIX in its second step: (30000 - 14401) / 6 + 4201", 7, 10000, 0, 6800},
        {"Nikkei MIX is capped", 7, 100000, 0, 9030},
        {"COPERNICUS metered: (18900 - 6001) / 10 + 1", 14, 6300, 0, 1290},
        // 18900 s together as above, and 1800 s of high speed at one yen per 4 s: 1290 + 451.
        {"COPERNICUS metered and high speed", 14, 5700, 600, 1750},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Period p;
        p.showDays(10, 30);
        p.addHost(c.type, 999);  // its charges so far are not scaled
        p.usage.usageSeconds[c.type] = c.seconds;
        if (c.type == 14) p.usage.usageSeconds[20] = c.otherSeconds;
        EXPECT_EQ(p.forecast(), c.expected);
    }
}

TEST(ForecastAccessCharges, addsTheNonLinearSchemesToTheLinearPart) {
    Period p;
    p.showDays(10, 30);
    p.addHost(3, 1000);
    p.addHost(6, 66);
    p.usage.usageSeconds[6] = 18588;
    // 3000 scaled, plus (55764 - 18001) / 9 + 1 = 4196.
    EXPECT_EQ(p.forecast(), 7200u);
}

TEST(ForecastAccessCharges, subtractsOnlyTheSelectedHostsOfNonLinearTypes) {
    Period p;
    p.addHost(3, 1000);
    p.addHost(6, 500, false);  // not selected: its charges were never in the totals
    EXPECT_EQ(p.forecast(), 1000u);
}

TEST(ForecastAccessCharges, countsNiftyHighSpeedAsNonLinearFromApril1996Only) {
    // 10200 s of 2400 and 1200 s of 9600 share 599 s beyond the allowance: 535 s at 7 yen a
    // minute (62 + 1) and 63 s at 15 yen (15 + 1).
    Period april;
    april.addHost(25, 0);
    april.addHost(26, 150);
    april.usage.usageSeconds[25] = 10200;
    april.usage.usageSeconds[26] = 1200;
    EXPECT_EQ(april.forecast(), 80u);

    // Before April 1996 the same hosts are charged per minute: their charges are scaled as
    // they are, and the seconds (which a reading then does not keep) are not looked at.
    Period march;
    march.periodStart = {1996, 3, 1, 1};
    march.addHost(25, 1700);
    march.addHost(26, 150);
    march.usage.usageSeconds[25] = 10200;
    march.usage.usageSeconds[26] = 1200;
    EXPECT_EQ(march.forecast(), 1850u);
}

TEST(ForecastAccessCharges, roundsUpTheTermsOfNikkeiMixAndNiftyHighSpeedOnTheirOwn) {
    // Each term comes to 10k + 1 yen, so that the final round-up to ten yen shows its "+ 1".
    struct Case {
        const char* what;
        std::int16_t type;
        std::uint32_t seconds;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"Nikkei MIX, first step: (1831 - 1801) / 3 + 1 = 11", 7, 1831, 20},
        {"Nikkei MIX, second step: (14461 - 14401) / 6 + 4201 = 4211", 7, 14461, 4220},
        {"NIFTY 2400 alone: (10801 + 600 - 10801) * 7 / 60 + 1 = 71", 25, 10801 + 600, 80},
        {"NIFTY 9600 alone: (10801 + 40 - 10801) / 4 + 1 = 11", 26, 10801 + 40, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Period p;  // a whole period from April 1996: the ratio is 1
        p.addHost(c.type);
        p.usage.usageSeconds[c.type] = c.seconds;
        EXPECT_EQ(p.forecast(), c.expected);
    }
}

TEST(ForecastAccessCharges, takesTheNiftyHighSpeedShareInSixtyFourBits) {
    // 300000 s together: 289199 beyond. 289199 * 200000 is about 5.8e10, far past 2^32.
    // 2400: 289199 * 200000 / 300000 = 192799, * 7 / 60 + 1 = 22494.
    // 9600: 289199 * 100000 / 300000 = 96399, / 4 + 1 = 24100.
    Period p;
    p.addHost(25, 0);
    p.addHost(26, 0);
    p.usage.usageSeconds[25] = 200000;
    p.usage.usageSeconds[26] = 100000;
    EXPECT_EQ(p.forecast(), 46600u);
}

TEST(ForecastAccessCharges, leavesOutTheFixedFees) {
    Period p;
    p.addHost(5);
    p.addHost(16);
    p.fixedFees();
    EXPECT_EQ(p.forecast(), 0u);
}

TEST(ForecastAccessCharges, takesTheFiguresAsTheyAreForACalendarNotYetBuilt) {
    Period p;
    p.addHost(4, 95);
    p.showDays(0, 0);
    EXPECT_EQ(p.forecast(), 100u);
}

}  // namespace
}  // namespace nuvo
