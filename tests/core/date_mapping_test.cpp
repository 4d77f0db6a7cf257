/*
 * Checks how the date of a log line becomes a day of the displayed period and then an index into
 * per-day figures. The calendar month and the period that begins on a start day each map a date to
 * its day of the month, or to a marker for the day before, anything earlier or anything later.
 * That result goes on to an index function, and isDayIndexInside then bounds the index. February's
 * length is shared state, so setFebruaryFor must run before a case that depends on it.
 */
#include <gtest/gtest.h>

#include "core/calendar.h"

namespace nuvo {
namespace {

struct LogDate {
    std::int16_t y, m, d;
};

TEST(DateMapping, CalendarMonthKnowsTheDayBeforeAndStopsAfterTheMonth) {
    setFebruaryFor(1996);
    struct Case {
        std::int16_t year, month;
        LogDate date;
        std::int16_t expected;
    } cases[] = {
        {1996, 1, {1996, 1, 1}, 1},
        {1996, 1, {1996, 1, 31}, 31},
        {1996, 1, {1995, 12, 31}, kDayBeforeRange},
        {1996, 1, {1995, 12, 30}, kBeforeRange},
        {1996, 1, {1995, 11, 30}, kBeforeRange},
        {1996, 1, {1996, 2, 1}, kAfterRange},
        {1996, 1, {1997, 1, 1}, kAfterRange},
        {1996, 3, {1996, 2, 29}, kDayBeforeRange},  // February as the last build left it
        {1996, 3, {1996, 2, 28}, kBeforeRange},
        {1996, 3, {1995, 3, 31}, kBeforeRange},  // same month, earlier year
        {1996, 12, {1996, 11, 30}, kDayBeforeRange},
        {1996, 12, {1997, 1, 1}, kAfterRange},
        {1996, 1, {1996, 1, 45}, 45},  // not a date: the day passes through
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayOfCalendarMonth(c.year, c.month, c.date.y, c.date.m, c.date.d), c.expected)
            << c.year << "/" << c.month << " <- " << c.date.y << "-" << c.date.m << "-" << c.date.d;

    // February now has 28 days, so the 28th becomes the day before March, and the 29th, which
    // matched in 1996, counts as merely earlier.
    setFebruaryFor(1995);
    EXPECT_EQ(dayOfCalendarMonth(1995, 3, 1995, 2, 28), kDayBeforeRange);
    EXPECT_EQ(dayOfCalendarMonth(1995, 3, 1995, 2, 29), kBeforeRange);
}

// The result is the bare day of the month for both halves of the period: with start day 20, 20
// January gives 20 and 19 February gives 19. A day below the start day therefore belongs to the
// second month.
TEST(DateMapping, StartDayPeriodRunsToTheDayBeforeTheStartDayOfTheNextMonth) {
    struct Case {
        std::int16_t year, month, startDay;
        LogDate date;
        std::int16_t expected;
    } cases[] = {
        {1996, 1, 20, {1996, 1, 20}, 20},
        {1996, 1, 20, {1996, 1, 19}, kDayBeforeRange},
        {1996, 1, 20, {1996, 1, 18}, kBeforeRange},
        {1996, 1, 20, {1996, 2, 19}, 19},
        {1996, 1, 20, {1996, 2, 20}, kAfterRange},
        {1996, 1, 20, {1996, 3, 1}, kAfterRange},
        {1996, 1, 20, {1995, 12, 31}, kBeforeRange},
        {1996, 1, 20, {1997, 1, 25}, kAfterRange},
        {1996, 2, 20, {1996, 1, 31}, kBeforeRange},  // the previous month is never the day before
        {1995, 12, 10, {1996, 1, 9}, 9},
        {1995, 12, 10, {1996, 1, 10}, kAfterRange},
        {1995, 12, 10, {1996, 2, 1}, kAfterRange},
        {1995, 12, 10, {1995, 12, 9}, kDayBeforeRange},
        {1995, 12, 10, {1995, 12, 8}, kBeforeRange},
        {1995, 12, 10, {1995, 11, 30}, kBeforeRange},
        {1995, 12, 10, {1997, 1, 1}, kAfterRange},
        {1995, 12, 10, {1994, 12, 20}, kBeforeRange},
        {1995, 12, 10, {1995, 12, 31}, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayOfStartDayPeriod(c.year, c.month, c.date.y, c.date.m, c.date.d, c.startDay),
                  c.expected)
            << c.year << "/" << c.month << " from " << c.startDay << " <- " << c.date.y << "-"
            << c.date.m << "-" << c.date.d;
}

// A day below the start day gains the length of the period: 1 with start day 20 and 31 days gives
// 1 - 20 + 31 = 12.
TEST(DayIndex, CountsFromTheStartDayIntoTheNextMonth) {
    struct Case {
        std::int16_t mapped, startDay, periodDays, index;
    } cases[] = {
        {20, 20, 31, 0},  {31, 20, 31, 11}, {1, 20, 31, 12}, {19, 20, 31, 30},
        {9, 10, 31, 30},  {1, 1, 29, 0},    {29, 1, 29, 28}, {kDayBeforeRange, 20, 31, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodDayIndex(c.mapped, c.startDay, c.periodDays), c.index)
            << c.mapped << " from " << c.startDay;
    // The access month begins on the 1st, so no start day is needed: 25 gives 24.
    EXPECT_EQ(accessDayIndex(25), 24);
    EXPECT_EQ(accessDayIndex(kDayBeforeRange), -1);
}

TEST(DayIndex, DatesThatAreNoRealDatesFallOutsideThePeriod) {
    setFebruaryFor(1996);
    // Day 45 of the displayed month and 30 February both pass the mapping unchanged.
    std::int16_t day45 = periodDayIndex(dayOfCalendarMonth(1996, 1, 1996, 1, 45), 1, 31);
    EXPECT_FALSE(isDayIndexInside(day45, 31));
    // Day 30 gives index 29, one past the last index, 28, of a 29-day month.
    std::int16_t feb30 = periodDayIndex(dayOfCalendarMonth(1996, 2, 1996, 2, 30), 1, 29);
    EXPECT_FALSE(isDayIndexInside(feb30, 29));
    EXPECT_FALSE(isDayIndexInside(accessDayIndex(dayOfCalendarMonth(1996, 2, 1996, 2, 31)), 29));

    // Index -1 is inside because a call begun the day before can run past midnight into day 0.
    EXPECT_TRUE(isDayIndexInside(-1, 31));
    EXPECT_TRUE(isDayIndexInside(30, 31));
    EXPECT_FALSE(isDayIndexInside(-2, 31));
    EXPECT_FALSE(isDayIndexInside(31, 31));
}

}  // namespace
}  // namespace nuvo
