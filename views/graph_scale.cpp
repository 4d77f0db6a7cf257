#include "views/graph_scale.h"

#include <algorithm>
#include <span>

namespace nuvo {

namespace {

// ceil(x / 10): a value brought into the table's range never ends below the true value.
constexpr std::uint32_t tenthRoundedUp(std::uint32_t x) noexcept {
    return (x - 1) / 10 + 1;
}

struct TotalScaleRow {
    std::uint32_t upTo;
    int divisions;
    std::uint32_t step;
};

// clang-format off
// Values up to 10 are scaled as they are.
constexpr TotalScaleRow kSmallTotals[] = {
    // up to  divisions  step
    {5,       5,         1},
    {8,       4,         2},
    {10,      5,         2},
};
// Values 11..100, after reduction by powers of ten; the step is multiplied back.
constexpr TotalScaleRow kTotals[] = {
    {12,      6,         2},
    {15,      5,         3},
    {20,      5,         4},
    {25,      5,         5},
    {30,      6,         5},
    {40,      4,         10},
    {50,      5,         10},
    {60,      6,         10},
    {75,      5,         15},
    {80,      4,         20},
    {100,     5,         20},
};
// clang-format on

struct StepRow {
    std::uint32_t upTo;
    std::uint32_t step;
};

struct DailyStepTable {
    int divisions;
    std::span<const StepRow> small;   // largest values up to 10, as they are
    std::span<const StepRow> scaled;  // 10..99 after reduction; the last row takes the rest
};

// clang-format off
// {up to, step}, by the number of divisions.
constexpr StepRow kSmall4[] = {{3, 1}, {7, 2}, {10, 3}};
constexpr StepRow kSmall5[] = {{4, 1}, {9, 2}, {10, 3}};
constexpr StepRow kSmall6[] = {{5, 1}, {10, 2}};
constexpr StepRow kScaled4[] = {{11, 3}, {15, 4}, {19, 5}, {31, 8}, {39, 10}, {59, 15}, {79, 20}, {99, 25}};
constexpr StepRow kScaled5[] = {{14, 3}, {19, 4}, {24, 5}, {39, 8}, {49, 10}, {74, 15}, {99, 20}};
constexpr StepRow kScaled6[] = {{11, 2}, {17, 3}, {23, 4}, {29, 5}, {47, 8}, {59, 10}, {89, 15}, {99, 20}};

constexpr DailyStepTable kDailySteps[] = {
    {4, kSmall4, kScaled4},
    {5, kSmall5, kScaled5},
    {6, kSmall6, kScaled6},
};
// clang-format on

std::uint32_t firstStep(std::span<const StepRow> rows, std::uint32_t value) noexcept {
    for (const StepRow& row : rows)
        if (value <= row.upTo) return row.step;
    return rows.back().step;
}

}  // namespace

TotalScale chooseTotalScale(std::uint32_t value) noexcept {
    if (value <= 10) {
        for (const TotalScaleRow& row : kSmallTotals)
            if (value <= row.upTo) return {row.step, row.divisions};
    }
    std::uint32_t m = 1;
    while (value > 100) {
        value = tenthRoundedUp(value);
        m *= 10;
    }
    for (const TotalScaleRow& row : kTotals)
        if (value <= row.upTo) return {row.step * m, row.divisions};
    return {kTotals[std::size(kTotals) - 1].step * m, kTotals[std::size(kTotals) - 1].divisions};
}

std::uint32_t chooseDailyStep(int divisions, std::uint32_t largest) noexcept {
    // Divisions come from chooseTotalScale; any other count is read as five.
    const DailyStepTable* table = &kDailySteps[1];
    for (const DailyStepTable& t : kDailySteps)
        if (t.divisions == divisions) table = &t;
    if (largest <= 10) return firstStep(table->small, largest);
    std::uint32_t m = 1;
    // Reduced while at least 100 (not above it), so the scaled rows see 10..99.
    while (largest >= 100) {
        largest = tenthRoundedUp(largest);
        m *= 10;
    }
    return firstStep(table->scaled, largest) * m;
}

int plotHeightOf(std::uint64_t value, int divisions, std::uint32_t step) noexcept {
    const std::uint64_t q =
        value * kPlotHeight /
        (static_cast<std::uint64_t>(std::max(divisions, 1)) * std::max<std::uint32_t>(step, 1));
    return static_cast<int>(std::min<std::uint64_t>(q, 100000));
}

}  // namespace nuvo
