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

}  // namespace nuvo
