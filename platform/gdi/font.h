// Japanese bitmap fonts for the drawing layer: the Shinonome files decoded with FreeType once
// per file and kept decoded in the user's cache folder (font_cache.h), so that a start reads
// the decoded glyphs instead of decoding the compressed files again.
//
// A font request is realised as a pair of files of one pixel height (12, 14 or 16; other
// heights take the nearest of these, 0 the 16): a JIS X 0208 file for the double-byte
// characters and a JIS X 0201 file, half as wide, for the single bytes.
//   gothic (any face but a mincho):  shnmk<h>[b].pcf.gz   + shnm<w>x<h>r[b].pcf.gz
//   mincho ("ＭＳ 明朝", or any face naming 明朝 or Mincho): shnmk<h>min[b].pcf.gz + the same
//   half-width file as the gothic, since Shinonome has no half-width mincho
// where [b] is the bold file, used from weight 600 up. Width, italics, underline and the other
// CreateFont arguments do not change the glyphs. A glyph is at most 16 pixels wide and stands
// within 127 pixels of the pen, as every glyph of these files does; another one in a file of
// another origin is left out.
//
// A missing file is named once on standard error. A font with neither file keeps the
// context's current font in effect when selected; a font with only one of them draws the
// characters of the other as blank cells of the right width, so the layout holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/objects.h"

namespace platform {

// The folder of the font files: setFontDirectory, else $NUVO_FONT_DIR, else
// /usr/share/fonts/X11/misc. Fonts created afterwards read from the new folder.
void setFontDirectory(const char* path);
std::string fontDirectory();

namespace gdi {

// A glyph without rows draws nothing, as one the file lacks does.
struct Glyph {
    std::int8_t left = 0;    // from the pen position
    std::int8_t top = 0;     // rows above the baseline
    std::uint8_t width = 0;  // at most kMaxGlyphWidth
    std::uint8_t rows = 0;
    std::uint32_t first = 0;  // index of the first row in FontFace::masks

    bool operator==(const Glyph&) const = default;
};

// A glyph's row of pixels: bit 15 is its leftmost pixel.
using GlyphRow = std::uint16_t;
inline constexpr int kMaxGlyphWidth = 16;

// One font file, decoded into rows of pixels.
struct FontFace {
    bool doubleByte = false;
    int ascent = 0;
    std::vector<Glyph> glyphs;  // by code: byte value, or (row - 0x21) * 94 + (cell - 0x21)
    std::vector<GlyphRow> masks;

    const Glyph* find(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= glyphs.size() || !glyphs[index].rows)
            return nullptr;
        return &glyphs[index];
    }
    bool operator==(const FontFace&) const = default;
};

inline constexpr int kJisCells = 94;

// Index into a double-byte face of the JIS X 0208 character for a code page 932 pair, or -1
// for the pairs outside it (the vendor and user rows).
int jisIndexOfSjis(unsigned char lead, unsigned char trail);

// The file name (without folder) that a request needs, for tests and messages.
std::string fontFileName(bool mincho, bool bold, int height, bool doubleByte);

// One font file as a face: from the cache when it holds this very file, else decoded and then
// kept there. Null when the file cannot be read. Each call reads anew; realiseFont reads each
// file once per process.
std::unique_ptr<FontFace> readFontFile(const std::string& path, bool doubleByte);

// Realises a CreateFont request. `realised` is false when neither file could be read.
RealisedFont realiseFont(int height, int weight, LPCSTR faceName, bool& realised);

// A font to realise later, with CreateFont's height, weight and face name.
struct FontRequest {
    int height = 0;
    int weight = 0;
    LPCSTR faceName = nullptr;
};

// Reads the files of these fonts on a thread of its own, for a program that realises its fonts
// only after other work: the first realisation takes what was read, waiting for the rest.
// The folders are taken now; a file that cannot be read is named when the reading is taken, as
// realiseFont names it. Files read before are not read again; while a reading is pending, a
// call reads nothing; where no thread can be made, the fonts are read when realised.
void readFontsAhead(const FontRequest* requests, int count);

// Whether a reading ahead was started and not taken yet; for tests.
bool fontsReadAheadPending();

}  // namespace gdi
}  // namespace platform
