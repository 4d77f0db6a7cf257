// Shorthands for the tariff tests: day types and times of day as a call log gives them.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace nuvo::test {

inline constexpr DayType W = DayType::Weekday;
inline constexpr DayType Sat = DayType::Saturday;
inline constexpr DayType Hol = DayType::Holiday;

// Seconds after midnight of h:m:s.
constexpr std::int32_t at(int h, int m, int s = 0) {
    return h * 3600 + m * 60 + s;
}

}  // namespace nuvo::test
