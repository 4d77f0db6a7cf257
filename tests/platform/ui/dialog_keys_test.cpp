// What the dialogs of the program rely on from the dialog manager and the controls: where the
// focus goes when the procedure disables controls at opening, the arrow keys in groups of radio
// buttons and in lists, and the list and check-box behaviour the host dialogs depend on.
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

// The order of the table is the tab order. WS_GROUP on 210 opens the radio group and WS_GROUP on
// 220 ends it, so the arrow keys stay within 210 to 213. List 200 comes first and is therefore the
// control offered the focus at opening. IDs 1 and 2 are IDOK and IDCANCEL.
constexpr DialogControl keyControls[] = {
    {200, ControlKind::ListBox, u8"", LBS_SORT | LBS_NOTIFY, 4, 4, 60, 40},
    {-1, ControlKind::GroupBox, u8"区分(&A)", 0, 70, 4, 60, 50},
    {210, ControlKind::AutoRadioButton, u8"区域内", WS_GROUP | WS_TABSTOP, 74, 12, 50, 10},
    {211, ControlKind::AutoRadioButton, u8"隣接", 0, 74, 22, 50, 10},
    {212, ControlKind::AutoRadioButton, u8"～30km", 0, 74, 32, 50, 10},
    {213, ControlKind::AutoRadioButton, u8"～40km", 0, 74, 42, 50, 10},
    {220, ControlKind::ComboBox, u8"", WS_GROUP, 4, 50, 60, 40},
    {230, ControlKind::AutoCheckBox, u8"警告音を鳴らさない(&P)", WS_GROUP, 4, 64, 90, 10},
    {240, ControlKind::ListBox, u8"", LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL, 140, 4, 60, 40},
    {1, ControlKind::DefPushButton, u8"OK", 0, 4, 80, 40, 14},
    {2, ControlKind::PushButton, u8"Cancel", 0, 50, 80, 40, 14},
};
constexpr DialogTemplate keyDialog{"KeysDlgBox", u8"キー", u8"ＭＳ Ｐゴシック", 9, 0, 0,
                                   210,          100,     keyControls};

// These are globals because a dialog procedure is a plain function without captured state. The
// switches below are read while the dialog opens, so a test sets them before run().
std::vector<std::pair<int, WORD>> heard;  // (control ID, notification) the procedure got
bool disableListAtOpening = false;
bool disableThirdBand = false;
int checkedAtOpening = 210;

BOOL keysProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            // Both list boxes have LBS_SORT and so hold alpha, beta, gamma as items 0, 1, 2,
            // whatever the order of adding.
            for (const char* item : {"gamma", "alpha", "beta"}) {
                SendDlgItemMessage(dialog, 200, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
                SendDlgItemMessage(dialog, 240, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
                SendDlgItemMessage(dialog, 220, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            }
            // Setting a selection by message sends no CBN_SELCHANGE, so the counts in the tests
            // start from zero.
            SendDlgItemMessage(dialog, 220, CB_SETCURSEL, 0, 0);
            CheckRadioButton(dialog, 210, 213, checkedAtOpening);
            // The dialog manager has already picked this list as the control to get the focus when
            // it sends WM_INITDIALOG. Disabling it here forces another choice after the procedure
            // returns.
            if (disableListAtOpening) EnableWindow(GetDlgItem(dialog, 200), FALSE);
            if (disableThirdBand) EnableWindow(GetDlgItem(dialog, 212), FALSE);
            // TRUE leaves the focus to the dialog manager; FALSE would mean that the procedure had
            // set it itself.
            return TRUE;
        case WM_COMMAND:
            // Recorded before the dialog is ended, so the closing command is in the list too.
            heard.emplace_back(LOWORD(wParam), HIWORD(wParam));
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
            }
            return TRUE;
        default:
            return FALSE;
    }
}

class DialogKeysTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        registerDialogTemplate(keyDialog);
        // The globals outlive a test, so what one leaves behind would change the opening of the
        // next.
        heard.clear();
        disableListAtOpening = disableThirdBand = false;
        checkedAtOpening = 210;
    }
    // Returns when the dialog has ended, with the ID passed to EndDialog. The script therefore has
    // to be queued before this call.
    int run() { return DialogBox(nullptr, "KeysDlgBox", nullptr, keysProc); }

    // Returns 0 when no button is checked, which matches none of the IDs.
    static int checkedBand(HWND d) {
        for (int id = 210; id <= 213; ++id) {
            if (IsDlgButtonChecked(d, id) == BST_CHECKED) return id;
        }
        return 0;
    }
    static LRESULT current(HWND d, int id, UINT message = LB_GETCURSEL) {
        return SendDlgItemMessage(d, id, message, 0, 0);
    }
};

TEST_F(DialogKeysTest, FocusSkipsTheOfferedControlWhenTheOpeningDisabledItAndTheListStaysSilent) {
    disableListAtOpening = true;
    // The focus is on 210 when Down is pressed, so the key goes to the radio group and must not
    // reach the disabled list.
    ui.whenDialog("KeysDlgBox")
        .then([](HWND d) {
            // The list was the first tab stop; the next one after it is the first band button.
            EXPECT_EQ(GetFocus(), GetDlgItem(d, 210));
        })
        .click(200)
        .key(VK_DOWN)
        .click(1);
    EXPECT_EQ(run(), IDOK);
    // No code at all may come from the list, focus notifications included: it must not get the
    // focus for a moment and lose it again.
    for (const auto& [id, code] : heard) EXPECT_NE(id, 200) << "notification " << code;
    EXPECT_EQ(ui.refusedActions().size(), 1u);  // the click on the disabled list
}

TEST_F(DialogKeysTest, TheOfferedControlKeepsTheFocusWhenItStaysEnabled) {
    ui.whenDialog("KeysDlgBox")
        .then([](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, 200)); })
        .click(2);
    EXPECT_EQ(run(), IDCANCEL);
    // That this is the first entry also shows that filling the controls in WM_INITDIALOG sent no
    // commands.
    EXPECT_EQ(heard.front(), (std::pair<int, WORD>{200, LBN_SETFOCUS}));
}

// Tab walks the tab stops: the radio group is one of them, and Tab lands on its checked button
// (on its first one when the checked button takes no input); from inside the group it goes on
// to the stops on either side, and nothing is pressed on the way.
TEST_F(DialogKeysTest, TabStopsOnceOnTheRadioGroupAndLandsOnItsCheckedButton) {
    using Ids = std::vector<int>;
    // One run of the dialog: how it opens, an optional click to move the focus into the group, and
    // the control that has the focus after each Tab.
    struct Case {
        const char* what;
        int checked;
        bool checkedDisabled;
        int clickFirst;  // 0: from the list, the first stop
        unsigned modifiers;
        Ids reached;
    };
    // Forwards from list 200, Tab lands on 212 and passes over 210, 211 and 213, then visits 220,
    // 230, 240, 1 and 2 and wraps round to 200. With 212 checked but disabled it lands on 210.
    // After a click on 213 the next stop is 220, not another button of the group.
    const Case cases[] = {
        {"forwards", 212, false, 0, ModNone, {212, 220, 230, 240, 1, 2, 200, 212}},
        {"backwards", 212, false, 0, ModShift, {2, 1, 240, 230, 220, 212, 200, 2}},
        {"the checked button disabled", 212, true, 0, ModNone, {210, 220}},
        {"from a button of the group", 210, false, 213, ModNone, {220, 230}},
        {"backwards from a button of the group", 210, false, 213, ModShift, {200, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // keysProc reads both switches while the dialog opens, so they are set before run(); heard
        // is cleared because the cases share one test.
        checkedAtOpening = c.checked;
        disableThirdBand = c.checkedDisabled;
        heard.clear();
        Ids reached;
        // Taken by reference, so the steps added in the loop below extend the script that the
        // dialog will play.
        HeadlessFrontEnd::DialogScript& script = ui.whenDialog("KeysDlgBox");
        if (c.clickFirst) script.click(c.clickFirst);
        for (std::size_t i = 0; i < c.reached.size(); ++i) {
            // The lambda runs inside run(), while reached is still alive, and notes the focus
            // right after its Tab.
            script.key(VK_TAB, c.modifiers).then([&reached](HWND) {
                reached.push_back(GetDlgCtrlID(GetFocus()));
            });
        }
        // Passing over the group must leave the checked button as it was: the clicked one if the
        // case starts with a click, otherwise the one checked at opening.
        script.then([&c](HWND d) {
            const int checked = c.clickFirst ? c.clickFirst : c.checked;
            EXPECT_EQ(checkedBand(d), checked);
        });
        script.key(VK_ESCAPE);
        EXPECT_EQ(run(), IDCANCEL);
        EXPECT_EQ(reached, c.reached);
        // Two clicks are legitimate: the one the case makes to enter the group, and Escape, which
        // arrives as a command with ID 2 and the code 0 that BN_CLICKED also has.
        for (const auto& [id, code] : heard) {
            EXPECT_FALSE(code == BN_CLICKED && id != c.clickFirst && id != IDCANCEL) << id;
        }
    }
}

TEST_F(DialogKeysTest, ArrowsMoveRoundTheRadioGroupPressingEachButtonAndSkippingDisabledOnes) {
    // With 212 disabled the ring is 210, 211, 213. From 210, Down gives 211, Right 213, Down 210,
    // Up 213 and Left 211; Right and Left act like Down and Up.
    disableThirdBand = true;
    std::vector<int> seen;
    auto note = [&seen](HWND d) { seen.push_back(checkedBand(d)); };
    ui.whenDialog("KeysDlgBox")
        .click(210)
        .key(VK_DOWN)
        .then(note)
        .key(VK_RIGHT)  // past the disabled 212
        .then(note)
        .key(VK_DOWN)  // round to the first
        .then(note)
        .key(VK_UP)
        .then(note)
        .key(VK_LEFT)
        .then(note)
        .then([](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, 211)); })
        .click(1);
    EXPECT_EQ(run(), IDOK);
    EXPECT_EQ(seen, (std::vector<int>{211, 213, 210, 213, 211}));
    // The focus on the OK button and the closing command are not of interest here, so the band's
    // notifications are picked out.
    std::vector<std::pair<int, WORD>> clicks;
    for (const auto& h : heard) {
        if (h.first >= 210 && h.first <= 213) clicks.push_back(h);
    }
    // An arrow presses the button it reaches, so the procedure hears of it just as it would of a
    // mouse click.
    EXPECT_EQ(clicks.size(), 6u);  // the click and five arrows
    for (const auto& [id, code] : clicks) EXPECT_EQ(code, BN_CLICKED) << id;
}

TEST_F(DialogKeysTest, ArrowsMoveTheSelectionOfListsAndDropDownListsAndStopAtTheEnds) {
    // The same keys are tried on a list of one selection, an extended list and a drop-down list.
    // Each part starts with a click or a choice, which gives that control the focus.
    ui.whenDialog("KeysDlgBox")
        .clickItem(200, 0)
        .key(VK_DOWN)
        .then([](HWND d) { EXPECT_EQ(current(d, 200), 1); })
        .key(VK_DOWN)
        .key(VK_DOWN)  // already the last
        .then([](HWND d) { EXPECT_EQ(current(d, 200), 2); })
        .key(VK_UP)
        .then([](HWND d) { EXPECT_EQ(current(d, 200), 1); })
        .clickItem(240, 0)
        .clickItem(240, 2, ModControl)
        .key(VK_DOWN)  // from the caret, as the only selection
        .then([](HWND d) {
            // Items 0 and 2 were selected with the caret on 2. Down cannot move past the last
            // item, yet it reduces the selection to the item under the caret.
            EXPECT_EQ(current(d, 240, LB_GETSELCOUNT), 1);
            EXPECT_EQ(SendDlgItemMessage(d, 240, LB_GETSEL, 2, 0), 1);
        })
        .key(VK_UP)
        .then([](HWND d) {
            EXPECT_EQ(current(d, 240, LB_GETSELCOUNT), 1);
            EXPECT_EQ(SendDlgItemMessage(d, 240, LB_GETSEL, 1, 0), 1);
            EXPECT_EQ(current(d, 240, LB_GETCARETINDEX), 1);
        })
        .choose(220, 1)
        .key(VK_DOWN)
        .then([](HWND d) { EXPECT_EQ(current(d, 220, CB_GETCURSEL), 2); })
        .key(VK_UP)
        .key(VK_UP)
        .key(VK_UP)
        .then([](HWND d) { EXPECT_EQ(current(d, 220, CB_GETCURSEL), 0); })
        .click(1);
    EXPECT_EQ(run(), IDOK);
    // The comparison yields a bool, which adds 0 or 1 to the count.
    auto count = [](int id, WORD code) {
        int n = 0;
        for (const auto& h : heard) n += h == std::pair<int, WORD>{id, code};
        return n;
    };
    // Only the moves that changed something were announced.
    EXPECT_EQ(count(200, LBN_SELCHANGE), 4);  // click, down, down, up
    // The click, the click with Control, Down, which drops item 0 though the caret stays on 2, and
    // Up to item 1.
    EXPECT_EQ(count(240, LBN_SELCHANGE), 4);
    EXPECT_EQ(count(220, CBN_SELCHANGE), 4);  // choose, down, up, up
}

// Asks item by item, so it works for lists with one selection and with several; the result is in
// ascending order.
std::vector<int> selectedItems(HWND d, int id) {
    std::vector<int> items;
    const auto n = int(SendDlgItemMessage(d, id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        if (SendDlgItemMessage(d, id, LB_GETSEL, WPARAM(i), 0) == 1) items.push_back(i);
    }
    return items;
}

int heardCount(int id, WORD code) {
    int n = 0;
    for (const auto& h : heard) n += h == std::pair<int, WORD>{id, code};
    return n;
}

// With Shift the selection runs from the anchor to the caret. The click on item 1 sets both,
// Shift+Down moves the caret to 2 and selects 1 and 2, and Shift+Home moves it to 0 and selects 0
// and 1, letting go of 2. Home or End without Shift selects one item and moves the anchor there.
TEST_F(DialogKeysTest, ShiftWithArrowsHomeAndEndExtendTheSelectionFromTheAnchorInAnExtendedList) {
    using Items = std::vector<int>;
    // Builds a step that runs later, when the dialog is open, so the expected values are captured
    // by copy.
    auto expect = [](Items selected, LRESULT caret) {
        return [selected, caret](HWND d) {
            EXPECT_EQ(selectedItems(d, 240), selected);
            EXPECT_EQ(SendDlgItemMessage(d, 240, LB_GETCARETINDEX, 0, 0), caret);
        };
    };
    ui.whenDialog("KeysDlgBox")
        .clickItem(240, 1)
        .key(VK_DOWN, ModShift)
        .then(expect({1, 2}, 2))
        .key(VK_DOWN, ModShift)  // already the last: nothing
        .then(expect({1, 2}, 2))
        .key(VK_HOME, ModShift)  // the anchor stays on the clicked item
        .then(expect({0, 1}, 0))
        .key(VK_UP, ModShift)  // already the first: nothing
        .key(VK_END)
        .then(expect({2}, 2))
        .key(VK_END)  // already there: nothing
        .key(VK_HOME)
        .then(expect({0}, 0))
        .key(VK_RIGHT, ModShift)  // from the new anchor
        .then(expect({0, 1}, 1))
        .click(1);
    EXPECT_EQ(run(), IDOK);
    // The click and the five moves that changed something.
    EXPECT_EQ(heardCount(240, LBN_SELCHANGE), 6);
}

TEST_F(DialogKeysTest, HomeAndEndMoveTheSelectionOfAListAndLeaveOtherControlsAlone) {
    // The first key needs no click before it, because list 200 has the focus when the dialog
    // opens.
    ui.whenDialog("KeysDlgBox")
        .key(VK_END)  // nothing selected yet
        .then([](HWND d) { EXPECT_EQ(current(d, 200), 2); })
        .clickItem(200, 1)
        .key(VK_HOME)
        .then([](HWND d) { EXPECT_EQ(current(d, 200), 0); })
        .key(VK_HOME)  // already there: nothing
        .key(VK_END, ModShift)  // Shift does not extend a list of one selection
        .then([](HWND d) { EXPECT_EQ(current(d, 200), 2); })
        .key(VK_UP, ModShift)
        .then([](HWND d) { EXPECT_EQ(current(d, 200), 1); })
        .click(211)
        .key(VK_HOME)
        .key(VK_END)
        .then([](HWND d) { EXPECT_EQ(checkedBand(d), 211); })
        .choose(220, 1)
        .key(VK_HOME)
        .then([](HWND d) { EXPECT_EQ(current(d, 220, CB_GETCURSEL), 1); })
        .click(1);
    EXPECT_EQ(run(), IDOK);
    EXPECT_EQ(heardCount(200, LBN_SELCHANGE), 5);  // end, click, home, end, up
    // Home and End reach the radio button while it has the focus, and must not press a button as
    // the arrows do.
    EXPECT_EQ(heardCount(211, BN_CLICKED), 1);     // the click only
}

// In a list with LBS_MULTIPLESEL a click toggles one item and leaves the others alone, so moving
// the caret and selecting are separate acts. The style is fixed when the control is created, hence
// a dialog of its own.
constexpr DialogControl multipleControls[] = {
    {250, ControlKind::ListBox, u8"", LBS_NOTIFY | LBS_MULTIPLESEL, 4, 4, 60, 40},
    {1, ControlKind::DefPushButton, u8"OK", 0, 4, 50, 40, 14},
};
constexpr DialogTemplate multipleDialog{"MultipleDlgBox", u8"複数", u8"ＭＳ Ｐゴシック", 9, 0, 0,
                                        70,               70,       multipleControls};

TEST_F(DialogKeysTest, HomeEndAndShiftMoveOnlyTheCaretInAListOfSeveralSelections) {
    // The fixture registers only KeysDlgBox, so this template is added before the dialog is opened
    // by name.
    registerDialogTemplate(multipleDialog);
    auto caret = [](HWND d) { return SendDlgItemMessage(d, 250, LB_GETCARETINDEX, 0, 0); };
    ui.whenDialog("MultipleDlgBox")
        .clickItem(250, 0)
        .key(VK_END)
        .then([&](HWND d) { EXPECT_EQ(caret(d), 2); })
        .key(VK_UP, ModShift)
        .then([&](HWND d) { EXPECT_EQ(caret(d), 1); })
        .key(VK_HOME, ModShift)
        .then([&](HWND d) {
            // The caret has gone from 2 over 1 to 0, and item 0 is still selected from the click:
            // neither the plain key nor those with Shift touched the selection.
            EXPECT_EQ(caret(d), 0);
            EXPECT_EQ(selectedItems(d, 250), std::vector<int>{0});
        })
        .click(1);
    EXPECT_EQ(DialogBox(nullptr, "MultipleDlgBox", nullptr,
                        [](HWND d, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                            // keysProc fills controls that this dialog does not have, so the
                            // opening is handled here. The lambda captures nothing, which lets it
                            // serve as a plain function pointer.
                            if (message == WM_INITDIALOG) {
                                for (const char* item : {"a", "b", "c"}) {
                                    SendDlgItemMessage(d, 250, LB_ADDSTRING, 0,
                                                       reinterpret_cast<LPARAM>(item));
                                }
                                return TRUE;
                            }
                            // The other messages share the recording and closing of keysProc,
                            // which does not use its last parameter, so 0 loses nothing.
                            return keysProc(d, message, wParam, 0);
                        }),
              IDOK);
    EXPECT_EQ(heardCount(250, LBN_SELCHANGE), 1);  // the click only
}

// The five presses alternate the state, starting from unchecked: 1, 0, 1, 0, 1. The mnemonic is
// the letter after & in the control's text and toggles like a click.
TEST_F(DialogKeysTest, AnAutoCheckBoxTogglesBothWaysByClickAndSpace) {
    std::vector<UINT> states;
    auto note = [&states](HWND d) { states.push_back(IsDlgButtonChecked(d, 230)); };
    ui.whenDialog("KeysDlgBox")
        .click(230)
        .then(note)
        .click(230)
        .then(note)
        .key(VK_SPACE)
        .then(note)
        .key(VK_SPACE)
        .then(note)
        .key('P')  // its mnemonic
        .then(note)
        .click(1);
    EXPECT_EQ(run(), IDOK);
    EXPECT_EQ(states, (std::vector<UINT>{1, 0, 1, 0, 1}));
}

// Tests list boxes through messages alone, without a dialog or a script. The parent uses
// DefWindowProc, so notifications have no effect and the tests look at the state of the list.
class ListFaultsTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "ListParent";
        RegisterClass(&wc);
        parent = CreateWindow("ListParent", "", WS_CAPTION | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
    }
    // Makes a fresh list with the extra styles wanted, so a test can hold several side by side;
    // they share the ID 321, which the tests do not use for lookup.
    HWND list(DWORD style) const {
        return CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | style, 0, 0, 100,
                            100, parent, 321, nullptr, nullptr);
    }
    // Returns the index at which the item landed, which in a sorted list depends on the items
    // already there.
    static LRESULT add(HWND l, const char* text) {
        return SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    static std::string text(HWND l, LRESULT i) {
        // LB_GETTEXT is given no buffer size, so the texts must stay below 64 bytes. The zeroed
        // buffer reads as an empty string if nothing is written to it.
        char buffer[64] = {};
        SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    HWND parent = nullptr;
};

TEST_F(ListFaultsTest, SetCurSelMinusOneClearsTheSelection) {
    HWND l = list(0);
    for (const char* s : {"a", "b", "c"}) add(l, s);
    SendMessage(l, LB_SETCURSEL, 1, 0);
    // LB_ERR is the documented answer when -1 clears the selection, so it does not mean failure
    // here; the checks below show that the selection is gone.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    for (WPARAM i = 0; i < 3; ++i) EXPECT_EQ(SendMessage(l, LB_GETSEL, i, 0), 0) << i;
}

TEST_F(ListFaultsTest, ASortedInsertAtOrBeforeTheSelectionMovesTheSelectionWithItsItem) {
    HWND l = list(LBS_SORT);
    for (const char* s : {"b", "d"}) add(l, s);
    // The list is b, d with item 1 selected. Adding c at 1 moves d to 2, adding a at 0 moves it to
    // 3, and e goes behind it at 4. An index left alone would come to mean another item.
    SendMessage(l, LB_SETCURSEL, 1, 0);            // "d"
    EXPECT_EQ(add(l, "c"), 1);                     // right at the selected position
    EXPECT_EQ(text(l, SendMessage(l, LB_GETCURSEL, 0, 0)), "d");
    EXPECT_EQ(add(l, "a"), 0);
    EXPECT_EQ(text(l, SendMessage(l, LB_GETCURSEL, 0, 0)), "d");
    EXPECT_EQ(add(l, "e"), 4);  // after it: the selection stays
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);

    // In an extended list the selection is kept per item, so the mark has to move with d from 1 to
    // 2 while the new c at 1 starts unselected. The caret follows d as well.
    HWND multi = list(LBS_SORT | LBS_EXTENDEDSEL);
    for (const char* s : {"b", "d"}) add(multi, s);
    SendMessage(multi, LB_SETSEL, TRUE, 1);
    add(multi, "c");
    EXPECT_EQ(SendMessage(multi, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(SendMessage(multi, LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(SendMessage(multi, LB_GETCARETINDEX, 0, 0), 2);
}

TEST_F(ListFaultsTest, AFreshListHasTheCaretOnItsFirstItemAndAnEmptyOneHasNone) {
    HWND l = list(LBS_SORT | LBS_EXTENDEDSEL);
    EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), LB_ERR);
    for (const char* s : {"b", "a", "c"}) add(l, s);
    // "a" was sorted in before "b", yet the caret is on item 0: with nothing selected it stays on
    // the first position and does not follow the item that was there before.
    EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 0);
}

// A main window with one shortcut, whose command opens a dialog.
constexpr AcceleratorEntry shortcutKeys[] = {{FVIRTKEY | FCONTROL, 'S', 120}};
// The shortcut's commands in order of arrival; the test clears it before the window exists.
std::vector<WORD> mainCommands;

LRESULT shortcutMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            mainCommands.push_back(LOWORD(wParam));
            // The dialog is opened for the first command alone. A shortcut that slips through
            // later is recorded and fails the comparison, without opening a further dialog that
            // has no script.
            if (LOWORD(wParam) == 120 && mainCommands.size() == 1) {
                // The main window is the owner and is disabled while the dialog is open. The call
                // returns after the dialog has ended, so this WM_COMMAND is still being handled
                // all that time.
                DialogBox(nullptr, "KeysDlgBox", hwnd, keysProc);
            }
            return 0;
        case WM_DESTROY:
            // Ends the message loop that the test is waiting in.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

TEST_F(DialogKeysTest, ShortcutsDoNothingWhileTheMainWindowIsDisabledUnderAModalDialog) {
    registerAccelerators("KEYS_ACCEL", shortcutKeys);
    mainCommands.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = shortcutMainProc;
    wc.lpszClassName = "ShortcutMain";
    RegisterClass(&wc);
    HWND main = CreateWindow("ShortcutMain", "", WS_CAPTION | WS_SYSMENU, 0, 0, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    ShowWindow(main, SW_SHOWNORMAL);
    HACCEL keys = LoadAccelerators(nullptr, "KEYS_ACCEL");

    // These steps run while the first command is still open in its dialog. Ctrl+S is pressed there
    // with the main window disabled and must not add a command.
    ui.whenDialog("KeysDlgBox")
        .key('S', ModControl)
        .then([main](HWND) { EXPECT_FALSE(IsWindowEnabled(main)); })
        .click(2);
    // The first press opens the dialog. The steps after it run on the main window: a second press,
    // the window disabled and enabled again, and the close that ends the loop.
    ui.pressKey('S', ModControl)
        .then([main] {
            // A shortcut already on its way when the window is disabled does nothing either.
            input::pressKey('S', ModControl);
            // The key was queued while the window was still enabled. It is dropped because the
            // state counts at the moment the key is handled, not when it was pressed.
            EnableWindow(main, FALSE);
        })
        .then([main] { EnableWindow(main, TRUE); })
        .close();
    // Both scripts are queued by now; the call returns once closing the window has posted the quit
    // message.
    runLoop(main, keys);
    // Of three presses of Ctrl+S, the one made while the window was enabled came through.
    EXPECT_EQ(mainCommands, (std::vector<WORD>{120}));
}

}  // namespace
}  // namespace platform::testing
