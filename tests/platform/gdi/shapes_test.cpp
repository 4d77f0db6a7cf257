/*
 * Checks filled shapes, block fills and hatching by comparing small surfaces with pictures in
 * text. The pen draws the outline, the selected brush fills what lies inside it, and right and
 * bottom edges are exclusive throughout. Colours other than the usual black and white get a letter
 * in the map passed to picture(). Brushes and pens made for a test are deselected before they are
 * deleted, as the context would otherwise still hold them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "surface.h"

namespace platform {
namespace {

using testing::rows;
using testing::Surface;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(Rectangle, OutlinesWithThePenAndFillsWithTheBrushLeavingRightAndBottomOut) {
    Surface s(7, 6);
    HBRUSH red = CreateSolidBrush(kRed);
    HBRUSH entry = SelectObject(s.dc, red);
    // The outline takes columns 1 to 5 and rows 1 to 4, which leaves 3 by 2 pixels for the brush.
    EXPECT_TRUE(Rectangle(s.dc, 1, 1, 6, 5));
    SelectObject(s.dc, entry);
    DeleteObject(red);
    EXPECT_EQ(s.picture({{kRed, 'r'}}),
              rows({".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}));
}

TEST(Rectangle, IsClippedAtTheEdgesOfTheSurface) {
    Surface s(4, 3);
    // Only the top edge in row 1 and the right edge in column 2 fall on the surface. The cut sides
    // get no outline of their own along the surface's border.
    Rectangle(s.dc, -2, 1, 3, 10);
    EXPECT_EQ(s.picture(), rows({"....", "###.", "..#."}));
}

TEST(PatBlt, WhitensAndBlackensAClippedBlock) {
    Surface s(5, 3);
    // The last two numbers are a width and a height, not a corner. The block spans -1 to 1 both
    // ways, and 2 by 2 pixels of it are visible.
    EXPECT_TRUE(PatBlt(s.dc, -1, -1, 3, 3, BLACKNESS));
    EXPECT_EQ(s.picture(), rows({"##...", "##...", "....."}));
    s.fill(kRed);
    EXPECT_TRUE(PatBlt(s.dc, 2, 1, 10, 10, WHITENESS));
    EXPECT_EQ(s.picture({{kRed, 'r'}}), rows({"rrrrr", "rr...", "rr..."}));
    // SRCCOPY needs a source picture, which this call has no way to name, so it is refused.
    EXPECT_FALSE(PatBlt(s.dc, 0, 0, 1, 1, SRCCOPY));
}

// Inside the border the cross repeats every 8 pixels from the surface's origin, not from the
// rectangle's corner; the gaps take the background colour when the background is opaque and
// keep what was there when it is transparent.
TEST(HatchBrush, DrawsTheDiagonalCrossAlignedToTheSurfaceWithGapsByTheBackgroundMode) {
    struct Case {
        int bkMode;
        std::vector<std::string> picture;
    };
    // A pixel belongs to the cross where x mod 8 equals y mod 8 or 7 minus y mod 8. Inside the
    // border that is x 6 and 9 in row 1, and x 3 and 4 in row 3. Counted from the rectangle's
    // corner at x 1, the pattern would sit one column further right.
    const Case cases[] = {
        {TRANSPARENT,
         {"gbbbbbbbbbbb", "gbggggbggbgb", "gbbggbggggbb", "gbgbbggggggb", "gbgbbggggggb",
          "gbbggbggggbb", "gbggggbggbgb", "gbgggggbbggb", "gbgggggbbggb", "gbbbbbbbbbbb"}},
        {OPAQUE,
         {"gbbbbbbbbbbb", "gbyyyybyybyb", "gbbyybyyyybb", "gbybbyyyyyyb", "gbybbyyyyyyb",
          "gbbyybyyyybb", "gbyyyybyybyb", "gbyyyyybbyyb", "gbyyyyybbyyb", "gbbbbbbbbbbb"}},
    };
    for (const Case& c : cases) {
        Surface s(12, 10);
        // Green shows through the transparent gaps and stays in column 0, which the rectangle does
        // not touch; yellow can come only from the background colour.
        s.fill(kGreen);
        SetBkMode(s.dc, c.bkMode);
        SetBkColor(s.dc, kYellow);
        HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
        HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, kBlue);
        HPEN entryPen = SelectObject(s.dc, pen);
        HBRUSH entryBrush = SelectObject(s.dc, hatch);
        Rectangle(s.dc, 1, 0, 12, 10);
        SelectObject(s.dc, entryPen);
        SelectObject(s.dc, entryBrush);
        DeleteObject(pen);
        DeleteObject(hatch);
        std::string expected;
        // Joins the rows with line breaks between them and none in front, which is the form
        // picture() returns.
        for (const std::string& row : c.picture) expected += (expected.empty() ? "" : "\n") + row;
        EXPECT_EQ(s.picture({{kGreen, 'g'}, {kBlue, 'b'}, {kYellow, 'y'}}), expected)
            << "background mode " << c.bkMode;
    }
}

TEST(RoundRect, RoundsTheCornersWithTheGivenEllipse) {
    Surface s(12, 8);
    HBRUSH red = CreateSolidBrush(kRed);
    HBRUSH entry = SelectObject(s.dc, red);
    // The ellipse is as tall as the rectangle, so the corners of each side meet at mid-height. The
    // outline starts at x 2 in row 0, at x 1 in row 1 and at x 0 from row 2 to row 5.
    EXPECT_TRUE(RoundRect(s.dc, 0, 0, 12, 8, 8, 8));
    SelectObject(s.dc, entry);
    DeleteObject(red);
    EXPECT_EQ(s.picture({{kRed, 'r'}}),
              rows({"..########..", ".#rrrrrrrr#.", "#rrrrrrrrrr#", "#rrrrrrrrrr#", "#rrrrrrrrrr#",
                    "#rrrrrrrrrr#", ".#rrrrrrrr#.", "..########.."}));
}

// The lamp of the mode display: 66 x 13 with 14 x 14 corners, the ellipse cut to the
// rectangle's height.
TEST(RoundRect, TheModeLampStaysInsideItsRectangleAndIsSymmetric) {
    Surface s(120, 300);
    // The rectangle covers columns 29 to 94 and rows 276 to 288. An ellipse 14 high does not fit
    // into 13 rows, which is where a lopsided or overhanging corner could arise.
    RoundRect(s.dc, 29, 276, 95, 289, 14, 14);
    EXPECT_EQ(GetPixel(s.dc, 29, 276), RGB(255, 255, 255));  // the corner is cut
    EXPECT_EQ(GetPixel(s.dc, 29, 282), RGB(0, 0, 0));        // left edge at mid-height
    EXPECT_EQ(GetPixel(s.dc, 94, 282), RGB(0, 0, 0));        // right edge, the last column
    EXPECT_EQ(GetPixel(s.dc, 95, 282), RGB(255, 255, 255));  // exclusive right
    EXPECT_EQ(GetPixel(s.dc, 62, 276), RGB(0, 0, 0));        // top edge
    EXPECT_EQ(GetPixel(s.dc, 62, 288), RGB(0, 0, 0));        // bottom edge, the last row
    EXPECT_EQ(GetPixel(s.dc, 62, 289), RGB(255, 255, 255));
    for (int y = 276; y < 289; ++y)
        for (int x = 29; x < 95; ++x) {
            // The first and last columns add up to 29 + 94, so subtracting x gives the mirrored
            // column: 29 pairs with 94, 30 with 93. The next check does the same for rows with 276
            // + 288.
            ASSERT_EQ(GetPixel(s.dc, x, y), GetPixel(s.dc, 29 + 94 - x, y)) << x << "," << y;
            ASSERT_EQ(GetPixel(s.dc, x, y), GetPixel(s.dc, x, 276 + 288 - y)) << x << "," << y;
        }
    // Runs one column beyond each side, so the rows just above and below the lamp are checked past
    // its corners too.
    for (int x = 28; x <= 95; ++x) {
        EXPECT_EQ(GetPixel(s.dc, x, 275), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(s.dc, x, 289), RGB(255, 255, 255));
    }
}

TEST(RoundRect, AnEllipseSmallerThanTwoPixelsGivesAPlainRectangle) {
    Surface a(6, 4), b(6, 4);
    // An ellipse of one pixel has no curve to cut from a corner, so all four corner pixels must be
    // drawn, as Rectangle does.
    RoundRect(a.dc, 0, 0, 6, 4, 1, 1);
    Rectangle(b.dc, 0, 0, 6, 4);
    EXPECT_EQ(a.picture(), b.picture());
}

}  // namespace
}  // namespace platform
