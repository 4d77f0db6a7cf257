/*
 * Checks the state a drawing context holds and the lifetime of the objects selected into it. The
 * rule behind most of these tests is that selecting hands back the replaced object, and that an
 * object can be deleted only once no context holds it. Work therefore runs in the order create,
 * select, restore, delete. The live counts from inspect.h show whether that order left anything
 * behind.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/inspect.h"
#include "surface.h"

namespace platform {
namespace {

TEST(DrawingContext, ANewContextStartsWithBlackPenWhiteBrushSystemFontAndOpaqueWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // A new context already holds a bitmap, so selecting the first real one returns something
    // other than null, and null can stand for a refused selection.
    EXPECT_NE(GetCurrentObject(dc, OBJ_BITMAP), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(DrawingContext, ACompatibleBitmapIsWhiteAfterCreation) {
    testing::Surface s(540, 340);
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(s.dc, 539, 339), RGB(255, 255, 255));
    // Valid columns run from 0 to 539 and rows from 0 to 339. One step outside gives CLR_INVALID
    // instead of a colour.
    EXPECT_EQ(GetPixel(s.dc, 540, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.dc, 0, -1), CLR_INVALID);
}

TEST(DrawingContext, SelectingReturnsTheReplacedObjectAndRestoringLeavesNothingBehind) {
    // Counts are compared with their values at entry, not with zero, so objects that are alive for
    // other reasons do not disturb the test.
    const int objectsBefore = gdi::liveObjectCount();
    const int contextsBefore = gdi::liveContextCount();
    {
        // The surface sits in an inner block so that it is gone, with its context and bitmap,
        // before the counts are compared again.
        testing::Surface s(4, 4);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
        HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
        HFONT font =
            CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "gothic");
        EXPECT_EQ(gdi::liveObjectCount(), objectsBefore + 1 + 4);  // with the surface's bitmap

        HPEN entryPen = SelectObject(s.dc, pen);
        HBRUSH entryBrush = SelectObject(s.dc, brush);
        // The hatch pushes out the plain brush, not the stock one. From here on the plain brush is
        // free, while entryBrush is still the object to restore at the end.
        EXPECT_EQ(SelectObject(s.dc, hatch), brush);
        HFONT entryFont = SelectObject(s.dc, font);
        EXPECT_EQ(entryPen, GetStockObject(BLACK_PEN));
        EXPECT_EQ(entryBrush, GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(GetCurrentObject(s.dc, OBJ_FONT), font);

        // Still selected: deleting would leave the context with a freed pen.
        EXPECT_FALSE(DeleteObject(pen));
        EXPECT_FALSE(DeleteObject(hatch));

        EXPECT_EQ(SelectObject(s.dc, entryPen), pen);
        EXPECT_EQ(SelectObject(s.dc, entryBrush), hatch);
        EXPECT_EQ(SelectObject(s.dc, entryFont), font);
        EXPECT_TRUE(DeleteObject(pen));
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_TRUE(DeleteObject(hatch));
        EXPECT_TRUE(DeleteObject(font));
    }
    EXPECT_EQ(gdi::liveObjectCount(), objectsBefore);
    EXPECT_EQ(gdi::liveContextCount(), contextsBefore);
}

TEST(DrawingContext, TheGenericSelectDispatchesByTheKindOfObject) {
    testing::Surface s(2, 2);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 255, 255));
    // The cast picks the overload for HGDIOBJ, which has to find out from the object itself that
    // it is a pen. The typed overloads know this from the handle's type.
    const HGDIOBJ entry = SelectObject(s.dc, static_cast<HGDIOBJ>(pen));
    EXPECT_EQ(entry, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), pen);
    EXPECT_EQ(SelectObject(s.dc, entry), pen);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(DrawingContext, StockObjectsSurviveDeletion) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success but has no effect: the same handle comes back on the
    // next request. A null handle, in contrast, is reported as a failure.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(GetStockObject(12345), nullptr);
}

TEST(DrawingContext, UnsupportedStylesAreRefused) {
    EXPECT_EQ(CreatePen(5, 1, 0), nullptr);
    EXPECT_EQ(CreateHatchBrush(0, 0), nullptr);
    // Both sides of a bitmap must be positive. A width of 0 or a height of -1 gives null even
    // though the other side is a usable 10.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 10), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 10, -1), nullptr);
}

TEST(DrawingContext, SettersReturnThePreviousValue) {
    testing::Surface s(1, 1);
    EXPECT_EQ(SetTextColor(s.dc, RGB(0, 0, 255)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(s.dc, RGB(1, 2, 3)), RGB(0, 0, 255));
    EXPECT_EQ(SetBkColor(s.dc, RGB(9, 9, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(s.dc, RGB(255, 255, 255)), RGB(9, 9, 9));
    EXPECT_EQ(SetBkMode(s.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(s.dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetBkMode(s.dc, 7), 0);  // not a mode: refused, nothing changes
    EXPECT_EQ(GetBkMode(s.dc), OPAQUE);
    EXPECT_EQ(MoveTo(s.dc, 5, 6), static_cast<DWORD>(MAKELONG(0, 0)));
    // The previous position comes back packed in a DWORD, x in the low 16 bits and y in the high
    // ones, so (5, 6) is 6 * 65536 + 5 = 393221.
    EXPECT_EQ(MoveTo(s.dc, 1, 1), static_cast<DWORD>(MAKELONG(5, 6)));
    POINT previous{};
    // MoveToEx delivers the previous position through the pointer and uses its return value for
    // success alone.
    EXPECT_TRUE(MoveToEx(s.dc, 2, 3, &previous));
    EXPECT_EQ(previous, (POINT{1, 1}));
}

TEST(DrawingContext, ABitmapBelongsToOneContextAtATime) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(first);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 8, 8);
    HBITMAP entry = SelectObject(first, bitmap);
    ASSERT_NE(entry, nullptr);
    // The first context still holds the bitmap, so the second is refused with null and the bitmap
    // cannot be deleted either.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    // Deleting the context releases its bitmap, as the shell deletes context then bitmap.
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(second));
}

TEST(DrawingContext, MemoryContextCreationCanBeMadeToFail) {
    gdi::failCreateCompatibleDC(true);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    // The switch stays on until it is turned off. Left on, it would make later context creation in
    // the same process fail as well.
    gdi::failCreateCompatibleDC(false);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(dc, nullptr);
    DeleteDC(dc);
}

TEST(DrawingContext, SetRectFillsTheFourEdges) {
    RECT r{};
    EXPECT_TRUE(SetRect(&r, 354, 48, 517, 200));
    EXPECT_EQ(r, (RECT{354, 48, 517, 200}));
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
}

}  // namespace
}  // namespace platform
