/*
 * Checks BitBlt between memory surfaces, within one surface, and from a surface to a screen
 * context, which passes the pixels on to a ScreenSink. Surfaces start out white, so the tests draw
 * a few pixels, copy, and compare the result as rows of characters or as recorded colours.
 * RecordingSink stands in for the window and keeps what arrives.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/inspect.h"
#include "platform/gdi/screen.h"
#include "surface.h"

namespace platform {
namespace {

using testing::rows;
using testing::Surface;

constexpr COLORREF kRed = RGB(255, 0, 0);

struct Block {
    int x, y, width, height;
    std::vector<COLORREF> pixels;
};

class RecordingSink : public ScreenSink {
public:
    // The pixels are copied out so that a test can look at them after BitBlt has returned. Rows
    // start stride bytes apart, which need not equal width * 3, and each pixel is three bytes in
    // the order red, green, blue.
    void copyToScreen(int x, int y, int width, int height, const std::uint8_t* rgb,
                      std::size_t stride) override {
        Block b{x, y, width, height, {}};
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col) {
                const std::uint8_t* p = rgb + row * stride + col * 3;
                b.pixels.push_back(RGB(p[0], p[1], p[2]));
            }
        blocks.push_back(b);
    }
    std::vector<Block> blocks;
};

TEST(BitBlt, CopiesARectangleBetweenSurfacesClippedToBoth) {
    Surface src(4, 4), dst(5, 3);
    SetPixel(src.dc, 0, 0, kRed);
    SetPixel(src.dc, 3, 3, RGB(0, 0, 0));
    SetPixel(src.dc, 1, 1, RGB(0, 0, 0));
    // Starting at y = -1 drops source row 0, and the red pixel with it. Source (1,1) lands at (2 +
    // 1, -1 + 1) = (3,0), while (3,3) would land in column 5, beyond the width of 5.
    EXPECT_TRUE(BitBlt(dst.dc, 2, -1, 10, 10, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.picture({{kRed, 'r'}}), rows({"...#.", ".....", "....."}));
    // A negative source origin shifts the target as well: only source (0,0) lies in the 2 by 2
    // area, and it lands at (1,1). The rest of the target is left untouched.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, -1, -1, SRCCOPY));
    EXPECT_EQ(dst.picture({{kRed, 'r'}}), rows({"...#.", ".r...", "....."}));
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, WHITENESS));
}

TEST(BitBlt, CopiesWithinOneSurfaceWhenTheAreasOverlap) {
    Surface s(4, 4);
    MoveTo(s.dc, 0, 0);
    LineTo(s.dc, 0, 3);  // column 0, rows 0..2
    // Copying row by row from the top in place would read rows already overwritten: row 1 would
    // become "##.." and then turn row 2 into "###." instead of "##..".
    BitBlt(s.dc, 1, 1, 3, 3, s.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(s.picture(), rows({"#...", "##..", "##..", ".#.."}));
}

TEST(ScreenContext, ABlockCopiedIntoItReachesTheSinkClippedToTheClientArea) {
    // Counts are compared with the number at the start, so contexts that are already alive do not
    // matter.
    const int contexts = gdi::liveContextCount();
    RecordingSink sink;
    HDC screen = CreateScreenDC(&sink, 6, 4);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(gdi::liveContextCount(), contexts + 1);

    Surface offscreen(10, 10);
    SetPixel(offscreen.dc, 4, 2, kRed);
    SetPixel(offscreen.dc, 5, 3, RGB(0, 0, 0));
    // From (4,2) a client area of 6 by 4 leaves room for 2 by 2 of the 5 by 5 pixels. They arrive
    // row by row: red, white, then white, black.
    EXPECT_TRUE(BitBlt(screen, 4, 2, 5, 5, offscreen.dc, 4, 2, SRCCOPY));
    ASSERT_EQ(sink.blocks.size(), 1u);
    const Block& b = sink.blocks[0];
    EXPECT_EQ(b.x, 4);
    EXPECT_EQ(b.y, 2);
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(b.height, 2);
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(b.pixels, (std::vector<COLORREF>{kRed, white, white, RGB(0, 0, 0)}));

    // Entirely outside: nothing reaches the sink, and that is no failure.
    EXPECT_TRUE(BitBlt(screen, 6, 0, 3, 3, offscreen.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(sink.blocks.size(), 1u);

    // A screen context takes block copies only.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
    EXPECT_EQ(SelectObject(screen, bitmap), nullptr);
    EXPECT_FALSE(LineTo(screen, 3, 3));
    EXPECT_FALSE(BitBlt(offscreen.dc, 0, 0, 1, 1, screen, 0, 0, SRCCOPY));
    // DeleteDC refuses a screen context and leaves it alive; DeleteScreenDC is the call that ends
    // it.
    EXPECT_FALSE(DeleteDC(screen));
    DeleteObject(bitmap);
    DeleteScreenDC(screen);
    EXPECT_EQ(gdi::liveContextCount(), contexts + 1);  // the off-screen surface remains
}

}  // namespace
}  // namespace platform
