// The eight push buttons of the main window. Each sends the main window the command of its
// ID, which is the ID of the matching menu command plus 100.
#pragma once

#include "platform/types.h"
#include "views/fonts.h"

namespace nuvo {

inline constexpr int kButtonCallCharges = 225;  // the mode buttons: 225 + ViewMode
inline constexpr int kButtonAccessCharges = 226;
inline constexpr int kButtonConnectTime = 227;
inline constexpr int kButtonConnectCount = 228;
inline constexpr int kButtonPreviousPeriod = 220;
inline constexpr int kButtonNextPeriod = 221;
inline constexpr int kButtonHostSelection = 222;
inline constexpr int kButtonHostDetail = 223;

inline constexpr int kPushButtonCount = 8;

// The button font is used when the system's dialog font is taller than this.
inline constexpr int kLargeDialogFontHeight = 18;

// Creates the buttons as visible children of `window`, in the order mode buttons 225..228,
// then 220, 221, 222, 223, with `fonts.buttonFont` on systems with a large dialog font.
// Returns 1.
int createPushButtons(platform::HWND window, const FontSet& fonts);

}  // namespace nuvo
