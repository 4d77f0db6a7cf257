// Text output: code page 932 bytes laid out in fixed cells of the selected font.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/text_record.h"
#include "platform/sjis.h"

namespace platform {
namespace {

// The bytes that are drawn: up to `count` or a NUL, never half of a double-byte character.
int drawnLength(LPCSTR text, int count) {
    if (!text || count <= 0) return 0;
    int i = 0;
    // A lead byte is counted only together with its trail byte, so the later walks over `length`
    // bytes can read text[i + 1] unchecked. One single-byte character followed by a double-byte
    // one gives 3 for a count of 3, but 1 for a count of 2.
    while (i < count && text[i] != '\0') {
        if (isSjisLeadByte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 >= count || text[i + 1] == '\0') break;
            i += 2;
        } else {
            ++i;
        }
    }
    return i;
}

// Measures by cells, not by glyphs: with a half width of 8, one single-byte and one double-byte
// character make 8 + 16 = 24. It must advance as drawRun does, or backgrounds and centring no
// longer fit the text.
int textWidth(const gdi::RealisedFont& font, LPCSTR text, int length) {
    int width = 0;
    for (int i = 0; i < length;) {
        const bool wide = isSjisLeadByte(static_cast<unsigned char>(text[i]));
        width += wide ? 2 * font.halfWidth : font.halfWidth;
        i += wide ? 2 : 1;
    }
    return width;
}

// Not owned: an installed recorder has to outlive its use here, until another or null replaces it.
gdi::TextRecorder* recorder = nullptr;

void record(HDC dc, int x, int y, LPCSTR text, int length) {
    gdi::DrawnText t;
    t.x = x;
    t.y = y;
    t.width = textWidth(dc->activeFont, text, length);
    t.height = dc->activeFont.height;
    t.textColor = dc->textColor;
    t.bkMode = dc->bkMode;
    t.bkColor = dc->bkColor;
    if (dc->font && !dc->font->stock) {
        t.fontHeight = dc->font->requestedHeight;
        t.fontWeight = dc->font->weight;
        std::memcpy(t.fontFace, dc->font->face, sizeof t.fontFace);
    }
    t.length = length;
    // `bytes` starts zeroed and has one byte more than is ever copied, which leaves the terminator
    // in place.
    std::memcpy(t.bytes, text, static_cast<std::size_t>(std::min(length, gdi::DrawnText::kMaxBytes)));
    recorder->textDrawn(dc, t);
}

void drawRun(HDC dc, int x, int y, LPCSTR text, int length, const RECT& clip) {
    gdi::Raster r;
    if (!gdi::rasterOf(dc, r) || length == 0) return;
    if (recorder) record(dc, x, y, text, length);
    const gdi::RealisedFont& font = dc->activeFont;
    // Painted before the glyphs, which set only their own pixels and would otherwise be covered. A
    // cell wholly outside the clip comes out empty or inverted, and fillRect then draws nothing.
    if (dc->bkMode == OPAQUE) {
        const RECT cell{std::max(x, clip.left), std::max(y, clip.top),
                        std::min(x + textWidth(font, text, length), clip.right),
                        std::min(y + font.height, clip.bottom)};
        gdi::fillRect(r, cell, dc->bkColor);
    }
    const int baseline = y + font.baseline;
    for (int i = 0; i < length;) {
        const auto c = static_cast<unsigned char>(text[i]);
        const gdi::FontFace* face = nullptr;
        int index = 0;
        if (isSjisLeadByte(c)) {
            face = font.full;
            index = gdi::jisIndexOfSjis(c, static_cast<unsigned char>(text[i + 1]));
        } else {
            face = font.half;
            index = c;
        }
        if (face) {
            if (const gdi::Glyph* glyph = face->find(index))
                gdi::drawGlyph(r, x, baseline, *glyph, face->masks.data(), dc->textColor, clip);
        }
        // Both the bytes consumed and the half-width cells passed. A character without a face or
        // glyph still advances, so the rest of the text keeps its columns.
        const int cells = isSjisLeadByte(c) ? 2 : 1;
        x += cells * font.halfWidth;
        i += cells;
    }
}

constexpr RECT kNoClip{-0x40000000, -0x40000000, 0x40000000, 0x40000000};

}  // namespace

namespace gdi {
TextRecorder* setTextRecorder(TextRecorder* r) { return std::exchange(recorder, r); }
}  // namespace gdi

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    // Null text passes with a count of zero or less; nothing is drawn and the call still succeeds.
    if (!dc || (count > 0 && !text)) return FALSE;
    drawRun(dc, x, y, text, drawnLength(text, count), kNoClip);
    return TRUE;
}

int DrawText(HDC dc, LPCSTR text, int count, const RECT* rect, UINT format) {
    if (!dc || !text || !rect) return 0;
    if (count < 0) count = static_cast<int>(std::strlen(text));
    const int length = drawnLength(text, count);
    int x = rect->left;
    // A text 24 wide in a rectangle from 0 to 100 starts at 38; one wider than the rectangle
    // starts left of it.
    if (format & DT_CENTER)
        x += (rect->right - rect->left - textWidth(dc->activeFont, text, length)) / 2;
    drawRun(dc, x, rect->top, text, length, (format & DT_NOCLIP) ? kNoClip : *rect);
    return dc->activeFont.height;
}

}  // namespace platform
