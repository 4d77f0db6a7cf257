/*
 * Tests the life of a window: creation, message order, mouse input, moving and sizing, coordinate
 * mapping and file watches. CALLBACK_main appends what it receives to `received`, and the tests
 * read that back through messagesTo, lastOf and changesTo. File-level switches change how the
 * procedure answers, and SetUp puts them back before a test. User actions are scripted on `ui` and
 * played while runLoop runs; those scripts end with close(), since the quit request posted on
 * WM_DESTROY is what makes the loop return.
 */
#include <algorithm>

#include "platform/ui/frontend_model.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

std::vector<Received> received;
// The answer to WM_CREATE: 0 accepts the window and -1 refuses it.
LRESULT createAnswer = 0;
bool destroyInCreate = false;
// Turned off where a test destroys a window and wants no quit request left behind.
bool quitOnDestroy = true;

LRESULT CALLBACK_main(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before it is acted on, so messages caused by the handling, such as those of a
    // DestroyWindow inside WM_CREATE, come after their cause.
    received.push_back(Received{hwnd, message, wParam, lParam});
    switch (message) {
        case WM_CREATE:
            if (destroyInCreate) DestroyWindow(hwnd);
            return createAnswer;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // The same size that makeMain asks for, so creation is not cut down by it while any
            // larger size is.
            info->ptMaxTrackSize = POINT{548, 384};
            return 0;
        }
        case WM_DESTROY:
            // The 7 comes back as the wParam of the quit message and so as the result of runLoop,
            // which tells this quit from others.
            if (quitOnDestroy) PostQuitMessage(7);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

std::vector<UINT> messagesTo(HWND hwnd) {
    std::vector<UINT> out;
    for (const Received& r : received) {
        if (r.hwnd == hwnd) out.push_back(r.message);
    }
    return out;
}

// Returns the latest record of a message for any window, or null if none came. The pointer goes
// into `received`, so it is no longer valid once another message is recorded or the vector is
// cleared.
const Received* lastOf(UINT message) {
    for (auto it = received.rbegin(); it != received.rend(); ++it) {
        if (it->message == message) return &*it;
    }
    return nullptr;
}

class WindowTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        received.clear();
        createAnswer = 0;
        destroyInCreate = false;
        quitOnDestroy = true;
    }

    HWND makeMain(UINT classStyle = CS_DBLCLKS) {
        WNDCLASS wc;
        wc.style = classStyle;
        wc.lpfnWndProc = CALLBACK_main;
        wc.lpszClassName = "TestMain";
        RegisterClass(&wc);
        // With a frame of 4 and a caption of 18, the width is 2 * 4 + 540 = 548 and the height 2 *
        // 18 + 2 * 4 + 340 = 384.
        int w = 2 * GetSystemMetrics(SM_CXFRAME) + 540;
        int h = 2 * GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) + 340;
        HWND main = CreateWindow("TestMain", "Main",
                                 WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 100, 50,
                                 w, h, nullptr, nullptr, nullptr, nullptr);
        // The style has no WS_VISIBLE, so the window comes into view only here.
        ShowWindow(main, SW_SHOWNORMAL);
        return main;
    }

    HWND makeButton(HWND parent, int id, int x, int y) {
        return CreateWindow("BUTTON", "B", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, 80, 30,
                            parent, id, nullptr, nullptr);
    }
};

TEST_F(WindowTest, CreationAsksForSizeLimitsThenCreatesWithTheClientAreaTheFrameLeaves) {
    HWND main = makeMain();
    ASSERT_NE(main, nullptr);
    std::vector<UINT> seen = messagesTo(main);
    ASSERT_GE(seen.size(), 2u);
    // The limits are asked for first because they help decide the size the window is created with.
    EXPECT_EQ(seen[0], WM_GETMINMAXINFO);
    EXPECT_EQ(seen[1], WM_CREATE);
    RECT client{};
    GetClientRect(main, &client);
    // The client area is the window less its frame and one caption: 548 - 8 = 540 and 384 - 8 - 18
    // = 358.
    EXPECT_EQ(client, (RECT{0, 0, 540, 358}));  // no menu: one caption height more
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(WindowTest, AWindowDestroyedOrRefusedDuringCreationYieldsNoWindow) {
    struct Case {
        bool destroy;
        LRESULT answer;
    };
    // The first window destroys itself but accepts its creation, and the second is refused by the
    // answer -1.
    for (Case c : {Case{true, 0}, Case{false, -1}}) {
        received.clear();
        destroyInCreate = c.destroy;
        createAnswer = c.answer;
        WNDCLASS wc;
        wc.lpfnWndProc = CALLBACK_main;
        wc.lpszClassName = "Doomed";
        RegisterClass(&wc);
        HWND w = CreateWindow("Doomed", "", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                              nullptr);
        EXPECT_EQ(w, nullptr);
        // CreateWindow gave back no handle, so the handle to check is taken from the recorded
        // WM_DESTROY.
        ASSERT_NE(lastOf(WM_DESTROY), nullptr);
        EXPECT_FALSE(IsWindow(lastOf(WM_DESTROY)->hwnd));
    }
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));  // the quit request of WM_DESTROY
    EXPECT_EQ(msg.wParam, 7u);
    // Drops whatever the two failed creations may have reported, which TearDown would otherwise
    // count against the test.
    ui.clearFailures();
}

TEST_F(WindowTest, DestroyingAWindowDestroysItsChildrenAfterIt) {
    HWND main = makeMain();
    HWND button = makeButton(main, 220, 10, 10);
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(button));
    EXPECT_EQ(messagesTo(main).back(), WM_NCDESTROY);
}

TEST_F(WindowTest, PostedMessagesArriveInOrderBeforeTheQuitRequest) {
    HWND main = makeMain();
    PostMessage(main, WM_USER + 1, 1, 0);
    // Asked for between the two posts but delivered after both, because the quit request waits
    // until the queue has no posted messages.
    PostQuitMessage(3);
    PostMessage(main, WM_USER + 2, 2, 0);
    std::vector<UINT> got;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) got.push_back(msg.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WindowTest, TheCloseBoxGoesThroughTheSystemCommandAndDefaultProcessingToDestruction) {
    HWND main = makeMain();
    ui.close();
    EXPECT_EQ(runLoop(main), 7);
    EXPECT_FALSE(IsWindow(main));
    std::vector<UINT> seen = messagesTo(main);
    // The position of the first such message, or seen.size() if it never came. The two comparisons
    // therefore also prove that WM_SYSCOMMAND and WM_CLOSE arrived, and the exit code 7 proves
    // WM_DESTROY.
    auto at = [&](UINT m) { return std::find(seen.begin(), seen.end(), m) - seen.begin(); };
    EXPECT_LT(at(WM_SYSCOMMAND), at(WM_CLOSE));
    EXPECT_LT(at(WM_CLOSE), at(WM_DESTROY));
}

TEST_F(WindowTest, APushButtonClickCommandsItsParentAndTakesTheFocus) {
    HWND main = makeMain();
    HWND button = makeButton(main, 222, 10, 10);
    ui.clickButton(222).close();
    runLoop(main);
    const Received* command = lastOf(WM_COMMAND);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->hwnd, main);
    // A button's WM_COMMAND carries its id in the low word, the notification code in the high word
    // and its handle in lParam.
    EXPECT_EQ(LOWORD(command->wParam), 222);
    EXPECT_EQ(HIWORD(command->wParam), BN_CLICKED);
    EXPECT_EQ(command->lParam, reinterpret_cast<LPARAM>(button));
}

TEST_F(WindowTest, ADisabledButtonTakesNoClickAndItsParentMeetsTheMouse) {
    HWND main = makeMain();
    HWND button = makeButton(main, 220, 351, 256);
    EnableWindow(button, FALSE);
    // The button covers 351 to 431 by 256 to 286, so (360, 270) lies on it. As it is disabled, the
    // double click goes to the parent, in the parent's client coordinates.
    ui.clickButton(220).doubleClickAt(360, 270).close();
    runLoop(main);
    EXPECT_EQ(lastOf(WM_COMMAND), nullptr);
    const Received* dbl = lastOf(WM_LBUTTONDBLCLK);
    ASSERT_NE(dbl, nullptr);
    EXPECT_EQ(dbl->hwnd, main);
    EXPECT_EQ(dbl->lParam, MAKELPARAM(360, 270));
    EXPECT_EQ(ui.refusedActions(), (std::vector<std::string>{"main window: button 220"}));
}

TEST_F(WindowTest, DoubleClicksReachOnlyAClassThatAsksForThem) {
    // Without CS_DBLCLKS the second press arrives as another WM_LBUTTONDOWN, hence the count of 2.
    HWND main = makeMain(0);
    ui.doubleClickAt(20, 20).close();
    runLoop(main);
    EXPECT_EQ(lastOf(WM_LBUTTONDBLCLK), nullptr);
    std::vector<UINT> seen = messagesTo(main);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_LBUTTONDOWN), 2);
}

TEST_F(WindowTest, ADoubleClickOnAnEnabledButtonPressesIt) {
    HWND main = makeMain();
    makeButton(main, 220, 351, 256);
    ui.doubleClickAt(360, 270).close();
    runLoop(main);
    // Only windows of CALLBACK_main record messages, so this shows that the button and not the
    // main window took the double click.
    EXPECT_EQ(lastOf(WM_LBUTTONDBLCLK), nullptr);
    ASSERT_NE(lastOf(WM_COMMAND), nullptr);
    EXPECT_EQ(LOWORD(lastOf(WM_COMMAND)->wParam), 220);
}

TEST_F(WindowTest, MovingMinimisingAndRestoringReportTheWindowState) {
    HWND main = makeMain();
    // The script's own steps add these entries between the actions, and only the last one reads
    // the real rectangle.
    std::vector<std::pair<BOOL, RECT>> moves;  // (iconic, window rectangle) at each WM_MOVE
    ui.moveTo(30, 40)
        .then([&] { moves.emplace_back(IsIconic(main), RECT{}); })
        .minimise()
        .then([&] { moves.emplace_back(IsIconic(main), RECT{}); })
        .restore()
        .then([&] {
            RECT r{};
            GetWindowRect(main, &r);
            moves.emplace_back(IsIconic(main), r);
        })
        .close();
    runLoop(main);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_FALSE(moves[0].first);
    EXPECT_TRUE(moves[1].first);
    EXPECT_FALSE(moves[2].first);
    EXPECT_EQ(moves[2].second.left, 30);
    EXPECT_EQ(moves[2].second.top, 40);
    const Received* move = lastOf(WM_MOVE);
    ASSERT_NE(move, nullptr);
    // WM_MOVE gives the client origin and not the window corner: x is 30 + 4 = 34 and y is 40 + 4
    // + 18 = 62.
    EXPECT_EQ(move->lParam, MAKELPARAM(30 + 4, 40 + 4 + 18));  // the client origin
}

TEST_F(WindowTest, SizingIsLimitedToTheLargestTrackingSize) {
    HWND main = makeMain();
    RECT r{};
    // The rectangle is read inside the script, because close() has destroyed the window by the
    // time runLoop returns.
    ui.resizeTo(900, 900).then([&] { GetWindowRect(main, &r); }).close();
    runLoop(main);
    EXPECT_EQ(r.right - r.left, 548);
    EXPECT_EQ(r.bottom - r.top, 384);
}

// A child's screen rectangle mapped into its parent's client area gives back where it was
// created, wherever the parent stands and whatever frame it has.
TEST_F(WindowTest, AScreenPointMapsIntoTheClientAreaOfTheWindowAndOfItsChildren) {
    HWND main = makeMain();
    // SWP_NOSIZE makes the two zero sizes count for nothing, so only the position changes.
    SetWindowPos(main, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND button = makeButton(main, 220, 351, 256);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(button, &r));
    POINT topLeft{r.left, r.top};
    POINT bottomRight{r.right, r.bottom};
    // The main window's client origin is at (34, 62) on the screen, so the button's corner at
    // (385, 318) maps back to (351, 256).
    ASSERT_TRUE(ScreenToClient(main, &topLeft));
    ASSERT_TRUE(ScreenToClient(main, &bottomRight));
    EXPECT_EQ(topLeft.x, 351);
    EXPECT_EQ(topLeft.y, 256);
    EXPECT_EQ(bottomRight.x, 351 + 80);
    EXPECT_EQ(bottomRight.y, 256 + 30);
    // A child maps from its own client origin. The button has no frame, so the offset (5, 7) comes
    // back as it is.
    POINT inside{r.left + 5, r.top + 7};
    ASSERT_TRUE(ScreenToClient(button, &inside));
    EXPECT_EQ(inside.x, 5);
    EXPECT_EQ(inside.y, 7);
    // A null window makes the call fail, and the point must stay as it was.
    POINT untouched{1, 2};
    EXPECT_FALSE(ScreenToClient(nullptr, &untouched));
    EXPECT_EQ(untouched.x, 1);
}

TEST_F(WindowTest, APostedFontIsKeptByTheWindow) {
    HWND main = makeMain();
    HWND button = makeButton(main, 225, 0, 0);
    // A made-up handle will do, because the test only compares the value that comes back.
    HFONT font = reinterpret_cast<HFONT>(0x1234);
    PostMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The font was posted and not sent, so the button does not have it until the queue is pumped.
    input::pumpPostedMessages();
    EXPECT_EQ(SendMessage(button, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

// A message in the WM_USER range cannot be mistaken for a system message when changesTo counts it.
constexpr UINT kChanged = WM_USER + 7;

long changesTo(HWND hwnd) {
    const std::vector<UINT> seen = messagesTo(hwnd);
    return std::count(seen.begin(), seen.end(), kChanged);
}

// A file watched for a window: the front end learns of each new path once, a change posts the
// window's message (once while one waits in the queue), and an empty path or the window's
// end stops it.
TEST_F(WindowTest, AWatchedFilesChangePostsTheWindowsMessageOnceWhileOneWaits) {
    HWND main = makeMain();
    EXPECT_FALSE(input::fileChanged(main));  // nothing watched yet
    EXPECT_EQ(SetFileWatch(main, "/logs/phone.txt", kChanged), TRUE);
    // The same path again succeeds but is not passed to the front end a second time.
    EXPECT_EQ(SetFileWatch(main, "/logs/phone.txt", kChanged), TRUE);
    ASSERT_EQ(ui.fileWatches().size(), 1u);
    EXPECT_EQ(ui.fileWatches()[0].window, main);
    EXPECT_EQ(ui.fileWatches()[0].path, "/logs/phone.txt");
    EXPECT_EQ(model::watchedFile(main), "/logs/phone.txt");

    EXPECT_TRUE(input::fileChanged(main));
    // TRUE says that a file is being watched, not that another message was posted.
    EXPECT_TRUE(input::fileChanged(main));  // the first one still waits
    // This empties only the record; the posted message still waits in the queue for the pump.
    received.clear();
    input::pumpPostedMessages();
    EXPECT_EQ(changesTo(main), 1);
    EXPECT_TRUE(input::fileChanged(main));  // handled: the next change posts again
    received.clear();
    input::pumpPostedMessages();
    EXPECT_EQ(changesTo(main), 1);

    EXPECT_EQ(SetFileWatch(main, "/logs/other.txt", kChanged), TRUE);
    // The empty path is passed on as an entry of its own, so the front end learns that the watch
    // has ended and three entries are expected.
    EXPECT_EQ(SetFileWatch(main, "", kChanged), TRUE);
    ASSERT_EQ(ui.fileWatches().size(), 3u);
    EXPECT_EQ(ui.fileWatches()[1].path, "/logs/other.txt");
    EXPECT_EQ(ui.fileWatches()[2].path, "");
    EXPECT_FALSE(input::fileChanged(main));

    quitOnDestroy = false;
    DestroyWindow(main);
    // The handle no longer names a window, so a new watch is refused and the old one has ended
    // with the window.
    EXPECT_EQ(SetFileWatch(main, "/logs/phone.txt", kChanged), FALSE);
    EXPECT_FALSE(input::fileChanged(main));
}

}  // namespace
}  // namespace platform::testing
