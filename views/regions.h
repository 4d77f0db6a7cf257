// The fixed regions of the main window's client area, in client pixels (right and bottom
// exclusive), and the routines that blank them before new contents are computed.
//
// Everything in the window but the push buttons is painted into the off-screen bitmap; each
// routine invalidates what it changed and the paint handler copies only that.
#pragma once

#include "platform/types.h"

namespace nuvo {

inline constexpr int kClientWidth = 540;
inline constexpr int kClientHeight = 340;

inline constexpr platform::RECT kHostBannerRect{23, 19, 338, 35};
inline constexpr platform::RECT kGraphRect{2, 41, 349, 270};
// The graph invalidates two columns more to the left than it clears: its labels start there.
inline constexpr platform::RECT kGraphInvalidRect{0, 41, 349, 270};
inline constexpr platform::RECT kSummaryRect{354, 48, 517, 200};
inline constexpr platform::RECT kServiceCaptionRect{354, 209, 517, 247};
// Invalidated from the divider's row down, so the paint handler refreshes the gap too.
inline constexpr platform::RECT kServiceCaptionInvalidRect{354, 203, 517, 247};
inline constexpr platform::RECT kModeLampsRect{25, 275, 340, 290};

// Whiten the region, invalidate it with erasing and show the blank at once (UpdateWindow).
void clearHostBanner(platform::HWND window, platform::HDC surface);
void clearServiceCaption(platform::HWND window, platform::HDC surface);
void clearSummaryArea(platform::HWND window, platform::HDC surface);
// The graph region, then the summary panel's.
void clearGraphArea(platform::HWND window, platform::HDC surface);

// Whitens `area` of the surface (PatBlt WHITENESS).
void whiten(platform::HDC surface, const platform::RECT& area);

}  // namespace nuvo
