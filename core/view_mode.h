// The one pick by view mode. The records keep the four quantities of the view modes side by
// side (call charges, access charges, connect time, calls): a host's tally and the period
// totals in total and by day, the totals also on their largest day, the forecast of each. Every
// choice of the mode's figure, or of anything else that goes by the mode, is this pick.
#pragma once

#include <cstdint>
#include <type_traits>

#include "records/records.h"

namespace nuvo {

// The one of four things given in ViewMode order that `mode` shows. A value outside the four
// modes (only a damaged setting has one) picks the call charges', as the views show it.
template <typename T>
constexpr T byViewMode(ViewMode mode, T callCharges, std::type_identity_t<T> accessCharges,
                       std::type_identity_t<T> connectTime,
                       std::type_identity_t<T> connectCount) noexcept {
    switch (mode) {
        case ViewMode::AccessCharges:
            return accessCharges;
        case ViewMode::ConnectTime:
            return connectTime;
        case ViewMode::ConnectCount:
            return connectCount;
        case ViewMode::CallCharges:
            break;
    }
    return callCharges;
}

// The total of a host's tally or of the period totals in the mode's unit: yen, whole minutes
// (every begun minute) or calls.
template <typename Figures>
constexpr std::uint32_t modeTotal(const Figures& figures, ViewMode mode) noexcept {
    return byViewMode<std::uint32_t>(mode, figures.chargeTotal, figures.accessChargeTotal,
                                     minutesOf(figures.secondsTotal), figures.countTotal);
}

}  // namespace nuvo
