// Shared by the tariff tests: shorthands for day types and times of day as a call log gives
// them, and a comparison of whole call charges that names the field that differs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "records/records.h"
#include "tariffs/telephone.h"

namespace nuvo::test {

inline constexpr DayType W = DayType::Weekday;
inline constexpr DayType Sat = DayType::Saturday;
inline constexpr DayType Hol = DayType::Holiday;

// Seconds after midnight of h:m:s.
constexpr std::int32_t at(int h, int m, int s = 0) {
    return h * 3600 + m * 60 + s;
}

// Every field of two charges, for ASSERT_TRUE / EXPECT_TRUE.
inline ::testing::AssertionResult sameCharge(const CallCharge& actual, const CallCharge& expected) {
    struct Field {
        const char* name;
        std::uint32_t actual, expected;
    } fields[] = {
        {"startDayCharge", actual.startDayCharge, expected.startDayCharge},
        {"nextDayCharge", actual.nextDayCharge, expected.nextDayCharge},
        {"startDayNightWeekendCharge", actual.startDayNightWeekendCharge,
         expected.startDayNightWeekendCharge},
        {"nextDayNightWeekendCharge", actual.nextDayNightWeekendCharge,
         expected.nextDayNightWeekendCharge},
        {"startDayLateNightCharge", actual.startDayLateNightCharge,
         expected.startDayLateNightCharge},
        {"nextDayLateNightCharge", actual.nextDayLateNightCharge, expected.nextDayLateNightCharge},
        {"touchesNightWeekend", static_cast<std::uint32_t>(actual.touchesNightWeekend),
         static_cast<std::uint32_t>(expected.touchesNightWeekend)},
        {"touchesLateNight", static_cast<std::uint32_t>(actual.touchesLateNight),
         static_cast<std::uint32_t>(expected.touchesLateNight)},
    };
    bool same = true;
    ::testing::Message differences;
    for (const Field& f : fields) {
        if (f.actual == f.expected) continue;
        same = false;
        differences << f.name << " is " << f.actual << ", expected " << f.expected << "; ";
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences;
}

}  // namespace nuvo::test
