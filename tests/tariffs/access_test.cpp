/*
 * Checks the access charge of single calls and of whole readings against hand-worked yen amounts.
 * The tables turn each call into a computeAccessCharge call on an AccessUsage, which carries the
 * seconds and yen used so far from one call to the next. Rules that look at one call alone get an
 * empty usage per case, while allowances, shared allowances and caps are tested as ordered
 * scenarios on one usage. Generated readings then test properties that hold whatever the calls
 * are, and the last test holds the variant that also fills an AccessChargeNote to the same charge
 * and usage as the plain one.
 */
#include "tariffs/access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "tests/tariffs/tariff_test_support.h"

namespace nuvo {
namespace {

using test::at;
using test::Hol;
using test::Sat;
using test::W;

struct Date {
    std::int16_t year, month, day;
};
// Together these dates cover the three price eras: the last day of the first, a day well inside
// the second, the last day of the second and the first day of the third. Moving one of the
// boundary dates by a day can change the era and with it the expected yen.
constexpr Date kBefore1994{1994, 7, 31};
constexpr Date k1995{1995, 1, 10};
constexpr Date kLastDayOf1994Prices{1996, 3, 31};
constexpr Date kApril1996{1996, 4, 1};

// One call of a reading: what it is, and what it must cost given the calls before it.
struct Call {
    const char* what;
    std::int16_t type;
    // Seconds since midnight. An end smaller than the start means the call ran past midnight, and
    // equal values mean no connect time.
    std::int32_t start, end;
    Date date;
    DayType dayType;
    // In yen. In a scenario it holds only after the calls listed before it, because they have
    // already used up allowance or cap.
    std::uint32_t expected;
};

// Updates usage as well as returning the charge, so the caller decides whether calls are
// independent (a new AccessUsage each) or belong to one reading (the same one passed on).
std::uint32_t charge(const Call& c, AccessUsage& usage) {
    return computeAccessCharge(c.start, c.end, c.type, c.date.year, c.date.month, c.date.day,
                               c.dayType, usage);
}

// ---------------------------------------------------------------------------------------------

TEST(AccessTariffEra, changesAtTheStartOfAugust1994AndOfApril1996) {
    struct Case {
        Date date;
        AccessTariffEra era;
    };
    // Besides both sides of each boundary there are two dates whose month alone would mislead:
    // December 1990 comes after August yet is in the first era, and January 2001 comes before
    // April yet is in the last. They fail if months are compared without the year.
    const Case cases[] = {
        {{1994, 7, 31}, AccessTariffEra::Before1994},  {{1994, 8, 1}, AccessTariffEra::From1994},
        {{1996, 3, 31}, AccessTariffEra::From1994},    {{1996, 4, 1}, AccessTariffEra::From1996},
        {{1990, 12, 31}, AccessTariffEra::Before1994}, {{2001, 1, 1}, AccessTariffEra::From1996},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(accessTariffEra(c.date.year, c.date.month, c.date.day), c.era)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
}

TEST(BillableSeconds, dropsTwelveSecondsButKeepsAtLeastOne) {
    struct Case {
        std::int32_t start, end;
        std::uint32_t expected;
    };
    // Twelve seconds come off the connect time and the result is raised to 1 if any time was
    // connected, so 1, 12 and 13 s all give 1 and 14 s gives 2. Only a length of 0 gives 0. From
    // 86390 to 10 the length is 10 + 86400 - 86390 = 20 s, which leaves 8. The last case is the
    // longest call two times of day can express, 86399 s.
    const Case cases[] = {
        {at(10, 0), at(10, 0), 0},       {at(10, 0), at(10, 0, 1), 1},
        {at(10, 0), at(10, 0, 12), 1},   {at(10, 0), at(10, 0, 13), 1},
        {at(10, 0), at(10, 0, 14), 2},
        {at(10, 0), at(10, 2, 12), 120}, {86390, 10, 8},  // across midnight: 20 s
        {at(0, 0), 86399, 86387},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(billableSeconds(c.start, c.end), c.expected) << c.start << " to " << c.end;
    }
}

// ---------------------------------------------------------------------------------------------
// Rules whose charge depends on the call alone: each case with a fresh reading.

TEST(ComputeAccessCharge, chargesEachTypeByItsRule) {
    // Ten minutes are 600 - 12 = 588 billable seconds, and begun units count in full. Type 9 gives
    // 588 / 6 = 98, type 11 gives 588 / 180, so 4 units of 10 yen, and type 13 gives 10 begun
    // minutes of 30 yen. The 168 s of type 3 are 18.67 units of 9 s, so 19 yen. Types 27 and -1
    // lie just outside the valid range on either side and must cost nothing.
    const Call cases[] = {
        {"PC-VAN 9600: 1 billable second", 4, at(10, 0), at(10, 0, 1), k1995, W, 1},
        {"PC-VAN 9600: 13 s is still 1 billable second", 4, at(10, 0), at(10, 0, 13), k1995, W, 1},
        {"PC-VAN 2400: 168 s in 9-s units", 3, at(10, 0), at(10, 3), k1995, W, 19},
        {"People 2400: 588 s", 9, at(10, 0), at(10, 10), k1995, W, 98},
        {"People 9600", 10, at(10, 0), at(10, 10), k1995, W, 196},
        {"People 28800", 17, at(10, 0), at(10, 10), k1995, W, 294},
        {"MasterNet 2400", 18, at(10, 0), at(10, 10), k1995, W, 98},
        {"MasterNet 9600", 19, at(10, 0), at(10, 10), k1995, W, 196},
        {"Tokyo BBS 2400: 4 begun 3-minute units", 11, at(10, 0), at(10, 10), k1995, W, 40},
        {"Tokyo BBS 9600", 12, at(10, 0), at(10, 10), k1995, W, 80},
        {"JRA-VAN Q2 2400: 10 begun minutes", 13, at(10, 0), at(10, 10), k1995, W, 300},
        {"JRA-VAN Q2 9600", 22, at(10, 0), at(10, 10), k1995, W, 900},
        {"COPERNICUS flat high speed: the surcharge only", 21, at(10, 0), at(10, 10), k1995, W,
         150},
        {"PC-VAN flat: fixed fee only", 5, at(10, 0), at(11, 0), k1995, W, 0},
        {"COPERNICUS flat: fixed fee only", 16, at(10, 0), at(11, 0), k1995, W, 0},
        {"no service", 0, at(10, 0), at(11, 0), k1995, W, 0},
        {"a type beyond the list", 27, at(10, 0), at(11, 0), k1995, W, 0},
        {"a negative type", -1, at(10, 0), at(11, 0), k1995, W, 0},
        {"no connect time", 4, at(10, 0), at(10, 0), k1995, W, 0},
    };
    for (const Call& c : cases) {
        SCOPED_TRACE(c.what);
        AccessUsage usage{};
        EXPECT_EQ(charge(c, usage), c.expected);
    }
}

TEST(ComputeAccessCharge, chargesNiftyServeByTheMinuteOfItsEra) {
    // The amounts are minutes times price, less 20 % where the night band applies. An hour is 3588
    // billable seconds, which count as 60 minutes: 600 yen by day in 1995 and 480 at night. The
    // April 1996 hour at 04:00 is also 480, but as 60 * 8 with no reduction; a reduction applied
    // there by mistake would show as 384. The 61 s case tells begun minutes from rounded ones: 2
    // minutes cost 20 yen, where rounding would give 1 minute and 10 yen.
    const Call cases[] = {
        // From April 1996 a minute is rounded: 30 s and less dropped, at least one.
        {"120 s is 2 minutes", 1, at(10, 0), at(10, 2, 12), kApril1996, W, 16},
        {"150 s is 2 minutes", 1, at(10, 0), at(10, 2, 42), kApril1996, W, 16},
        {"151 s is 3 minutes", 1, at(10, 0), at(10, 2, 43), kApril1996, W, 24},
        {"30 s is still one minute", 1, at(10, 0), at(10, 0, 42), kApril1996, W, 8},
        {"no night reduction from April 1996", 1, at(4, 0), at(5, 0), kApril1996, W, 480},
        {"9600 from April 1996", 2, at(10, 0), at(10, 10), kApril1996, W, 200},
        // Before: 10 or 25 yen, and 20 % off inside the night band.
        {"an hour by day", 1, at(13, 0), at(14, 0), k1995, W, 600},
        {"an hour inside 03:00-12:00", 1, at(4, 0), at(5, 0), k1995, W, 480},
        {"ten minutes from 10:00 are inside it too", 1, at(10, 0), at(10, 10), k1995, W, 80},
        {"the start plus 7 s is before 03:00", 1, at(2, 59, 50), at(4, 0), k1995, W, 600},
        {"the start plus 7 s is 03:00", 1, at(2, 59, 53), at(4, 0), k1995, W, 480},
        {"ending at 12:00 is outside the band", 1, at(11, 0), at(12, 0), k1995, W, 600},
        {"9600 by day", 2, at(13, 0), at(13, 10), k1995, W, 250},
        {"9600 at night", 2, at(4, 0), at(4, 10), k1995, W, 200},
        {"91 s rounds to 2 minutes", 1, at(13, 0), at(13, 1, 43), k1995, W, 20},
        // Before August 1994 every begun minute, and the band ends at 08:00.
        {"61 s is 2 begun minutes", 1, at(10, 0), at(10, 1, 13), kBefore1994, W, 20},
        {"an hour inside 03:00-08:00", 1, at(4, 0), at(5, 0), kBefore1994, W, 480},
        {"09:00-10:00 is outside the early band", 1, at(9, 0), at(10, 0), kBefore1994, W, 600},
        {"high speed 2400 before April 1996 is per minute", 25, at(13, 0), at(13, 10), k1995, W,
         100},
        {"high speed 9600 before April 1996 at night", 26, at(4, 0), at(4, 10), k1995, W, 200},
    };
    for (const Call& c : cases) {
        SCOPED_TRACE(c.what);
        AccessUsage usage{};
        EXPECT_EQ(charge(c, usage), c.expected);
    }
}

TEST(ComputeAccessCharge, chargesTheVtxLinesByPiecesOfTheWeekday) {
    // On a weekday each piece is rounded up to its own units, at 30 yen a unit for type 23. Across
    // 19:00 that is 4 units of 180 s and 2 of 300 s, so 6 * 30 = 180. On other days the call stays
    // in one piece: 1188 / 300 gives 4 units, so 120. A two-minute call across 08:00 therefore
    // pays for two units although it would fit into one.
    const Call cases[] = {
        // 600 s by day in 180-s units, 600 s in the evening in 300-s units.
        {"2400 across 19:00", 23, at(18, 50), at(19, 10), k1995, W, 180},
        {"2400 on a Saturday: 1188 billable seconds", 23, at(18, 50), at(19, 10), k1995, Sat, 120},
        {"2400 on a holiday", 23, at(18, 50), at(19, 10), k1995, Hol, 120},
        {"2400 up to midnight", 23, at(23, 50), 0, k1995, W, 60},
        // 300 s before midnight in one unit, 301 s after it in two.
        {"2400 across midnight", 23, at(23, 55), at(0, 5, 1), k1995, W, 30 + 60},
        {"2400 across 08:00: one unit on each side", 23, at(7, 59), at(8, 1), k1995, W, 60},
        // 3600 s before midnight, 28800 s of night and 3600 s of day after it.
        {"2400 from 23:00 to 09:00", 23, at(23, 0), at(9, 0), k1995, W, 360 + 2880 + 600},
        {"9600 across 19:00", 24, at(18, 50), at(19, 10), k1995, W, 210 + 120},
        {"9600 on a holiday", 24, at(18, 50), at(19, 10), k1995, Hol, 240},
    };
    for (const Call& c : cases) {
        SCOPED_TRACE(c.what);
        AccessUsage usage{};
        EXPECT_EQ(charge(c, usage), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Rules that depend on the calls before: each scenario is one reading, in order.

struct Reading {
    const char* what;
    // The order is part of the test data. Moving, adding or removing a call shifts the allowance
    // or cap left for those after it, and their expected values with it.
    std::vector<Call> calls;
};

void expectReading(const Reading& reading) {
    SCOPED_TRACE(reading.what);
    // One usage for all the calls, declared outside the loop so that it builds up. It carries what
    // the code under test recorded, not what was expected, so one wrong call can make later ones
    // fail too; look at the first failure of a reading.
    AccessUsage usage{};
    for (const Call& c : reading.calls) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(charge(c, usage), c.expected);
    }
}

TEST(ComputeAccessCharge, chargesOnlyWhatLiesBeyondAFreeAllowance) {
    // Each first call stops just short of the allowance so that the second one straddles it. For
    // type 6 the first uses 17400 of 18000 s; the second has 1188 s, 600 of them free, and 588 / 9
    // rounds up to 66 yen. In the last reading 170 minutes at the old 10 yen cost 1700 and must
    // leave the allowance untouched; had they counted, the second call would cost 70 instead of 0.
    const Reading readings[] = {
        {"ASCII-net: 5 hours free",
         {{"4 h 50 min 12 s", 6, at(0, 0), at(4, 50, 12), k1995, W, 0},
          {"20 minutes, 588 s of them beyond", 6, at(10, 0), at(10, 20), k1995, W, 66},
          {"10 minutes, all beyond", 6, at(11, 0), at(11, 10), k1995, W, 66}}},
        {"PC-VAN high speed: 5 hours free",
         {{"5 hours, 17988 billable", 15, at(10, 0), at(15, 0), k1995, W, 0},
          {"10 minutes, 576 s beyond", 15, at(16, 0), at(16, 10), k1995, W, 96}}},
        {"NIFTY high speed 2400: 180 minutes free from April 1996",
         {{"10200 billable", 25, at(10, 0), at(12, 50, 12), kApril1996, W, 0},
          {"1200 billable, the last 600 charged", 25, at(13, 0), at(13, 20, 12), kApril1996, W,
           70}}},
        {"NIFTY high speed: calls before April 1996 use none of the allowance",
         {{"10200 billable at the old price", 25, at(10, 0), at(12, 50, 12), kLastDayOf1994Prices,
           W, 1700},
          {"1200 billable, inside the allowance", 25, at(13, 0), at(13, 20, 12), kApril1996, W,
           0}}},
    };
    for (const Reading& r : readings) expectReading(r);
}

TEST(ComputeAccessCharge, sharesAnAllowanceAcrossTheTypesOfOneService) {
    // Types 14 and 20 draw on one allowance of 6000 s, and both orders are tried so that each type
    // is seen using it up for the other. Type 20 also pays 15 yen a minute on all its time, inside
    // the allowance or not: its 600 s cost 75 for the 300 s within, and 75 + 30 for the 300 s
    // beyond. With type 20 first, 5700 s are 95 minutes, 1425 yen, and type 14 then finds only 300
    // s free.
    const Reading readings[] = {
        {"NIFTY high speed: 2400 then 9600",
         {{"2400, 10200 billable", 25, at(10, 0), at(12, 50, 12), kApril1996, W, 0},
          {"9600, 1200 billable, 600 beyond at 15 yen", 26, at(13, 0), at(13, 20, 12), kApril1996,
           W, 150}}},
        {"COPERNICUS: metered, then high speed",
         {{"metered, 5700 billable", 14, at(10, 0), at(11, 35, 12), k1995, W, 0},
          {"high speed, 600 billable: 300 within and 300 beyond", 20, at(12, 0), at(12, 10, 12),
           k1995, W, 75 + 105},
          {"metered, 600 billable, all beyond", 14, at(13, 0), at(13, 10, 12), k1995, W, 60}}},
        {"COPERNICUS: high speed, then metered",
         {{"high speed, 5700 billable, all within", 20, at(10, 0), at(11, 35, 12), k1995, W, 1425},
          {"metered, 600 billable: 300 beyond", 14, at(12, 0), at(12, 10, 12), k1995, W, 30}}},
    };
    for (const Reading& r : readings) expectReading(r);
}

TEST(ComputeAccessCharge, chargesNikkeiMixInTwoStepsUpToItsCap) {
    // Seconds up to 1800 are free, those up to 14400 cost one yen per 3 s and later ones one yen
    // per 6 s, each step rounded up on its own. In the cap reading 4196 + 4800 = 8996 yen are
    // charged after two calls, which leaves 9030 - 8996 = 34 for the third. In the last reading
    // 20000 - 14400 = 5600 s fall in the second step, and 5600 / 6 rounds up to 934.
    const Reading readings[] = {
        {"the first 30 minutes are free",
         {{"1752 s, 1740 billable", 7, at(10, 0), at(10, 29, 12), k1995, W, 0},
          {"612 s: 540 beyond the free 1800 at one yen per 3 s", 7, at(11, 0), at(11, 10, 12),
           k1995, W, 180}}},
        {"the cap of 9030 yen",
         {{"14388 billable: 12588 s at one yen per 3 s", 7, at(10, 0), at(14, 0), k1995, W, 4196},
          // 28776 s past 14400 at one yen per 6 s, and its first 12 s still in the first step.
          {"28788 billable", 7, at(0, 0), at(8, 0), k1995, W, 4796 + 4},
          {"588 billable would be 98, 34 are left", 7, at(15, 0), at(15, 10), k1995, W, 34},
          {"nothing once the cap is reached", 7, at(16, 0), at(16, 1), k1995, W, 0}}},
        {"one call through both steps",
         {{"20000 billable: 12600 s, then 5600 s", 7, at(0, 0), at(5, 33, 32), k1995, W,
           4200 + 934}}},
    };
    for (const Reading& r : readings) expectReading(r);
}

TEST(ComputeAccessCharge, chargesAsahiNetBeyondTwoHoursUpToItsCap) {
    // The first call leaves 7200 - 7188 = 12 s free, so the second pays for 588 - 12 = 576 s, 96
    // yen. That leaves 9000 - 96 = 8904 under the cap, and the third call is cut to exactly this.
    const Reading readings[] = {
        {"ASAHI-net",
         {{"7188 billable, inside 2 hours", 8, at(10, 0), at(12, 0), k1995, W, 0},
          {"588 billable, 576 beyond", 8, at(13, 0), at(13, 10), k1995, W, 96},
          {"86387 billable would be 14398, 8904 are left", 8, at(0, 0), 86399, k1995, W, 8904},
          {"nothing once the cap is reached", 8, at(14, 0), at(14, 10), k1995, W, 0}}},
    };
    for (const Reading& r : readings) expectReading(r);
}

// ---------------------------------------------------------------------------------------------
// Properties over many calls

std::vector<Call> generatedReading(std::int16_t type, int count, unsigned seed) {
    // A fixed seed repeats the same calls on each run with a given standard library. The
    // distributions may produce other numbers with another library, so tests built on this should
    // assert properties and not exact amounts for single calls.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> anyTime(0, 86399);
    std::uniform_int_distribution<int> length(0, 4 * 3600);
    std::uniform_int_distribution<int> dayType(0, 2);
    std::vector<Call> calls;
    for (int i = 0; i < count; ++i) {
        const std::int32_t start = anyTime(random);
        // The modulo carries a call past midnight into a valid time of day. The date stays in
        // April 1996 so that types 25 and 26 go by their allowance, and the trailing 0 only fills
        // the expected field, which charge() does not read.
        calls.push_back({"generated", type, start, (start + length(random)) % 86400, kApril1996,
                         static_cast<DayType>(dayType(random)), 0});
    }
    return calls;
}

TEST(ComputeAccessCharge, neverChargesMoreThanTheCapInOneReading) {
    struct Capped {
        std::int16_t type;
        std::uint32_t cap;
    };
    for (const Capped& capped : {Capped{7, 9030}, Capped{8, 9000}}) {
        SCOPED_TRACE(capped.type);
        AccessUsage usage{};
        std::uint32_t total = 0;
        for (const Call& c : generatedReading(capped.type, 400, 7)) total += charge(c, usage);
        // Equality proves two things at once: the cap is not passed, and the calls were enough to
        // reach it. Type 8 needs 7200 + 9000 * 6 = 61200 s, about 17 hours, which 400 calls
        // averaging two hours exceed many times over.
        EXPECT_EQ(total, capped.cap);  // 400 calls of up to 4 hours reach it
        // The recorded charge must match what was returned, since the room left under the cap is
        // measured from the yen already charged.
        EXPECT_EQ(usage.usageCharge[capped.type], total);
    }
}

TEST(ComputeAccessCharge, givesTheSameChargesToAReadingThatStartsEmpty) {
    // The log reader reads the whole log again on every pass; with a cleared state the second
    // reading charges exactly what the first did, and without one it would not.
    for (std::int16_t type : {6, 7, 8, 14, 15, 20, 25, 26}) {
        SCOPED_TRACE(type);
        const std::vector<Call> reading = generatedReading(type, 60, 11);
        AccessUsage first{};
        std::vector<std::uint32_t> charges;
        for (const Call& c : reading) charges.push_back(charge(c, first));

        // Starts empty like first did, while first keeps everything the whole reading left in it.
        // The loop below charges the same calls to both.
        AccessUsage second{};
        bool anyDiffers = false;
        for (std::size_t i = 0; i < reading.size(); ++i) {
            EXPECT_EQ(charge(reading[i], second), charges[i]);
            // The |= does not short-circuit, so first goes on through the whole reading even after
            // a difference has been found.
            anyDiffers |= charge(reading[i], first) != charges[i];  // not cleared
        }
        // Shows that the type really depends on earlier calls. For a rule that ignored usage the
        // comparison above would hold trivially and prove nothing about clearing.
        EXPECT_TRUE(anyDiffers);
    }
}

TEST(ComputeAccessCharge, takesATimeOutsideTheDayAsNoConnectTime) {
    struct Damaged {
        std::int32_t start, end;
    };
    // One time is out of range in each pair and the other is valid, so both ends are checked
    // separately. 86400 is the first value past the day.
    for (const Damaged& d : {Damaged{-1, 100}, Damaged{100, 86400}, Damaged{90000, 5}}) {
        for (std::int16_t type = 0; type < kBillingTypeCount; ++type) {
            AccessUsage usage{};
            EXPECT_EQ(computeAccessCharge(d.start, d.end, type, 1996, 4, 1, W, usage), 0u) << type;
            // Looks at the entries of all types, not just the one charged, because types that
            // share an allowance could leave seconds under a partner's entry.
            for (int t = 0; t < kBillingTypeCount; ++t) {
                EXPECT_EQ(usage.usageSeconds[t], 0u);
                EXPECT_EQ(usage.usageCharge[t], 0u);
            }
        }
    }
}

}  // namespace
}  // namespace nuvo

namespace nuvo {
namespace {

// The access charge with its note is the plain one, by the same rules and the same usage; the
// note says how it came about.
TEST(AccessChargeNote, GivesThePlainChargeAndTellsTheRuleThatMadeIt) {
    struct Step {
        const char* what;
        std::int16_t type;
        std::int32_t start, end;
        Date date;
        DayType dayType;
        std::uint32_t yen;
        AccessCharging how;
        std::uint32_t allowance;  // seconds of it within the allowance
        std::uint32_t minutes;
        // capHeld marks a charge limited by the cap, and reduced is checked against the note's
        // nightReduced.
        bool capHeld, reduced;
    };
    // The steps form one reading, so the second step of a type depends on its first. Type 7 uses
    // 1740 s of its free 1800 and then has 60 left, which is the allowance expected of the later
    // call; its other 540 s cost 180 yen. Seconds within the allowance are reported even when the
    // charge is 0.
    const Step steps[] = {
        {"PC-VAN per 3 seconds", 4, 36000, 36132, k1995, W, 40, AccessCharging::PerUnit, 0, 0, false, false},
        {"ASCII-net inside its five hours", 6, 0, 17412, k1995, W, 0, AccessCharging::Allowance, 17400, 0, false, false},
        {"and 588 seconds beyond them", 6, 36000, 37200, k1995, W, 66, AccessCharging::Allowance, 600, 0, false, false},
        {"NIFTY at night before 1996: reduced", 1, 14400, 18000, k1995, W, 480, AccessCharging::Minutes, 0, 60, false, true},
        {"NIFTY in 1996: per minute", 1, 36000, 36132, kApril1996, W, 16, AccessCharging::Minutes, 0, 2, false, false},
        {"Nikkei MIX inside its half hour", 7, 36000, 37752, k1995, W, 0, AccessCharging::NikkeiMix, 1740, 0, false, false},
        {"and beyond it", 7, 40000, 40612, k1995, W, 180, AccessCharging::NikkeiMix, 60, 0, false, false},
        {"a fixed fee only", 5, 36000, 39600, k1995, W, 0, AccessCharging::None, 0, 0, false, false},
        {"VTX on a weekday", 23, at(18, 50), at(19, 10), k1995, W, 180, AccessCharging::Vtx, 0, 0, false, false},
    };
    // Two separate usages fed with the same calls. Sharing one would book each call twice and
    // spoil the allowances of the later steps.
    AccessUsage plain{}, noted{};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::uint32_t yen = computeAccessCharge(s.start, s.end, s.type, s.date.year,
                                                      s.date.month, s.date.day, s.dayType, plain);
        AccessChargeNote note;
        EXPECT_EQ(computeAccessCharge(s.start, s.end, s.type, s.date.year, s.date.month,
                                      s.date.day, s.dayType, noted, note),
                  yen);
        EXPECT_EQ(yen, s.yen);
        // Compared after each step, so a difference shows at the call that caused it. The bytes of
        // the whole object are compared, which also covers members added later, but padding in
        // AccessUsage could then make equal values differ.
        EXPECT_EQ(std::memcmp(&plain, &noted, sizeof plain), 0);
        EXPECT_EQ(note.how, s.how);
        EXPECT_EQ(note.billableSeconds, billableSeconds(s.start, s.end));
        EXPECT_EQ(note.allowanceSeconds, s.allowance);
        EXPECT_EQ(note.chargedMinutes, s.minutes);
        EXPECT_EQ(note.capHeld, s.capHeld);
        EXPECT_EQ(note.nightReduced, s.reduced);
    }
    // ASAHI-net's cap of 9000 yen: a call that would pass it is held to what is left, and
    // once it is reached every call says so.
    AccessUsage usage{};
    AccessChargeNote note;
    // 86387 - 7200 = 79187 s beyond the allowance would cost 13198 yen, so this call alone fills
    // the cap of 9000.
    computeAccessCharge(0, 86399, 8, 1995, 1, 10, W, usage, note);
    // Nothing is left under the cap, so this call adds no yen. The note is passed again and the
    // checks below read this call's figures: a beforeCap of 13198 would be the first call's.
    computeAccessCharge(0, 86399, 8, 1995, 1, 11, W, usage, note);
    EXPECT_EQ(note.beforeCap, 14398u);  // 86387 s, all beyond the two hours: 1 yen per 6 s
    EXPECT_TRUE(note.capHeld);
    EXPECT_EQ(usage.usageCharge[8], 9000u);
    // The 588 billable seconds would cost 98 yen, but the cap is already used up, so the charge is
    // 0 and the note still has to report the cap as the reason.
    EXPECT_EQ(computeAccessCharge(0, 600, 8, 1995, 1, 12, W, usage, note), 0u);
    EXPECT_TRUE(note.capHeld);
}

}  // namespace
}  // namespace nuvo
