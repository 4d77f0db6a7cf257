/*
 * Checks how a graph axis is divided for a given largest value, first by tables of exact results
 * and then by sweeps over wide ranges. One function picks both step and division count for a
 * total; the other takes the division count as given and picks only the step. The total's top line
 * may equal the value, while the daily top line must lie strictly above it.
 */
#include "views/graph_scale.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace nuvo {
namespace {

struct TotalCase {
    std::uint32_t value;
    // Step first, then divisions: {2, 4} is four divisions of 2, so the axis ends at 8.
    TotalScale expected;
};

TEST(ChooseTotalScale, picksTheFirstRowThatHoldsTheValue) {
    // Values sit in pairs at both ends of a row, so a shifted limit shows up. Rounding up repeats
    // at each reduction: 12345 becomes 1235, 124, then 13 with m = 1000, and the row {3, 5} gives
    // {3000, 5}.
    const TotalCase cases[] = {
        {0, {1, 5}},
        {5, {1, 5}},
        {6, {2, 4}},
        {8, {2, 4}},
        {9, {2, 5}},
        {10, {2, 5}},
        {11, {2, 6}},
        {12, {2, 6}},
        {13, {3, 5}},
        {15, {3, 5}},
        {16, {4, 5}},
        {20, {4, 5}},
        {21, {5, 5}},
        {25, {5, 5}},
        {26, {5, 6}},
        {30, {5, 6}},
        {31, {10, 4}},
        {40, {10, 4}},
        {41, {10, 5}},
        {50, {10, 5}},
        {51, {10, 6}},
        {60, {10, 6}},
        {61, {15, 5}},
        {75, {15, 5}},
        {76, {20, 4}},
        {80, {20, 4}},
        {81, {20, 5}},
        {100, {20, 5}},
        // Reduced by tenths rounded up: 101 is 11 with m = 10.
        {101, {20, 6}},
        {120, {20, 6}},
        {121, {30, 5}},
        {1000, {200, 5}},
        {1001, {200, 6}},
        {12345, {3000, 5}},
        {3110, {1000, 4}},
        {4000000000u, {1000000000, 4}},
    };
    for (const TotalCase& c : cases) EXPECT_EQ(chooseTotalScale(c.value), c.expected) << c.value;
}

TEST(ChooseTotalScale, alwaysReachesTheValueWithFourToSixDivisions) {
    // Tries each value below 2000, where rows change often, then samples every 37th.
    for (std::uint32_t v = 0; v < 200000; v += (v < 2000 ? 1 : 37)) {
        const TotalScale s = chooseTotalScale(v);
        ASSERT_GE(s.divisions, 4) << v;
        ASSERT_LE(s.divisions, 6) << v;
        ASSERT_GE(static_cast<std::uint64_t>(s.divisions) * s.step, v) << v;
    }
}

struct DailyCase {
    int divisions;
    std::uint32_t largest;
    std::uint32_t step;
};

TEST(ChooseDailyStep, picksTheStepByDivisionsAndLargestValue) {
    // Steps change where the top line would only equal the value: with 4 divisions, 3 takes step
    // 1, but 4 needs step 2.
    const DailyCase cases[] = {
        {4, 0, 1},
        {4, 3, 1},
        {4, 4, 2},
        {4, 7, 2},
        {4, 8, 3},
        {4, 10, 3},
        {4, 11, 3},
        {4, 12, 4},
        {4, 31, 8},
        {4, 32, 10},
        {4, 80, 25},
        {4, 99, 25},
        {5, 4, 1},
        {5, 5, 2},
        {5, 9, 2},
        {5, 10, 3},
        {5, 14, 3},
        {5, 15, 4},
        {5, 49, 10},
        {5, 50, 15},
        {5, 75, 20},
        {5, 99, 20},
        // At 100 the value is reduced (>=, not >): 10 with m = 10 gives 30.
        {5, 100, 30},
        {5, 1234, 300},
        {6, 5, 1},
        {6, 6, 2},
        {6, 10, 2},
        {6, 11, 2},
        {6, 12, 3},
        {6, 90, 20},
        {6, 99, 20},
        {6, 100, 20},
        {6, 101, 20},
        {6, 111, 30},
    };
    for (const DailyCase& c : cases) {
        EXPECT_EQ(chooseDailyStep(c.divisions, c.largest), c.step)
            << c.divisions << " divisions, largest " << c.largest;
    }
}

TEST(ChooseDailyStep, keepsTheTallestBarBelowTheTopGridLine) {
    for (int divisions = 4; divisions <= 6; ++divisions) {
        for (std::uint32_t v = 0; v < 200000; v += (v < 2000 ? 1 : 41)) {
            // Strictly greater, so a bar never touches the top line.
            ASSERT_GT(static_cast<std::uint64_t>(divisions) * chooseDailyStep(divisions, v), v)
                << divisions << " " << v;
        }
    }
}

}  // namespace
}  // namespace nuvo
