/*
 * Draws text into small memory surfaces and compares the pixels, turned into text pictures, with a
 * literal glyph or with a second surface drawn another way. Surfaces are mostly filled with red
 * first, so a picture also shows which pixels a call left alone. A font is made, held in a
 * surface's context by a guard object and given back before the surface goes. The last tests check
 * how a font request is turned into file names, a glyph index and a folder; that folder is shared
 * by the whole process, so each test that changes it sets it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/inspect.h"
#include "platform/sjis.h"
#include "surface.h"
#include "tests/test_folder.h"

namespace platform {
namespace {

using testing::rows;
using testing::Surface;

// Neither the text colour nor the background of a new context, so a pixel that is still red was
// not drawn on.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

const SjisText kGothic(u8"ＭＳ ゴシック");
const SjisText kMincho(u8"ＭＳ 明朝");
// The byte counts matter below: a kana takes two bytes, so this is 2 bytes, the next text 4 and
// the last 1 + 2 + 1 = 4.
const SjisText kA(u8"あ");
const SjisText kAI(u8"あい");
const SjisText kOneAOne(u8"1あ1");

// The caller owns the font and must delete it, which WithFont does. A width of 0 leaves the width
// to the face and height.
HFONT makeFont(int height, int weight, const SjisText& face) {
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
}

// Holds a font selected into a surface for the life of a test step.
class WithFont {
public:
    // Selecting returns the font that was in the context before, which is kept to be put back.
    // Declare the object after its surface: destructors run in reverse order, and this one still
    // needs the surface's context.
    WithFont(Surface& s, HFONT font) : s_(s), font_(font), entry_(SelectObject(s.dc, font)) {}
    ~WithFont() {
        // The earlier font goes back first, because a font must not be deleted while a context has
        // it selected.
        SelectObject(s_.dc, entry_);
        DeleteObject(font_);
    }

private:
    Surface& s_;
    HFONT font_;
    HFONT entry_;
};

TEST(TextOut, DrawsTheGlyphsOfEachFontSizeCellByCell) {
    struct Case {
        int height;
        int weight;
        const SjisText* face;
        // Only the pointer is kept, which is enough as the literals and kA outlive the table.
        const char* text;
        std::string picture;
    };
    const Case cases[] = {
        {12, FW_NORMAL, &kGothic, "1",
         rows({"......", "..#...", "###...", "..#...", "..#...", "..#...", "..#...", "..#...",
               "..#...", "..#...", "......", "......"})},
        {14, FW_NORMAL, &kGothic, "1",
         rows({".......", ".......", "...#...", "..##...", ".#.#...", "...#...", "...#...",
               "...#...", "...#...", "...#...", "...#...", ".#####.", ".......", "......."})},
        {16, FW_NORMAL, &kGothic, "1",
         rows({"........", "...#....", "...#....", "..##....", ".#.#....", "...#....", "...#....",
               "...#....", "...#....", "...#....", "...#....", "...#....", "...#....", "...#....",
               "........", "........"})},
        {16, FW_BOLD, &kMincho, "1",
         rows({"........", "...##...", "...##...", "..###...", ".##.#...", "...##...", "...##...",
               "...##...", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...",
               "........", "........"})},
        {12, FW_NORMAL, &kGothic, kA.c_str(),
         rows({"....#.......", "....#.......", "..######....", "....#.......", "....####....",
               "...#..#.#...", "..##..#..#..", ".#.#.#...#..", ".#..##...#..", ".#..#...#...",
               "..##..##....", "............"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // The first line break stands at the index equal to the row length, so "......\n" gives 6
        // and the surface is exactly one cell, 6 by 12.
        const int width = static_cast<int>(c.picture.find('\n'));
        Surface s(width, c.height);
        s.fill(kRed);  // the opaque background must cover the whole cell
        WithFont font(s, makeFont(c.height, c.weight, *c.face));
        // The count is in bytes, not characters: 1 for "1" but 2 for the kana.
        EXPECT_TRUE(TextOut(s.dc, 0, 0, c.text, static_cast<int>(std::string(c.text).size())));
        EXPECT_EQ(s.picture({{kRed, 'r'}}), c.picture);
    }
}

// Nothing is selected into the first surface. Both are one 8 by 16 cell, which the opaque
// background covers whole, so no fill is needed before comparing.
TEST(TextOut, ANewContextWritesWithTheSixteenPixelGothic) {
    Surface plain(8, 16), chosen(8, 16);
    TextOut(plain.dc, 0, 0, "1", 1);
    WithFont font(chosen, makeFont(16, FW_NORMAL, kGothic));
    TextOut(chosen.dc, 0, 0, "1", 1);
    EXPECT_EQ(plain.picture(), chosen.picture());
    // Two blank pictures would be equal as well, so some ink is required.
    EXPECT_NE(plain.picture().find('#'), std::string::npos);
}

TEST(TextOut, ACountThatWouldSplitADoubleByteCharacterStopsBeforeIt) {
    Surface cut(30, 12), whole(30, 12);
    cut.fill(kRed);
    whole.fill(kRed);
    WithFont a(cut, makeFont(12, FW_NORMAL, kGothic));
    WithFont b(whole, makeFont(12, FW_NORMAL, kGothic));
    // Three bytes are the whole first kana and the lead byte of the second. The result must equal
    // a draw of the first two bytes alone.
    TextOut(cut.dc, 0, 0, kAI.c_str(), 3);
    TextOut(whole.dc, 0, 0, kA.c_str(), 2);
    EXPECT_EQ(cut.picture({{kRed, 'r'}}), whole.picture({{kRed, 'r'}}));
    // Nothing but the first character: the background stops at its cell.
    EXPECT_EQ(GetPixel(cut.dc, 12, 0), kRed);

    // A count of 1 leaves only a lead byte. Every pixel must stay red: a search for anything but
    // 'r' and row breaks finds nothing.
    Surface lone(12, 12);
    lone.fill(kRed);
    TextOut(lone.dc, 0, 0, kA.c_str(), 1);
    EXPECT_EQ(lone.picture({{kRed, 'r'}}).find_first_not_of("r\n"), std::string::npos);
}

TEST(TextOut, ALeadByteBeforeTheStringsEndIsNoCharacter) {
    // The NUL ends the text: the lead byte has no second byte, so nothing at all is drawn,
    // also when the count reaches past the NUL.
    const char leadThenNul[] = {kA.c_str()[0], '\0', 'x', '\0'};
    Surface s(30, 12);
    s.fill(kRed);
    WithFont f(s, makeFont(12, FW_NORMAL, kGothic));
    // With 2 the count ends on the NUL; with 3 it also covers the 'x' behind it, which must not
    // show up either.
    for (int count : {2, 3}) {
        TextOut(s.dc, 0, 0, leadThenNul, count);
        EXPECT_EQ(s.picture({{kRed, 'r'}}).find_first_not_of("r\n"), std::string::npos) << count;
    }
}

TEST(TextOut, OpaqueTextFillsItsCellsWithTheBackgroundAndTransparentTextLeavesThem) {
    const std::string glyph = rows({"......", "..#...", "###...", "..#...", "..#...", "..#...",
                                    "..#...", "..#...", "..#...", "..#...", "......", "......"});
    Surface s(6, 12);
    WithFont font(s, makeFont(12, FW_NORMAL, kGothic));
    s.fill(kRed);
    // The call returns the mode it replaces, which shows that a new context starts out opaque.
    EXPECT_EQ(SetBkMode(s.dc, TRANSPARENT), OPAQUE);
    TextOut(s.dc, 0, 0, "1", 1);
    // The same glyph, but where the background would be white the red fill shows through.
    std::string transparent = glyph;
    for (char& c : transparent)
        if (c == '.') c = 'r';
    EXPECT_EQ(s.picture({{kRed, 'r'}}), transparent);

    s.fill(kRed);
    SetBkMode(s.dc, OPAQUE);
    SetBkColor(s.dc, RGB(255, 255, 0));
    SetTextColor(s.dc, kBlue);
    TextOut(s.dc, 0, 0, "1", 1);
    std::string coloured = glyph;
    // Both colours are swapped in one pass, and row breaks fall through unchanged.
    for (char& c : coloured) c = c == '.' ? 'y' : c == '#' ? 'b' : c;
    EXPECT_EQ(s.picture({{RGB(255, 255, 0), 'y'}, {kBlue, 'b'}}), coloured);
}

TEST(TextOut, IsClippedAtTheEdgesOfTheSurface) {
    Surface s(4, 6);
    WithFont font(s, makeFont(12, FW_NORMAL, kGothic));
    // The 6 by 12 cell starts one pixel left of and six above the surface, so glyph columns 1 to 4
    // of rows 6 to 11 remain: four rows of the stem, then the two blank rows at the bottom.
    EXPECT_TRUE(TextOut(s.dc, -1, -6, "1", 1));
    EXPECT_EQ(s.picture(), rows({".#..", ".#..", ".#..", ".#..", "....", "...."}));
    // Text wholly outside the surface still counts as a success.
    EXPECT_TRUE(TextOut(s.dc, 100000, -100000, "111", 3));
}

TEST(DrawText, CentresOneLineAtTheTopOfTheRectangle) {
    Surface centred(20, 14), placed(20, 14);
    WithFont a(centred, makeFont(12, FW_NORMAL, kGothic));
    WithFont b(placed, makeFont(12, FW_NORMAL, kGothic));
    centred.fill(kRed);
    placed.fill(kRed);
    const RECT box{0, 1, 20, 14};
    // A count of -1 means the text runs to its NUL. The result is the height of the line, 12, not
    // that of the box, which is 13.
    EXPECT_EQ(DrawText(centred.dc, "1", -1, &box, DT_CENTER), 12);
    TextOut(placed.dc, 7, 1, "1", 1);  // (20 - 6) / 2
    EXPECT_EQ(centred.picture({{kRed, 'r'}}), placed.picture({{kRed, 'r'}}));

    // Without DT_CENTER the text starts at the left edge.
    Surface left(20, 14), leftPlaced(20, 14);
    // These two contexts keep their starting font, which is taller than the box. Box and surface
    // both end at row 14, so the two calls are cut at the same row.
    DrawText(left.dc, "11", 2, &box, DT_LEFT | DT_SINGLELINE);
    TextOut(leftPlaced.dc, 0, 1, "11", 2);
    EXPECT_EQ(left.picture(), leftPlaced.picture());
}

TEST(DrawText, ClipsToTheRectangleUnlessToldNotTo) {
    Surface clipped(12, 12), unclipped(12, 12);
    WithFont a(clipped, makeFont(12, FW_NORMAL, kGothic));
    WithFont b(unclipped, makeFont(12, FW_NORMAL, kGothic));
    clipped.fill(kRed);
    unclipped.fill(kRed);
    // Two 6-pixel cells need 12 columns, so the second, from 6 to 12, is cut at 8. Column 8 is the
    // first outside the box: it stays red when clipped and takes text or background otherwise.
    const RECT narrow{0, 0, 8, 12};
    DrawText(clipped.dc, "11", 2, &narrow, 0);
    DrawText(unclipped.dc, "11", 2, &narrow, DT_NOCLIP);
    for (int y = 0; y < 12; ++y) {
        EXPECT_EQ(GetPixel(clipped.dc, 8, y), kRed);
        EXPECT_NE(GetPixel(unclipped.dc, 8, y), kRed);
    }
    EXPECT_EQ(clipped.picture({{kRed, 'r'}}, RECT{0, 0, 8, 12}),
              unclipped.picture({{kRed, 'r'}}, RECT{0, 0, 8, 12}));
}

TEST(DrawText, ShowsAnAmpersandAsItIs) {
    Surface drawn(30, 12), written(30, 12);
    const RECT box{0, 0, 30, 12};
    // Under Windows these flags would make the ampersand an underline mark for the next letter;
    // the plain TextOut below is the expected result.
    DrawText(drawn.dc, "A&B", -1, &box, 0);
    TextOut(written.dc, 0, 0, "A&B", 3);
    EXPECT_EQ(drawn.picture(), written.picture());
}

TEST(FontFiles, ARequestNamesTheShinonomeFileOfItsFaceHeightAndWeight) {
    struct Case {
        bool mincho;
        bool bold;
        int height;
        bool doubleByte;
        const char* file;
    };
    // The half-width name spells out its cell, as in 6x12, where the double-byte name has only the
    // height. The Mincho mark "min" stands before the bold "b", and the half-width file of bold
    // Mincho has no "min".
    const Case cases[] = {
        {false, false, 12, true, "shnmk12.pcf.gz"},   {false, false, 12, false, "shnm6x12r.pcf.gz"},
        {false, false, 14, true, "shnmk14.pcf.gz"},   {false, false, 14, false, "shnm7x14r.pcf.gz"},
        {false, false, 16, true, "shnmk16.pcf.gz"},   {false, false, 16, false, "shnm8x16r.pcf.gz"},
        {true, true, 16, true, "shnmk16minb.pcf.gz"}, {true, true, 16, false, "shnm8x16rb.pcf.gz"},
        {true, false, 14, true, "shnmk14min.pcf.gz"}, {false, true, 12, true, "shnmk12b.pcf.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gdi::fontFileName(c.mincho, c.bold, c.height, c.doubleByte), c.file);
}

// The index counts cells in rows of 94 from JIS 2121: 0x82 0xA0 is JIS 2422, so 3 * 94 + 1 = 283.
// A pair with no cell gives -1.
TEST(FontFiles, CodePage932PairsMapToTheirJisCells) {
    EXPECT_EQ(gdi::jisIndexOfSjis(0x81, 0x40), 0);                       // JIS 2121
    EXPECT_EQ(gdi::jisIndexOfSjis(0x82, 0xA0), (0x24 - 0x21) * 94 + 1);  // あ, JIS 2422
    EXPECT_EQ(gdi::jisIndexOfSjis(0x83, 0x41), (0x25 - 0x21) * 94 + 1);  // ア, JIS 2522
    EXPECT_EQ(gdi::jisIndexOfSjis(0x92, 0xCA), (0x44 - 0x21) * 94 + (0x4C - 0x21));  // 通, 444C
    EXPECT_EQ(gdi::jisIndexOfSjis(0xEA, 0xA4), (0x74 - 0x21) * 94 + 5);  // the last row, 7426
    EXPECT_EQ(gdi::jisIndexOfSjis(0xF0, 0x40), -1);                      // user-defined rows
    EXPECT_EQ(gdi::jisIndexOfSjis(0x82, 0x7F), -1);                      // not a trail byte
}

TEST(FontFiles, TheFolderIsTheOneSetElseTheEnvironmentsElseTheSystemsOwn) {
    const char* saved = std::getenv("NUVO_FONT_DIR");
    // Copied at once, since the pointer from getenv may not outlive the changes to the environment
    // below.
    const std::string previous = saved ? saved : "";
    unsetenv("NUVO_FONT_DIR");
    EXPECT_EQ(fontDirectory(), "/usr/share/fonts/X11/misc");
    setenv("NUVO_FONT_DIR", "/opt/fonts", 1);
    EXPECT_EQ(fontDirectory(), "/opt/fonts");
    // The variable still names the other folder here, so this shows that a folder set by the
    // program wins.
    setFontDirectory("/srv/fonts");
    EXPECT_EQ(fontDirectory(), "/srv/fonts");
    setFontDirectory("");
    if (saved)
        setenv("NUVO_FONT_DIR", previous.c_str(), 1);
    else
        unsetenv("NUVO_FONT_DIR");
}

// A font folder of our own for one test, removed with whatever was linked into it.
class FontFolder {
public:
    explicit FontFolder(std::initializer_list<const char*> files) {
        path_ = nuvo::test::privateShortFolder("nuvo-fonts");
        // Must be asked before setFontDirectory below, after which the answer would be this test's
        // own folder.
        const std::string real = fontDirectory();
        for (const char* f : files) {
            names_.push_back(path_ + "/" + f);
            // A link is made even when its target does not exist, so a font file absent from the
            // real folder shows up only when a font is made.
            EXPECT_EQ(symlink((real + "/" + f).c_str(), names_.back().c_str()), 0);
        }
        setFontDirectory(path_.c_str());
    }
    ~FontFolder() {
        setFontDirectory("");
        // Unlinking removes the links and not the fonts they point to. It comes first because
        // rmdir takes only an empty folder.
        for (const std::string& n : names_) unlink(n.c_str());
        rmdir(path_.c_str());
    }

private:
    std::string path_;
    std::vector<std::string> names_;
};

TEST(FontFiles, AFontWithoutItsFilesIsWarnedAboutAndKeepsTheCurrentFont) {
    Surface expected(8, 14), s(8, 14);
    WithFont a(expected, makeFont(14, FW_NORMAL, kGothic));
    WithFont b(s, makeFont(14, FW_NORMAL, kGothic));
    TextOut(expected.dc, 0, 0, "1", 1);

    // Counted after the other two fonts exist, so the difference later is the missing font alone.
    const int before = gdi::liveObjectCount();
    HFONT missing = nullptr;
    {
        FontFolder empty({});
        ::testing::internal::CaptureStderr();
        // The folder must be in place at this call, for the warnings are caught around it. Both
        // files of the font are named in them, the double-byte and the half-width one.
        missing = makeFont(16, FW_BOLD, kMincho);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("shnmk16minb.pcf.gz"), std::string::npos) << warning;
        EXPECT_NE(warning.find("shnm8x16rb.pcf.gz"), std::string::npos) << warning;
    }
    ASSERT_NE(missing, nullptr);
    // The handle is a real object though it has no glyphs: it can be selected, asked for and
    // deleted like others.
    EXPECT_EQ(gdi::liveObjectCount(), before + 1);
    HFONT entry = SelectObject(s.dc, missing);
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_FONT), missing);
    // Drawn with the unusable font selected, yet the picture is that of the 14-pixel Gothic
    // selected before it.
    TextOut(s.dc, 0, 0, "1", 1);
    EXPECT_EQ(s.picture(), expected.picture());
    SelectObject(s.dc, entry);
    EXPECT_TRUE(DeleteObject(missing));
}

TEST(FontFiles, AFontWithOnlyItsHalfWidthFileLeavesDoubleByteCellsBlank) {
    FontFolder half({"shnm6x12r.pcf.gz"});
    // The text needs 6 + 12 + 6 = 24 columns: a digit, the kana and a digit.
    Surface s(24, 12);
    ::testing::internal::CaptureStderr();
    WithFont font(s, makeFont(12, FW_NORMAL, kGothic));
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("shnmk12.pcf.gz"), std::string::npos) << warning;
    EXPECT_EQ(warning.find("shnm6x12r"), std::string::npos) << warning;
    s.fill(kRed);
    TextOut(s.dc, 0, 0, kOneAOne.c_str(), static_cast<int>(kOneAOne.size()));
    // White here is drawn background, as untouched red would show as '?'. The blank cell keeps its
    // 12 columns, so the second digit lands at 18.
    EXPECT_EQ(s.picture({}, RECT{6, 0, 18, 12}).find_first_not_of(".\n"), std::string::npos);
    EXPECT_EQ(s.picture({}, RECT{0, 0, 6, 12}), s.picture({}, RECT{18, 0, 24, 12}));
    EXPECT_NE(s.picture({}, RECT{0, 0, 6, 12}).find('#'), std::string::npos);
}

}  // namespace
}  // namespace platform
