/*
 * Plays modal dialogs with no real user. A test first queues a script of keys, clicks and checks
 * on the front end, then calls run(), which blocks in DialogBox while the script is played and
 * returns the value given to EndDialog. The dialog procedures leave what they heard and got in
 * file-level variables, which SetUp resets, so a test can compare them once run() has returned. A
 * script has to be queued before run(), and has to end in a step that closes the dialog.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>

#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

// The order of the entries is the Tab order the tests count on: 101 is the first tab stop and 151
// the last. The radio group runs from the WS_GROUP on 110 up to the next WS_GROUP on 120. Entries
// with ID -1 are never looked up. Cancel has the ID 2, which is IDCANCEL, while OK has 41 instead
// of IDOK, so the default button is known by its style and not by its ID.
constexpr DialogControl testControls[] = {
    {100, ControlKind::Static, u8"名前(&N):", SS_RIGHT, 4, 4, 40, 8},
    {101, ControlKind::Edit, u8"", ES_RIGHT | ES_AUTOHSCROLL, 48, 4, 30, 12},
    {-1, ControlKind::Static, u8"A&&B", SS_CENTER | SS_NOPREFIX, 4, 20, 40, 8},
    {-1, ControlKind::GroupBox, u8"区分(&A)", 0, 4, 30, 90, 40},
    {110, ControlKind::AutoRadioButton, u8"区域内", WS_GROUP | WS_TABSTOP, 8, 40, 40, 10},
    {111, ControlKind::AutoRadioButton, u8"隣接", 0, 8, 50, 40, 10},
    {112, ControlKind::AutoRadioButton, u8"遠距離", 0, 8, 60, 40, 10},
    {120, ControlKind::AutoCheckBox, u8"警告音を鳴らさない(&P)", WS_GROUP, 4, 74, 90, 10},
    {130, ControlKind::ListBox, u8"", LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL,
     100, 4, 60, 60},
    {140, ControlKind::ComboBox, u8"", 0, 100, 70, 60, 50},
    {-1, ControlKind::Icon, u8"TEST_ICON", 0, 170, 4, 16, 16},
    {-1, ControlKind::BlackFrame, u8"", 0, 170, 30, 20, 1},
    {41, ControlKind::DefPushButton, u8"OK", 0, 4, 90, 40, 14},
    {2, ControlKind::PushButton, u8"Cancel", 0, 50, 90, 40, 14},
    {150, ControlKind::PushButton, u8"&Help", 0, 96, 90, 40, 14},
    {151, ControlKind::PushButton, u8"Nested", 0, 140, 90, 40, 14},
};
// Position (10, 20) and size 200 x 110 are in dialog units, so the pixels depend on the base units
// in force: 10 units from the left are 20 pixels with 8 x 16 and 30 pixels with 12 x 24.
constexpr DialogTemplate testDialog{"TestDlgBox", u8"テスト", u8"ＭＳ Ｐゴシック", 9, 10, 20,
                                    200,          110,        testControls};

// Unlike the outer dialog, this one uses the standard IDs 1 (IDOK) and 2 (IDCANCEL), which
// innerProc tests for.
constexpr DialogControl innerControls[] = {
    {1, ControlKind::DefPushButton, u8"OK", 0, 4, 4, 40, 14},
    {2, ControlKind::PushButton, u8"Cancel", 0, 50, 4, 40, 14},
};
constexpr DialogTemplate innerDialog{"InnerDlgBox", u8"内側", u8"ＭＳ Ｐゴシック", 9, 0, 0,
                                     100,           30,       innerControls};

std::vector<Received> commands;  // WM_COMMAND of the test dialog
// The control that WM_INITDIALOG names as the one about to get the focus.
HWND initFocus = nullptr;
// What the nested dialog returned: 77 after OK, 0 after Cancel.
int innerResult = 0;
// The button that answered the message box opened after the nested dialog.
int boxResult = 0;

BOOL innerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // 77 is neither IDOK nor IDCANCEL, so finding it in innerResult proves that the value
        // given to EndDialog came through, and not the button's ID.
        EndDialog(dialog, LOWORD(wParam) == IDOK ? 77 : 0);
        return TRUE;
    }
    return FALSE;
}

// Returns TRUE for what it has handled and FALSE to leave the message to the dialog's default
// handling. Notifications such as EN_CHANGE are recorded but still return FALSE.
BOOL testProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            initFocus = reinterpret_cast<HWND>(wParam);
            // The names are added out of order on purpose: the list has LBS_SORT and places them
            // itself.
            for (const char8_t* name : {u8"ホストＢ", u8"host-a", u8"ホストＡ"}) {
                // The converted string needs a name of its own, because the message carries only a
                // pointer to its bytes and they must live until the call returns.
                std::string s = HeadlessFrontEnd::sjis(name);
                SendDlgItemMessage(dialog, 130, LB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(s.c_str()));
            }
            // These stay in the order given, so index 2, which a script chooses later, is "two".
            for (const char* item : {"zero", "one", "two"}) {
                SendDlgItemMessage(dialog, 140, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            }
            SendDlgItemMessage(dialog, 140, CB_SETCURSEL, 0, 0);
            // 15 is the result of the dialog when OK is pressed with the edit untouched. Setting
            // it here must not be recorded as a change: the scripted test expects a single
            // EN_CHANGE, the one for its own typing.
            SetDlgItemInt(dialog, 101, 15, FALSE);
            CheckRadioButton(dialog, 110, 112, 110);
            // TRUE lets the dialog put the focus on the control named in wParam; FALSE would mean
            // that the procedure had set the focus itself.
            return TRUE;
        case WM_COMMAND:
            // Recorded before it is acted on, so the command that closes the dialog is in the list
            // too, as its last entry.
            commands.push_back(Received{dialog, message, wParam, lParam});
            switch (LOWORD(wParam)) {
                case 41: {
                    BOOL ok = FALSE;
                    UINT n = GetDlgItemInt(dialog, 101, &ok, FALSE);
                    // Text that is not a number ends the dialog with -2, which differs from both a
                    // typed number and the -1 by which DialogBox reports failure.
                    EndDialog(dialog, ok ? static_cast<int>(n) : -2);
                    return TRUE;
                }
                case IDCANCEL:
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                case 150:
                    WinHelp(dialog, "TEST.HLP", HELP_KEY, "keyword");
                    return TRUE;
                case 151:
                    // Both calls are modal and run inside this WM_COMMAND: the message box opens
                    // only after the nested dialog has closed, and the outer script goes on only
                    // after both have returned.
                    innerResult = DialogBox(nullptr, "InnerDlgBox", dialog, innerProc);
                    boxResult = MessageBox(dialog, "inner", "NUVO", MB_YESNO | MB_ICONQUESTION);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

// Registers both templates and the icon by the names the dialogs use, and gives the tests run()
// and a short form of the recorded commands.
class DialogTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        registerDialogTemplate(testDialog);
        registerDialogTemplate(innerDialog);
        registerIcon("TEST_ICON");
        // These variables outlive a test, so what an earlier one left has to be cleared.
        commands.clear();
        innerResult = boxResult = 0;
        initFocus = nullptr;
    }

    // Returns only when the dialog has ended. Script steps may therefore capture the test's locals
    // by reference.
    int run(HWND owner = nullptr) { return DialogBox(nullptr, "TestDlgBox", owner, testProc); }

    // Splits wParam of each recorded command into the control ID (low word) and the notification
    // code (high word), in the order of arrival.
    std::vector<std::pair<WORD, WORD>> commandsSeen() const {
        std::vector<std::pair<WORD, WORD>> out;
        for (const Received& r : commands) out.emplace_back(LOWORD(r.wParam), HIWORD(r.wParam));
        return out;
    }
};

TEST_F(DialogTest, TemplateControlsBecomeWindowsOfTheirKindAtTheirDialogUnitPlace) {
    setDialogBaseUnits(8, 16);  // one dialog unit is 2 x 2 pixels
    struct Expected {
        int id;
        const char* className;
        DWORD styleBits;
    };
    // styleBits lists bits that must be set and leaves others open. Some are not in testControls
    // but come with the kind of control, such as WS_TABSTOP for the edit, WS_VSCROLL for the list
    // box and CBS_DROPDOWNLIST for the combo box.
    const Expected table[] = {
        {100, "STATIC", SS_RIGHT},
        {101, "EDIT", ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP},
        {110, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP},
        {120, "BUTTON", BS_AUTOCHECKBOX},
        {130, "LISTBOX", LBS_SORT | LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL | WS_VSCROLL},
        {140, "COMBOBOX", CBS_DROPDOWNLIST},
        {41, "BUTTON", BS_DEFPUSHBUTTON},
    };
    ui.whenDialog("TestDlgBox")
        .then([&](HWND d) {
            char caption[32];
            GetWindowText(d, caption, sizeof caption);
            EXPECT_EQ(std::string(caption), sj(u8"テスト"));
            for (const Expected& e : table) {
                HWND c = GetDlgItem(d, e.id);
                // ASSERT leaves just this lambda, not the test, so the Escape step still closes
                // the dialog.
                ASSERT_NE(c, nullptr) << e.id;
                char name[16];
                GetClassName(c, name, sizeof name);
                EXPECT_STREQ(name, e.className) << e.id;
                EXPECT_EQ(static_cast<DWORD>(GetWindowStyle(c)) & e.styleBits, e.styleBits) << e.id;
            }
            RECT r{};
            GetWindowRect(GetDlgItem(d, 130), &r);
            RECT dr{};
            GetWindowRect(d, &dr);
            // 60 units wide at 8 / 4 = 2 pixels a unit.
            EXPECT_EQ(r.right - r.left, 120);
            EXPECT_EQ(dr.left, 20);  // 10 units right of the screen origin, there being no owner
            EXPECT_EQ(initFocus, GetDlgItem(d, 101));  // the first control that takes Tab
            EXPECT_EQ(GetFocus(), GetDlgItem(d, 101));
        })
        .key(VK_ESCAPE);
    EXPECT_EQ(run(), IDCANCEL);
}

// A front end with fonts of its own: dialogs are laid out with its metrics of the template's
// font, and GetDialogBaseUnits gives its system dialog font.
class MeasuringFrontEnd : public HeadlessFrontEnd {
  public:
    // An empty font name stands for the system dialog font and gets 7 x 19; a named font gets 12 x
    // 24. The two answers differ so that a test can tell which was used. The low word is the width
    // and the high word the height.
    LONG dialogBaseUnits(std::string_view fontName, int pointSize) override {
        asked.emplace_back(std::string(fontName), pointSize);
        return fontName.empty() ? MAKELONG(7, 19) : MAKELONG(12, 24);
    }
    // The font requests in order of arrival, as (name, point size).
    std::vector<std::pair<std::string, int>> asked;
};

TEST_F(DialogTest, DialogUnitsFollowTheFrontEndsMetricsOfTheTemplateFont) {
    // Base units that must lose to the front end's own: with 8 x 16 the list box would be 120
    // pixels wide, not 180.
    setDialogBaseUnits(8, 16);
    MeasuringFrontEnd measuring;
    setFrontEnd(&measuring);
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(7, 19));
    measuring.whenDialog("TestDlgBox")
        .then([&](HWND d) {
            RECT r{};
            GetWindowRect(GetDlgItem(d, 130), &r);  // 60 x 60 dialog units
            // Across, 60 x 12 / 4 = 180; down, 60 x 24 / 8 = 180. The dialog's left edge is at 10
            // x 12 / 4 = 30.
            EXPECT_EQ(r.right - r.left, 180);
            EXPECT_EQ(r.bottom - r.top, 180);
            RECT dr{};
            GetWindowRect(d, &dr);
            EXPECT_EQ(dr.left, 30);
        })
        .key(VK_ESCAPE);
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(measuring.failureReport(), "");
    // Put back before the ASSERT below, which can leave the test early, and before measuring goes
    // out of scope, so that the front end in use is never a destroyed one.
    setFrontEnd(&ui);
    // One request from GetDialogBaseUnits and one for the whole dialog: the font is not measured
    // again for every control.
    ASSERT_EQ(measuring.asked.size(), 2u);
    EXPECT_EQ(measuring.asked[1], std::make_pair(sj(u8"ＭＳ Ｐゴシック"), 9));
}

TEST_F(DialogTest, AScriptedUserFillsEveryKindOfControlAndTheProcedureHearsOfIt) {
    ui.whenDialog("TestDlgBox")
        .type(101, u8"21")
        .click(111)
        .click(120)
        .select(130, {0, 2})
        .choose(140, 2)
        .click(150)
        .then([](HWND d) {
            // Clicking 111 has cleared 110, which WM_INITDIALOG had checked.
            EXPECT_EQ(IsDlgButtonChecked(d, 110), BST_UNCHECKED);
            EXPECT_EQ(IsDlgButtonChecked(d, 111), BST_CHECKED);
            EXPECT_EQ(IsDlgButtonChecked(d, 120), BST_CHECKED);
            EXPECT_EQ(SendDlgItemMessage(d, 130, LB_GETSELCOUNT, 0, 0), 2);
            EXPECT_EQ(SendDlgItemMessage(d, 140, CB_GETCURSEL, 0, 0), 2);
        })
        .click(41);
    // Typing replaces the 15 already in the edit; adding to it would give another number.
    EXPECT_EQ(run(), 21);
    using P = std::pair<WORD, WORD>;
    // Typing two characters gives one EN_CHANGE. Selecting two list items gives one LBN_SETFOCUS,
    // as the list takes the focus, and then an LBN_SELCHANGE for each item. What WM_INITDIALOG set
    // up does not appear.
    EXPECT_EQ(commandsSeen(), (std::vector<P>{{101, EN_CHANGE},
                                              {111, BN_CLICKED},
                                              {120, BN_CLICKED},
                                              {130, LBN_SETFOCUS},
                                              {130, LBN_SELCHANGE},
                                              {130, LBN_SELCHANGE},
                                              {140, CBN_SELCHANGE},
                                              {150, BN_CLICKED},
                                              {41, BN_CLICKED}}));
    ASSERT_EQ(ui.helpCalls().size(), 1u);
    EXPECT_EQ(ui.helpCalls()[0].file, "TEST.HLP");
    EXPECT_EQ(ui.helpCalls()[0].command, HELP_KEY);
    EXPECT_EQ(ui.helpCalls()[0].keyword, "keyword");
}

TEST_F(DialogTest, EscapeAndTheCloseBoxCancelAndEnterPressesTheDefaultOrFocusedButton) {
    struct Case {
        const char* what;
        std::function<void(HeadlessFrontEnd::DialogScript&)> act;
        int result;
        WORD command;
    };
    // Enter with the focus on the edit presses the default button 41, which returns the 15 in the
    // edit. In the last case Shift+Tab goes back from 101 round the end to 151, then 150, then 2,
    // so Enter presses Cancel instead of the default.
    const Case cases[] = {
        {"escape", [](auto& s) { s.key(VK_ESCAPE); }, IDCANCEL, IDCANCEL},
        {"close box", [](auto& s) { s.close(); }, IDCANCEL, IDCANCEL},
        {"enter", [](auto& s) { s.key(VK_RETURN); }, 15, 41},
        {"enter on Cancel",
         [](auto& s) {
             s.key(VK_TAB, ModShift).key(VK_TAB, ModShift).key(VK_TAB, ModShift).key(VK_RETURN);
         },
         IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        commands.clear();
        // A script serves one opening of the dialog, so each case queues its own.
        c.act(ui.whenDialog("TestDlgBox"));
        EXPECT_EQ(run(), c.result) << c.what;
        // back() on an empty vector is undefined, so this check has to stop the test first.
        ASSERT_FALSE(commands.empty()) << c.what;
        EXPECT_EQ(LOWORD(commands.back().wParam), c.command) << c.what;
    }
}

// Going twice round the dialog each way from its first control, Tab reaches every control that
// takes input (of the radio group, at least one button) and never a label, a group box, an
// icon or a frame.
TEST_F(DialogTest, TabGoesRoundTheControlsThatTakeInputAndNeverStopsOnAGroupBoxOrALabel) {
    // The radio buttons are kept apart because Tab may stop at a single button of the group, and
    // which one is left open.
    const std::set<int> mustReach = {101, 120, 130, 140, 41, 2, 150, 151};
    const std::set<int> radios = {110, 111, 112};
    for (const unsigned modifiers : {ModNone, ModShift}) {
        SCOPED_TRACE(modifiers);
        std::set<int> reached;
        HeadlessFrontEnd::DialogScript& script = ui.whenDialog("TestDlgBox");
        // 16 controls give 32 presses. At most 11 of them can take input, so that is at least
        // twice round the dialog.
        for (std::size_t i = 0; i < 2 * std::size(testControls); ++i) {
            // reached is filled while run() is playing the script and is declared before it in the
            // same round, so the reference stays valid.
            script.key(VK_TAB, modifiers).then([&reached](HWND) {
                reached.insert(GetDlgCtrlID(GetFocus()));
            });
        }
        script.key(VK_ESCAPE);
        EXPECT_EQ(run(), IDCANCEL);
        // Checked both ways: nothing outside the two sets was reached, and nothing in mustReach
        // was left out.
        for (const int id : reached) EXPECT_TRUE(mustReach.count(id) || radios.count(id)) << id;
        for (const int id : mustReach) EXPECT_TRUE(reached.count(id)) << id;
        EXPECT_TRUE(std::any_of(radios.begin(), radios.end(),
                                [&](int id) { return reached.count(id) > 0; }));
    }
}

TEST_F(DialogTest, TabFromOutsideTheTabStopsGoesToTheFirstAndShiftTabToTheLast) {
    struct Case {
        unsigned modifiers;
        int reached;
    };
    // 101 is the first tab stop of the template and 151 the last; they are where a search from no
    // control at all begins in either direction.
    for (const Case c : {Case{ModNone, 101}, Case{ModShift, 151}}) {
        SCOPED_TRACE(c.modifiers);
        ui.whenDialog("TestDlgBox")
            .then([](HWND d) {
                SetFocus(d);  // the dialog itself: none of its controls
                ASSERT_EQ(GetFocus(), d);
            })
            .key(VK_TAB, c.modifiers)
            .then([&c](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, c.reached)); })
            .key(VK_ESCAPE);
        EXPECT_EQ(run(), IDCANCEL);
    }
}

// Alt+P belongs to the check box itself and toggles it. Alt+N belongs to label 100, which cannot
// take the focus, so it goes to the next control in the template, the edit 101.
TEST_F(DialogTest, MnemonicsPressButtonsAndLabelsHandTheFocusOn) {
    ui.whenDialog("TestDlgBox")
        .key('P', ModAlt)
        .key('N', ModAlt)
        .then([](HWND d) {
            EXPECT_EQ(IsDlgButtonChecked(d, 120), BST_CHECKED);
            EXPECT_EQ(GetFocus(), GetDlgItem(d, 101));
        })
        .key(VK_ESCAPE);
    run();
}

TEST_F(DialogTest, TheOwnerTakesNoInputWhileItsDialogRuns) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Owner";
    RegisterClass(&wc);
    HWND owner = CreateWindow("Owner", "", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
    ui.whenDialog("TestDlgBox")
        .then([&](HWND) {
            // The dialog disables its owner, and the input helpers return false for an action that
            // a disabled window refuses.
            EXPECT_FALSE(IsWindowEnabled(owner));
            EXPECT_FALSE(input::close(owner));
            EXPECT_FALSE(input::doubleClickAt(owner, POINT{5, 5}));
        })
        .key(VK_ESCAPE);
    run(owner);
    // Closing the dialog must undo both effects: the owner is enabled again and has the focus
    // back.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);
}

TEST_F(DialogTest, ADialogAndAMessageBoxOpenFromInsideADialog) {
    HWND outer = nullptr;
    // The first step stores the handle that the nested script and the last check need. Escape is
    // played only when the click on 151 has returned, that is, after the nested dialog and the
    // message box have closed.
    ui.whenDialog("TestDlgBox").then([&](HWND d) { outer = d; }).click(151).key(VK_ESCAPE);
    ui.whenDialog("InnerDlgBox")
        .then([&](HWND) { EXPECT_FALSE(IsWindowEnabled(outer)); })
        .key(VK_RETURN);
    // The message box is answered by the front end, so its answer is queued along with the
    // scripts, before run().
    ui.answerMessageBox(IDNO)
        .expectText(u8"inner")
        .expectCaption(u8"NUVO")
        .expectIcon(MB_ICONQUESTION)
        .expectButtons(MB_YESNO);
    EXPECT_EQ(run(), IDCANCEL);
    // Enter pressed the nested dialog's default button, whose ID is IDOK.
    EXPECT_EQ(innerResult, 77);
    EXPECT_EQ(boxResult, IDNO);
    EXPECT_EQ(ui.dialogsOpened(), (std::vector<std::string>{"TestDlgBox", "InnerDlgBox"}));
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    // The owner is the dialog that called MessageBox, not the nested one, which is closed by then.
    EXPECT_EQ(ui.messageBoxes()[0].owner, outer);
}

TEST_F(DialogTest, ADisabledControlTakesNoInput) {
    ui.whenDialog("TestDlgBox")
        .then([](HWND d) {
            // Disabled from inside the script, because the controls exist only while the dialog
            // runs.
            EnableWindow(GetDlgItem(d, 112), FALSE);
            EnableWindow(GetDlgItem(d, 101), FALSE);
        })
        .click(112)
        .type(101, u8"3")
        .then([](HWND d) { EXPECT_EQ(IsDlgButtonChecked(d, 110), BST_CHECKED); })
        .key(VK_RETURN);
    // The refused typing left 15 in place. A disabled edit can still be read, and Enter still
    // reaches the default button although the control that had the focus is disabled.
    EXPECT_EQ(run(), 15);
    // Refused steps are listed by dialog and action, and the script goes on after them.
    EXPECT_EQ(ui.refusedActions(),
              (std::vector<std::string>{"TestDlgBox: click 112", "TestDlgBox: type into 101"}));
}

TEST_F(DialogTest, EditNumbersAreReadAsThePlatformReadsThem) {
    struct Case {
        std::u8string_view text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // Leading blanks are skipped, but a trailing letter or full-width digits make the text
    // unreadable. 4294967295 is the largest unsigned value and one more overflows; 2147483648 is
    // one too many for a signed read. A minus sign counts only in a signed read, where -5 comes
    // back as the UINT 4294967291. Failure gives 0, so only the flag tells it from a real zero.
    const Case cases[] = {
        {u8"28", FALSE, TRUE, 28},         {u8"  7", FALSE, TRUE, 7},
        {u8"", FALSE, FALSE, 0},           {u8"-5", FALSE, FALSE, 0},
        {u8"-5", TRUE, TRUE, UINT(-5)},    {u8"12a", FALSE, FALSE, 0},
        {u8"１２", FALSE, FALSE, 0},       {u8"4294967295", FALSE, TRUE, 4294967295u},
        {u8"4294967296", FALSE, FALSE, 0}, {u8"2147483648", TRUE, FALSE, 0},
    };
    ui.whenDialog("TestDlgBox")
        .then([&](HWND d) {
            for (const Case& c : cases) {
                SetDlgItemText(d, 101, sj(c.text));
                // 2 is neither TRUE nor FALSE, so a call that left the flag unwritten would fail
                // the check below.
                BOOL ok = 2;
                EXPECT_EQ(GetDlgItemInt(d, 101, &ok, c.isSigned), c.value)
                    << std::string(c.text.begin(), c.text.end());
                EXPECT_EQ(ok, c.translated) << std::string(c.text.begin(), c.text.end());
            }
            // The edit still holds the ten characters of the last case, so 0 to 2 lies within the
            // text. EM_GETSEL packs the start in the low word and the end in the high word.
            SendDlgItemMessage(d, 101, EM_SETSEL, 0, 2);
            EXPECT_EQ(SendDlgItemMessage(d, 101, EM_GETSEL, 0, 0), MAKELONG(0, 2));
        })
        .key(VK_ESCAPE);
    run();
}

TEST_F(DialogTest, RadioAndCheckButtonsAreSetByTheProgram) {
    ui.whenDialog("TestDlgBox")
        .then([](HWND d) {
            // The first two numbers give the range to clear and the third the button to check, so
            // 110 loses its mark.
            CheckRadioButton(d, 110, 112, 112);
            EXPECT_EQ(IsDlgButtonChecked(d, 110), BST_UNCHECKED);
            EXPECT_EQ(IsDlgButtonChecked(d, 112), BST_CHECKED);
            CheckDlgButton(d, 120, BST_CHECKED);
            EXPECT_EQ(IsDlgButtonChecked(d, 120), BST_CHECKED);
            // A control that does not exist reads as unchecked.
            EXPECT_EQ(IsDlgButtonChecked(d, 999), 0u);
        })
        .click(110)
        .then([](HWND d) { EXPECT_EQ(IsDlgButtonChecked(d, 112), BST_UNCHECKED); })
        .key(VK_ESCAPE);
    run();
}

// With a script that does not fit, the dialog is closed with IDCANCEL and the reason goes into the
// failure report, so run() still returns.
TEST_F(DialogTest, WhatTheScriptDidNotExpectFailsInsteadOfHanging) {
    struct Case {
        const char* what;
        std::function<void(HeadlessFrontEnd&)> script;
        std::string report;
    };
    // The reports are compared to the letter, line ends included. The second case gives two lines:
    // TestDlgBox came unasked, and the script for InnerDlgBox was never used. In the last case the
    // click on 120 closes nothing, so the script runs out with the dialog open.
    const Case cases[] = {
        {"unexpected dialog", [](HeadlessFrontEnd&) {},
         "dialog \"TestDlgBox\" opened unexpectedly\n"},
        {"another dialog expected",
         [](HeadlessFrontEnd& u) { u.whenDialog("InnerDlgBox").key(VK_RETURN); },
         "dialog \"TestDlgBox\" opened unexpectedly (the script expects \"InnerDlgBox\")\n"
         "dialog \"InnerDlgBox\" was scripted but never opened\n"},
        {"no such control", [](HeadlessFrontEnd& u) { u.whenDialog("TestDlgBox").click(999); },
         "dialog \"TestDlgBox\": no control for the step \"click 999\"\n"},
        {"left open", [](HeadlessFrontEnd& u) { u.whenDialog("TestDlgBox").click(120); },
         "dialog \"TestDlgBox\" was still open after its script\n"},
    };
    for (const Case& c : cases) {
        // Each case has a front end of its own, so its report holds nothing from the case before
        // and nothing reaches the report of ui.
        HeadlessFrontEnd fresh;
        setFrontEnd(&fresh);
        c.script(fresh);
        EXPECT_EQ(run(), IDCANCEL) << c.what;
        EXPECT_EQ(fresh.failureReport(), c.report) << c.what;
    }
    // The last fresh front end is gone by now, so ui has to be put back. The checks in the loop
    // are EXPECTs, which do not leave the test, so this line is reached even when one fails.
    setFrontEnd(&ui);
}

TEST_F(DialogTest, AnUnexpectedMessageBoxGetsItsCancelAnswerAndFails) {
    ui.whenDialog("TestDlgBox").click(151).key(VK_ESCAPE);
    ui.whenDialog("InnerDlgBox").key(VK_ESCAPE);
    EXPECT_EQ(run(), IDCANCEL);
    // A box with just Yes and No has no Cancel button, so its cancelling answer is IDNO.
    EXPECT_EQ(boxResult, IDNO);
    EXPECT_EQ(ui.failureReport(), "message box \"NUVO\": \"inner\" opened unexpectedly\n");
    // This failure was wanted, so it is removed once it has been compared.
    ui.clearFailures();
}

}  // namespace
}  // namespace platform::testing
