/*
 * Checks the telephone tariff with worked examples, from a call's date to its price. The date
 * selects the era; splitCallTime divides the connect time at midnight and into the night bands;
 * computeCallCharge then takes the seconds of the two days and charges 10 yen for each unit begun,
 * at the rate of the hour it begins in. chargeOf joins these two steps for the tables of calls.
 * Separate tests read off the unit lengths, follow a unit over midnight, and feed in times and
 * seconds that no call can have.
 */
#include "tariffs/telephone.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "tests/tariffs/tariff_test_support.h"

namespace nuvo {
namespace {

using test::at;
using test::Hol;
using test::Sat;
using test::W;

// ---------------------------------------------------------------------------------------------
// Tariff era by the call's date

struct EraCase {
    std::int16_t year, month, day;
    // The era expected for the date, which is compared as a whole and not part by part.
    TariffEra era;
};

TEST(TelephoneTariffEra, changesOnTheDaysTheTariffWasRevised) {
    // Most rows stand on the last day of one era and the first of the next. 1993-9-30 has a day
    // past the 19th but too early a month, and 1995-12-31 a later month and day than 3-19 but too
    // early a year, so comparing the parts separately would fail.
    const EraCase cases[] = {
        {1990, 1, 1, TariffEra::Before1993},  {1993, 10, 18, TariffEra::Before1993},
        {1993, 10, 19, TariffEra::From1993},  {1996, 3, 18, TariffEra::From1993},
        {1996, 3, 19, TariffEra::From1996},   {1999, 12, 31, TariffEra::From1996},
        {1993, 9, 30, TariffEra::Before1993}, {1995, 12, 31, TariffEra::From1993},
    };
    for (const EraCase& c : cases) {
        EXPECT_EQ(telephoneTariffEra(c.year, c.month, c.day), c.era)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// ---------------------------------------------------------------------------------------------
// Split of the connect time

struct SplitCase {
    const char* what;
    std::int32_t start, end;
    DayType startType, nextType;
    std::int16_t band;
    // The numbers in braces come in pairs of start day and next day: connect time, then
    // night-and-weekend, then late night. They are matched by position, so the order of members in
    // CallTimeSplit matters here.
    CallTimeSplit expected;
};

TEST(SplitCallTime, splitsAtMidnightAndIntoTheTwoBands) {
    // A traced row: 21:00 to 09:00 has 3 hours before midnight, of which 2 lie after 22:00 and 1
    // after 23:00, and 9 hours after it, of which 8 lie before 08:00. If the next day is a
    // holiday, all 9 are night-and-weekend, while late night stays at 8.
    const SplitCase cases[] = {
        {"22:58-23:02 on a weekday", at(22, 58), at(23, 2), W, W, 0, {240, 0, 240, 0, 120, 0}},
        {"23:58-00:02 is in both bands on both days",
         at(23, 58),
         at(0, 2),
         W,
         W,
         0,
         {120, 120, 120, 120, 120, 120}},
        {"07:50-08:10 on a weekday", at(7, 50), at(8, 10), W, W, 3, {1200, 0, 600, 0, 600, 0}},
        {"07:50-08:10 on a Saturday is all night-and-weekend",
         at(7, 50),
         at(8, 10),
         Sat,
         W,
         3,
         {1200, 0, 1200, 0, 600, 0}},
        {"10:00-10:03 on a holiday", at(10, 0), at(10, 3), Hol, W, 1, {180, 0, 180, 0, 0, 0}},
        {"21:00 to 09:00 on a Sunday",
         at(21, 0),
         at(9, 0),
         W,
         Hol,
         2,
         {10800, 32400, 7200, 32400, 3600, 28800}},
        {"21:00 to 09:00 on a weekday",
         at(21, 0),
         at(9, 0),
         W,
         W,
         2,
         {10800, 32400, 7200, 28800, 3600, 28800}},
        {"ending exactly at midnight has no next day", 86000, 0, W, W, 0, {400, 0, 400, 0, 400, 0}},
        {"a free call has connect time but no band seconds",
         at(23, 0),
         at(1, 0),
         Sat,
         Hol,
         9,
         {3600, 3600, 0, 0, 0, 0}},
        {"start equal to end has no connect time",
         at(12, 0),
         at(12, 0),
         W,
         W,
         0,
         {0, 0, 0, 0, 0, 0}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The band matters even to the split: a free call keeps its connect time but has its band
        // seconds left at 0.
        const CallTimeSplit s = splitCallTime(c.start, c.end, c.startType, c.nextType, c.band);
        EXPECT_EQ(s.startDaySeconds, c.expected.startDaySeconds);
        EXPECT_EQ(s.nextDaySeconds, c.expected.nextDaySeconds);
        EXPECT_EQ(s.startDayNightWeekendSeconds, c.expected.startDayNightWeekendSeconds);
        EXPECT_EQ(s.nextDayNightWeekendSeconds, c.expected.nextDayNightWeekendSeconds);
        EXPECT_EQ(s.startDayLateNightSeconds, c.expected.startDayLateNightSeconds);
        EXPECT_EQ(s.nextDayLateNightSeconds, c.expected.nextDayLateNightSeconds);
    }
}

// ---------------------------------------------------------------------------------------------
// Charge of one call

struct ChargeCase {
    const char* what;
    std::int16_t band;
    TariffEra era;
    DayType startType, nextType;
    std::int32_t start, end;
    // What the call must cost, in yen, followed by the two flags; compared as a whole by
    // sameCharge.
    CallCharge expected;
};

CallCharge chargeOf(const ChargeCase& c) {
    // Goes the same way as a real call: the end time is used only for the split, and the charge
    // sees nothing but the start and the seconds of each day.
    const CallTimeSplit s = splitCallTime(c.start, c.end, c.startType, c.nextType, c.band);
    return computeCallCharge(c.start, s.startDaySeconds, s.nextDaySeconds, c.band, c.era,
                             c.startType, c.nextType);
}

void expectCharge(const CallCharge& actual, const CallCharge& expected) {
    EXPECT_TRUE(test::sameCharge(actual, expected));
}

// Short names keep the tables below readable; the unit lengths differ between these eras only from
// band 3 upwards.
constexpr TariffEra kOld = TariffEra::Before1993;
constexpr TariffEra kMid = TariffEra::From1993;
constexpr TariffEra kNew = TariffEra::From1996;

// The number of units is the connect time divided by the unit length, rounded up. Band 8 for a
// minute by day is 120 half-seconds: units of 26 give 5, units of 20 give 6 and units of 18 give
// 7, hence 50, 60 and 70 yen. On a Saturday the night-and-weekend fields fill up although the day
// rate applies, so the band and the rate must be decided separately.
TEST(ComputeCallCharge, chargesEveryBegunUnitAtTheRateOfTheHourItBeginsIn) {
    // Fields: start day, next day, start and next night-and-weekend, start and next late-night,
    // the two flags.
    const ChargeCase cases[] = {
        {"one local unit is 180 s by day",
         0,
         kMid,
         W,
         W,
         at(10, 0),
         at(10, 3),
         {10, 0, 0, 0, 0, 0, 0, 0}},
        {"one second more begins a second unit",
         0,
         kMid,
         W,
         W,
         at(10, 0),
         at(10, 3, 1),
         {20, 0, 0, 0, 0, 0, 0, 0}},
        {"a one-second call costs a full unit",
         0,
         kMid,
         W,
         W,
         at(10, 0),
         at(10, 0, 1),
         {10, 0, 0, 0, 0, 0, 0, 0}},
        {"22:58-23:02: a day-rate unit from hour 22 and a night unit",
         0,
         kMid,
         W,
         W,
         at(22, 58),
         at(23, 2),
         {20, 0, 20, 0, 10, 0, 1, 1}},
        {"band 8 for a minute from 1996",
         8,
         kNew,
         W,
         W,
         at(10, 0),
         at(10, 1),
         {50, 0, 0, 0, 0, 0, 0, 0}},
        {"band 8 for a minute from 1993",
         8,
         kMid,
         W,
         W,
         at(10, 0),
         at(10, 1),
         {60, 0, 0, 0, 0, 0, 0, 0}},
        {"band 8 for a minute before 1993",
         8,
         kOld,
         W,
         W,
         at(10, 0),
         at(10, 1),
         {70, 0, 0, 0, 0, 0, 0, 0}},
        {"band 5 for ten minutes on a holiday is at the night rate",
         5,
         kMid,
         Hol,
         W,
         at(10, 0),
         at(10, 10),
         {140, 0, 140, 0, 0, 0, 1, 0}},
        {"band 5 for ten minutes on a Saturday is at the day rate",
         5,
         kMid,
         Sat,
         W,
         at(10, 0),
         at(10, 10),
         {270, 0, 270, 0, 0, 0, 1, 0}},
        {"band 5 for ten minutes on a weekday",
         5,
         kMid,
         W,
         W,
         at(10, 0),
         at(10, 10),
         {270, 0, 0, 0, 0, 0, 0, 0}},
        // Ten 13-s units up to the one that begins at 18:59:57, then five 22.5-s ones.
        {"band 7 across 19:00", 7, kMid, W, W, at(18, 58), at(19, 2), {150, 0, 0, 0, 0, 0, 0, 0}},
        {"a Saturday evening is night-and-weekend but not late night",
         0,
         kMid,
         Sat,
         W,
         at(21, 0),
         at(21, 3),
         {10, 0, 10, 0, 0, 0, 1, 0}},
        {"a free call costs nothing",
         9,
         kMid,
         W,
         W,
         at(10, 0),
         at(11, 0),
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"no connect time costs nothing",
         0,
         kMid,
         W,
         W,
         at(10, 0),
         at(10, 0),
         {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectCharge(chargeOf(c), c.expected);
    }
}

// The unit table, in half-seconds by night, evening and day, checked through the charge: a call
// of as many whole seconds as fit in one unit costs 10 yen, one second more costs 20, and a
// call of 3599 s (within one hour) costs ceil(7198 / unit) units, which tells apart the odd
// half-second lengths that the first two cannot.
struct UnitRowCase {
    std::int16_t band;
    TariffEra era;
    // One row of the table, with the three lengths given in half-seconds.
    std::uint32_t night, evening, day;
};

// Going through the charge proves that the walk really uses these lengths, which reading them from
// unitHalfSeconds alone would not.
TEST(ComputeCallCharge, usesTheUnitLengthOfBandEraAndRatePeriod) {
    const UnitRowCase rows[] = {
        {0, kOld, 480, 360, 360}, {0, kMid, 480, 360, 360}, {0, kNew, 480, 360, 360},
        {1, kOld, 240, 180, 180}, {1, kMid, 240, 180, 180}, {1, kNew, 240, 180, 180},
        {2, kOld, 120, 90, 90},   {2, kMid, 120, 90, 90},   {2, kNew, 120, 90, 90},
        {3, kOld, 80, 60, 60},    {3, kMid, 120, 72, 72},   {3, kNew, 120, 72, 72},
        {4, kOld, 56, 42, 42},    {4, kMid, 120, 72, 72},   {4, kNew, 120, 72, 72},
        {5, kOld, 45, 42, 31},    {5, kMid, 90, 60, 45},    {5, kNew, 90, 60, 45},
        {6, kOld, 45, 42, 27},    {6, kMid, 90, 60, 45},    {6, kNew, 90, 60, 45},
        {7, kOld, 40, 37, 21},    {7, kMid, 60, 45, 26},    {7, kNew, 60, 45, 26},
        {8, kOld, 34, 31, 18},    {8, kMid, 45, 36, 20},    {8, kNew, 60, 45, 26},
    };
    struct Period {
        const char* name;
        std::int32_t start;
        // A pointer to a member, so that each period picks its own column of the row and one loop
        // body serves all three.
        std::uint32_t UnitRowCase::*halfSeconds;
    };
    // Each start is a full hour on a weekday, so that 3599 s stay within one hour and at one rate.
    const Period periods[] = {
        {"night", at(2, 0), &UnitRowCase::night},
        {"evening", at(20, 0), &UnitRowCase::evening},
        {"day", at(10, 0), &UnitRowCase::day},
    };
    for (const UnitRowCase& row : rows) {
        for (const Period& period : periods) {
            SCOPED_TRACE(testing::Message() << "band " << row.band << " era "
                                            << static_cast<int>(row.era) << " " << period.name);
            // Whole seconds that fit in one unit: 45 half-seconds give 22 s, or 44 half-seconds,
            // which one unit covers. With 23 s, or 46, a second unit begins.
            const std::uint32_t fits = row.*period.halfSeconds / 2;
            EXPECT_EQ(
                computeCallCharge(period.start, fits, 0, row.band, row.era, W, W).startDayCharge,
                10u);
            EXPECT_EQ(computeCallCharge(period.start, fits + 1, 0, row.band, row.era, W, W)
                          .startDayCharge,
                      20u);
            const std::uint32_t unit = row.*period.halfSeconds;
            // Rounds up in whole numbers. For a unit of 45, 7197 / 45 + 1 is 160 units or 1600
            // yen; a unit of 44 would pass the two checks above but give 164 units here.
            EXPECT_EQ(
                computeCallCharge(period.start, 3599, 0, row.band, row.era, W, W).startDayCharge,
                ((7198 - 1) / unit + 1) * 10);
        }
    }
    // Length 0 means that nothing is charged. It stands for the free band 9 and also for numbers
    // outside the bands, which must not reach past the table.
    for (TariffEra era : {kOld, kMid, kNew}) {
        EXPECT_EQ(unitHalfSeconds(9, era, RatePeriod::Day), 0u);
        EXPECT_EQ(unitHalfSeconds(10, era, RatePeriod::Day), 0u);
        EXPECT_EQ(unitHalfSeconds(-1, era, RatePeriod::Night), 0u);
    }
}

// A unit is paid on the day it begins, and the part that runs past midnight is taken off the next
// day's seconds before new units are counted. From 23:50 to 00:30, units begin at 23:50, 23:54 and
// 23:58; the last covers 120 s of the next day's 1800, and 1680 / 240 leaves 7 units, or 70 yen.
TEST(ComputeCallCharge, carriesTheLastStartDayUnitOverMidnight) {
    const ChargeCase cases[] = {
        // One 240-s night unit from 23:58 covers the whole call.
        {"23:58-00:02 is paid on the start day",
         0,
         kMid,
         W,
         W,
         at(23, 58),
         at(0, 2),
         {10, 0, 10, 0, 10, 0, 1, 1}},
        // The third unit runs 120 s past midnight; 1680 s remain in 240-s units.
        {"23:50-00:30", 0, kMid, W, W, at(23, 50), at(0, 30), {30, 70, 30, 70, 30, 70, 1, 1}},
        // 15 units end exactly at midnight; 135 night units of a Sunday follow.
        {"23:00 to 09:00 on a Sunday",
         0,
         kMid,
         W,
         Hol,
         at(23, 0),
         at(9, 0),
         {150, 1350, 150, 1350, 150, 1200, 1, 1}},
        // The weekday after: 120 night units, then 20 day-rate units in hour 8.
        {"23:00 to 09:00 on a weekday",
         0,
         kMid,
         W,
         W,
         at(23, 0),
         at(9, 0),
         {150, 1400, 150, 1200, 150, 1200, 1, 1}},
        {"ending exactly at midnight", 0, kMid, W, W, 86000, 0, {20, 0, 20, 0, 20, 0, 1, 1}},
    };
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectCharge(chargeOf(c), c.expected);
    }
}

// Of the 434 units after midnight, the late-night band holds the 120 of the night hours and the 15
// of hour 23, together 1350 yen. Night-and-weekend adds the 20 units of hour 22 and comes to 1550.
TEST(ComputeCallCharge, carriesOverOnlyTheStartDaysMidnight) {
    // 23:59:59 to 23:59:58: the single start-day unit carries 239 s into the next day. The walk
    // then keeps a carry of 478 half-seconds through the night hours (120 units), drops to 118
    // in hour 8 (19 units), keeps it through hours 9-22 (280 units), and in hour 23 its 15th
    // unit begins before the call's end and runs past the next midnight: 434 units. A second
    // carry-over there would rewrite the start day and walk into a third day.
    const ChargeCase c{"nearly a whole day",
                       0,
                       kMid,
                       W,
                       W,
                       at(23, 59, 59),
                       at(23, 59, 58),
                       {10, 4340, 10, 1550, 10, 1350, 1, 1}};
    expectCharge(chargeOf(c), c.expected);
}

// ---------------------------------------------------------------------------------------------
// Times a damaged log line can bring

struct DamagedTimes {
    // Seconds after midnight as read, so they may lie outside 0 to 86399.
    std::int32_t start, end;
};

TEST(SplitCallTime, takesATimeOutsideTheDayAsNoConnectTime) {
    // 86400 is already out of range, as the day ends at 86399. The difference of the last pair
    // does not fit 32 bits, so the range has to be checked before anything is subtracted.
    const DamagedTimes cases[] = {
        {-1, 100}, {100, -1}, {86400, 100}, {100, 86400}, {1000000, 5}, {INT32_MIN, INT32_MAX},
    };
    for (const DamagedTimes& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        const CallTimeSplit s = splitCallTime(c.start, c.end, W, W, 0);
        EXPECT_EQ(s.startDaySeconds, 0u);
        EXPECT_EQ(s.nextDaySeconds, 0u);
        EXPECT_EQ(s.startDayNightWeekendSeconds, 0u);
        EXPECT_EQ(s.startDayLateNightSeconds, 0u);
        // The bad start is passed on as it is: with no seconds on either day the charge must be 0
        // whatever the start, even for band 8, which has the shortest units.
        const CallCharge charge =
            computeCallCharge(c.start, s.startDaySeconds, s.nextDaySeconds, 8, kOld, W, W);
        EXPECT_EQ(charge.startDayCharge, 0u);
        EXPECT_EQ(charge.nextDayCharge, 0u);
    }
}

struct DamagedCharge {
    // Names the one thing wrong with the row, since the other arguments are kept valid.
    const char* what;
    std::int32_t start;
    std::uint32_t startDaySeconds, nextDaySeconds;
};

TEST(ComputeCallCharge, chargesNothingForArgumentsNoCallWithinTheDayHas) {
    // From 23:00 only 3600 s are left in the day, so 3601 cannot be right. A next-day part ends
    // before the clock time of the start and so never fills 86400 s. 0x80000000 doubled to
    // half-seconds would wrap to 0 in 32 bits, so the limit has to be checked on the seconds
    // themselves.
    const DamagedCharge cases[] = {
        {"start before midnight", -1, 10, 0},
        {"start at 24:00", 86400, 10, 0},
        {"start day running past midnight", at(23, 0), 3601, 0},
        {"a whole next day", at(23, 0), 3600, 86400},
        {"seconds that would wrap when doubled", 0, 0x80000000u, 0},
    };
    for (const DamagedCharge& c : cases) {
        SCOPED_TRACE(c.what);
        const CallCharge charge =
            computeCallCharge(c.start, c.startDaySeconds, c.nextDaySeconds, 0, kMid, W, W);
        // A value-initialized CallCharge has every field at 0, the flags included: bad arguments
        // give no partial charge.
        expectCharge(charge, CallCharge{});
    }
}

// ---------------------------------------------------------------------------------------------
// Names

TEST(DistanceBandName, holdsTheCaptionsInShiftJis) {
    // ～ is U+FF5E, which only code page 932 maps to 81 60.
    EXPECT_EQ(distanceBandName(1).view(),
              "\x97\xD7\x90\xDA\x81\x60"
              "20km");
    EXPECT_EQ(distanceBandName(9).view(), "(\x96\xB3\x97\xBF)");
    // Read through c_str, which also checks that the text ends in a zero byte right after the
    // name. The literal is split so that the digits of 160 do not become part of the escape before
    // them.
    EXPECT_STREQ(distanceBandName(7).c_str(),
                 "\x81\x60"
                 "160km");
}

TEST(DistanceBandName, isEmptyOutsideTheBands) {
    // Both sides of the range are tried, -1 and kDistanceBandCount, the first number past the last
    // band. The loop then makes sure that an empty name is kept for these and that no real band is
    // without a caption.
    EXPECT_EQ(distanceBandName(-1).size(), 0u);
    EXPECT_EQ(distanceBandName(kDistanceBandCount).size(), 0u);
    for (int band = 0; band < kDistanceBandCount; ++band) {
        EXPECT_GT(distanceBandName(band).size(), 0u) << band;
    }
}

}  // namespace
}  // namespace nuvo
