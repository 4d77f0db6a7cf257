/*
 * One table, kFontRows, drives the whole life of the window's fonts. createFonts makes a GDI font
 * for each row and stores it through the row's member pointer, readFontsAhead announces the same
 * heights, weights and faces beforehand, and deleteFonts walks the rows again to release them. A
 * new FontSet member therefore needs a row here, or it stays null.
 */
#include "views/fonts.h"

#include <iterator>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/sjis.h"

namespace nuvo {

using namespace platform;

namespace {

const SjisText kGothicFace(u8"ＭＳ ゴシック");
const SjisText kMinchoFace(u8"ＭＳ 明朝");

struct FontRow {
    HFONT FontSet::*member;
    const SjisText* face;
    int height;
    int weight;
};

// In the order of creation.
// clang-format off
const FontRow kFontRows[] = {
    {&FontSet::gothic16, &kGothicFace, 16, FW_NORMAL},
    {&FontSet::gothic14, &kGothicFace, 14, FW_NORMAL},
    {&FontSet::gothic12, &kGothicFace, 12, FW_NORMAL},
    {&FontSet::mincho16Bold, &kMinchoFace, 16, FW_BOLD},
    {&FontSet::buttonFont, &kGothicFace, 16, FW_NORMAL},
};
// clang-format on

}  // namespace

FontSet createFonts() {
    FontSet fonts{};
    for (const FontRow& row : kFontRows) {
        // A positive height asks for the cell height, and width 0 leaves the width to the font's
        // own proportions.
        fonts.*row.member = CreateFont(row.height, 0, 0, 0, row.weight, 0, 0, 0, SHIFTJIS_CHARSET,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH, row.face->c_str());
    }
    return fonts;
}

void readFontsAhead() {
    // A memory context's font, the 16-pixel gothic, comes first: a context is made before the
    // five.
    platform::gdi::FontRequest requests[1 + std::size(kFontRows)];
    requests[0] = {16, FW_NORMAL, nullptr};
    int count = 1;
    for (const FontRow& row : kFontRows)
        requests[count++] = {row.height, row.weight, row.face->c_str()};
    platform::gdi::readFontsAhead(requests, count);
}

void deleteFonts(const FontSet& fonts) {
    // GDI objects must not be deleted while selected, so every surface has to have let go of these
    // fonts by now.
    for (const FontRow& row : kFontRows) DeleteObject(fonts.*row.member);
}

}  // namespace nuvo
