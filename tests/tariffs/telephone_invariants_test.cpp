// Properties of the telephone tariff over many generated calls: every band, era and pair of
// day types, starts and ends all over the day, many of them across midnight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "tariffs/telephone.h"

#include "tests/tariffs/tariff_test_support.h"

namespace nuvo {
namespace {

// Times are seconds after midnight, 0 to 86399. An end smaller than the start means that the call
// ran over midnight, and only then does nextType have a say in the result.
struct Call {
    std::int32_t start;
    std::int32_t end;
    std::int16_t band;
    TariffEra era;
    DayType startType;
    DayType nextType;
};

std::vector<Call> generatedCalls(int count) {
    // The fixed seed makes a failing call come back on the next run. Each draw moves the generator
    // on, so adding or removing one changes all the calls after it.
    std::mt19937 random(19960319);
    std::uniform_int_distribution<int> anyTime(0, 86399);
    std::uniform_int_distribution<int> band(0, kDistanceBandCount - 1);
    // Eras and day types are drawn as plain numbers and cast below, so these ranges have to follow
    // the values of TariffEra and DayType.
    std::uniform_int_distribution<int> era(-1, 1);
    std::uniform_int_distribution<int> dayType(0, 2);
    std::uniform_int_distribution<int> shape(0, 3);
    std::uniform_int_distribution<int> shortLength(0, 900);
    std::vector<Call> calls;
    calls.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Call call{};
        call.start = anyTime(random);
        switch (shape(random)) {
            case 0:
                call.end = anyTime(random);
                break;  // half of these cross midnight
            case 1:
                // The remainder brings an end past midnight back into the day: 86000 + 900 becomes
                // 500. A drawn length of 0 gives a call without connect time, which the tests must
                // also stand.
                call.end = (call.start + shortLength(random)) % 86400;
                break;
            case 2:  // around midnight, where the carry-over happens
                // The start falls in 85499 to 86399 and the end in 0 to 900, so the start is
                // always the later number. An end of 0 is a call that stops exactly at midnight.
                call.start = 86400 - 1 - shortLength(random);
                call.end = shortLength(random);
                break;
            default:  // around an hour boundary, where the rate changes
                // The drawn time is cut down to its hour and the start put into that hour's last
                // minute: 40000 lies in hour 11, so the start is 43199 less 0 to 59 seconds.
                call.start = (anyTime(random) / 3600) * 3600 + 3600 - 1 - shortLength(random) % 60;
                call.start = std::clamp(call.start, 0, 86399);
                call.end = (call.start + shortLength(random)) % 86400;
                break;
        }
        call.band = static_cast<std::int16_t>(band(random));
        call.era = static_cast<TariffEra>(era(random));
        call.startType = static_cast<DayType>(dayType(random));
        call.nextType = static_cast<DayType>(dayType(random));
        calls.push_back(call);
    }
    return calls;
}

std::uint32_t connectSeconds(const Call& call) {
    // Adding a day before taking the remainder keeps the value from going negative: 23:59 to 00:01
    // is 60 - 86340 + 86400 = 120. Equal times give 0, so a call of exactly 24 hours cannot be
    // told from an empty one.
    return static_cast<std::uint32_t>((call.end - call.start + 86400) % 86400);
}

struct Result {
    CallTimeSplit split;
    CallCharge charge;
};

Result charge(const Call& call) {
    Result r{};
    // The split has to come first, because its seconds for the two days are what computeCallCharge
    // takes in place of an end time.
    r.split = splitCallTime(call.start, call.end, call.startType, call.nextType, call.band);
    r.charge = computeCallCharge(call.start, r.split.startDaySeconds, r.split.nextDaySeconds,
                                 call.band, call.era, call.startType, call.nextType);
    return r;
}

const std::vector<Call>& calls() {
    // Built on first use and then shared, so the tests that go through calls() look at the same
    // 20000 calls.
    static const std::vector<Call> generated = generatedCalls(20000);
    return generated;
}

TEST(TelephoneInvariants, startDayAndNextDaySecondsAddUpToTheConnectTime) {
    for (const Call& call : calls()) {
        const CallTimeSplit s = charge(call).split;
        ASSERT_EQ(s.startDaySeconds + s.nextDaySeconds, connectSeconds(call))
            << call.start << " to " << call.end;
        // Only an end before the start may leave seconds on the next day. The reverse does not
        // hold, since an end of 0 leaves none either.
        if (call.start <= call.end) {
            ASSERT_EQ(s.nextDaySeconds, 0u);
        }
    }
}

TEST(TelephoneInvariants, bandSecondsNeverExceedTheSecondsOfTheirDay) {
    for (const Call& call : calls()) {
        const CallTimeSplit s = charge(call).split;
        ASSERT_LE(s.startDayNightWeekendSeconds, s.startDaySeconds);
        ASSERT_LE(s.nextDayNightWeekendSeconds, s.nextDaySeconds);
        ASSERT_LE(s.startDayLateNightSeconds, s.startDaySeconds);
        ASSERT_LE(s.nextDayLateNightSeconds, s.nextDaySeconds);
        // 23:00-08:00 lies inside 22:00-08:00, and every day but a weekday is wholly inside.
        ASSERT_LE(s.startDayLateNightSeconds, s.startDayNightWeekendSeconds);
        ASSERT_LE(s.nextDayLateNightSeconds, s.nextDayNightWeekendSeconds);
    }
}

TEST(TelephoneInvariants, everyChargeIsAWholeNumberOfTenYenUnits) {
    for (const Call& call : calls()) {
        const CallCharge c = charge(call).charge;
        for (std::uint32_t yen :
             {c.startDayCharge, c.nextDayCharge, c.startDayNightWeekendCharge,
              c.nextDayNightWeekendCharge, c.startDayLateNightCharge, c.nextDayLateNightCharge}) {
            ASSERT_EQ(yen % 10, 0u);
        }
    }
}

TEST(TelephoneInvariants, bandChargesNeverExceedTheChargeOfTheirDay) {
    for (const Call& call : calls()) {
        const CallCharge c = charge(call).charge;
        ASSERT_LE(c.startDayNightWeekendCharge, c.startDayCharge);
        ASSERT_LE(c.nextDayNightWeekendCharge, c.nextDayCharge);
        ASSERT_LE(c.startDayLateNightCharge, c.startDayCharge);
        ASSERT_LE(c.nextDayLateNightCharge, c.nextDayCharge);
        // The two flags speak of the start day alone. A call that reaches the night band only
        // after midnight would leave them at 0.
        ASSERT_EQ(c.touchesNightWeekend != 0, c.startDayNightWeekendCharge != 0);
        ASSERT_EQ(c.touchesLateNight != 0, c.startDayLateNightCharge != 0);
    }
}

TEST(TelephoneInvariants, theUnitsJustCoverTheCall) {
    for (const Call& call : calls()) {
        const CallCharge c = charge(call).charge;
        const std::uint32_t units = (c.startDayCharge + c.nextDayCharge) / 10;
        // Unit lengths are kept in half-seconds because some are not whole seconds, 22.5 s for
        // one, so the connect time is doubled to match.
        const std::uint32_t halfSeconds = connectSeconds(call) * 2;
        // These calls must leave before the bounds below: with no units, units - 1 would wrap
        // around to a huge unsigned number.
        if (call.band == static_cast<std::int16_t>(DistanceBand::Free) || halfSeconds == 0) {
            ASSERT_EQ(units, 0u);
            continue;
        }
        std::uint32_t shortest = UINT32_MAX;
        std::uint32_t longest = 0;
        // A call may mix rates, so the number of units is held between bounds from the longest and
        // the shortest unit. For band 7 from 1993, 18:58 to 19:02 is 480 half-seconds and 15
        // units: 15 * 60 = 900 covers them, and 14 * 26 = 364 is still short of them.
        for (RatePeriod p : {RatePeriod::Night, RatePeriod::Evening, RatePeriod::Day}) {
            shortest = std::min<std::uint32_t>(shortest, unitHalfSeconds(call.band, call.era, p));
            longest = std::max<std::uint32_t>(longest, unitHalfSeconds(call.band, call.era, p));
        }
        // Enough units to cover the call, and not one that begins after it ended.
        ASSERT_GE(units * longest, halfSeconds) << call.start << " to " << call.end;
        ASSERT_LT((units - 1) * shortest, halfSeconds) << call.start << " to " << call.end;
        if (call.start > call.end) {
            ASSERT_EQ(c.touchesNightWeekend, 1);  // a unit of hour 23 always begins
            ASSERT_EQ(c.touchesLateNight, 1);
        }
    }
}

// The same tariff told the other way: walk absolute time from the call's start, one unit
// after the other, and give each unit to the day and the bands of the moment it begins.
CallCharge walkedInAbsoluteTime(const Call& call) {
    CallCharge c{};
    const std::int64_t dayHalf = 172800;
    // The end is put on the same line of time as the start, past 172800 half-seconds for a call
    // over midnight. As the connect time is below 24 hours, the walk cannot reach a third day.
    const std::int64_t end = (call.start + static_cast<std::int64_t>(connectSeconds(call))) * 2;
    for (std::int64_t t = call.start * 2LL; t < end;) {
        const bool nextDay = t >= dayHalf;
        const int hour = static_cast<int>((t % dayHalf) / 7200);
        const DayType type = nextDay ? call.nextType : call.startType;
        const std::uint16_t unit = unitHalfSeconds(call.band, call.era, ratePeriod(hour, type));
        // A unit length of 0 marks a call that is not charged. Without this return t would never
        // move and the loop would not end.
        if (unit == 0) return CallCharge{};
        // Outside weekdays every hour counts as night-and-weekend, but the late-night band goes by
        // the clock alone.
        const bool nightWeekend = hour >= 22 || hour <= 7 || type != DayType::Weekday;
        const bool lateNight = hour >= 23 || hour <= 7;
        (nextDay ? c.nextDayCharge : c.startDayCharge) += 10;
        if (nightWeekend) {
            (nextDay ? c.nextDayNightWeekendCharge : c.startDayNightWeekendCharge) += 10;
            if (!nextDay) c.touchesNightWeekend = 1;
        }
        if (lateNight) {
            (nextDay ? c.nextDayLateNightCharge : c.startDayLateNightCharge) += 10;
            if (!nextDay) c.touchesLateNight = 1;
        }
        // The step is not cut at an hour or at midnight, so a unit begun at 23:58 shortens what is
        // left to pay on the next day without any carry-over being worked out.
        t += unit;
    }
    return c;
}

TEST(TelephoneInvariants, agreesWithAWalkInAbsoluteTime) {
    for (const Call& call : calls()) {
        const CallCharge actual = charge(call).charge;
        const CallCharge expected = walkedInAbsoluteTime(call);
        SCOPED_TRACE(testing::Message() << call.start << " to " << call.end << " band " << call.band
                                        << " era " << static_cast<int>(call.era));
        ASSERT_TRUE(test::sameCharge(actual, expected));
    }
}

TEST(TelephoneInvariants, aCallsChargeDoesNotDependOnTheCallsBeforeIt) {
    const std::vector<Call>& forward = calls();
    std::vector<Result> first;
    first.reserve(forward.size());
    for (const Call& call : forward) first.push_back(charge(call));
    // The same calls again, last first.
    for (std::size_t i = forward.size(); i-- > 0;) {
        const Result again = charge(forward[i]);
        ASSERT_EQ(again.charge.startDayCharge, first[i].charge.startDayCharge);
        ASSERT_EQ(again.charge.nextDayCharge, first[i].charge.nextDayCharge);
        ASSERT_EQ(again.charge.startDayLateNightCharge, first[i].charge.startDayLateNightCharge);
        ASSERT_EQ(again.charge.nextDayNightWeekendCharge,
                  first[i].charge.nextDayNightWeekendCharge);
    }
}

}  // namespace
}  // namespace nuvo

namespace nuvo {
namespace {

// The units by hour come from the walk that gives the charge: the same charge, each day's
// units making its yen, units only in the hours the call is connected.
TEST(TelephoneUnitsByHour, MakeTheChargeOfEachDayAndLieInTheCallsHours) {
    for (const Call& c : generatedCalls(20000)) {
        const CallTimeSplit split = splitCallTime(c.start, c.end, c.startType, c.nextType, c.band);
        const CallCharge plain = computeCallCharge(c.start, split.startDaySeconds,
                                                   split.nextDaySeconds, c.band, c.era,
                                                   c.startType, c.nextType);
        CallUnits units;
        const CallCharge counted = computeCallCharge(c.start, split.startDaySeconds,
                                                     split.nextDaySeconds, c.band, c.era,
                                                     c.startType, c.nextType, units);
        // Asking for the units must not change the charge.
        ASSERT_TRUE(test::sameCharge(counted, plain));
        std::uint32_t yen[2] = {};
        for (int day = 0; day < 2; ++day) {
            const std::uint32_t seconds = day == 0 ? split.startDaySeconds : split.nextDaySeconds;
            const int from = day == 0 ? c.start / 3600 : 0;
            // The last connected second decides the last hour: 3600 s from 10:00 end at 11:00:00,
            // and (36000 + 3600 - 1) / 3600 is still 10. With no seconds on that day, -1 puts all
            // 24 hours outside the call, so none may hold a unit.
            const int to = seconds == 0 ? -1 : ((day == 0 ? c.start : 0) + int(seconds) - 1) / 3600;
            for (int hour = 0; hour < 24; ++hour) {
                yen[day] += 10u * units.begun[day][hour];
                if (hour < from || hour > to) {
                    ASSERT_EQ(units.begun[day][hour], 0) << hour;
                }
            }
        }
        ASSERT_EQ(yen[0], plain.startDayCharge);
        ASSERT_EQ(yen[1], plain.nextDayCharge);
    }
    // Band 7 in era 0 from 18:58 to 19:02: ten day-rate units, the tenth begun at 18:59:57,
    // and five evening units.
    CallUnits units;
    // Units of 13 s from 18:58 begin up to 117 s into the call. The tenth ends at 19:00:10, and
    // the remaining 110 s take five units of 22.5 s.
    computeCallCharge(test::at(18, 58), 240, 0, 7, TariffEra::From1993, test::W, test::W, units);
    EXPECT_EQ(units.begun[0][18], 10);
    EXPECT_EQ(units.begun[0][19], 5);
}

}  // namespace
}  // namespace nuvo
