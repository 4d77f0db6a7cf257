#include "platform/gdi/raster.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace platform::gdi {
namespace {

// The diagonal cross: a pixel is set where x = y or x = 7 - y within the 8 x 8 cell.
constexpr std::uint8_t kDiagCross[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};

inline void put(const Raster& r, int x, int y, COLORREF c) {
    std::uint8_t* p = r.pixels + static_cast<std::size_t>(y) * r.stride + x * 3;
    p[0] = GetRValue(c);
    p[1] = GetGValue(c);
    p[2] = GetBValue(c);
}

// Pixels x0..x1 inclusive of row y, clipped.
void span(const Raster& r, int y, int x0, int x1, COLORREF c) {
    if (y < 0 || y >= r.height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, r.width - 1);
    if (x0 > x1) return;
    std::uint8_t* p = r.pixels + static_cast<std::size_t>(y) * r.stride + x0 * 3;
    const std::uint8_t red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
    // Greys, white and black above all, are one byte repeated.
    if (red == green && green == blue) {
        std::memset(p, red, static_cast<std::size_t>(x1 - x0 + 1) * 3);
        return;
    }
    for (int x = x0; x <= x1; ++x, p += 3) {
        p[0] = red;
        p[1] = green;
        p[2] = blue;
    }
}

void span(const Raster& r, int y, int x0, int x1, const Fill& fill) {
    if (!fill.hatched) return span(r, y, x0, x1, fill.color);
    if (y < 0 || y >= r.height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, r.width - 1);
    const std::uint8_t bits = kDiagCross[y & 7];
    for (int x = x0; x <= x1; ++x) {
        if (bits & (0x80 >> (x & 7)))
            put(r, x, y, fill.color);
        else if (fill.opaqueGaps)
            put(r, x, y, fill.gapColor);
    }
}

void stamp(const Raster& r, int x, int y, const Stroke& pen) {
    if (pen.width <= 1) {
        if (x >= 0 && y >= 0 && x < r.width && y < r.height) put(r, x, y, pen.color);
        return;
    }
    for (int i = 0; i < pen.width; ++i)
        span(r, y + pen.top + i, x + pen.left[i], x + pen.right[i], pen.color);
}

// stamp() at every pixel x0..x1 of row y: the nib's rows as one span each, so that a shape's
// outline costs a few spans a row rather than a nib a pixel.
void stampRun(const Raster& r, int x0, int x1, int y, const Stroke& pen) {
    if (x0 > x1) return;
    if (pen.width <= 1) return span(r, y, x0, x1, pen.color);
    for (int i = 0; i < pen.width; ++i)
        if (pen.left[i] <= pen.right[i])
            span(r, y + pen.top + i, x0 + pen.left[i], x1 + pen.right[i], pen.color);
}

}  // namespace

Stroke::Stroke(COLORREF c, int w, bool dot) : color(c), left{}, right{} {
    width = std::clamp(w, 1, kMaxPenWidth);
    dotted = dot && width == 1;
    // Offsets -(w-1)/2 .. w/2 about the centre pixel; in doubled units the disc's centre sits
    // on a pixel for odd widths and between pixels for even ones.
    top = -(width - 1) / 2;
    const int c2 = (width % 2 == 0) ? 1 : 0;
    const int limit = width * width;
    for (int i = 0; i < width; ++i) {
        const int dy = 2 * (top + i) - c2;
        int lo = 0, hi = -1;
        for (int dx = top; dx < top + width; ++dx) {
            const int ex = 2 * dx - c2;
            if (ex * ex + dy * dy > limit) continue;
            if (hi < lo) lo = dx;
            hi = dx;
        }
        left[i] = static_cast<std::int8_t>(lo);
        right[i] = static_cast<std::int8_t>(hi);
    }
}

void fillRect(const Raster& r, RECT a, COLORREF color) {
    for (int y = std::max(a.top, 0); y < std::min(a.bottom, r.height); ++y)
        span(r, y, a.left, a.right - 1, color);
}

void fillRect(const Raster& r, RECT a, const Fill& fill) {
    for (int y = std::max(a.top, 0); y < std::min(a.bottom, r.height); ++y)
        span(r, y, a.left, a.right - 1, fill);
}

namespace {

// stamp() at every row ylo..yhi of column x: each row of the surface takes the nib's rows that
// reach it, which, the nib being a disc whose every row holds its centre column, make one span.
void stampColumn(const Raster& r, int x, int ylo, int yhi, const Stroke& pen) {
    for (int y = ylo + pen.top; y <= yhi + pen.top + pen.width - 1; ++y) {
        const int first = std::max(0, y - pen.top - yhi),
                  last = std::min(pen.width - 1, y - pen.top - ylo);
        int left = kMaxPenWidth, right = -kMaxPenWidth;
        for (int i = first; i <= last; ++i) {
            if (pen.left[i] > pen.right[i]) continue;
            left = std::min(left, int{pen.left[i]});
            right = std::max(right, int{pen.right[i]});
        }
        if (left <= right) span(r, y, x + left, x + right, pen.color);
    }
}

// Every other pixel of `steps` from `at` in the direction `step` (one of ±1 on one axis), the
// first when `phase` is even: a dotted line along a row or a column, clipped once.
void dottedRun(const Raster& r, POINT at, POINT step, int steps, unsigned phase, COLORREF c) {
    // The steps k whose pixel lies on the surface: lo <= at + k * step <= hi on the moving axis.
    const bool across = step.x != 0;
    const int fixed = across ? at.y : at.x, limit = across ? r.height : r.width;
    if (fixed < 0 || fixed >= limit) return;
    const int start = across ? at.x : at.y, size = across ? r.width : r.height;
    const int dir = across ? step.x : step.y;
    int first = 0, last = steps - 1;
    if (dir > 0) {
        first = std::max(first, -start);
        last = std::min(last, size - 1 - start);
    } else {
        first = std::max(first, start - (size - 1));
        last = std::min(last, start);
    }
    if ((phase + static_cast<unsigned>(first)) & 1u) ++first;
    if (first > last) return;
    const std::ptrdiff_t stride = across ? 3 * dir : static_cast<std::ptrdiff_t>(r.stride) * dir;
    const int x = at.x + step.x * first, y = at.y + step.y * first;
    std::uint8_t* p = r.pixels + static_cast<std::size_t>(y) * r.stride + x * 3;
    const std::uint8_t red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
    for (int k = first;; p += 2 * stride) {
        p[0] = red;
        p[1] = green;
        p[2] = blue;
        if ((k += 2) > last) break;
    }
}

}  // namespace

void drawLine(const Raster& r, POINT from, POINT to, const Stroke& pen, unsigned& phase) {
    const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    if (dx == 0 && dy == 0) {
        if (pen.width > 1) stamp(r, from.x, from.y, pen);
        return;
    }
    const int sx = to.x > from.x ? 1 : -1, sy = to.y > from.y ? 1 : -1;
    // Straight solid lines with a square nib (up to 3 pixels wide) are one rectangle.
    if (!pen.dotted && pen.width <= 3 && (dx == 0 || dy == 0)) {
        const POINT last{to.x - (dx ? sx : 0), to.y - (dy ? sy : 0)};
        RECT a{std::min(from.x, last.x), std::min(from.y, last.y), std::max(from.x, last.x) + 1,
               std::max(from.y, last.y) + 1};
        if (pen.width > 1)
            a = RECT{a.left + pen.top, a.top + pen.top, a.right + pen.top + pen.width - 1,
                     a.bottom + pen.top + pen.width - 1};
        fillRect(r, a, pen.color);
        return;
    }
    const int steps = std::max(dx, dy);
    // Along a row or a column (the graph's grid and its wide bars): the nib's pixels at every
    // step, as the walk below stamps them, by runs.
    if (dx == 0 || dy == 0) {
        const POINT step{dy == 0 ? sx : 0, dx == 0 ? sy : 0};
        const POINT last{from.x + step.x * (steps - 1), from.y + step.y * (steps - 1)};
        if (pen.dotted) {
            dottedRun(r, from, step, steps, phase, pen.color);
            phase += static_cast<unsigned>(steps);
        } else if (dy == 0) {
            stampRun(r, std::min(from.x, last.x), std::max(from.x, last.x), from.y, pen);
        } else {
            stampColumn(r, from.x, std::min(from.y, last.y), std::max(from.y, last.y), pen);
        }
        return;
    }
    int x = from.x, y = from.y;
    int err = (dx >= dy ? dx : dy) / 2;
    for (int i = 0; i < steps; ++i) {
        if (!pen.dotted || (phase & 1) == 0) stamp(r, x, y, pen);
        if (pen.dotted) ++phase;
        if (dx >= dy) {
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        } else {
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

// Doubled coordinates put the pixels' centres on odd numbers and the corner ellipses' centres
// on whole ones.
Span shapeRowSpan(const RECT& box, int ew, int eh, int y) {
    if (y < box.top || y >= box.bottom) return {1, 0};
    if (ew < 2 || eh < 2) return {box.left, box.right - 1};
    const std::int64_t py = 2 * y + 1;
    const std::int64_t topCentre = 2 * box.top + eh, bottomCentre = 2 * box.bottom - eh;
    std::int64_t dy = 0;
    if (py < topCentre)
        dy = topCentre - py;
    else if (py > bottomCentre)
        dy = py - bottomCentre;
    else
        return {box.left, box.right - 1};
    const std::int64_t a = ew, b = eh, cx = 2 * box.left + ew;
    int x = box.left;
    for (; 2 * x + 1 < cx; ++x) {
        const std::int64_t ex = cx - (2 * x + 1);
        if (ex * ex * b * b + dy * dy * a * a <= a * a * b * b) break;
    }
    return {x, box.left + box.right - 1 - x};
}

void drawShape(const Raster& r, RECT box, int ew, int eh, const Stroke& pen, const Fill* fill) {
    if (box.left > box.right) std::swap(box.left, box.right);
    if (box.top > box.bottom) std::swap(box.top, box.bottom);
    ew = std::clamp(ew, 0, box.right - box.left);
    eh = std::clamp(eh, 0, box.bottom - box.top);
    // Rows outside the surface still matter as neighbours, so the loop runs one row beyond.
    const int y0 = std::max(box.top, -1 - kMaxPenWidth);
    const int y1 = std::min(box.bottom, r.height + kMaxPenWidth);
    Span above = shapeRowSpan(box, ew, eh, y0 - 1);
    Span row = shapeRowSpan(box, ew, eh, y0);
    for (int y = y0; y < y1; ++y) {
        const Span below = shapeRowSpan(box, ew, eh, y + 1);
        if (row.left <= row.right) {
            // Inside: pixels whose four neighbours are all in the shape.
            Span in{std::max({row.left + 1, above.left, below.left}),
                    std::min({row.right - 1, above.right, below.right})};
            if (above.left > above.right || below.left > below.right) in = {1, 0};
            if (fill && in.left <= in.right) span(r, y, in.left, in.right, *fill);
            if (in.left > in.right) {
                stampRun(r, std::max(row.left, -kMaxPenWidth),
                         std::min(row.right, r.width + kMaxPenWidth), y, pen);
            } else {
                stampRun(r, row.left, in.left - 1, y, pen);
                stampRun(r, in.right + 1, row.right, y, pen);
            }
        }
        above = row;
        row = below;
    }
}

void drawGlyph(const Raster& r, int x, int baselineY, const Glyph& g, const GlyphRow* masks,
               COLORREF color, const RECT& clip) {
    const int gx = x + g.left, gy = baselineY - g.top;
    const int cl = std::max(clip.left, 0), cr = std::min(clip.right, r.width);
    const int ct = std::max(clip.top, 0), cb = std::min(clip.bottom, r.height);
    // The columns inside the clip, as a mask of the rows' bits (column 0 the top bit).
    const int firstCol = std::max(cl - gx, 0), endCol = std::min(cr - gx, kMaxGlyphWidth);
    if (firstCol >= endCol) return;
    const unsigned inside = (0xFFFFu >> firstCol) & ~(0xFFFFu >> endCol);
    const int firstRow = std::max(ct - gy, 0), endRow = std::min(cb - gy, int{g.rows});
    const std::uint8_t red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
    for (int row = firstRow; row < endRow; ++row) {
        std::uint8_t* line = r.pixels + static_cast<std::size_t>(gy + row) * r.stride;
        for (unsigned bits = masks[g.first + row] & inside; bits != 0;) {
            const int col = std::countl_zero(static_cast<std::uint16_t>(bits));
            bits &= ~(0x8000u >> col);
            std::uint8_t* p = line + static_cast<std::size_t>(gx + col) * 3;
            p[0] = red;
            p[1] = green;
            p[2] = blue;
        }
    }
}

}  // namespace platform::gdi
