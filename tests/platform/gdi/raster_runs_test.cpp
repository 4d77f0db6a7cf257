// The rasteriser's runs (a line along a row or a column, a shape's outline, a glyph clipped
// once) held against the literal walk they stand for: the nib stamped at every pixel of the
// line, of the outline, and every set bit of the glyph tested against the clip. Over pens of
// every width, dotted ones with either phase, both directions, and surfaces that cut the line,
// the shape or the glyph at each edge, the pixels must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/raster.h"

namespace platform::gdi {
namespace {

constexpr int kWidth = 23, kHeight = 19;

struct Canvas {
    // A row a little longer than the pixels, as a bitmap's stride can be.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>((kWidth * 3 + 5) * kHeight, 0x11);
    Raster raster{bytes.data(), kWidth, kHeight, kWidth * 3 + 5};
};

// --- The literal walk --------------------------------------------------------------------

void literalPut(const Raster& r, int x, int y, COLORREF c) {
    if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
    std::uint8_t* p = r.pixels + static_cast<std::size_t>(y) * r.stride + x * 3;
    p[0] = GetRValue(c);
    p[1] = GetGValue(c);
    p[2] = GetBValue(c);
}

void literalStamp(const Raster& r, int x, int y, const Stroke& pen) {
    if (pen.width <= 1) return literalPut(r, x, y, pen.color);
    for (int i = 0; i < pen.width; ++i)
        for (int px = x + pen.left[i]; px <= x + pen.right[i]; ++px)
            literalPut(r, px, y + pen.top + i, pen.color);
}

void literalLine(const Raster& r, POINT from, POINT to, const Stroke& pen, unsigned& phase) {
    const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    if (dx == 0 && dy == 0) {
        if (pen.width > 1) literalStamp(r, from.x, from.y, pen);
        return;
    }
    const int sx = to.x > from.x ? 1 : -1, sy = to.y > from.y ? 1 : -1;
    if (!pen.dotted && pen.width <= 3 && (dx == 0 || dy == 0)) {
        // The square nib's rectangle, which the runs leave as it is.
        const POINT last{to.x - (dx ? sx : 0), to.y - (dy ? sy : 0)};
        RECT a{std::min(from.x, last.x), std::min(from.y, last.y), std::max(from.x, last.x) + 1,
               std::max(from.y, last.y) + 1};
        if (pen.width > 1)
            a = RECT{a.left + pen.top, a.top + pen.top, a.right + pen.top + pen.width - 1,
                     a.bottom + pen.top + pen.width - 1};
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x) literalPut(r, x, y, pen.color);
        return;
    }
    const int steps = std::max(dx, dy);
    int x = from.x, y = from.y;
    int err = (dx >= dy ? dx : dy) / 2;
    for (int i = 0; i < steps; ++i) {
        if (!pen.dotted || (phase & 1) == 0) literalStamp(r, x, y, pen);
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

struct Span {
    int left;
    int right;
};

Span literalRowSpan(const RECT& box, int ew, int eh, int y) {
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

// The outline alone (no fill), the nib stamped at each of its pixels.
void literalOutline(const Raster& r, RECT box, int ew, int eh, const Stroke& pen) {
    ew = std::clamp(ew, 0, box.right - box.left);
    eh = std::clamp(eh, 0, box.bottom - box.top);
    const int y0 = std::max(box.top, -1 - kMaxPenWidth);
    const int y1 = std::min(box.bottom, r.height + kMaxPenWidth);
    Span above = literalRowSpan(box, ew, eh, y0 - 1);
    Span row = literalRowSpan(box, ew, eh, y0);
    for (int y = y0; y < y1; ++y) {
        const Span below = literalRowSpan(box, ew, eh, y + 1);
        if (row.left <= row.right) {
            Span in{std::max({row.left + 1, above.left, below.left}),
                    std::min({row.right - 1, above.right, below.right})};
            if (above.left > above.right || below.left > below.right) in = {1, 0};
            if (in.left > in.right) {
                for (int x = std::max(row.left, -kMaxPenWidth);
                     x <= std::min(row.right, r.width + kMaxPenWidth); ++x)
                    literalStamp(r, x, y, pen);
            } else {
                for (int x = row.left; x < in.left; ++x) literalStamp(r, x, y, pen);
                for (int x = in.right + 1; x <= row.right; ++x) literalStamp(r, x, y, pen);
            }
        }
        above = row;
        row = below;
    }
}

void literalGlyph(const Raster& r, int x, int baselineY, const Glyph& g, const GlyphRow* masks,
                  COLORREF color, const RECT& clip) {
    const int gx = x + g.left, gy = baselineY - g.top;
    for (int row = 0; row < g.rows; ++row) {
        unsigned bits = masks[g.first + row];
        for (int col = 0; col < kMaxGlyphWidth; ++col) {
            if (!(bits & (0x8000u >> col))) continue;
            const int px = gx + col, py = gy + row;
            if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom)
                literalPut(r, px, py, color);
        }
    }
}

// --- The cases -----------------------------------------------------------------------------

std::string where(POINT from, POINT to, int width, bool dotted, unsigned phase) {
    return std::to_string(from.x) + "," + std::to_string(from.y) + " to " +
           std::to_string(to.x) + "," + std::to_string(to.y) + " width " +
           std::to_string(width) + (dotted ? " dotted, phase " + std::to_string(phase) : "");
}

TEST(RasterRuns, LinesAlongARowOrAColumnAreTheNibStampedAtEveryStep) {
    // Ends inside, on the edge and beyond it, for lines of one pixel to longer than the surface.
    const int places[] = {-40, -3, -1, 0, 1, 5, 11, kWidth - 1, kWidth, kWidth + 2, 60};
    int compared = 0;
    for (const int width : {1, 2, 3, 4, 5, 6, 7, 9, 12, 32}) {
        for (const bool dotted : {false, true}) {
            if (dotted && width > 1) continue;  // a dotted pen is one pixel wide
            const Stroke pen(RGB(200, 30, 90), width, dotted);
            for (const int a : places) {
                for (const int b : places) {
                    for (const int at : {-2, 0, 7, kHeight - 1, kHeight + 1}) {
                        for (const unsigned startPhase : {0u, 1u}) {
                            const POINT lines[][2] = {{{a, at}, {b, at}}, {{at, a}, {at, b}}};
                            for (const auto& line : lines) {
                                Canvas fast, literal;
                                unsigned fastPhase = startPhase, literalPhase = startPhase;
                                drawLine(fast.raster, line[0], line[1], pen, fastPhase);
                                literalLine(literal.raster, line[0], line[1], pen, literalPhase);
                                ASSERT_EQ(fast.bytes, literal.bytes)
                                    << where(line[0], line[1], width, dotted, startPhase);
                                ASSERT_EQ(fastPhase, literalPhase);
                                ++compared;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 10000);
}

TEST(RasterRuns, AShapesOutlineIsTheNibStampedAtEachOfItsPixels) {
    const RECT boxes[] = {
        {2, 2, 12, 9},   {0, 0, kWidth, kHeight}, {-5, -4, 8, 30}, {15, 10, 40, 16},
        {4, 4, 5, 5},    {6, 3, 7, 15},           {3, 8, 20, 9},   {-10, -10, -2, 4},
    };
    for (const int width : {1, 2, 3, 4, 5, 8}) {
        const Stroke pen(RGB(10, 120, 250), width, false);
        for (const RECT& box : boxes) {
            for (const auto& ellipse : {POINT{0, 0}, POINT{4, 4}, POINT{9, 5}}) {
                Canvas fast, literal;
                drawShape(fast.raster, box, ellipse.x, ellipse.y, pen, nullptr);
                literalOutline(literal.raster, box, ellipse.x, ellipse.y, pen);
                ASSERT_EQ(fast.bytes, literal.bytes)
                    << box.left << "," << box.top << "," << box.right << "," << box.bottom
                    << " ellipse " << ellipse.x << "x" << ellipse.y << " width " << width;
            }
        }
    }
}

TEST(RasterRuns, AGlyphClippedOnceSetsThePixelsEachBitInsideTheClipSets) {
    // A full row, a ragged outline and single columns at both ends of the 16 bits.
    const GlyphRow masks[] = {0xFFFF, 0x8001, 0x7FFE, 0x0180, 0xA5A5, 0x8000, 0x0001, 0xC3C3};
    const Glyph glyph{/*left=*/-1, /*top=*/6, /*width=*/16, /*rows=*/8, /*first=*/0};
    const RECT clips[] = {
        {0, 0, kWidth, kHeight}, {3, 2, 11, 9}, {-20, -20, 100, 100}, {5, 5, 5, 9}, {9, 0, 10, 30},
    };
    for (const RECT& clip : clips) {
        for (int x = -18; x <= kWidth + 2; ++x) {
            for (const int baseline : {-3, 2, 6, 10, kHeight + 5}) {
                Canvas fast, literal;
                drawGlyph(fast.raster, x, baseline, glyph, masks, RGB(1, 2, 3), clip);
                const RECT onSurface{std::max(clip.left, 0), std::max(clip.top, 0),
                                     std::min(clip.right, kWidth), std::min(clip.bottom, kHeight)};
                literalGlyph(literal.raster, x, baseline, glyph, masks, RGB(1, 2, 3), onSurface);
                ASSERT_EQ(fast.bytes, literal.bytes)
                    << "at " << x << "," << baseline << " clip " << clip.left << "," << clip.top
                    << "," << clip.right << "," << clip.bottom;
            }
        }
    }
}

}  // namespace
}  // namespace platform::gdi
