/*
 * Tests the services around the windows: message boxes, sounds, cursors, help, the file dialog,
 * version and metrics, and finding windows within one process or from another. A test scripts the
 * user's answers on `ui` first, calls the API, and then compares the results with what the front
 * end recorded. Two tests fork a child that plays a second start and reaches the parent through
 * the runtime folder set up by UiTest. Failures left in the report make UiTest::TearDown fail, so
 * a test that provokes them has to clear them.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/frontend_model.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

LRESULT plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class SystemTest : public UiTest {
  protected:
    // WS_VISIBLE shows the window as part of its creation, so the second process can find it
    // without a ShowWindow call here.
    HWND makeMain(const char* className = "NUVO") {
        WNDCLASS wc;
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = className;
        RegisterClass(&wc);
        return CreateWindow(className, "NUVO", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 100, 100,
                            nullptr, nullptr, nullptr, nullptr);
    }
};

// Answers are used in the order they were scripted. IDYES (6) is not on an MB_OK box, which
// therefore returns IDOK, and IDOK (1) is not on an MB_YESNO box, which returns IDNO. Both
// mismatches add a line to the failure report.
TEST_F(SystemTest, AMessageBoxAnswerItDoesNotOfferCountsAsItsCancelAndFails) {
    HWND main = makeMain();
    ui.answerMessageBox(IDYES).expectButtons(MB_OK);
    ui.answerMessageBox(IDOK);
    EXPECT_EQ(MessageBox(main, sj(u8"警告"), "NUVO", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(MessageBox(main, "q", "NUVO", MB_YESNO), IDNO);
    // A modal box disables its owner while it is open, and an owner left disabled would take no
    // more input.
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(ui.failureReport(),
              "message box \"NUVO\": \"警告\" has no button 6\n"
              "message box \"NUVO\": \"q\" has no button 1\n");
    // These failures were wanted, and TearDown expects an empty report.
    ui.clearFailures();
    ASSERT_EQ(ui.messageBoxes().size(), 2u);
    EXPECT_EQ(ui.messageBoxes()[0].text, sj(u8"警告"));
    EXPECT_EQ(ui.messageBoxes()[0].owner, main);
}

TEST_F(SystemTest, BeepsCursorChangesAndHelpCallsAreRecorded) {
    MessageBeep(MB_ICONASTERISK);
    MessageBeep(MB_ICONHAND);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Setting the cursor that is already shown adds no record, so three calls leave two entries in
    // cursors().
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // This comparison works because loading the same system cursor twice gives the same handle.
    EXPECT_EQ(previous, LoadCursor(nullptr, IDC_WAIT));
    EXPECT_EQ(LoadCursor(nullptr, 1), nullptr);
    WinHelp(nullptr, "C:\\NUVO\\NUVO.HLP", HELP_PARTIALKEY, "");
    WinHelp(nullptr, "winhelp.hlp", HELP_HELPONHELP);
    // The integer data that the commands without a keyword pass.
    WinHelp(nullptr, "C:\\NUVO\\NUVO.HLP", HELP_CONTENTS, 0);
    WinHelp(nullptr, "winhelp.hlp", HELP_HELPONHELP, 0);
    EXPECT_EQ(ui.beeps(), (std::vector<UINT>{MB_ICONASTERISK, MB_ICONHAND}));
    EXPECT_EQ(ui.cursors(), (std::vector<int>{IDC_WAIT, IDC_ARROW}));
    ASSERT_EQ(ui.helpCalls().size(), 4u);
    EXPECT_EQ(ui.helpCalls()[0].command, HELP_PARTIALKEY);
    EXPECT_EQ(ui.helpCalls()[1].file, "winhelp.hlp");
    EXPECT_EQ(ui.helpCalls()[2].command, HELP_CONTENTS);
    EXPECT_EQ(ui.helpCalls()[2].file, "C:\\NUVO\\NUVO.HLP");
    EXPECT_EQ(ui.helpCalls()[2].keyword, "");
    EXPECT_EQ(ui.helpCalls()[3].command, HELP_HELPONHELP);
}

TEST_F(SystemTest, TheOpenDialogGetsTheRequestAndFillsTheBuffersOnlyWithAPathThatFits) {
    char file[32] = "c:\\log\\phone.txt";
    char title[13] = "";
    OPENFILENAME ofn;
    // Names and patterns alternate, each ended by a NUL. The last written \0 and the literal's own
    // terminator together form the empty string that ends the list.
    ofn.lpstrFilter = "phone.txt\0phone.txt\0ALL(*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrDefExt = "txt";
    std::string caption = sj(u8"ファイルの指定");
    ofn.lpstrTitle = caption.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // The three answers serve the three calls below in order: a path that fits, a cancel, and a
    // path of 47 characters that cannot fit in the 32 bytes of `file`.
    ui.answerFileChooser(u8"/home/u/calls/phone.txt");
    ui.cancelFileChooser();
    ui.answerFileChooser(u8"/a/path/that/is/far/too/long/for/the/buffer.txt");
    EXPECT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "/home/u/calls/phone.txt");
    EXPECT_STREQ(title, "phone.txt");
    // Offsets count from the start of the path: "/home/u/calls/" has 14 characters, and "phone."
    // adds 6, which puts the extension at 20.
    EXPECT_EQ(ofn.nFileOffset, 14);
    EXPECT_EQ(ofn.nFileExtension, 20);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // Neither the cancel nor the path that is too long may touch the buffer, so the first answer
    // is still there.
    EXPECT_STREQ(file, "/home/u/calls/phone.txt");
    ASSERT_EQ(ui.fileRequests().size(), 3u);
    const auto& request = ui.fileRequests()[0];
    // `file` has been overwritten since, so the request must hold its own copy of the starting
    // path.
    EXPECT_EQ(request.initialFile, "c:\\log\\phone.txt");
    EXPECT_EQ(request.title, caption);
    EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    using Filter = std::pair<std::string, std::string>;
    EXPECT_EQ(request.filters,
              (std::vector<Filter>{{"phone.txt", "phone.txt"}, {"ALL(*.*)", "*.*"}}));
}

TEST_F(SystemTest, VersionProgramPathMetricsAndBaseUnitsAreThoseSetForTheTest) {
    // The low byte is the major version and the next byte the minor one, so the default reads as
    // 3.10 and 0x0003 as 3.0.
    EXPECT_EQ(LOBYTE(GetVersion()), 3);
    EXPECT_EQ(HIBYTE(GetVersion()), 10);
    setReportedVersion(0x0003);
    EXPECT_EQ(HIBYTE(GetVersion()), 0);
    char path[1024];
    EXPECT_GT(GetModuleFileName(nullptr, path, sizeof path), 0);
    EXPECT_EQ(path[0], '/');
    setModuleFileName("C:\\NUVO\\NUVO.EXE");
    // A buffer of 8 takes 7 characters and the terminator, and the result counts only the
    // characters: "C:\NUVO" is exactly 7.
    EXPECT_EQ(GetModuleFileName(nullptr, path, 8), 7);
    EXPECT_STREQ(path, "C:\\NUVO");
    setSystemMetric(SM_CYMENU, 20);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 20);
    // Setting one metric leaves the others at their defaults.
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
    setDialogBaseUnits(9, 19);
    // The vertical unit is in the high word and the horizontal one in the low word.
    EXPECT_EQ(HIWORD(GetDialogBaseUnits()), 19);
}

TEST_F(SystemTest, FindWindowLooksAtThisProcessByClassAndTitle) {
    EXPECT_EQ(FindWindow("NUVO", nullptr), nullptr);
    HWND main = makeMain();
    // Class names match without regard to case, and a null title matches any title.
    EXPECT_EQ(FindWindow("nuvo", nullptr), main);
    EXPECT_EQ(FindWindow("NUVO", "NUVO"), main);
    EXPECT_EQ(FindWindow("NUVO", "other"), nullptr);
    EXPECT_TRUE(BringWindowToTop(main));
    EXPECT_EQ(ui.broughtToFront(), (std::vector<HWND>{main}));
}

// A top-level window announces itself to other starts (the socket of the instance channel in
// the runtime folder) once it is shown: a window that is never shown, such as the one a report
// draws its picture in, is no running program and leaves the folder as it was.
TEST_F(SystemTest, OnlyAShownWindowAnnouncesItselfToOtherStarts) {
    // Lists the names in the runtime folder. The folder belongs to this test alone, so any entry
    // in it comes from the windows made here.
    const auto runtimeFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(runtimeDir_))
            names.push_back(entry.path().filename().string());
        return names;
    };
    WNDCLASS wc;
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = "NUVO";
    RegisterClass(&wc);
    HWND hidden = CreateWindow("NUVO", "NUVO", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(FindWindow("NUVO", nullptr), hidden);  // in this process, as before
    EXPECT_TRUE(runtimeFiles().empty());
    DestroyWindow(hidden);
    EXPECT_TRUE(runtimeFiles().empty());

    HWND shown = CreateWindow("NUVO", "NUVO", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
    // Checked between creation and ShowWindow, to pin the announcement to the showing and not to
    // the creation.
    EXPECT_TRUE(runtimeFiles().empty());
    ShowWindow(shown, SW_SHOWNORMAL);
    EXPECT_FALSE(runtimeFiles().empty());
    DestroyWindow(shown);
}

// The second start, in a child process: no window of its own, so it finds the first through
// the channel and brings it to the front; exits 0 when that worked. It looks until the first is
// there, which a busy machine may delay.
[[noreturn]] void raiseTheFirstAsASecondStart() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // _exit leaves without running the exit handlers or flushing the output buffers that the
        // child inherited from the test program. Status 2 means the window was found but not
        // raised, and 3 below that it was never found.
        if (HWND other = FindWindow("NUVO", nullptr)) _exit(BringWindowToTop(other) ? 0 : 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _exit(3);
}

TEST_F(SystemTest, ASecondProcessFindsTheFirstAndBringsItToTheFront) {
    // The fork comes before makeMain, so the child's copy of memory holds no window. Otherwise its
    // FindWindow would find that copy in its own process and never use the channel.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) raiseTheFirstAsASecondStart();
    HWND main = makeMain();
    // The script waits for the second start and then closes the window, whose WM_DESTROY posts the
    // quit request that lets runLoop return.
    ui.awaitOtherInstance().then([] {}).close();
    runLoop(main);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only if the child ended by exiting and not by a signal.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ui.broughtToFront(), (std::vector<HWND>{main}));
}

// A second start while a dialog is open still raises the running window: modal loops serve the
// channel as the main loop does.
TEST_F(SystemTest, ASecondProcessRaisesTheWindowWhileADialogIsOpen) {
    static constexpr DialogControl controls[] = {
        {2, ControlKind::PushButton, u8"Cancel", 0, 4, 4, 40, 14},
    };
    registerDialogTemplate(DialogTemplate{"WaitDlgBox", u8"", u8"", 9, 0, 0, 60, 30, controls});
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) raiseTheFirstAsASecondStart();
    HWND main = makeMain();
    ui.whenDialog("WaitDlgBox")
        .then([&](HWND) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            // The child is served only while messages are pumped, so this step keeps pumping until
            // the window has been raised. The deadline keeps a child that fails from holding up
            // the test forever.
            while (ui.broughtToFront().empty() && std::chrono::steady_clock::now() < deadline) {
                input::pumpPostedMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        })
        .click(IDCANCEL);
    // EndDialog sets the value that DialogBox returns, and TRUE for WM_INITDIALOG leaves the
    // initial focus to the dialog manager.
    int result = DialogBox(nullptr, "WaitDlgBox", main, [](HWND d, UINT m, WPARAM w, LPARAM) {
        if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) return EndDialog(d, IDCANCEL);
        return m == WM_INITDIALOG ? TRUE : FALSE;
    });
    EXPECT_EQ(result, IDCANCEL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ui.broughtToFront(), (std::vector<HWND>{main}));
}

TEST_F(SystemTest, AFrontEndFindsTheMainWindowButNotADialogOrAControl) {
    EXPECT_EQ(model::mainWindow(), nullptr);
    HWND main = makeMain();
    // The button is a child window, so neither the main window lookup nor the top-level list may
    // return it.
    CreateWindow("BUTTON", "b", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, 220, nullptr, nullptr);
    EXPECT_EQ(model::mainWindow(), main);
    EXPECT_EQ(model::topLevelWindows(), (std::vector<HWND>{main}));
    DestroyWindow(main);
    EXPECT_EQ(model::mainWindow(), nullptr);
}

}  // namespace
}  // namespace platform::testing
