// The drawing objects behind the handles: pens, brushes, fonts, bitmaps and device contexts.
// Application code only passes the handles around; the definitions are visible so that a typed
// handle converts to HGDIOBJ as it does on the old platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform {

class ScreenSink;

namespace gdi {
struct FontFace;

// What a font draws with: the two glyph files of one face and height, and the cell metrics.
// A face that failed to load is null and its characters draw as blank cells.
struct RealisedFont {
    const FontFace* half = nullptr;  // JIS X 0201: ASCII and half-width katakana
    const FontFace* full = nullptr;  // JIS X 0208: the double-byte characters
    int height = 0;                  // cell height in pixels
    int halfWidth = 0;               // advance of a single-byte character; double-byte is twice
    int baseline = 0;                // from the cell's top
};
}  // namespace gdi

enum class GdiKind : std::uint8_t { Pen, Brush, Font, Bitmap };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    GdiKind kind;
    bool stock = false;
    // Device contexts it is selected into; a selected object refuses deletion.
    int selections = 0;
};

struct PenObject : GdiObject {
    PenObject(int s, int w, COLORREF c) : GdiObject(GdiKind::Pen), style(s), width(w), color(c) {}
    int style;
    int width;
    COLORREF color;
};

struct BrushObject : GdiObject {
    BrushObject(bool h, COLORREF c) : GdiObject(GdiKind::Brush), hatched(h), color(c) {}
    bool hatched;
    COLORREF color;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    gdi::RealisedFont font;
    // False when neither glyph file loaded: selecting it keeps the context's font in effect.
    bool realised = false;
    // What was asked for, so that a recorded text can name its font.
    int requestedHeight = 0;
    int weight = 0;
    char face[32] = {};
};

struct BitmapObject : GdiObject {
    BitmapObject(int w, int h);
    int width;
    int height;
    std::size_t stride;             // bytes from one row to the next
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel: R, G, B
};

struct DeviceContext {
    bool screen = false;
    ScreenSink* sink = nullptr;  // screen contexts only
    int clientWidth = 0;
    int clientHeight = 0;

    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;  // memory contexts only
    gdi::RealisedFont activeFont;

    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    POINT position{0, 0};
    unsigned dotPhase = 0;  // where the dotted pen's pattern stands along the current polyline
};

}  // namespace platform
