/*
 * Checks the parts of the main window separately: the off-screen bitmap and fonts, push buttons,
 * mode lamps, host banner, service caption and the routines that whiten a region. The fixture
 * supplies the window, a memory surface and the fonts. A test sets the shared state a routine
 * reads, calls it, then reads the outcome back as pixels, recorded text calls and painted
 * rectangles. Several drawing tests also compare the surface's selected objects and the count of
 * live GDI objects before and after, since both outlast the call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/inspect.h"
#include "platform/ui/frontend_model.h"
#include "platform/ui/input.h"
#include "platform/ui/user.h"
#include "tests/views/window_fixture.h"
#include "views/host_banner.h"
#include "views/mode_lamps.h"
#include "views/push_buttons.h"
#include "views/regions.h"
#include "views/service_caption.h"

namespace nuvo {
namespace {

using namespace platform;
using testing::MainWindowTest;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The expected texts are written as UTF-8 literals and the drawn ones are code page 932;
// converting the expectation lets both be compared byte for byte.
std::string sj(std::u8string_view text) {
    return HeadlessFrontEnd::sjis(text);
}

// ---------------------------------------------------------------------------------------------
// Off-screen bitmap and fonts

using OffscreenTest = MainWindowTest;

TEST_F(OffscreenTest, theBitmapCoversTheClientAreaAndStartsWhite) {
    // An area of 540 by 340 has its last pixel at (539,339). One step right and one step down each
    // read CLR_INVALID, which pins both dimensions.
    EXPECT_EQ(pixel(0, 0), kWhite);
    EXPECT_EQ(pixel(539, 339), kWhite);
    EXPECT_EQ(pixel(540, 339), CLR_INVALID);  // nothing beyond the client area
    EXPECT_EQ(pixel(539, 340), CLR_INVALID);
}

// The failure is returned; the caller tells the user (the shell's start-up has the test).
TEST_F(OffscreenTest, aMemoryContextThatCannotBeCreatedIsReturnedAndLeavesNothingBehind) {
    const int contexts = gdi::liveContextCount();
    const int objects = gdi::liveObjectCount();
    gdi::failCreateCompatibleDC(true);
    // Both handles start out non-null, so the null checks below show that the function itself
    // cleared them on failure.
    HDC dc = reinterpret_cast<HDC>(1);
    HBITMAP bmp = reinterpret_cast<HBITMAP>(1);
    const int result = createOffscreenBitmap(window, dc, bmp);
    // The forced failure is switched off before the first expectation, so it does not reach
    // anything that runs afterwards.
    gdi::failCreateCompatibleDC(false);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dc, nullptr);
    EXPECT_EQ(bmp, nullptr);
    EXPECT_TRUE(ui.messageBoxes().empty());
    EXPECT_EQ(gdi::liveContextCount(), contexts);  // the screen context was released too
    EXPECT_EQ(gdi::liveObjectCount(), objects);
}

TEST_F(OffscreenTest, theFiveFontsHaveTheirFacesHeightsAndWeights) {
    // Member pointers let one loop select the fonts in turn. Face, height and weight are read from
    // the recorded text, so the check covers the font that actually drew.
    struct Case {
        HFONT FontSet::*member;
        std::u8string_view face;
        int height, weight;
    };
    const Case cases[] = {
        {&FontSet::gothic16, u8"ＭＳ ゴシック", 16, FW_NORMAL},
        {&FontSet::gothic14, u8"ＭＳ ゴシック", 14, FW_NORMAL},
        {&FontSet::gothic12, u8"ＭＳ ゴシック", 12, FW_NORMAL},
        {&FontSet::mincho16Bold, u8"ＭＳ 明朝", 16, FW_BOLD},
        {&FontSet::buttonFont, u8"ＭＳ ゴシック", 16, FW_NORMAL},
    };
    for (const Case& c : cases) {
        // The record grows with each text; without this the second font would find two entries and
        // the assertion below would end the test.
        recorded.texts.clear();
        HFONT previous = SelectObject(surface, fonts.*c.member);
        TextOut(surface, 0, 0, "A", 1);
        SelectObject(surface, previous);
        ASSERT_EQ(recorded.texts.size(), 1u);
        EXPECT_EQ(std::string(recorded.texts[0].fontFace), sj(c.face));
        EXPECT_EQ(recorded.texts[0].fontHeight, c.height);
        EXPECT_EQ(recorded.texts[0].fontWeight, c.weight);
        // A single-byte character is one cell wide: 8, 7 and 6 pixels for heights 16, 14 and 12.
        EXPECT_EQ(recorded.texts[0].width, c.height / 2);  // half-width cell of the height
    }
}

TEST_F(OffscreenTest, deletingTheFontsReleasesAllFive) {
    const int before = gdi::liveObjectCount();
    const FontSet more = createFonts();
    // Counting live objects shows a font missing from either function: five more after creation,
    // back to the start after deletion.
    EXPECT_EQ(gdi::liveObjectCount(), before + 5);
    deleteFonts(more);
    EXPECT_EQ(gdi::liveObjectCount(), before);
}

// ---------------------------------------------------------------------------------------------
// Push buttons

using PushButtonTest = MainWindowTest;

struct ButtonExpectation {
    int id;
    std::u8string_view text;
    RECT rect;  // x, y, x + width, y + height
};

// Listed in creation order, because the test pairs child i with entry i; the ids do not ascend.
// Buttons 225 to 228 are 76 wide with gaps of 3, so they start 79 apart, the same step as the mode
// lamps above them.
constexpr ButtonExpectation kExpectedButtons[] = {
    {225, u8"通話料金", {24, 291, 100, 321}},        {226, u8"課金情報", {103, 291, 179, 321}},
    {227, u8"接続時間", {182, 291, 258, 321}},       {228, u8"接続回数", {261, 291, 337, 321}},
    {220, u8"前月 <<", {351, 256, 434, 286}},        {221, u8">> 次月", {437, 256, 520, 286}},
    {222, u8"集計ﾎｽﾄの選択...", {351, 15, 520, 40}}, {223, u8"ﾎｽﾄ別詳細...", {351, 291, 520, 321}},
};

TEST_F(PushButtonTest, theEightButtonsAreVisibleChildrenWithTheirIdsTextsAndPlaces) {
    EXPECT_EQ(createPushButtons(window, fonts), 1);
    const std::vector<HWND>& children = model::window(window)->children;
    ASSERT_EQ(children.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const ButtonExpectation& e = kExpectedButtons[i];
        HWND button = children[i];  // in the order of creation
        SCOPED_TRACE(e.id);
        EXPECT_EQ(GetDlgCtrlID(button), e.id);
        char text[64] = {};
        GetWindowText(button, text, sizeof text);
        EXPECT_EQ(std::string(text), sj(e.text));
        char className[16] = {};
        GetClassName(button, className, sizeof className);
        EXPECT_STREQ(className, "BUTTON");
        EXPECT_EQ(model::window(button)->rect, e.rect);
        const DWORD style = static_cast<DWORD>(GetWindowStyle(button));
        EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_GROUP), WS_CHILD | WS_VISIBLE | WS_GROUP);
        // BS_PUSHBUTTON is zero, so testing for its bit would prove nothing; the type bits have to
        // be masked out and compared.
        EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
        EXPECT_TRUE(IsWindowVisible(button));
    }
}

TEST_F(PushButtonTest, aButtonSendsTheMainWindowItsId) {
    // A window procedure must be a plain function pointer, so the lambda cannot capture and passes
    // the id out through a static. The static outlives a run of the test, hence the reset.
    static int commanded = 0;
    commanded = 0;
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_COMMAND) commanded = LOWORD(w);
        return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "CommandTarget";
    RegisterClass(&wc);
    HWND target = CreateWindow("CommandTarget", "", WS_POPUP | WS_VISIBLE, 0, 0, kClientWidth,
                               kClientHeight, nullptr, nullptr, nullptr, nullptr);
    createPushButtons(target, fonts);
    // The point (300,300) lies in 261..337 by 291..321, which is button 228; (400,20) lies in
    // 351..520 by 15..40, which is 222.
    ASSERT_TRUE(input::clickAt(target, POINT{300, 300}));
    EXPECT_EQ(commanded, 228);
    ASSERT_TRUE(input::clickAt(target, POINT{400, 20}));
    EXPECT_EQ(commanded, 222);
    DestroyWindow(target);
}

TEST_F(PushButtonTest, onlyADialogFontTallerThan18PixelsGivesTheButtonsTheButtonFont) {
    // The two heights sit on either side of the limit: 18 leaves the buttons without a font of
    // their own, 19 gives them buttonFont.
    for (const int height : {18, 19}) {
        SCOPED_TRACE(height);
        setDialogBaseUnits(8, height);
        HWND parent = CreateWindow("NuvoViewsTest", "", WS_POPUP, 0, 0, kClientWidth, kClientHeight,
                                   nullptr, nullptr, nullptr, nullptr);
        createPushButtons(parent, fonts);
        input::pumpPostedMessages();  // the font is posted
        const std::vector<HWND>& children = model::window(parent)->children;
        ASSERT_EQ(children.size(), 8u);
        for (HWND button : children) {
            // A button that has received no WM_SETFONT answers null and draws in the system font.
            // Had the queue not been run, height 19 would answer null too.
            const HFONT font = reinterpret_cast<HFONT>(SendMessage(button, WM_GETFONT, 0, 0));
            EXPECT_EQ(font, height > 18 ? fonts.buttonFont : nullptr);
        }
        DestroyWindow(parent);
    }
}

// ---------------------------------------------------------------------------------------------
// Mode lamps

using ModeLampsTest = MainWindowTest;

constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

TEST_F(ModeLampsTest, theLampOfTheModeIsLitAndTheOthersAreBlackRingsOnWhite) {
    // Both modes are drawn on one surface with no clearing between them, so the second pass also
    // shows that the earlier lamp goes out.
    for (const ViewMode mode : {ViewMode::CallCharges, ViewMode::ConnectCount}) {
        const int lit = static_cast<int>(mode);
        SCOPED_TRACE(lit);
        drawModeLamps(window, surface, mode);
        for (int i = 0; i < 4; ++i) {
            // Lamps are 66 wide and repeat every 79 pixels: lamp 3 runs from 29 + 237 = 266 to 95
            // + 237 = 332. Sampling 20 pixels in from the left keeps clear of the round corners.
            const int x0 = 29 + 79 * i;
            const int x1 = 95 + 79 * i;
            if (i == lit) {
                EXPECT_EQ(pixel(x0 + 20, 276), kYellow);  // outline
                EXPECT_EQ(pixel(x0 + 20, 277), kCyan);    // between outline and core
                EXPECT_EQ(pixel(x0 + 20, 279), kYellow);  // core's outline
                EXPECT_EQ(pixel(x0 + 20, 282), kYellow);  // core
                EXPECT_EQ(pixel(x1 - 1, 282), kYellow);
            } else {
                EXPECT_EQ(pixel(x0 + 20, 276), kBlack);
                EXPECT_EQ(pixel(x0 + 20, 282), kWhite);
                EXPECT_EQ(pixel(x1 - 1, 282), kBlack);
            }
            EXPECT_EQ(pixel(x0, 276), kWhite) << "the corner is round";
            EXPECT_EQ(pixel(x1, 282), kWhite) << "right edge exclusive";
        }
    }
    // Mode 3: the lamp (266,276)-(332,289).
    EXPECT_EQ(modeLampRect(3), (RECT{266, 276, 332, 289}));
}

TEST_F(ModeLampsTest, redrawingPutsOutTheLampLitBeforeAndInvalidatesTheLampRow) {
    drawModeLamps(window, surface, ViewMode::AccessCharges);
    // The baseline is taken after the first drawing, so the comparison is about a redraw over a
    // lit lamp.
    const Selection before = selection();
    const int objects = gdi::liveObjectCount();
    drawModeLamps(window, surface, ViewMode::ConnectTime);
    // The mode's numeric value is the lamp's index: x 108 is lamp 1 (29 + 79), x 187 is lamp 2 (29
    // + 158).
    EXPECT_EQ(pixel(108 + 20, 282), kWhite);
    EXPECT_EQ(pixel(187 + 20, 282), kYellow);
    EXPECT_EQ(selection(), before);
    EXPECT_EQ(gdi::liveObjectCount(), objects);
    EXPECT_EQ(paintedRect(), (RECT{25, 275, 340, 290}));
    // Read from the window and not from the surface, this shows that the new lamp reached the
    // screen.
    EXPECT_EQ(ui.screenPixel(window, 187 + 20, 282), kYellow);
}

// ---------------------------------------------------------------------------------------------
// Host banner

HostTable tableWithHost(int slot, const char* name) {
    HostTable table{};
    // A name is padded with blanks, so the field is filled before the name is copied over it. The
    // copy does not check the length: the name must fit in kHostNameLength. NumofNet becomes slot
    // + 1, which makes this slot the last one in use.
    std::memset(table.hosts[slot].name, ' ', kHostNameLength);
    std::memcpy(table.hosts[slot].name, name, std::strlen(name));
    table.NumofNet = static_cast<std::int16_t>(slot + 1);
    return table;
}

TEST(HostBannerText, followsTheSelectionSummary) {
    const HostTable table = tableWithHost(3, "NIFTY1");
    struct Case {
        // Either a slot in the host table or a code: 64 for all hosts, -1 for a chosen group; -2
        // and -7 both show that nothing is selected.
        AggregatedHost aggregated;
        COLORREF colour;
        std::string text;
    };
    const Case cases[] = {
        {64, RGB(0, 0, 255), sj(u8" 全ホスト合計 ")},
        {-1, RGB(0, 119, 0), sj(u8" 選択ホスト合計 ")},
        {3, RGB(255, 0, 0), " NIFTY1 "},
        {-2, RGB(0, 0, 0), sj(u8" *** ホスト未選択 *** ")},
        {-7, RGB(0, 0, 0), sj(u8" *** ホスト未選択 *** ")},
    };
    for (const Case& c : cases) {
        const HostBanner banner = hostBanner(c.aggregated, table);
        EXPECT_EQ(banner.colour, c.colour) << c.aggregated;
        EXPECT_EQ(std::string(banner.text), c.text) << c.aggregated;
    }
}

TEST(HostBannerText, keepsInnerBlanksAndAFullNameAndGivesOneBlankForABlankName) {
    // The padding at the end is dropped and one blank is put on either side; the two blanks inside
    // the name stay.
    EXPECT_STREQ(hostBanner(0, tableWithHost(0, "PC VAN  TOKYO")).text, " PC VAN  TOKYO ");
    EXPECT_STREQ(hostBanner(0, tableWithHost(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012")).text,
                 " ABCDEFGHIJKLMNOPQRSTUVWXYZ012 ");
    EXPECT_STREQ(hostBanner(0, tableWithHost(0, "")).text, " ");
    // A double-byte name whose trail byte is no blank stays whole.
    const std::string name = sj(u8"ニフティ");
    EXPECT_EQ(std::string(hostBanner(5, tableWithHost(5, name.c_str())).text), " " + name + " ");
}

using HostBannerTest = MainWindowTest;

TEST_F(HostBannerTest, aSingleHostIsCentredInRedHatching) {
    // The banner takes the table and the selection from shared state, so both are set before
    // drawing, and the selection has to name the slot that was filled.
    state::hostTable = tableWithHost(3, "NIFTY1");
    aggregatedHost = 3;
    const Selection before = selection();
    const int objects = gdi::liveObjectCount();
    drawHostBanner(window, surface, fonts);
    EXPECT_EQ(selection(), before);
    EXPECT_EQ(gdi::liveObjectCount(), objects);

    ASSERT_EQ(recorded.texts.size(), 1u);
    const gdi::DrawnText& t = recorded.texts[0];
    EXPECT_EQ(std::string(t.bytes, t.length), " NIFTY1 ");
    EXPECT_EQ(t.fontHeight, 16);
    EXPECT_EQ(t.fontWeight, FW_BOLD);
    // Eight bytes at 8 pixels a cell make 64. The remaining 315 - 64 = 251 is halved and truncated
    // to 125, so the text starts at x 148.
    EXPECT_EQ(t.width, 8 * 8);
    EXPECT_EQ(t.x, 23 + (315 - 64) / 2);  // centred in (23,19)-(338,35)
    EXPECT_EQ(t.y, 19);
    EXPECT_EQ(t.textColor, kBlack);
    // An opaque background fills the text's cells, which keeps the hatch lines from running
    // through the letters.
    EXPECT_EQ(t.bkMode, OPAQUE);

    constexpr COLORREF red = RGB(255, 0, 0);
    EXPECT_EQ(pixel(23, 19), red);  // border
    EXPECT_EQ(pixel(337, 34), red);
    EXPECT_EQ(pixel(338, 34), kWhite);
    EXPECT_EQ(pixel(337, 35), kWhite);
    // The hatch shows left of the text, with white between its diagonals.
    int hatched = 0, blank = 0;
    // The row is at mid height and the columns end at 59, well left of the text at 148. Counting
    // both colours shows a pattern without fixing where its diagonals fall.
    for (int x = 30; x < 60; ++x) (pixel(x, 27) == red ? hatched : blank) += 1;
    EXPECT_GT(hatched, 0);
    EXPECT_GT(blank, 0);
    EXPECT_EQ(paintedRect(), (RECT{23, 19, 338, 35}));
}

TEST_F(HostBannerTest, noHostSelectedIsBlackHatching) {
    aggregatedHost = kNoHostSelected;
    drawHostBanner(window, surface, fonts);
    EXPECT_EQ(pixel(23, 19), kBlack);
    ASSERT_EQ(recorded.texts.size(), 1u);
    EXPECT_EQ(std::string(recorded.texts[0].bytes), sj(u8" *** ホスト未選択 *** "));
}

// ---------------------------------------------------------------------------------------------
// Service caption

TEST(ServiceCaptionText, namesEveryServiceAndNothingOutsideTheTable) {
    // Four entries are sampled, among them 0 and 14, the two ends of the table; one step beyond
    // either end gives an empty text.
    EXPECT_EQ(serviceCaption(0), sj(u8"(割引ｻｰﾋﾞｽ未使用)"));
    EXPECT_EQ(serviceCaption(6), sj(u8"テレジョーズ 8000 使用"));
    EXPECT_EQ(serviceCaption(11), sj(u8"INS ﾃﾚﾎｰﾀﾞｲ (ﾎｰﾑ･市内)"));
    EXPECT_EQ(serviceCaption(14), sj(u8"INSﾃﾚﾎｰﾀﾞｲ(ﾋﾞｼﾞﾈｽ隣接)"));
    EXPECT_EQ(serviceCaption(15), "");
    EXPECT_EQ(serviceCaption(-1), "");
}

TEST(ServiceCaptionText, padsTheStartDayToTwoPlaces) {
    // The caption goes into the caller's buffer. It takes 21 bytes and a terminator for either
    // day, as the blank keeps the length constant.
    char out[32];
    startDayCaption(5, out);
    EXPECT_EQ(std::string(out), sj(u8"集計開始日 : 毎月 5日"));
    startDayCaption(25, out);
    EXPECT_EQ(std::string(out), sj(u8"集計開始日 : 毎月25日"));
}

using ServiceCaptionTest = MainWindowTest;

TEST_F(ServiceCaptionTest, drawsBothLinesCentredInBlueAndInvalidatesFromTheDivider) {
    state::settings.Service = 9;
    state::settings.StartDay = 5;
    const Selection before = selection();
    drawServiceCaption(window, surface, fonts);
    EXPECT_EQ(selection(), before);

    ASSERT_EQ(recorded.texts.size(), 2u);
    const std::string lines[] = {sj(u8"テレホーダイ 1800 使用"), sj(u8"集計開始日 : 毎月 5日")};
    const int tops[] = {211, 229};
    for (int i = 0; i < 2; ++i) {
        const gdi::DrawnText& t = recorded.texts[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::string(t.bytes, t.length), lines[i]);
        EXPECT_EQ(t.textColor, RGB(0, 0, 255));
        EXPECT_EQ(t.fontHeight, 14);
        EXPECT_EQ(t.y, tops[i]);
        // A double-byte character fills two cells, so the width is bytes times 7. The first line's
        // 22 bytes give 154 and x 354 + 9 / 2 = 358, truncated; the second line's 21 give 147 and
        // x 362.
        EXPECT_EQ(t.width, 7 * static_cast<int>(lines[i].size()));
        EXPECT_EQ(t.x, 354 + (163 - t.width) / 2);
    }
    // Drawing invalidates from y 203, while clearing the caption whitens from 209 down and leaves
    // the rows between as they are.
    EXPECT_EQ(paintedRect(), (RECT{354, 203, 517, 247}));
}

// ---------------------------------------------------------------------------------------------
// Clearing

using ClearTest = MainWindowTest;

TEST_F(ClearTest, eachRoutineWhitensItsRegionAndShowsItAtOnce) {
    struct Case {
        const char* what;
        void (*clear)(HWND, HDC);
        RECT whitened;
        RECT second;  // also whitened, or empty
    };
    const Case cases[] = {
        {"banner", clearHostBanner, {23, 19, 338, 35}, {}},
        {"caption", clearServiceCaption, {354, 209, 517, 247}, {}},
        {"summary", clearSummaryArea, {354, 48, 517, 200}, {}},
        {"graph", clearGraphArea, {2, 41, 349, 270}, {354, 48, 517, 200}},
    };
    // The test is half-open, so an empty rectangle contains no point and cases without a second
    // region need no branch of their own.
    auto inside = [](const RECT& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from black shows both kinds of error: a pixel missed inside the region and one
        // whitened outside it.
        PatBlt(surface, 0, 0, kClientWidth, kClientHeight, BLACKNESS);
        testing::painted.clear();
        ui.clearScreenUpdates();
        // No messages are pumped between this call and the checks, so a paint that was merely
        // queued would not be counted.
        c.clear(window, surface);
        // Shown before the routine returns, one paint per region.
        ASSERT_EQ(testing::painted.size(), c.second.right ? 2u : 1u);
        EXPECT_EQ(testing::painted[0], c.whitened);
        if (c.second.right) {
            EXPECT_EQ(testing::painted[1], c.second);
        }
        for (int y = 0; y < kClientHeight; ++y) {
            for (int x = 0; x < kClientWidth; ++x) {
                const bool white = inside(c.whitened, x, y) || inside(c.second, x, y);
                if (pixel(x, y) != (white ? kWhite : kBlack)) {
                    // Stops at the first wrong pixel, since a region off by one row would report
                    // hundreds. The return ends the test, so the remaining cases are not run.
                    ADD_FAILURE() << "pixel " << x << "," << y;
                    return;
                }
            }
        }
        EXPECT_EQ(ui.screenPixel(window, c.whitened.left, c.whitened.top), kWhite);
    }
}

}  // namespace
}  // namespace nuvo
