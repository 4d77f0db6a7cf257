// The value scales of the daily graph: a grid of 4 to 6 divisions with round steps, chosen for
// the projected total and then, for the same divisions, for the largest daily value.
#pragma once

#include <cstdint>

namespace nuvo {

struct TotalScale {
    std::uint32_t step;
    int divisions;  // 4, 5 or 6
    friend bool operator==(const TotalScale&, const TotalScale&) = default;
};

// divisions * step >= value.
TotalScale chooseTotalScale(std::uint32_t value) noexcept;

// For 4, 5 or 6 divisions: divisions * step > largest, so the tallest bar stays below the top
// grid line.
std::uint32_t chooseDailyStep(int divisions, std::uint32_t largest) noexcept;

// The plot's height in pixels from the zero line to the top grid line.
inline constexpr int kPlotHeight = 175;

// The height of `value` on an axis of `divisions` steps over the plot; values far above the
// axis are held where they are still far above the bitmap.
int plotHeightOf(std::uint64_t value, int divisions, std::uint32_t step) noexcept;

}  // namespace nuvo
