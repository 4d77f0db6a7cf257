#include "core/plan_comparison.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/totals.h"

namespace nuvo {
namespace {

// A register of hosts with tallies whose call charges and late-night charges are drawn from a
// seed: a small fixture that an exhaustive search over the choices of targets can go through.
struct SmallRegister {
    HostTable table{};
    HostTally tallies[kHostCapacity]{};
    PeriodTotals totals{};

    void add(std::int16_t band, std::uint32_t charge, std::uint32_t lateNight, bool selected,
             bool marked) {
        const int slot = table.NumofNet++;
        std::snprintf(table.hosts[slot].name, sizeof table.hosts[slot].name, "HOST-%02d", slot);
        table.hosts[slot].distanceBand = band;
        table.hosts[slot].selected = selected ? 1 : 0;
        table.hosts[slot].discountTarget = marked ? 1 : 0;
        HostTally& t = tallies[slot];
        if (!selected) return;  // the reader charges no call of a host that is not counted
        t.chargeTotal = charge;
        t.chargeByDay[0] = charge;
        t.lateNightCharge = lateNight;
        t.lateNightSeconds = lateNight * 9;
        t.lateNightCount = static_cast<std::uint16_t>(lateNight / 40);
        t.secondsTotal = charge * 9;
        t.countTotal = static_cast<std::uint16_t>(charge / 40);
    }

    // The totals as the totals pass builds them, for a 30-day period seen on day `shown`.
    void sum(int shown) {
        totals = PeriodTotals{};
        for (int slot = 0; slot < table.NumofNet; ++slot) {
            if (table.hosts[slot].selected == 0) continue;
            totals.chargeTotal += tallies[slot].chargeTotal;
            if (table.hosts[slot].distanceBand != 0) totals.nonLocalCharge += tallies[slot].chargeTotal;
        }
        std::int16_t marks[kHostCapacity] = {};
        for (int slot = 0; slot < table.NumofNet; ++slot) marks[slot] = table.hosts[slot].discountTarget;
        sumDiscountTargets(totals, table, tallies, marks);
        totals.calendar.periodDays = 30;
        totals.calendar.shownDays = static_cast<std::int16_t>(shown);
    }
};

std::uint32_t next(std::uint64_t& state) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state >> 33);
}

// Registers of 7 to 9 hosts of every band, some not counted, some marked, with charges of
// which ties and hosts without late-night calls are common.
SmallRegister smallRegister(std::uint64_t seed) {
    SmallRegister r;
    std::uint64_t state = seed;
    const int hosts = 7 + static_cast<int>(next(state) % 3);
    for (int i = 0; i < hosts; ++i) {
        const auto band = static_cast<std::int16_t>(next(state) % 10);
        const std::uint32_t charge = (next(state) % 8) * 700;
        const std::uint32_t lateNight = std::min(charge, (next(state) % 5) * 600);
        r.add(band, charge, lateNight, next(state) % 6 != 0, next(state) % 3 == 0);
    }
    r.sum(10 + static_cast<int>(seed % 20));
    return r;
}

// The lowest bill and forecast bill of every choice of at most `most` of the allowed hosts.
struct Lowest {
    std::int32_t bill = INT32_MAX;
    std::int32_t forecastBill = INT32_MAX;
};
Lowest exhaustiveLowest(std::int16_t service, const SmallRegister& r, const DayRatio& ratio) {
    const TargetRule rule = targetRule(service);
    std::vector<int> allowed;
    for (int slot = 0; slot < r.table.NumofNet; ++slot) {
        const HostEntry& h = r.table.hosts[slot];
        if (h.selected != 0 && h.distanceBand >= rule.nearestBand && h.distanceBand <= rule.farthestBand)
            allowed.push_back(slot);
    }
    Lowest lowest;
    for (unsigned mask = 0; mask < (1u << allowed.size()); ++mask) {
        if (__builtin_popcount(mask) > rule.count) continue;
        std::int16_t targets[kHostCapacity] = {};
        for (std::size_t i = 0; i < allowed.size(); ++i)
            if (mask & (1u << i)) targets[allowed[i]] = 1;
        const ServiceFigures f =
            figuresWithTargets(service, r.totals, ratio, r.table, r.tallies, targets);
        lowest.bill = std::min(lowest.bill, f.bill);
        lowest.forecastBill = std::min(lowest.forecastBill, f.forecastBill);
    }
    return lowest;
}

TEST(BestTargets, NoChoiceOfAllowedHostsGivesALowerBillThanTheBestOne) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        const SmallRegister r = smallRegister(seed);
        const DayRatio ratio{r.totals.calendar.periodDays, r.totals.calendar.shownDays};
        for (std::int16_t service = 7; service <= 14; ++service) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", service " + std::to_string(service));
            const TargetChoice best = bestTargets(service, r.totals, ratio, r.table, r.tallies);
            const Lowest lowest = exhaustiveLowest(service, r, ratio);
            EXPECT_EQ(best.figures.bill, lowest.bill);
            EXPECT_EQ(best.figures.forecastBill, lowest.forecastBill);
        }
    }
}

TEST(BestTargets, TakesOnlyCountedHostsOfTheAllowedBandsUpToTheServicesNumber) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        const SmallRegister r = smallRegister(seed);
        const DayRatio ratio{30, 30};
        for (std::int16_t service = 7; service <= 14; ++service) {
            const TargetRule rule = targetRule(service);
            const TargetChoice best = bestTargets(service, r.totals, ratio, r.table, r.tallies);
            ASSERT_LE(best.count, rule.count);
            for (int i = 0; i < best.count; ++i) {
                const HostEntry& h = r.table.hosts[best.slots[i]];
                EXPECT_EQ(h.selected, 1);
                EXPECT_GE(h.distanceBand, rule.nearestBand);
                EXPECT_LE(h.distanceBand, rule.farthestBand);
            }
        }
    }
}

TEST(BestTargets, NamesTheHostsWithTheLargestBaseAndLeavesOutHostsWithoutAny) {
    SmallRegister r;
    r.add(0, 5000, 1000, true, false);  // 0: local, some late-night calls
    r.add(0, 6000, 3000, true, false);  // 1: local, the most late-night calls
    r.add(1, 9000, 2000, true, false);  // 2: adjacent
    r.add(4, 20000, 4000, true, false);  // 3: 60 km: the largest charges
    r.add(0, 800, 0, true, false);      // 4: local, no late-night calls
    r.add(0, 9999, 9999, false, false);  // 5: not counted
    r.sum(30);
    const DayRatio ratio{30, 30};
    auto slots = [&](std::int16_t service) {
        const TargetChoice c = bestTargets(service, r.totals, ratio, r.table, r.tallies);
        return std::vector<int>(c.slots, c.slots + c.count);
    };
    EXPECT_EQ(slots(9), (std::vector<int>{1, 0}));   // テレホーダイ 1800: local band only
    EXPECT_EQ(slots(10), (std::vector<int>{1, 2}));  // テレホーダイ 3600: adjacent too
    EXPECT_EQ(slots(7), (std::vector<int>{3, 2}));   // テレチョイス 10: two area codes
    EXPECT_EQ(slots(8), (std::vector<int>{3, 2}));   // テレチョイス 15: only two beyond the local band

    const TargetChoice houdai = bestTargets(9, r.totals, ratio, r.table, r.tallies);
    EXPECT_EQ(houdai.figures.balance, 1800 - 4000);
    EXPECT_EQ(houdai.figures.bill, 5000 + 6000 + 9000 + 20000 + 800 - 2200);
}

TEST(BestTargets, WithoutAnyAllowedHostIsTheFeeAlone) {
    SmallRegister r;
    r.add(3, 4000, 2000, true, true);  // marked, but beyond the adjacent band
    r.sum(30);
    const TargetChoice c = bestTargets(9, r.totals, DayRatio{30, 30}, r.table, r.tallies);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.figures.balance, 1800);
    // The marked host counts as the panel counts it, whatever its band.
    EXPECT_EQ(serviceBalance(9, r.totals), 1800 - 2000);
}

class Comparison : public ::testing::Test {
  protected:
    void SetUp() override {
        r_.add(0, 3000, 2500, true, true);   // 0: local, marked
        r_.add(0, 1200, 1000, true, false);  // 1: local
        r_.add(5, 9000, 0, true, false);     // 2: 80 km, daytime calls only
        r_.sum(30);
        forecast_.periodRatio = DayRatio{30, 30};
    }
    void compare(std::int16_t inForce, const PeriodSeries* series = nullptr) {
        comparePlans(r_.totals, forecast_, CalendarDate{1996, 10, 1, 0}, inForce, r_.table,
                     r_.tallies, series, c_);
    }
    SmallRegister r_;
    PeriodForecast forecast_{};
    PlanComparison c_{};
};

TEST_F(Comparison, RanksEveryServiceFromTheCheapestBillAndSaysWhatItSavesAgainstTheOneInForce) {
    compare(1);  // テレワイズ 10: 550 - 900 = -350
    ASSERT_GE(c_.rowCount, kDiscountServiceCount);
    for (int i = 1; i < c_.rowCount; ++i) EXPECT_LE(c_.rows[i - 1].bill, c_.rows[i].bill);
    for (int v = 0; v < kDiscountServiceCount; ++v)
        EXPECT_EQ(c_.plans[v].marked.balance, serviceBalance(static_cast<std::int16_t>(v), r_.totals));
    // テレホーダイ 1800 with both local hosts: 1800 - 3500 = -1700; its marked host alone -700.
    EXPECT_EQ(c_.rows[0].service, 9);
    EXPECT_EQ(c_.rows[0].targets, PlanTargets::Best);
    EXPECT_EQ(rowFigures(c_, c_.rows[0]).balance, -1700);
    EXPECT_EQ(c_.saving, 1700 - 350);
    // A best choice is a row of its own only where it beats the marked hosts.
    for (int i = 0; i < c_.rowCount; ++i) {
        if (c_.rows[i].targets == PlanTargets::Best) {
            EXPECT_LT(c_.rows[i].bill, rankedBill(c_.plans[c_.rows[i].service].marked, false));
        }
    }
}

TEST_F(Comparison, PutsTheServiceInForceFirstAmongEqualBillsAndSavesNothingThen) {
    // One host, marked, whose charges save just the fee of テレチョイス 10 (100 - 1000 / 10):
    // with it the bill is that of no service.
    r_ = SmallRegister{};
    r_.add(0, 1000, 0, true, true);
    r_.sum(30);
    compare(7);
    EXPECT_EQ(c_.rows[0].service, 7);
    EXPECT_EQ(c_.rows[0].targets, PlanTargets::Marked);
    EXPECT_EQ(c_.rows[1].service, 0);
    EXPECT_EQ(c_.saving, 0);
    compare(0);
    EXPECT_EQ(c_.rows[0].service, 0);
    EXPECT_EQ(c_.rows[1].service, 7);
    // The local host is no area code of テレチョイス, and テレホーダイ's best choice is the
    // marked host: no best choice beats the marked one, and none is a row of its own.
    for (int i = 0; i < c_.rowCount; ++i) EXPECT_EQ(c_.rows[i].targets, PlanTargets::Marked);
    EXPECT_EQ(c_.rowCount, kDiscountServiceCount);
}

// A series of handmade periods: each period's late-night charges of the marked host.
PeriodSeries seriesOf(const std::vector<int>& lateNight, const std::vector<int>& noData = {}) {
    PeriodSeries s{};
    s.count = static_cast<int>(lateNight.size());
    for (int k = 0; k < s.count; ++k) {
        s.periodStart[k] = CalendarDate{1996, static_cast<std::int16_t>(k + 1), 1, 0};
        PeriodTotals& t = s.totals[k];
        t.chargeTotal = 5000;
        t.discountTargetLateNightCharge = static_cast<std::uint32_t>(lateNight[k]);
        t.calendar.periodDays = t.calendar.shownDays = 30;
        s.figures[k].periodRatio = DayRatio{30, 30};
    }
    for (int k : noData) s.noData[k] = 1;
    return s;
}

TEST_F(Comparison, SumsEachServiceOverThePeriodsWithDataAndFindsTheMonthFromWhichTheCheapestPaid) {
    // テレホーダイ 1800 balances: +800, -200, -1200, +300, -1400, -1300: running +800, +600,
    // -600, -300, -1700, -3000. Period 3 (no data) would have broken the run.
    const PeriodSeries s = seriesOf({1000, 2000, 3000, 0, 1500, 3200, 3100}, {3});
    compare(0, &s);
    EXPECT_EQ(c_.yearPeriods, 7);
    EXPECT_EQ(c_.yearPeriodsWithData, 6);
    EXPECT_EQ(c_.plans[9].year.balance, 800 - 200 - 1200 + 300 - 1400 - 1300);
    EXPECT_EQ(c_.plans[9].year.bill, 6 * 5000 + c_.plans[9].year.balance);
    EXPECT_EQ(c_.plans[0].year.bill, 6 * 5000);
    EXPECT_EQ(c_.yearCheapest, 9);
    EXPECT_EQ(c_.paysFrom, 2);
}

TEST_F(Comparison, NamesNoMonthWhenNoServiceIsCheaperOverTheSeries) {
    const PeriodSeries s = seriesOf({0, 100, 0});
    compare(9, &s);
    EXPECT_EQ(c_.yearCheapest, 0);
    EXPECT_EQ(c_.paysFrom, -1);
    compare(9);
    EXPECT_EQ(c_.yearPeriods, 0);
    EXPECT_EQ(c_.paysFrom, -1);
}

}  // namespace
}  // namespace nuvo
