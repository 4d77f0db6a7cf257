/*
 * Tests how the invalid area of a window turns into WM_PAINT and how the painted pixels reach the
 * headless screen. The tests invalidate parts of a 60 by 40 popup or change its visibility, let a
 * paint happen through UpdateWindow, the message loop or the pump, and then check the rectangles
 * recorded in `painted`. The window procedure is a plain function without access to the fixture,
 * so the source bitmap and the record are file-level variables that SetUp prepares anew.
 */
#include "platform/gdi/gdi.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

HDC offscreen = nullptr;
HBITMAP bitmap = nullptr;
std::vector<RECT> painted;  // rcPaint of each WM_PAINT

LRESULT paintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        paintFromOffscreen(hwnd, offscreen, painted);
        return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class PaintTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The record outlives a fixture object, so rectangles from the test before must go.
        painted.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = paintProc;
        wc.lpszClassName = "Painted";
        RegisterClass(&wc);
        window = CreateWindow("Painted", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr,
                              nullptr, nullptr);
        HDC screen = GetDC(window);
        offscreen = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, 60, 40);
        ReleaseDC(window, screen);
        // The bitmap that was selected is kept for TearDown, because a bitmap cannot be deleted
        // while a device context holds it.
        previous = SelectObject(offscreen, bitmap);
        // Black can be told from 0xFFFFFFFF, the value screenPixel gives for a pixel that was
        // never copied.
        PatBlt(offscreen, 0, 0, 60, 40, BLACKNESS);
    }
    void TearDown() override {
        SelectObject(offscreen, previous);
        DeleteObject(bitmap);
        DeleteDC(offscreen);
        UiTest::TearDown();
    }

    HWND window = nullptr;
    HBITMAP previous = nullptr;
};

// The union runs from the smaller left and top to the larger right and bottom: (2,3,10,8) and
// (20,5,30,12) give (2,3,30,12), gap included.
TEST_F(PaintTest, PaintingCopiesTheUnionOfTheInvalidatedRectanglesToTheScreen) {
    RECT a{2, 3, 10, 8};
    RECT b{20, 5, 30, 12};
    InvalidateRect(window, &a, FALSE);
    InvalidateRect(window, &b, FALSE);
    UpdateWindow(window);
    UpdateWindow(window);  // valid now: no second paint
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (RECT{2, 3, 30, 12}));
    ASSERT_EQ(ui.screenUpdates().size(), 1u);
    EXPECT_EQ(ui.screenUpdates()[0].window, window);
    EXPECT_EQ(ui.screenUpdates()[0].rect, (RECT{2, 3, 30, 12}));
    EXPECT_EQ(ui.screenPixel(window, 2, 3), RGB(0, 0, 0));
    // Right and bottom are exclusive, so (29,11) is the last pixel copied and (30,12) the first
    // one outside.
    EXPECT_EQ(ui.screenPixel(window, 29, 11), RGB(0, 0, 0));
    EXPECT_EQ(ui.screenPixel(window, 30, 12), 0xFFFFFFFFu);  // never copied
}

TEST_F(PaintTest, InvalidationIsClippedToTheClientArea) {
    RECT outside{50, 30, 90, 90};
    InvalidateRect(window, &outside, FALSE);
    UpdateWindow(window);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (RECT{50, 30, 60, 40}));
    // This rectangle lies wholly outside 60 by 40, so nothing is left after clipping and no paint
    // follows.
    RECT none{70, 50, 80, 60};
    InvalidateRect(window, &none, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(painted.size(), 1u);
}

TEST_F(PaintTest, TheMessageLoopPaintsWhenNothingElseWaits) {
    InvalidateRect(window, nullptr, TRUE);
    // Posted after the invalidation but received first, because WM_PAINT is made only when no
    // posted message waits.
    PostMessage(window, WM_USER, 0, 0);
    std::vector<UINT> order;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        order.push_back(msg.message);
        DispatchMessage(&msg);
        // Destroying the window makes paintProc post the quit request that ends this loop.
        if (order.size() == 2) DestroyWindow(window);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT}));
    EXPECT_EQ(painted[0], (RECT{0, 0, 60, 40}));
}

TEST_F(PaintTest, AMinimisedWindowIsPaintedOnlyAfterItIsRestored) {
    ShowWindow(window, SW_MINIMIZE);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    input::pumpPostedMessages();
    EXPECT_TRUE(painted.empty());
    ShowWindow(window, SW_RESTORE);
    input::pumpPostedMessages();
    EXPECT_EQ(painted.size(), 1u);
}

TEST_F(PaintTest, AWindowComingIntoViewHasItsWholeClientAreaPainted) {
    struct Case {
        const char* what;
        int before;  // how the window is put out of view first
        int show;
    };
    const Case cases[] = {
        {"hidden, then shown", SW_HIDE, SW_SHOWNORMAL},
        {"hidden, then shown with SW_SHOW", SW_HIDE, SW_SHOW},
        {"minimised, then restored", SW_MINIMIZE, SW_RESTORE},
        {"minimised, then shown normally", SW_MINIMIZE, SW_SHOWNORMAL},
    };
    for (const Case& c : cases) {
        // Uses up any paint still due from creation or the previous case, so that only this case
        // is counted.
        input::pumpPostedMessages();
        painted.clear();
        ShowWindow(window, c.before);
        input::pumpPostedMessages();
        EXPECT_TRUE(painted.empty()) << c.what;
        ShowWindow(window, c.show);
        input::pumpPostedMessages();
        ASSERT_EQ(painted.size(), 1u) << c.what;
        EXPECT_EQ(painted[0], (RECT{0, 0, 60, 40})) << c.what;
    }
}

TEST_F(PaintTest, ShowingAWindowAlreadyInViewPaintsNothing) {
    input::pumpPostedMessages();
    painted.clear();
    ShowWindow(window, SW_SHOWNORMAL);
    ShowWindow(window, SW_SHOW);
    input::pumpPostedMessages();
    EXPECT_TRUE(painted.empty());
}

}  // namespace
}  // namespace platform::testing
