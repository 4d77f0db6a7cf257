/*
 * Tests a menu built from a table and the shortcut keys that go with it. SetUp registers both
 * tables, then the window class that names the menu, then creates the window and loads the keys.
 * Input is either queued on ui and played by runLoop, or passed straight to TranslateAccelerator
 * as a message. In both cases the chosen IDs end up in commands through mainProc, which also posts
 * the quit message that ends runLoop when a window is destroyed.
 */
#include <functional>

#include "tests/platform/ui/ui_fixture.h"
#include "platform/ui/frontend_model.h"  // the menu records, as a front end reads them

namespace platform::testing {
namespace {

// A flat list: a Popup entry starts a menu, and the entries after it belong to it until the next
// Popup. The first popup so has four entries, the separator counted, and the second has one.
constexpr MenuEntry testMenu[] = {
    {MenuEntryKind::Popup, 0, u8"表示(&V)", u8""},
    {MenuEntryKind::Item, 120, u8"前月(&P)", u8"Ctrl+S"},
    {MenuEntryKind::Item, 121, u8"次月(&N)", u8"Ctrl+D", MF_GRAYED},
    {MenuEntryKind::Separator, 0, u8"", u8""},
    {MenuEntryKind::Item, 125, u8"通話料金(&F)", u8"Ctrl+Q", MF_CHECKED},
    {MenuEntryKind::Popup, 0, u8"ﾍﾙﾌﾟ(&H)", u8""},
    {MenuEntryKind::Item, 140, u8"目次(&C)", u8""},
};
// The keys come from this table and not from the shortcut text in testMenu: item 125 shows Ctrl+Q
// there but answers to F8.
constexpr AcceleratorEntry testKeys[] = {
    {FVIRTKEY | FCONTROL, 'S', 120},
    {FVIRTKEY | FCONTROL, 'D', 121},
    {FVIRTKEY, VK_F7, 123},  // a shortcut of no item of this menu
    {FVIRTKEY, VK_F8, 125},
};

std::vector<WORD> commands;
// Whether mainProc takes the focus back after a button was clicked; a test sets it to false to
// leave the focus on the button.
bool focusBack = true;

LRESULT mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            commands.push_back(LOWORD(wParam));
            // lParam is the handle of the control that sent the command. It is 0 for a menu item
            // or a shortcut, and then the focus is left alone.
            if (focusBack && lParam) SetFocus(hwnd);  // a button gives the keyboard back
            return 0;
        case WM_DESTROY:
            // Without the quit message runLoop would not return after the window is closed.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

class MenuTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        commands.clear();
        focusBack = true;
        // The menu is registered before the window is created, since the class refers to it by
        // name alone.
        registerMenu("TEST_Menu", testMenu);
        registerAccelerators("TEST_ACCEL", testKeys);
        WNDCLASS wc;
        wc.lpfnWndProc = mainProc;
        wc.lpszClassName = "MenuMain";
        wc.lpszMenuName = "TEST_Menu";
        RegisterClass(&wc);
        main = CreateWindow("MenuMain", "", WS_CAPTION | WS_SYSMENU, 0, 0, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
        ShowWindow(main, SW_SHOWNORMAL);
        keys = LoadAccelerators(nullptr, "TEST_ACCEL");
    }

    HWND main = nullptr;
    HACCEL keys = nullptr;
};

TEST_F(MenuTest, TheClassMenuIsBuiltFromItsResource) {
    HMENU menu = GetMenu(main);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->popups.size(), 2u);
    EXPECT_EQ(menu->popups[0].text, sj(u8"表示(&V)"));
    ASSERT_EQ(menu->popups[0].items.size(), 4u);
    // Separators take an index, so item 125 is at 3, not 2.
    EXPECT_TRUE(menu->popups[0].items[2].separator);
    EXPECT_EQ(menu->popups[0].items[1].shortcut, "Ctrl+D");
    EXPECT_EQ(GetMenuState(menu, 121, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 125, MF_BYCOMMAND), MF_CHECKED);
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(client.bottom, 200 - 18 - 18 - 2);  // caption, menu bar and a thin border
}

TEST_F(MenuTest, CheckAndEnableReturnThePreviousStateOrMinusOne) {
    HMENU menu = GetMenu(main);
    // The value returned is the state before the call: 125 was checked by the table. ID 126 is not
    // in the menu, hence -1.
    EXPECT_EQ(CheckMenuItem(menu, 125, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 126, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    // 121 was greyed by the table.
    EXPECT_EQ(EnableMenuItem(menu, 121, MF_BYCOMMAND | MF_ENABLED), int(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(menu, 120, MF_BYCOMMAND | MF_DISABLED), int(MF_ENABLED));
    EXPECT_EQ(GetMenuState(menu, 120, MF_BYCOMMAND), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND | MF_GRAYED), -1);
}

TEST_F(MenuTest, ShortcutsAndChoicesOfGreyedOrDisabledItemsDoNothing) {
    struct Case {
        UINT state;
        std::vector<WORD> commands;
    };
    // An enabled item sends its command twice, once for the key and once for the choice from the
    // menu. Greyed and disabled items send none.
    const Case cases[] = {{MF_ENABLED, {120, 120}}, {MF_GRAYED, {}}, {MF_DISABLED, {}}};
    for (const Case& c : cases) {
        // The steps of the three cases are only queued here and run later, in the single runLoop
        // below. They hold references to the elements of cases, which outlives the loop.
        ui.then([&] {
              commands.clear();
              EnableMenuItem(GetMenu(main), 120, MF_BYCOMMAND | c.state);
          })
            .pressKey('S', ModControl)
            .chooseMenu(120)
            .then([&] { EXPECT_EQ(commands, c.commands) << c.state; });
    }
    ui.close();
    runLoop(main, keys);
    // Refused key presses are not counted here, only the choices made while the item was greyed
    // and disabled.
    EXPECT_EQ(ui.refusedActions().size(), 2u);  // the two choices of the unselectable item
}

// S alone and Ctrl+Shift+S give nothing. F7 gives 123 although no menu item has that ID, and
// Ctrl+S gives 120.
TEST_F(MenuTest, AShortcutNeedsExactlyItsModifiers) {
    ui.pressKey('S')
        .pressKey('S', ModControl | ModShift)
        .pressKey(VK_F7)
        .pressKey('S', ModControl)
        .close();
    runLoop(main, keys);
    EXPECT_EQ(commands, (std::vector<WORD>{123, 120}));
}

TEST_F(MenuTest, ShortcutsWorkWhetherTheMainWindowOrAButtonThatKeptTheFocusHasTheKey) {
    for (bool back : {true, false}) {
        commands.clear();
        focusBack = back;
        // The first round ended by closing the window, so the second needs a new one. The button
        // went with its parent and is made anew each time.
        if (!IsWindow(main)) {
            main = CreateWindow("MenuMain", "", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 300,
                                200, nullptr, nullptr, nullptr, nullptr);
        }
        HWND button = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, main, 225,
                                   nullptr, nullptr);
        ui.clickButton(225)
            .then([&] { EXPECT_EQ(GetFocus(), back ? main : button) << back; })
            .pressKey(VK_F7)
            .close();
        runLoop(main, keys);
        // In both rounds F7 reaches the main window's table, even while the button is the window
        // with the focus.
        EXPECT_EQ(commands, (std::vector<WORD>{225, 123})) << back;
    }
}

TEST_F(MenuTest, AKeyOfAnotherTopLevelWindowIsNotTheMainWindowsShortcut) {
    HWND other = CreateWindow("MenuMain", "", WS_CAPTION | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
    // F7 is in the table, so the window it is addressed to is the only reason for refusing it.
    MSG msg{other, WM_KEYDOWN, VK_F7, 1, 0, {}};
    EXPECT_EQ(TranslateAccelerator(main, keys, &msg), 0);
    EXPECT_TRUE(commands.empty());
}

TEST_F(MenuTest, AMinimisedWindowTakesNoMenuShortcutAndADisabledOneNoShortcutAtAll) {
    struct Case {
        const char* state;
        std::function<void()> enter;
        std::vector<WORD> commands;
    };
    // F7 (123) belongs to no menu item and so still works when the window is minimised; F8 belongs
    // to item 125 and does not. A disabled window gets neither.
    const Case cases[] = {
        {"normal", [] {}, {123, 125}},
        {"minimised", [&] { ShowWindow(main, SW_MINIMIZE); }, {123}},
        {"disabled under a modal dialog", [&] { EnableWindow(main, FALSE); }, {}},
    };
    for (const Case& c : cases) {
        commands.clear();
        if (!IsWindow(main)) {
            main = CreateWindow("MenuMain", "", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 300,
                                200, nullptr, nullptr, nullptr, nullptr);
        }
        c.enter();
        for (UINT key : {VK_F7, VK_F8}) {
            MSG msg{main, WM_KEYDOWN, key, 1, 0, {}};
            // The result is 1 even when no command is sent: the key was found in the table and
            // counts as used up.
            EXPECT_EQ(TranslateAccelerator(main, keys, &msg), 1) << c.state;
        }
        EXPECT_EQ(commands, c.commands) << c.state;
        // Minimising and disabling would carry over into the next case, so each one starts with a
        // new window.
        DestroyWindow(main);
    }
}

}  // namespace
}  // namespace platform::testing
