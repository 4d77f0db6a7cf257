// The seam between drawing and display: whatever is copied into a window's screen context is
// handed to the front end that shows the window, as a block of pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform {

class ScreenSink {
public:
    virtual ~ScreenSink() = default;
    // A block of `width` x `height` pixels reached the client area at (x, y). `rgb` points at
    // the block's top-left pixel, 3 bytes (R, G, B) a pixel, `stride` bytes from a row to the
    // next. The pixels are only valid during the call.
    virtual void copyToScreen(int x, int y, int width, int height, const std::uint8_t* rgb,
                              std::size_t stride) = 0;
};

// A screen context of a client area of the given size; BitBlt into it reaches `sink`, clipped
// to the client area. The windowing layer makes these for GetDC and BeginPaint.
HDC CreateScreenDC(ScreenSink* sink, int clientWidth, int clientHeight);
void DeleteScreenDC(HDC dc);

}  // namespace platform
