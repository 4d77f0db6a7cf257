// Lines, shapes, block fills and block copies on a context's bitmap.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/screen.h"

namespace platform {
namespace {

gdi::Stroke strokeOf(const DeviceContext& dc) {
    return gdi::Stroke(dc.pen->color, dc.pen->width, dc.pen->style == PS_DOT);
}

gdi::Fill fillOf(const DeviceContext& dc) {
    return gdi::Fill{dc.brush->color, dc.brush->hatched, dc.bkMode == OPAQUE, dc.bkColor};
}

// The part of (x, y, w, h) inside both [0, w1) x [0, h1) and, shifted by the source offset,
// inside [0, w2) x [0, h2). False when nothing is left.
bool clipCopy(int& x, int& y, int& w, int& h, int& sx, int& sy, int dstW, int dstH, int srcW,
              int srcH) {
    // Both cuts are taken before x or sx changes, because one cut must move both sides equally.
    // With x = -5, sx = 0 and w = 20 the cut is 5, leaving x = 0, sx = 5 and w = 15.
    const int leftCut = std::max({0, -x, -sx});
    const int topCut = std::max({0, -y, -sy});
    x += leftCut;
    sx += leftCut;
    w -= leftCut;
    y += topCut;
    sy += topCut;
    h -= topCut;
    w = std::min({w, dstW - x, srcW - sx});
    h = std::min({h, dstH - y, srcH - sy});
    // An area wholly outside ends up zero or negative here: x = -30 with w = 20 leaves w = -10.
    return w > 0 && h > 0;
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    gdi::Raster r;
    if (!rasterOf(dc, r)) return FALSE;
    // A negative extent counts from the other side, as the old platform allows.
    if (width < 0) x += width, width = -width;
    if (height < 0) y += height, height = -height;
    // By now y = 10 with height -4 has become y = 6 with height 4, so the area runs from 6 to 10.
    const RECT area{x, y, x + width, y + height};
    switch (rop) {
        case WHITENESS:
            gdi::fillRect(r, area, RGB(255, 255, 255));
            return TRUE;
        case BLACKNESS:
            gdi::fillRect(r, area, RGB(0, 0, 0));
            return TRUE;
        case PATCOPY:
            gdi::fillRect(r, area, fillOf(*dc));
            return TRUE;
        default:
            return FALSE;
    }
}

DWORD MoveTo(HDC dc, int x, int y) {
    POINT previous{0, 0};
    if (!MoveToEx(dc, x, y, &previous)) return 0;
    // Each coordinate is cut to 16 bits, x in the low word. A result of 0 can mean failure or a
    // previous position of (0, 0); MoveToEx tells them apart.
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    if (!dc) return FALSE;
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    // The dot pattern restarts at each move. LineTo does not reset the phase itself, it hands it
    // on to drawLine.
    dc->dotPhase = 0;
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    gdi::Raster r;
    if (!rasterOf(dc, r)) return FALSE;
    gdi::drawLine(r, dc->position, POINT{x, y}, strokeOf(*dc), dc->dotPhase);
    // The end becomes the start of the next line, so successive calls draw a connected path. A
    // failed call leaves the position alone.
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return RoundRect(dc, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight) {
    gdi::Raster r;
    if (!rasterOf(dc, r)) return FALSE;
    const gdi::Fill fill = fillOf(*dc);
    gdi::drawShape(r, RECT{left, top, right, bottom}, ellipseWidth, ellipseHeight, strokeOf(*dc),
                   &fill);
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    gdi::Raster from;
    if (!dst || rop != SRCCOPY || !rasterOf(src, from)) return FALSE;
    // A screen context is not drawn on through a raster: the copy is clipped to its client area
    // and handed to the sink. Without a sink, or with nothing left after clipping, the call still
    // succeeds.
    if (dst->screen) {
        if (!clipCopy(x, y, width, height, srcX, srcY, dst->clientWidth, dst->clientHeight,
                      from.width, from.height))
            return TRUE;
        if (dst->sink)
            dst->sink->copyToScreen(x, y, width, height,
                                    from.pixels + srcY * from.stride + srcX * 3, from.stride);
        return TRUE;
    }
    gdi::Raster to;
    if (!rasterOf(dst, to)) return FALSE;
    if (!clipCopy(x, y, width, height, srcX, srcY, to.width, to.height, from.width, from.height))
        return TRUE;
    const std::size_t bytes = static_cast<std::size_t>(width) * 3;
    // Within one bitmap the rows are copied in the order that does not overwrite rows still
    // to be read; memmove takes care of overlap inside a row.
    const bool upward = from.pixels == to.pixels && y > srcY;
    // Moving 3 rows from srcY = 0 to y = 1 in one bitmap takes rows 2, 1, 0. Starting at row 0
    // would overwrite source row 1 before it was read.
    for (int i = 0; i < height; ++i) {
        const int row = upward ? height - 1 - i : i;
        std::memmove(to.pixels + (y + row) * to.stride + x * 3,
                     from.pixels + (srcY + row) * from.stride + srcX * 3, bytes);
    }
    return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    gdi::Raster r;
    // The bounds are checked here because the address below is computed straight from x and y.
    if (!rasterOf(dc, r) || x < 0 || y < 0 || x >= r.width || y >= r.height) return CLR_INVALID;
    const std::uint8_t* p = r.pixels + y * r.stride + x * 3;
    return RGB(p[0], p[1], p[2]);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    gdi::Raster r;
    if (!rasterOf(dc, r) || x < 0 || y < 0 || x >= r.width || y >= r.height) return CLR_INVALID;
    // Right and bottom are exclusive, so this rectangle is one pixel.
    gdi::fillRect(r, RECT{x, y, x + 1, y + 1}, color);
    return color;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    // The edges are stored as given; a left beyond the right is not swapped.
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

}  // namespace platform
