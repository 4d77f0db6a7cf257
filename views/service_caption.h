// The caption under the summary panel: the discount service in use and the first day of the
// billing periods.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"
#include "views/fonts.h"

namespace nuvo {

inline constexpr platform::RECT kServiceNameRect{354, 211, 517, 228};
inline constexpr platform::RECT kStartDayRect{354, 229, 517, 247};

// The first line for the setting Service (0..14); empty outside the table.
std::string_view serviceCaption(std::int16_t service) noexcept;

// The second line, "集計開始日 : 毎月%2d日", into `out` (code page 932).
void startDayCaption(std::int16_t startDay, char (&out)[32]) noexcept;

// Draws both lines for the current Service and StartDay in blue, centred, and invalidates
// the caption region from the divider down.
void drawServiceCaption(platform::HWND window, platform::HDC surface, const FontSet& fonts);

}  // namespace nuvo
