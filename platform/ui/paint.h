// Painting: the invalid rectangle of a window, WM_PAINT, and the screen contexts whose block
// copies reach the front end (platform/gdi/screen.h).
#pragma once

#include "platform/types.h"
#include "platform/ui/window.h"

namespace platform {

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{};  // the invalid rectangle at BeginPaint, client pixels
};

// Adds the rectangle (null: the whole client area), clipped to the client area, to the window's
// invalid rectangle: the smallest rectangle holding everything invalidated since the last
// paint. The message loop then sends WM_PAINT.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// Sends WM_PAINT at once when the window has an invalid rectangle.
BOOL UpdateWindow(HWND hwnd);
// A screen context of the client area and the invalid rectangle, which becomes valid.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A screen context of the client area (null: of the screen) until ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

}  // namespace platform
