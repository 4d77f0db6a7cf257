/*
 * Keeps one invalid rectangle per window and hands out the screen contexts for drawing.
 * InvalidateRect grows the rectangle, UpdateWindow sends WM_PAINT while it is pending, and
 * BeginPaint copies it out and clears it. Contexts from BeginPaint go back through EndPaint, those
 * from GetDC through ReleaseDC; both end in DeleteScreenDC.
 */
#include "platform/ui/paint.h"

#include <algorithm>

#include "platform/gdi/screen.h"
#include "platform/ui/ui_state.h"

namespace platform {

using detail::live;

namespace {

class NowhereSink final : public ScreenSink {
  public:
    void copyToScreen(int, int, int, int, const std::uint8_t*, std::size_t) override {}
};

ScreenSink* sinkFor(HWND hwnd) {
    static NowhereSink nowhere;
    ScreenSink* sink = hwnd ? frontEnd().screenFor(hwnd) : nullptr;
    return sink ? sink : &nowhere;
}

// Right and bottom are exclusive. intersect() of two separate rectangles gives an inverted one,
// which counts as empty here: 0 to 10 against 20 to 30 gives left 20, right 10.
bool empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL) {
    WindowObject* w = live(hwnd);
    if (!w) return FALSE;
    if (w->windowClass->builtIn) {
        // The front end draws the platform's own controls; it only needs to hear of it.
        detail::notify(hwnd, WindowChange::Content);
        // No rectangle is recorded for a built-in class, so this call gives UpdateWindow nothing
        // to send.
        return TRUE;
    }
    RECT client = detail::clientRectOf(*w);
    RECT r = intersect(rect ? *rect : client, client);
    if (empty(r)) return TRUE;
    if (!w->invalid) {
        w->invalidRect = r;
    } else {
        RECT& u = w->invalidRect;
        u = RECT{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                 std::max(u.bottom, r.bottom)};
    }
    w->invalid = true;
    frontEnd().messagePosted();
    return TRUE;
}

// With {0, 0, 100, 50} invalid, validating {0, 0, 100, 40} changes nothing and the whole rectangle
// is still painted.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowObject* w = live(hwnd);
    if (!w) return FALSE;
    // Only a rectangle that covers the whole invalid one validates it: one rectangle cannot
    // describe what would be left.
    if (!rect || intersect(*rect, w->invalidRect) == w->invalidRect) w->invalid = false;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    WindowObject* w = live(hwnd);
    if (!w) return FALSE;
    // A hidden or minimised window keeps its rectangle for later. The flag is not cleared here;
    // that is left to BeginPaint or ValidateRect.
    if (w->invalid && (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE)) {
        SendMessage(hwnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    WindowObject* w = live(hwnd);
    if (!w || !paint) return nullptr;
    RECT client = detail::clientRectOf(*w);
    paint->rcPaint = w->invalid ? w->invalidRect : RECT{0, 0, 0, 0};
    paint->fErase = w->invalid ? TRUE : FALSE;
    // Cleared before any drawing, so an InvalidateRect made while the handler paints marks the
    // window for another WM_PAINT.
    w->invalid = false;
    paint->hdc = CreateScreenDC(sinkFor(hwnd), client.right, client.bottom);
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc) return FALSE;
    DeleteScreenDC(paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        return CreateScreenDC(sinkFor(nullptr), GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN));
    }
    WindowObject* w = live(hwnd);
    if (!w) return nullptr;
    RECT client = detail::clientRectOf(*w);
    return CreateScreenDC(sinkFor(hwnd), client.right, client.bottom);
}

int ReleaseDC(HWND, HDC dc) {
    if (!dc) return 0;
    DeleteScreenDC(dc);
    return 1;
}

}  // namespace platform
