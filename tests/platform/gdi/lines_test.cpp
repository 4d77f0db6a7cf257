/*
 * Checks how LineTo covers pixels, by drawing on a small surface and comparing it with a picture
 * in text, one character to a pixel. A surface starts out white, shown as a dot, and lines come
 * out black, shown as #, until withPen selects another pen. The tests go from the half-open pixel
 * rule for thin lines to wide pens, dotted pens and clipping. The drawing position and the phase
 * of the dots live in the context, so the order of MoveTo and LineTo within a test decides the
 * result.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "surface.h"

namespace platform {
namespace {

using testing::rows;
using testing::Surface;

// Draws with a pen made for the case, selected and put back around `draw`.
template <typename Draw>
void withPen(Surface& s, int style, int width, COLORREF color, Draw draw) {
    HPEN pen = CreatePen(style, width, color);
    HPEN entry = SelectObject(s.dc, pen);
    draw();
    // The earlier pen has to go back first, because DeleteObject refuses a pen that is still
    // selected.
    SelectObject(s.dc, entry);
    DeleteObject(pen);
}

TEST(LineTo, CoversTheStartPointButNotTheEndPoint) {
    struct Case {
        POINT from;
        POINT to;
        const char* picture;
    };
    // The last case has a slope of one in three and steps to the nearest row: x 0 and 1 stay in
    // row 0, x 2 to 4 round to row 1 and x 5 to row 2.
    const Case cases[] = {
        {{1, 1}, {4, 1}, "......\n.###..\n......\n......"},
        {{4, 1}, {1, 1}, "......\n..###.\n......\n......"},
        {{2, 0}, {2, 3}, "..#...\n..#...\n..#...\n......"},
        {{0, 0}, {3, 3}, "#.....\n.#....\n..#...\n......"},
        {{5, 3}, {2, 0}, "......\n...#..\n....#.\n.....#"},
        {{0, 0}, {6, 2}, "##....\n..###.\n.....#\n......"},
    };
    for (const Case& c : cases) {
        Surface s(6, 4);
        MoveTo(s.dc, c.from.x, c.from.y);
        EXPECT_TRUE(LineTo(s.dc, c.to.x, c.to.y));
        EXPECT_EQ(s.picture(), c.picture)
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

TEST(LineTo, AZeroLengthLineDrawsNothingWithAThinPenAndTheDotOfAWidePen) {
    Surface s(5, 5);
    MoveTo(s.dc, 2, 2);
    LineTo(s.dc, 2, 2);
    EXPECT_EQ(s.picture(), rows({".....", ".....", ".....", ".....", "....."}));
    withPen(s, PS_SOLID, 3, RGB(0, 255, 0), [&] {
        MoveTo(s.dc, 2, 2);
        LineTo(s.dc, 2, 2);
    });
    EXPECT_EQ(s.picture({{RGB(0, 255, 0), 'g'}}),
              rows({".....", ".ggg.", ".ggg.", ".ggg.", "....."}));
}

TEST(LineTo, AThreePixelPenIsCentredOnTheLine) {
    // A bar as the graph draws it: upwards from just above the base line.
    Surface s(5, 8);
    withPen(s, PS_SOLID, 3, RGB(0, 255, 0), [&] {
        // The steps are y 5, 4 and 3, the end point being left out. The nib reaches one pixel
        // around each of them, which gives rows 2 to 6 and columns 1 to 3.
        MoveTo(s.dc, 2, 5);
        LineTo(s.dc, 2, 2);
    });
    EXPECT_EQ(s.picture({{RGB(0, 255, 0), 'g'}}),
              rows({".....", ".....", ".ggg.", ".ggg.", ".ggg.", ".ggg.", ".ggg.", "....."}));

    Surface h(7, 4);
    withPen(h, PS_SOLID, 3, RGB(0, 0, 0), [&] {
        MoveTo(h.dc, 1, 1);
        LineTo(h.dc, 5, 1);
    });
    EXPECT_EQ(h.picture(), rows({"######.", "######.", "######.", "......."}));
}

TEST(LineTo, AWideDiagonalLineIsCoveredWithoutGaps) {
    Surface s(8, 8);
    withPen(s, PS_SOLID, 3, RGB(0, 0, 0), [&] {
        MoveTo(s.dc, 1, 1);
        LineTo(s.dc, 6, 6);
    });
    EXPECT_EQ(s.picture(), rows({"###.....", "####....", "#####...", ".#####..", "..#####.",
                                 "...####.", "....###.", "........"}));
}

TEST(LineTo, TheDotPatternContinuesAlongAPolylineAndRestartsAtMoveTo) {
    const COLORREF cyan = RGB(0, 255, 255);
    Surface s(8, 4);
    withPen(s, PS_DOT, 1, cyan, [&] {
        MoveTo(s.dc, 0, 0);
        LineTo(s.dc, 3, 0);  // 0 on, 1 off, 2 on
        LineTo(s.dc, 7, 0);  // 3 off: the pattern goes on where the first line left it
        // The count stands at 7 here, so the corner (7, 0) is a gap, (7, 1) a dot and (7, 2) a
        // gap.
        LineTo(s.dc, 7, 3);
        MoveTo(s.dc, 0, 2);
        LineTo(s.dc, 3, 2);
        MoveTo(s.dc, 1, 3);  // a new start begins with a dot again
        LineTo(s.dc, 4, 3);
    });
    EXPECT_EQ(s.picture({{cyan, 'c'}}), rows({"c.c.c.c.", ".......c", "c.c.....", ".c.c...."}));
}

TEST(LineTo, GapsOfADottedLineLeaveWhatWasThere) {
    const COLORREF cyan = RGB(0, 255, 255), red = RGB(255, 0, 0);
    Surface s(6, 1);
    // On red ground a gap painted white would show; on the usual white surface it would not.
    s.fill(red);
    withPen(s, PS_DOT, 1, cyan, [&] {
        MoveTo(s.dc, 0, 0);
        LineTo(s.dc, 6, 0);
    });
    EXPECT_EQ(s.picture({{cyan, 'c'}, {red, 'r'}}), "crcrcr");
}

TEST(LineTo, LinesAreClippedAtTheEdges) {
    Surface s(5, 4);
    MoveTo(s.dc, -100000, 1);
    LineTo(s.dc, 100000, 1);
    MoveTo(s.dc, -2, -2);
    LineTo(s.dc, 3, 3);
    withPen(s, PS_SOLID, 3, RGB(0, 0, 0), [&] {
        // The nib's centre stops at y 4, below the surface, and still reaches row 3. Its columns
        // are 3 to 5, of which 5 is cut off.
        MoveTo(s.dc, 4, 10);
        LineTo(s.dc, 4, 3);
    });
    EXPECT_EQ(s.picture(), rows({"#....", "#####", "..#..", "...##"}));
    // The position moves to the end point whether or not anything was visible.
    EXPECT_EQ(MoveTo(s.dc, 0, 0), static_cast<DWORD>(MAKELONG(4, 3)));
}

}  // namespace
}  // namespace platform
