// Pixel work on a 24-bit surface: spans, lines with pen nibs, rounded shapes and glyphs. Every
// routine clips to the surface (and to a clip rectangle where it takes one) and allocates
// nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/font.h"
#include "platform/types.h"

namespace platform::gdi {

struct Raster {
    std::uint8_t* pixels;
    int width;
    int height;
    std::size_t stride;
};

// The pixels of a memory context's bitmap; false for a screen context.
inline bool rasterOf(HDC dc, Raster& out) {
    if (!dc || dc->screen || !dc->bitmap) return false;
    out = Raster{dc->bitmap->rgb.data(), dc->bitmap->width, dc->bitmap->height, dc->bitmap->stride};
    return true;
}

struct Fill {
    COLORREF color;
    bool hatched;  // the 8 x 8 diagonal cross, aligned to the surface origin
    // The gaps of a hatch take the background colour in the opaque background mode, as the
    // old platform fills them; in the transparent mode they are left as they were.
    bool opaqueGaps = false;
    COLORREF gapColor = 0;
};

inline constexpr int kMaxPenWidth = 32;

// A pen as the rasteriser sees it: its nib is a disc of the pen's width, given as one span
// per row, offsets from the centre pixel.
struct Stroke {
    Stroke(COLORREF c, int width, bool dot);
    COLORREF color;
    bool dotted;
    int width;
    int top;  // row offset of the nib's first row
    std::int8_t left[kMaxPenWidth];
    std::int8_t right[kMaxPenWidth];
};

void fillRect(const Raster& r, RECT area, COLORREF color);
void fillRect(const Raster& r, RECT area, const Fill& fill);
// From `from` to `to`, leaving `to` out. `phase` carries the dot pattern from one line of a
// polyline to the next.
void drawLine(const Raster& r, POINT from, POINT to, const Stroke& pen, unsigned& phase);
// The rounded rectangle (a plain one when the ellipse is smaller than 2 x 2): outline with
// the pen (solid, even for a dotted pen), inside with the fill when there is one.
void drawShape(const Raster& r, RECT box, int ellipseWidth, int ellipseHeight, const Stroke& pen,
               const Fill* fill);
struct Span {
    int left;
    int right;  // inclusive; left > right when the row is empty
};
// The pixels of row y whose centres lie inside the rounded rectangle (ellipse clamped to the
// box, as drawShape has it).
Span shapeRowSpan(const RECT& box, int ellipseWidth, int ellipseHeight, int y);

// A glyph whose pen position is (x, baselineY), clipped to `clip`.
void drawGlyph(const Raster& r, int x, int baselineY, const Glyph& glyph,
               const GlyphRow* masks, COLORREF color, const RECT& clip);

}  // namespace platform::gdi
