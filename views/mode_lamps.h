// The four lamps above the mode buttons; the lamp of the current view mode is lit.
#pragma once

#include "platform/types.h"
#include "records/records.h"

namespace nuvo {

// The outline of lamp `index` (0..3): above the mode button of the same index.
constexpr platform::RECT modeLampRect(int index) noexcept {
    return platform::RECT{29 + 79 * index, 276, 95 + 79 * index, 289};
}

// Redraws the four lamps with the lamp of `mode` lit (cyan with a yellow outline and core) and
// invalidates the lamp region.
void drawModeLamps(platform::HWND window, platform::HDC surface, ViewMode mode);

}  // namespace nuvo
