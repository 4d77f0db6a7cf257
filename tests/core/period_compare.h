// Every figure of two periods compared field by field, for the tests that compute a period two
// ways and must find the same.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "core/period_forecast.h"
#include "records/records.h"

namespace nuvo::test {

// Both parameters share `n`, so arrays of different lengths do not compile, and the walk over `a`
// cannot run past the end of `b`. The result is a single bool: a failure tells which array
// differs, not at which index.
template <typename T, std::size_t n>
bool sameArray(const T (&a)[n], const T (&b)[n]) {
    return std::equal(std::begin(a), std::end(a), std::begin(b));
}

// Differences are reported with EXPECT, so one call lists all fields that differ instead of
// stopping at the first. A field added to PeriodCalendar needs a line here, or the two ways could
// disagree on it unnoticed.
inline void expectSameCalendar(const PeriodCalendar& a, const PeriodCalendar& b) {
    EXPECT_TRUE(sameArray(a.dayType, b.dayType));
    EXPECT_TRUE(sameArray(a.accessDayType, b.accessDayType));
    EXPECT_EQ(a.periodDays, b.periodDays);
    EXPECT_EQ(a.accessMonthDays, b.accessMonthDays);
    EXPECT_EQ(a.shownDays, b.shownDays);
    EXPECT_EQ(a.accessYear, b.accessYear);
    EXPECT_EQ(a.accessMonth, b.accessMonth);
    EXPECT_EQ(a.todayDay, b.todayDay);
}

// The day arrays are compared in full, not just up to `periodDays`: the entries behind the last
// day of the period must also agree, so both computations have to leave the same values there.
inline void expectSameTotals(const PeriodTotals& a, const PeriodTotals& b) {
    EXPECT_TRUE(sameArray(a.chargeByDay, b.chargeByDay));
    EXPECT_TRUE(sameArray(a.accessChargeByDay, b.accessChargeByDay));
    EXPECT_TRUE(sameArray(a.secondsByDay, b.secondsByDay));
    EXPECT_TRUE(sameArray(a.countByDay, b.countByDay));
    expectSameCalendar(a.calendar, b.calendar);
    // Sums and maxima are checked apart from the day arrays, since equal days do not prove that
    // both sides added them up alike.
    EXPECT_EQ(a.chargeTotal, b.chargeTotal);
    EXPECT_EQ(a.accessChargeTotal, b.accessChargeTotal);
    EXPECT_EQ(a.secondsTotal, b.secondsTotal);
    EXPECT_EQ(a.countTotal, b.countTotal);
    EXPECT_EQ(a.maxChargeByDay, b.maxChargeByDay);
    EXPECT_EQ(a.maxAccessChargeByDay, b.maxAccessChargeByDay);
    EXPECT_EQ(a.maxSecondsByDay, b.maxSecondsByDay);
    EXPECT_EQ(a.maxCountByDay, b.maxCountByDay);
    EXPECT_EQ(a.nightWeekendCharge, b.nightWeekendCharge);
    EXPECT_EQ(a.nonLocalCharge, b.nonLocalCharge);
    EXPECT_EQ(a.discountTargetCharge, b.discountTargetCharge);
    EXPECT_EQ(a.discountTargetLateNightCharge, b.discountTargetLateNightCharge);
    EXPECT_EQ(a.nightWeekendSeconds, b.nightWeekendSeconds);
    EXPECT_EQ(a.nonLocalSeconds, b.nonLocalSeconds);
    EXPECT_EQ(a.discountTargetSeconds, b.discountTargetSeconds);
    EXPECT_EQ(a.discountTargetLateNightSeconds, b.discountTargetLateNightSeconds);
    EXPECT_EQ(a.nightWeekendCount, b.nightWeekendCount);
    EXPECT_EQ(a.nonLocalCount, b.nonLocalCount);
    EXPECT_EQ(a.discountTargetCount, b.discountTargetCount);
    EXPECT_EQ(a.discountTargetLateNightCount, b.discountTargetLateNightCount);
    EXPECT_EQ(a.fixedFeeTotal, b.fixedFeeTotal);
}

// The two parts of a ratio are compared separately, not their quotient: 30 days with 15 shown and
// 10 days with 5 shown would scale a charge alike but count as different here.
inline void expectSameForecast(const PeriodForecast& a, const PeriodForecast& b) {
    EXPECT_EQ(a.periodRatio.days, b.periodRatio.days);
    EXPECT_EQ(a.periodRatio.shown, b.periodRatio.shown);
    EXPECT_EQ(a.accessRatio.days, b.accessRatio.days);
    EXPECT_EQ(a.accessRatio.shown, b.accessRatio.shown);
    EXPECT_EQ(a.chargeForecast, b.chargeForecast);
    EXPECT_EQ(a.accessForecast, b.accessForecast);
    EXPECT_EQ(a.minutesForecast, b.minutesForecast);
    EXPECT_EQ(a.countForecast, b.countForecast);
    EXPECT_EQ(a.accessBill, b.accessBill);
    EXPECT_EQ(a.accessBillForecast, b.accessBillForecast);
    EXPECT_EQ(a.service.balance, b.service.balance);
    EXPECT_EQ(a.service.bill, b.service.bill);
    EXPECT_EQ(a.service.forecastBalance, b.service.forecastBalance);
    EXPECT_EQ(a.service.forecastBill, b.service.forecastBill);
    EXPECT_EQ(a.service.baseSeconds, b.service.baseSeconds);
    EXPECT_EQ(a.service.baseCount, b.service.baseCount);
}

}  // namespace nuvo::test
