/*
 * Fills the register and the tallies by hand and checks what computePeriodTotals makes of them:
 * sums over the selected hosts, daily maxima, fixed fees, and aggregatedHost, which tells whose
 * figures the totals are. The hosts and tallies are global run state, emptied by SetUp, while the
 * totals and the period's start belong to the fixture. A test adds hosts, changes their selection
 * if need be, and calls run(), which may be repeated on the same totals.
 */
#include "core/totals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "core/period.h"
#include "core/run_state.h"
#include "tariffs/access_period.h"

namespace nuvo {
namespace {

class PeriodTotalsPass : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must empty the register and tallies completely, since one test calls SetUp again in a
        // loop to start over with a single host.
        resetRunState();
        state::settings.StartDay = 1;
        totals_ = PeriodTotals{};
        totals_.calendar.periodDays = 31;
        // A mark in the calendar, by which a test can tell that a run clears the sums but not the
        // calendar.
        totals_.calendar.dayType[3] = DayType::Holiday;
    }

    // A host whose tally has `base` yen, seconds and calls on day 0 and twice that on day 5,
    // and `base` / 10 in each sub-total.
    int addHost(std::int16_t band, std::int16_t discountTarget, std::uint32_t base) {
        const int slot = state::hostTable.NumofNet++;
        HostEntry& host = state::hostTable.hosts[slot];
        host.distanceBand = band;
        host.discountTarget = discountTarget;
        host.selected = 1;
        HostTally& t = state::hostTallies[slot];
        t.chargeByDay[0] = base;
        t.chargeByDay[5] = 2 * base;
        // The offsets of 1 and 2 keep the kinds of figures apart, so that adding the wrong field
        // shows. With base 1000 the totals are 3000 yen, 1001 yen of access charge, 1002 seconds
        // and 10 calls.
        t.accessChargeByDay[0] = base + 1;
        t.secondsByDay[5] = base + 2;
        t.countByDay[5] = static_cast<std::uint16_t>(base / 100);
        t.chargeTotal = 3 * base;
        t.accessChargeTotal = base + 1;
        t.secondsTotal = base + 2;
        t.countTotal = static_cast<std::uint16_t>(base / 100);
        t.nightWeekendCharge = base / 10;
        t.nightWeekendSeconds = base / 10 + 1;
        t.nightWeekendCount = static_cast<std::uint16_t>(base / 1000);
        t.lateNightCharge = base / 20;
        t.lateNightSeconds = base / 20 + 1;
        t.lateNightCount = static_cast<std::uint16_t>(base / 2000);
        return slot;
    }

    void select(std::initializer_list<int> slots) {
        // Clears the whole register first, so the list given is the entire selection and not an
        // addition to the one before.
        for (int slot = 0; slot < state::hostTable.NumofNet; ++slot)
            state::hostTable.hosts[slot].selected = 0;
        for (int slot : slots) state::hostTable.hosts[slot].selected = 1;
    }

    int run() { return computePeriodTotals(state::settings, periodStart_, totals_); }

    PeriodTotals totals_{};
    CalendarDate periodStart_{1996, 4, 1, 1};
};

TEST_F(PeriodTotalsPass, EmptyRegisterGivesZeroTotalsAndAllHosts) {
    // Left over from an earlier run, as it were: both must be gone even though there is no host to
    // add.
    totals_.chargeTotal = 77;
    totals_.maxCountByDay = 9;
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(aggregatedHost, kAllHostsSelected);
    EXPECT_EQ(totals_.chargeTotal, 0u);
    EXPECT_EQ(totals_.maxCountByDay, 0u);
    EXPECT_EQ(totals_.fixedFeeTotal, 0);
    EXPECT_EQ(totals_.calendar.periodDays, 31);  // the calendar is kept
    EXPECT_EQ(totals_.calendar.dayType[3], DayType::Holiday);
}

TEST_F(PeriodTotalsPass, SelectionIsSummarisedAsAllSeveralNoneOrTheOneSlot) {
    addHost(0, 0, 1000);
    addHost(0, 0, 2000);
    addHost(0, 0, 4000);
    // Each host brings three times its base: 3000, 6000 and 12000 yen. Slots 0 and 2 give 15000,
    // all three 21000. When one host among several is selected, aggregatedHost is its slot number,
    // here 2.
    struct Case {
        std::initializer_list<int> selected;
        AggregatedHost expected;
        std::uint32_t chargeTotal;
    } cases[] = {
        {{0, 1, 2}, kAllHostsSelected, 21000},
        {{2}, 2, 12000},
        {{0, 2}, kSeveralHostsSelected, 15000},
        {{}, kNoHostSelected, 0},
    };
    // The cases run on the same totals_, so a sum that was carried over from the case before would
    // be noticed.
    for (const Case& c : cases) {
        select(c.selected);
        ASSERT_EQ(run(), 1);
        EXPECT_EQ(aggregatedHost, c.expected) << c.chargeTotal;
        EXPECT_EQ(totals_.chargeTotal, c.chargeTotal);
    }

    // The one selected host's tally is the whole of the totals.
    select({2});
    ASSERT_EQ(run(), 1);
    const HostTally& only = state::hostTallies[2];
    for (int day = 0; day < kDaySlots; ++day) {
        EXPECT_EQ(totals_.chargeByDay[day], only.chargeByDay[day]);
        EXPECT_EQ(totals_.accessChargeByDay[day], only.accessChargeByDay[day]);
        EXPECT_EQ(totals_.secondsByDay[day], only.secondsByDay[day]);
        EXPECT_EQ(totals_.countByDay[day], only.countByDay[day]);
    }
    EXPECT_EQ(totals_.accessChargeTotal, only.accessChargeTotal);
    EXPECT_EQ(totals_.secondsTotal, only.secondsTotal);
    EXPECT_EQ(totals_.countTotal, only.countTotal);
    EXPECT_EQ(totals_.nightWeekendCharge, only.nightWeekendCharge);
    EXPECT_EQ(totals_.nightWeekendSeconds, only.nightWeekendSeconds);
    EXPECT_EQ(totals_.nightWeekendCount, only.nightWeekendCount);
}

// One host out of one is both "all" and "the one slot"; all takes precedence, so the result is not
// slot 0.
TEST_F(PeriodTotalsPass, SingleHostThatIsSelectedCountsAsAllHosts) {
    addHost(0, 0, 1000);
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(aggregatedHost, kAllHostsSelected);
}

TEST_F(PeriodTotalsPass, NonLocalAndDiscountTargetSumsTakeOnlyTheirHosts) {
    // The bases lie more than a factor of ten apart, so a host missing from a sum, or one too
    // many, changes it plainly.
    addHost(0, 0, 1000);                      // local, not a target: in neither sum
    const int target = addHost(5, 1, 20000);  // non-local and a target: in both
    addHost(3, 0, 300000);                    // non-local only
    // Non-local and a discount target as well, so nothing but its missing selection keeps it out
    // of the sums.
    const int unselected = addHost(2, 1, 4000000);
    state::hostTable.hosts[unselected].selected = 0;
    ASSERT_EQ(run(), 1);

    const HostTally& t = state::hostTallies[target];
    const HostTally& n = state::hostTallies[2];
    EXPECT_EQ(totals_.nonLocalCharge, t.chargeTotal + n.chargeTotal);
    EXPECT_EQ(totals_.nonLocalSeconds, t.secondsTotal + n.secondsTotal);
    EXPECT_EQ(totals_.nonLocalCount, t.countTotal + n.countTotal);
    EXPECT_EQ(totals_.discountTargetCharge, t.chargeTotal);
    EXPECT_EQ(totals_.discountTargetSeconds, t.secondsTotal);
    EXPECT_EQ(totals_.discountTargetCount, t.countTotal);
    EXPECT_EQ(totals_.discountTargetLateNightCharge, t.lateNightCharge);
    EXPECT_EQ(totals_.discountTargetLateNightSeconds, t.lateNightSeconds);
    EXPECT_EQ(totals_.discountTargetLateNightCount, t.lateNightCount);
    EXPECT_EQ(totals_.chargeTotal, 3u * (1000 + 20000 + 300000));
    EXPECT_EQ(aggregatedHost, kSeveralHostsSelected);
}

TEST_F(PeriodTotalsPass, EveryBandButTheLocalOneIsNonLocal) {
    for (std::int16_t band = 0; band <= 9; ++band) {
        // Starts again with an empty register, or the hosts of the earlier bands would be added
        // in.
        SetUp();
        addHost(band, 0, 1000);
        ASSERT_EQ(run(), 1);
        EXPECT_EQ(totals_.nonLocalCharge, band == 0 ? 0u : 3000u) << band;
        EXPECT_EQ(totals_.nonLocalSeconds, band == 0 ? 0u : 1002u) << band;
        EXPECT_EQ(totals_.nonLocalCount, band == 0 ? 0u : 10u) << band;
    }
}

// The maximum is taken after the hosts are added up: on day 5 that is 2000 + 6000 yen, 1002 + 3002
// seconds and 10 + 30 calls.
TEST_F(PeriodTotalsPass, MaximaAreTheLargestDailySumsOverAllThirtyOneSlots) {
    addHost(0, 0, 1000);
    addHost(0, 0, 3000);
    // A slot beyond a 30-day period still takes part; it holds 0 unless a tally wrote there.
    totals_.calendar.periodDays = 30;
    // Larger than the 1001 + 3001 yen of day 0, so the maximum must come from the last slot, index
    // 30.
    state::hostTallies[0].accessChargeByDay[30] = 50000;
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(totals_.maxChargeByDay, 2u * 4000);  // day 5 of both hosts
    EXPECT_EQ(totals_.maxAccessChargeByDay, 50000u);
    EXPECT_EQ(totals_.maxSecondsByDay, 4004u);
    EXPECT_EQ(totals_.maxCountByDay, 40u);
}

TEST_F(PeriodTotalsPass, MaximumOfADayWithoutCallsIsZero) {
    addHost(0, 0, 50);  // 50 / 100 calls: none
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(totals_.maxCountByDay, 0u);
    EXPECT_EQ(totals_.countTotal, 0u);
}

TEST_F(PeriodTotalsPass, FixedFeesOfTheSelectedHostsAreAddedLast) {
    state::settings.StartDay = 20;
    state::settings.BillStart = 1;
    const int flatRate = addHost(0, 0, 1000);
    state::hostTable.hosts[flatRate].billingType = 5;
    const int nifty = addHost(0, 0, 1000);
    state::hostTable.hosts[nifty].billingType = 1;
    // Today 10 April 1996: the period from 20 March, the access month April.
    setUpPeriod({1996, 4, 10, 1}, 0, state::settings, periodStart_, totals_);
    ASSERT_EQ(run(), 1);

    PeriodTotals expected{};
    // Both sides need the same calendar. The amount written out below then guards against both
    // being wrong in the same way.
    expected.calendar = totals_.calendar;
    computeFixedFees(expected, periodStart_, state::hostTable, true);
    EXPECT_EQ(totals_.fixedFeeTotal, expected.fixedFeeTotal);
    // The access month (April 1996) decides, so the NIFTY-Serve fee is charged as well.
    EXPECT_EQ(totals_.fixedFeeTotal, 2000 + 200);
}

}  // namespace
}  // namespace nuvo
