// The reader asking for the log through the real path dialog, as a person answers it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/log_reader.h"
#include "core/run_state.h"
#include "platform/ui/headless.h"
#include "platform/ui/user.h"
#include "settings/settings.h"
#include "dialogs/dialog_hooks.h"
#include "dialogs/log_path_dialog.h"
#include "tests/core/log_fixture.h"

namespace nuvo {
namespace {

using namespace platform;

// Joins the temporary log folder with a scripted front end, so that read() opens the path dialog
// and the queued script answers it. Scripts must be in place before read() is called.
class ReadingWithThePathDialog : public test::LogFolder {
  protected:
    void SetUp() override {
        LogFolder::SetUp();
        ::setenv("NUVO_RUNTIME_DIR", folder_.c_str(), 1);
        resetUiState();
        setFrontEnd(&ui);
        // The reader reaches the path dialog through these hooks, so they are installed before any
        // test calls read().
        installDialogHooks();
        addHost("host-a");
    }
    void TearDown() override {
        // The report is taken before resetUiState() clears the state the test ran with.
        EXPECT_EQ(ui.failureReport(), "");
        resetUiState();
        LogFolder::TearDown();
    }
    static std::string sj(std::u8string_view text) { return HeadlessFrontEnd::sjis(text); }
    // Copies the bytes without converting them, so the text must already be valid UTF-8, as ASCII
    // paths are.
    static std::u8string u8(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

    HeadlessFrontEnd ui;
};

constexpr std::u8string_view kPrompt =
    u8"以下の通話履歴ファイルが見つかりません。\n正しいパスを指定して下さい。";

TEST_F(ReadingWithThePathDialog, AMissingLogAsksUntilAPathOpensAndKeepsThatPath) {
    const std::string missing = logPath("gone.txt");
    setPhoneTxt(missing);
    // The call lasts from 10:00:00 to 10:05:00, which is the 300 seconds expected below.
    writeLog(test::logLine("host-a", 1996, 1, 10, {10, 0, 0}, {10, 5, 0}), "found.txt");

    std::string firstPrompt, firstPath;
    // The prompt and path are captured before typing replaces the edit text. The path typed here
    // does not open either, so a second dialog must follow.
    ui.whenDialog("SetPathDlgBox")
        .then([&](HWND dialog) {
            char text[kPathBufferSize];
            GetDlgItemText(dialog, IDC_PATH_PROMPT, text, sizeof text);
            firstPrompt = text;
            GetDlgItemText(dialog, IDC_PATH_EDIT, text, sizeof text);
            firstPath = text;
        })
        .type(IDC_PATH_EDIT, u8(logPath("still-gone.txt")))
        .click(IDC_PATH_OK);
    ui.whenDialog("SetPathDlgBox").type(IDC_PATH_EDIT, u8(logPath("found.txt"))).click(IDC_PATH_OK);

    ASSERT_EQ(read(), 1);
    EXPECT_EQ(firstPrompt, sj(kPrompt));
    EXPECT_EQ(firstPath, missing);
    EXPECT_EQ(ui.dialogsOpened().size(), 2u);
    EXPECT_EQ(tally(0).secondsTotal, 300u);
    // The path that opened replaces the missing one both in memory and in the stored settings; the
    // failed attempt in between leaves no trace.
    EXPECT_EQ(std::string(state::settings.PhoneTxt), logPath("found.txt"));
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), logPath("found.txt"));
    EXPECT_EQ(logPathCancelled, 0);
}

TEST_F(ReadingWithThePathDialog, CancelReadsNothingAndIsNotAskedAgain) {
    setPhoneTxt(folder_.string());  // a folder does not open as a log
    ui.whenDialog("SetPathDlgBox").click(IDC_PATH_CANCEL);
    // Cancelling is not a failed read: the result is still 1, and the flags checked next carry the
    // outcome.
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(logPathCancelled, 1);
    EXPECT_EQ(noOlderData, 1);
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), "<missing>");

    // The next pass opens nothing and shows no dialog (the script holds none).
    writeLog(test::logLine("host-a", 1996, 1, 10, {10, 0, 0}, {10, 5, 0}));
    // This log exists and would add 300 seconds, so a total of 0 shows that the earlier cancel,
    // still in force, stopped the pass before the file was read.
    setPhoneTxt(logPath());
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ui.dialogsOpened().size(), 1u);
    EXPECT_EQ(tally(0).secondsTotal, 0u);
}

// The dialog's own tests expect IDCANCEL for Escape and IDC_PATH_CANCEL for the button; the reader
// must treat both as a cancel.
TEST_F(ReadingWithThePathDialog, EscapeCountsAsCancel) {
    setPhoneTxt(logPath("gone.txt"));
    ui.whenDialog("SetPathDlgBox").key(VK_ESCAPE);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(logPathCancelled, 1);
}

}  // namespace
}  // namespace nuvo
