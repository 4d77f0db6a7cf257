// The off-screen bitmap of the main window: a memory context with a 540 x 340 bitmap into
// which everything but the push buttons is painted.
#pragma once

#include "platform/types.h"

namespace nuvo {

// Creates the context compatible with the window's screen and the white bitmap selected into
// it. 1 on success; 0 when the memory context or the bitmap cannot be created, with nothing
// left allocated (the caller tells the user). The caller deletes the context and then the
// bitmap.
int createOffscreenBitmap(platform::HWND window, platform::HDC& surface, platform::HBITMAP& bitmap);

}  // namespace nuvo
