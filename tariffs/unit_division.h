// Dividing by a unit length by a multiplication, for the loops that count the begun units of
// every logged call. With m = ceil(2^40 / unit) = (2^40 + e) / unit, e < unit, x * m / 2^40
// exceeds x / unit by x * e / (unit * 2^40), which for x below 2^17 and a unit below 2^11 stays
// under 1 / unit: the floor is the quotient.
#pragma once

#include <cstdint>

namespace nuvo::detail {

inline constexpr int kReciprocalShift = 40;
// The bounds of the argument above, which callers check against their tables at compile time.
inline constexpr std::uint32_t kUnitLimit = 1u << 11;      // units below this
inline constexpr std::uint64_t kDividendLimit = 1u << 17;  // dividends below this

// 0 for a unit of 0, which has nothing to divide.
constexpr std::uint64_t reciprocalOf(std::uint32_t unit) noexcept {
    return unit == 0 ? 0 : ((std::uint64_t{1} << kReciprocalShift) + unit - 1) / unit;
}

// x / unit, given the unit's reciprocalOf, for x and the unit within the bounds above.
constexpr std::uint32_t quotientBy(std::uint64_t x, std::uint64_t reciprocal) noexcept {
    return static_cast<std::uint32_t>((x * reciprocal) >> kReciprocalShift);
}

}  // namespace nuvo::detail
