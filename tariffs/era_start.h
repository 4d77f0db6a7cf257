// Tariff generations by date: a table of the first day of each generation, newest first, and
// the one lookup that both the telephone tariff and the online services use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/records.h"

namespace nuvo::detail {

template <typename Era>
struct EraStart {
    std::int32_t firstDay;  // dateKey of the first day
    Era era;
};

// The generation in force on year/month/day; `before` ahead of the oldest start.
template <typename Era, std::size_t N>
constexpr Era eraOn(std::int16_t year, std::int16_t month, std::int16_t day,
                    const EraStart<Era> (&starts)[N], Era before) noexcept {
    const std::int32_t key = dateKey(year, month, day);
    for (const EraStart<Era>& start : starts) {
        if (key >= start.firstDay) return start.era;
    }
    return before;
}

}  // namespace nuvo::detail
