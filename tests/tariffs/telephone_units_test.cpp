// The call charge counts the units of each hour at once. Here it is held against the plain
// walk of one unit after another over many generated calls, so that every shortcut in the
// counting is shown to give the same units, bands and flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tariff_test_support.h"
#include "tariffs/telephone.h"

namespace nuvo {
namespace {

using test::at;
using test::sameCharge;

constexpr std::int32_t kHourHalfSeconds = 7200;

// One unit after another: each begins at the hour and day type where the previous one ended,
// costs 10 yen, and counts in a band when its hour lies in that band.
CallCharge chargeUnitByUnit(std::int32_t startSeconds, std::uint32_t startDaySeconds,
                            std::uint32_t nextDaySeconds, std::int16_t band, TariffEra era,
                            DayType startDayType, DayType nextDayType) {
    CallCharge charge{};
    if (band == static_cast<std::int16_t>(DistanceBand::Free)) return charge;

    int hour = startSeconds / 3600;
    std::int32_t position = (startSeconds % 3600) * 2;
    std::int32_t remaining = static_cast<std::int32_t>(startDaySeconds) * 2;
    DayType dayType = startDayType;
    std::uint32_t units = 0, nightWeekend = 0, lateNight = 0;
    bool nightWeekendFlag = false, lateNightFlag = false;
    bool passedMidnight = false;

    auto closeStartDay = [&] {
        charge.startDayCharge = units * 10;
        charge.startDayNightWeekendCharge = nightWeekend * 10;
        charge.startDayLateNightCharge = lateNight * 10;
        charge.touchesNightWeekend = nightWeekendFlag ? 1 : 0;
        charge.touchesLateNight = lateNightFlag ? 1 : 0;
    };

    while (remaining > 0) {
        const std::int32_t unit = unitHalfSeconds(band, era, ratePeriod(hour, dayType));
        if (unit == 0) return CallCharge{};
        if (hour >= 22 || hour <= 7 || dayType != DayType::Weekday) {
            ++nightWeekend;
            nightWeekendFlag = true;
        }
        if (hour >= 23 || hour <= 7) {
            ++lateNight;
            lateNightFlag = true;
        }
        remaining -= unit;
        position += unit;
        if (position >= kHourHalfSeconds) {
            ++hour;
            position -= kHourHalfSeconds;
        }
        ++units;
        // Only the start day's midnight hands over to the next day: the last unit of a call
        // of nearly a day may run past the next midnight too, and then simply ends the call.
        if (hour == 24 && !passedMidnight) {
            hour = 0;
            closeStartDay();
            units = nightWeekend = lateNight = 0;
            dayType = nextDayType;
            passedMidnight = true;
            remaining = static_cast<std::int32_t>(nextDaySeconds) * 2 - position;
        }
    }
    if (passedMidnight) {
        charge.nextDayCharge = units * 10;
        charge.nextDayNightWeekendCharge = nightWeekend * 10;
        charge.nextDayLateNightCharge = lateNight * 10;
    } else {
        closeStartDay();
    }
    return charge;
}

struct Call {
    std::int32_t start;
    std::int32_t end;
};

::testing::AssertionResult chargedAlike(Call call, std::int16_t band, TariffEra era,
                                        DayType startDay, DayType nextDay) {
    const CallTimeSplit split = splitCallTime(call.start, call.end, startDay, nextDay, band);
    const CallCharge counted = computeCallCharge(
        call.start, split.startDaySeconds, split.nextDaySeconds, band, era, startDay, nextDay);
    const CallCharge walked = chargeUnitByUnit(call.start, split.startDaySeconds,
                                               split.nextDaySeconds, band, era, startDay, nextDay);
    ::testing::AssertionResult same = sameCharge(counted, walked);
    if (!same) {
        same << "(start " << call.start << ", end " << call.end << ", band " << band << ", era "
             << static_cast<int>(era) << ", day types " << static_cast<int>(startDay) << "/"
             << static_cast<int>(nextDay) << ")";
    }
    return same;
}

constexpr TariffEra kEras[] = {TariffEra::Before1993, TariffEra::From1993, TariffEra::From1996};
constexpr DayType kDayTypes[] = {DayType::Weekday, DayType::Saturday, DayType::Holiday};

TEST(CallChargeByHour, MatchesTheUnitByUnitWalkOverManyGeneratedCalls) {
    std::mt19937 random(19960319);
    std::uniform_int_distribution<std::int32_t> startOfDay(0, 86399);
    // Mostly short calls, then sessions of hours, then calls of up to a whole day.
    std::uniform_int_distribution<std::int32_t> shortCall(0, 600);
    std::uniform_int_distribution<std::int32_t> session(600, 5 * 3600);
    std::uniform_int_distribution<std::int32_t> longCall(5 * 3600, 86399);
    std::uniform_int_distribution<int> kind(0, 2);

    int compared = 0;
    for (std::int16_t band = 0; band <= 9; ++band) {
        for (TariffEra era : kEras) {
            for (DayType startDay : kDayTypes) {
                for (DayType nextDay : kDayTypes) {
                    for (int i = 0; i < 60; ++i) {
                        const std::int32_t start = startOfDay(random);
                        const int k = kind(random);
                        const std::int32_t length = k == 0   ? shortCall(random)
                                                    : k == 1 ? session(random)
                                                             : longCall(random);
                        const Call call{start, (start + length) % 86400};
                        ASSERT_TRUE(chargedAlike(call, band, era, startDay, nextDay));
                        ++compared;
                    }
                }
            }
        }
    }
    EXPECT_EQ(compared, 10 * 3 * 3 * 3 * 60);
}

// Units that end exactly on an hour or on midnight, or straddle them by a fraction of a unit,
// are where counting a whole hour at once could go wrong.
TEST(CallChargeByHour, MatchesTheUnitByUnitWalkAroundHourAndMidnightEdges) {
    const std::int32_t starts[] = {at(0, 0),       at(7, 59, 59),  at(8, 0),   at(18, 59, 57),
                                   at(18, 59, 59), at(21, 59, 50), at(22, 58), at(22, 59, 59),
                                   at(23, 0),      at(23, 50),     at(23, 58), at(23, 59, 59)};
    const std::int32_t lengths[] = {1,   9,   10,  13,   18,   22,   23,   45,    180,  181,
                                    240, 241, 600, 3599, 3600, 3601, 7200, 36000, 86399};
    for (std::int16_t band = 0; band <= 9; ++band) {
        for (TariffEra era : kEras) {
            for (DayType startDay : kDayTypes) {
                for (DayType nextDay : kDayTypes) {
                    for (std::int32_t start : starts) {
                        for (std::int32_t length : lengths) {
                            const Call call{start, (start + length) % 86400};
                            ASSERT_TRUE(chargedAlike(call, band, era, startDay, nextDay));
                        }
                    }
                }
            }
        }
    }
}

// Calls the checks below found across two stretches, so that their figures were compared.
int callsInTwoRuns = 0;

::testing::AssertionResult splitAndChargedAlike(std::int32_t start, std::int32_t end,
                                                std::int16_t band, TariffEra era, DayType startDay,
                                                DayType nextDay) {
    const CallTimeSplit split = splitCallTime(start, end, startDay, nextDay, band);
    const CallCharge charge = computeCallCharge(start, split.startDaySeconds, split.nextDaySeconds,
                                                band, era, startDay, nextDay);
    CallTimeSplit fusedSplit{};
    CallCharge fusedCharge{};
    splitAndChargeCall(start, end, startDay, nextDay, band, era, fusedSplit, fusedCharge);
    ::testing::AssertionResult same = sameCharge(fusedCharge, charge);
    const std::uint32_t splits[][2] = {
        {fusedSplit.startDaySeconds, split.startDaySeconds},
        {fusedSplit.nextDaySeconds, split.nextDaySeconds},
        {fusedSplit.startDayNightWeekendSeconds, split.startDayNightWeekendSeconds},
        {fusedSplit.nextDayNightWeekendSeconds, split.nextDayNightWeekendSeconds},
        {fusedSplit.startDayLateNightSeconds, split.startDayLateNightSeconds},
        {fusedSplit.nextDayLateNightSeconds, split.nextDayLateNightSeconds},
    };
    for (int i = 0; i < 6; ++i) {
        if (splits[i][0] == splits[i][1]) continue;
        if (same) same = ::testing::AssertionFailure();
        same << "split field " << i << " is " << splits[i][0] << ", expected " << splits[i][1]
             << "; ";
    }
    // The figures of a call within one stretch, where it is one, are the same.
    CallInOneRun one{};
    if (isTimeOfDay(start) && isTimeOfDay(end) &&
        chargeInOneRun(callDaysOf(band, era, startDay, nextDay), start, end, one)) {
        const std::uint32_t figures[][2] = {
            {one.seconds, split.startDaySeconds},
            {0, split.nextDaySeconds},
            {one.nightWeekend ? one.seconds : 0, split.startDayNightWeekendSeconds},
            {one.lateNight ? one.seconds : 0, split.startDayLateNightSeconds},
            {one.yen, charge.startDayCharge},
            {0, charge.nextDayCharge},
            {one.nightWeekend ? one.yen : 0, charge.startDayNightWeekendCharge},
            {one.lateNight ? one.yen : 0, charge.startDayLateNightCharge},
            {one.nightWeekend && one.yen != 0 ? 1u : 0u,
             static_cast<std::uint32_t>(charge.touchesNightWeekend)},
            {one.lateNight && one.yen != 0 ? 1u : 0u,
             static_cast<std::uint32_t>(charge.touchesLateNight)},
        };
        for (int i = 0; i < 10; ++i) {
            if (figures[i][0] == figures[i][1]) continue;
            if (same) same = ::testing::AssertionFailure();
            same << "one-run figure " << i << " is " << figures[i][0] << ", expected "
                 << figures[i][1] << "; ";
        }
    }
    // And those of a call across two stretches, where it is one.
    CallOnStartDay two{};
    if (isTimeOfDay(start) && isTimeOfDay(end) &&
        chargeInTwoRuns(callDaysOf(band, era, startDay, nextDay), start, end, two)) {
        ++callsInTwoRuns;
        const std::uint32_t figures[][2] = {
            {two.seconds, split.startDaySeconds},
            {0, split.nextDaySeconds},
            {two.nightWeekendSeconds, split.startDayNightWeekendSeconds},
            {two.lateNightSeconds, split.startDayLateNightSeconds},
            {0, split.nextDayNightWeekendSeconds},
            {0, split.nextDayLateNightSeconds},
            {two.yen, charge.startDayCharge},
            {0, charge.nextDayCharge},
            {two.nightWeekendYen, charge.startDayNightWeekendCharge},
            {two.lateNightYen, charge.startDayLateNightCharge},
            {0, charge.nextDayNightWeekendCharge},
            {0, charge.nextDayLateNightCharge},
            {two.nightWeekendYen != 0 ? 1u : 0u,
             static_cast<std::uint32_t>(charge.touchesNightWeekend)},
            {two.lateNightYen != 0 ? 1u : 0u, static_cast<std::uint32_t>(charge.touchesLateNight)},
        };
        for (int i = 0; i < 14; ++i) {
            if (figures[i][0] == figures[i][1]) continue;
            if (same) same = ::testing::AssertionFailure();
            same << "two-run figure " << i << " is " << figures[i][0] << ", expected "
                 << figures[i][1] << "; ";
        }
    }
    if (!same) {
        same << "(start " << start << ", end " << end << ", band " << band << ", era "
             << static_cast<int>(era) << ", day types " << static_cast<int>(startDay) << "/"
             << static_cast<int>(nextDay) << ")";
    }
    return same;
}

// The reader's split and charge in one, and its figures of a call within one stretch and across
// two: every
// start within a few seconds of each hour's edges and a sample of the rest, lengths within an
// hour and across hours and midnight, times that are none, bands and eras without units.
TEST(SplitAndCharge, GivesWhatTheSplitAndTheChargeOfTheCallGive) {
    std::vector<std::int32_t> starts = {-1, 86400, 86399};
    for (int hour = 0; hour < 24; ++hour) {
        for (const std::int32_t into : {0, 1, 2, 599, 1799, 3540, 3597, 3598, 3599})
            starts.push_back(hour * 3600 + into);
    }
    std::mt19937 random(1993);
    for (int i = 0; i < 40; ++i) starts.push_back(static_cast<std::int32_t>(random() % 86400));
    const std::int32_t lengths[] = {0,    1,    2,    3,    9,     13,   14,   22,
                                    23,   45,   61,   180,  599,   1800, 3598, 3599,
                                    3600, 3601, 7199, 7200, 50000, 86399};
    const TariffEra eras[] = {TariffEra::Before1993, TariffEra::From1993, TariffEra::From1996,
                              static_cast<TariffEra>(2)};
    int compared = 0;
    for (std::int16_t band = -1; band <= 10; ++band) {
        for (TariffEra era : eras) {
            for (DayType startDay : kDayTypes) {
                for (DayType nextDay : kDayTypes) {
                    for (const std::int32_t start : starts) {
                        for (const std::int32_t length : lengths) {
                            const std::int32_t end = isTimeOfDay(start)
                                                         ? (start + length) % 86400
                                                         : static_cast<std::int32_t>(length);
                            ASSERT_TRUE(
                                splitAndChargedAlike(start, end, band, era, startDay, nextDay));
                            ++compared;
                        }
                    }
                    ASSERT_TRUE(splitAndChargedAlike(3600, -5, band, era, startDay, nextDay));
                    ASSERT_TRUE(splitAndChargedAlike(3600, 86400, band, era, startDay, nextDay));
                }
            }
        }
    }
    // And calls of any start and end.
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t start = static_cast<std::int32_t>(random() % 86400);
        const std::int32_t end = static_cast<std::int32_t>(random() % 86400);
        const std::int16_t band = static_cast<std::int16_t>(random() % 10);
        ASSERT_TRUE(splitAndChargedAlike(start, end, band, eras[random() % 3],
                                         kDayTypes[random() % 3], kDayTypes[random() % 3]));
    }
    EXPECT_GT(compared, 1500000);
    EXPECT_GT(callsInTwoRuns, 100000);
}

TEST(CallChargeByHour, UnitByUnitWalkGivesTheKnownChargesItIsComparedWith) {
    // The reference itself must be right: two published cases across an hour and midnight.
    const CallCharge evening =
        chargeUnitByUnit(at(18, 58), 240, 0, 7, TariffEra::From1993, test::W, test::W);
    EXPECT_EQ(evening.startDayCharge, 150u);
    const CallCharge midnight =
        chargeUnitByUnit(at(23, 50), 600, 1800, 0, TariffEra::From1993, test::W, test::W);
    EXPECT_EQ(midnight.startDayCharge, 30u);
    EXPECT_EQ(midnight.nextDayCharge, 70u);
}

}  // namespace
}  // namespace nuvo
