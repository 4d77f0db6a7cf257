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

// Where two canvases first differ, as "x,y", or "" when they do not.
std::string firstDifference(const Canvas& a, const Canvas& b) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth * 3; ++x)
            if (a.bytes[y * a.raster.stride + x] != b.bytes[y * b.raster.stride + x])
                return std::to_string(x / 3) + "," + std::to_string(y);
    return "";
}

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

// A line along a row or a column, with a dotted pen or a solid one wider than 3 pixels (a
// narrower one draws the square nib's rectangle, which is not a walk).
void literalLine(const Raster& r, POINT from, POINT to, const Stroke& pen, unsigned& phase) {
    const int stepX = (to.x > from.x) - (to.x < from.x), stepY = (to.y > from.y) - (to.y < from.y);
    const int steps = std::abs(to.x - from.x) + std::abs(to.y - from.y);    // one of them is 0
    if (steps == 0 && pen.width > 1) literalStamp(r, from.x, from.y, pen);  // a wide pen's dot
    // Every step but the last point.
    for (int k = 0; k < steps; ++k) {
        if (!pen.dotted || (phase & 1) == 0)
            literalStamp(r, from.x + stepX * k, from.y + stepY * k, pen);
        if (pen.dotted) ++phase;
    }
}

// The outline alone (no fill): the nib stamped at each pixel of the shape that has a neighbour
// (left, right, above or below) outside it. Rows and columns further off than the widest nib
// reaches leave the surface alone.
void literalOutline(const Raster& r, RECT box, int ew, int eh, const Stroke& pen) {
    ew = std::clamp(ew, 0, box.right - box.left);
    eh = std::clamp(eh, 0, box.bottom - box.top);
    auto inShape = [&](int x, int y) {
        const Span row = shapeRowSpan(box, ew, eh, y);
        return x >= row.left && x <= row.right;
    };
    for (int y = std::max(box.top, -1 - kMaxPenWidth);
         y < std::min(box.bottom, r.height + kMaxPenWidth); ++y) {
        for (int x = std::max(box.left, -1 - kMaxPenWidth);
             x < std::min(box.right, r.width + kMaxPenWidth); ++x) {
            if (!inShape(x, y)) continue;
            if (inShape(x - 1, y) && inShape(x + 1, y) && inShape(x, y - 1) && inShape(x, y + 1))
                continue;
            literalStamp(r, x, y, pen);
        }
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
    return std::to_string(from.x) + "," + std::to_string(from.y) + " to " + std::to_string(to.x) +
           "," + std::to_string(to.y) + " width " + std::to_string(width) +
           (dotted ? " dotted, phase " + std::to_string(phase) : "");
}

TEST(RasterRuns, LinesAlongARowOrAColumnAreTheNibStampedAtEveryStep) {
    // Ends inside, on the edge and beyond it, for lines of one pixel to longer than the surface.
    const int places[] = {-40, -3, -1, 0, 1, 5, 11, kWidth - 1, kWidth, kWidth + 2, 60};
    int compared = 0;
    for (const int width : {1, 4, 5, 6, 7, 9, 12, 32}) {
        for (const bool dotted : {false, true}) {
            // A dotted pen is one pixel wide; a solid one of up to 3 draws a rectangle.
            if (dotted != (width == 1)) continue;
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
                                ASSERT_EQ(firstDifference(fast, literal), "")
                                    << where(line[0], line[1], width, dotted, startPhase);
                                ASSERT_TRUE(fast.bytes == literal.bytes);  // the rows' padding too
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
        {2, 2, 12, 9}, {0, 0, kWidth, kHeight}, {-5, -4, 8, 30}, {15, 10, 40, 16},
        {4, 4, 5, 5},  {6, 3, 7, 15},           {3, 8, 20, 9},   {-10, -10, -2, 4},
    };
    for (const int width : {1, 2, 3, 4, 5, 8}) {
        const Stroke pen(RGB(10, 120, 250), width, false);
        for (const RECT& box : boxes) {
            for (const auto& ellipse : {POINT{0, 0}, POINT{4, 4}, POINT{9, 5}}) {
                Canvas fast, literal;
                drawShape(fast.raster, box, ellipse.x, ellipse.y, pen, nullptr);
                literalOutline(literal.raster, box, ellipse.x, ellipse.y, pen);
                ASSERT_EQ(firstDifference(fast, literal), "")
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
                ASSERT_EQ(firstDifference(fast, literal), "")
                    << "at " << x << "," << baseline << " clip " << clip.left << "," << clip.top
                    << "," << clip.right << "," << clip.bottom;
            }
        }
    }
}

}  // namespace
}  // namespace platform::gdi
