// The log-path dialog through the scripted user: what it shows, what each button returns and
// what the shared buffers hold afterwards.
#include "dialogs/log_path_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/help_file.h"
#include "platform/strings.h"
#include "tests/platform/ui/ui_fixture.h"

namespace nuvo {
namespace {

using namespace platform;
using platform::testing::UiTest;

class LogPathDialog : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        registerLogPathDialog();
    }

    // The text of a control of the open dialog, as the program's bytes.
    static std::string textOf(HWND dialog, int id) {
        char text[kPathBufferSize];
        GetDlgItemText(dialog, id, text, sizeof(text));
        return text;
    }

    // Over a buffer of exactly `pathSize` bytes, so that a byte written past it is caught by the
    // sanitizer build.
    int ask(std::string& path, int pathSize = 128) {
        const auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(pathSize));
        lstrcpyn(buffer.get(), path.c_str(), static_cast<std::size_t>(pathSize));
        const int result = askForLogPath(nullptr, sj(u8"ログは？").c_str(), buffer.get(), pathSize);
        path = buffer.get();
        return result;
    }
};

TEST_F(LogPathDialog, ShowsThePromptAndThePathAsTheyAre) {
    std::string shown, prompt;
    ui.whenDialog("SetPathDlgBox")
        .then([&](HWND dialog) {
            shown = textOf(dialog, IDC_PATH_EDIT);
            prompt = textOf(dialog, IDC_PATH_PROMPT);
        })
        .click(IDC_PATH_CANCEL);
    std::string path = "/Home/User/Phone.TXT";
    EXPECT_EQ(ask(path), IDC_PATH_CANCEL);
    // File names are case-sensitive here, so nothing is lower-cased.
    EXPECT_EQ(shown, "/Home/User/Phone.TXT");
    EXPECT_EQ(prompt, sj(u8"ログは？"));
    EXPECT_EQ(path, "/Home/User/Phone.TXT");
}

TEST_F(LogPathDialog, AFolderStandsForTheLogFileInIt) {
    struct Case {
        std::string path, shown;
    };
    const Case cases[] = {
        {"C:\\LOG\\", "C:\\LOG\\phone.txt"},
        {"/var/log/modem/", "/var/log/modem/phone.txt"},
        {"", ""},
        {"/var/log/phone.txt", "/var/log/phone.txt"},
        // "表" ends in the byte of a backslash, but it is a character, not a folder.
        {sj(u8"/data/表"), sj(u8"/data/表")},
        {sj(u8"/data/表/"), sj(u8"/data/表/phone.txt")},
    };
    for (const Case& c : cases) {
        std::string shown;
        ui.whenDialog("SetPathDlgBox")
            .then([&](HWND dialog) { shown = textOf(dialog, IDC_PATH_EDIT); })
            .click(IDC_PATH_CANCEL);
        std::string path = c.path;
        ask(path);
        EXPECT_EQ(shown, c.shown) << c.path;
    }
}

TEST_F(LogPathDialog, EachButtonEndsTheDialogWithItsOwnId) {
    ui.whenDialog("SetPathDlgBox").type(IDC_PATH_EDIT, u8"/new/phone.txt").click(IDC_PATH_OK);
    std::string path = "/old/phone.txt";
    EXPECT_EQ(ask(path), IDC_PATH_OK);
    EXPECT_EQ(path, "/new/phone.txt");

    ui.whenDialog("SetPathDlgBox").type(IDC_PATH_EDIT, u8"/typed/phone.txt").key(VK_ESCAPE);
    path = "/old/phone.txt";
    EXPECT_EQ(ask(path), IDCANCEL);
    EXPECT_EQ(path, "/old/phone.txt");

    ui.whenDialog("SetPathDlgBox").type(IDC_PATH_EDIT, u8"/entered/phone.txt").key(VK_RETURN);
    EXPECT_EQ(ask(path), IDC_PATH_OK);
    EXPECT_EQ(path, "/entered/phone.txt");
}

TEST_F(LogPathDialog, BrowseAsksTheOpenDialogAndShowsThePickedFile) {
    std::string shown;
    ui.answerFileChooser(u8"/picked/phone.txt");
    ui.whenDialog("SetPathDlgBox")
        .click(IDC_PATH_BROWSE)
        .then([&](HWND dialog) { shown = textOf(dialog, IDC_PATH_EDIT); })
        .click(IDC_PATH_CANCEL);
    std::string path = "/old/phone.txt";
    EXPECT_EQ(ask(path), IDC_PATH_CANCEL);
    EXPECT_EQ(shown, "/picked/phone.txt");
    // A pick followed by Cancel leaves the caller's path alone.
    EXPECT_EQ(path, "/old/phone.txt");

    ASSERT_EQ(ui.fileRequests().size(), 1u);
    const auto& request = ui.fileRequests()[0];
    EXPECT_EQ(request.title, sj(u8"ファイルの指定"));
    EXPECT_EQ(request.initialFile, "/old/phone.txt");
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    EXPECT_EQ(request.filterIndex, 1u);
    using Filter = std::pair<std::string, std::string>;
    EXPECT_EQ(request.filters,
              (std::vector<Filter>{{"phone.txt", "phone.txt"}, {"ALL(*.*)", "*.*"}}));
    EXPECT_NE(request.owner, nullptr);  // owned by the path dialog, not by the main window
}

TEST_F(LogPathDialog, ACancelledOpenDialogKeepsThePath) {
    std::string shown;
    ui.cancelFileChooser();
    ui.whenDialog("SetPathDlgBox")
        .click(IDC_PATH_BROWSE)
        .then([&](HWND dialog) { shown = textOf(dialog, IDC_PATH_EDIT); })
        .click(IDC_PATH_OK);
    std::string path = "/old/phone.txt";
    EXPECT_EQ(ask(path), IDC_PATH_OK);
    EXPECT_EQ(shown, "/old/phone.txt");
    EXPECT_EQ(path, "/old/phone.txt");
}

TEST_F(LogPathDialog, HelpOpensTheHelpFileAtTheDialogsKeyword) {
    lstrcpy(HelpFilePath, "/opt/nuvo/NUVO.HLP");
    ui.whenDialog("SetPathDlgBox").click(IDC_PATH_HELP).click(IDC_PATH_CANCEL);
    std::string path = "/old/phone.txt";
    ask(path);
    ASSERT_EQ(ui.helpCalls().size(), 1u);
    EXPECT_EQ(ui.helpCalls()[0].file, "/opt/nuvo/NUVO.HLP");
    EXPECT_EQ(ui.helpCalls()[0].command, HELP_KEY);
    EXPECT_EQ(ui.helpCalls()[0].keyword, sj(u8"通話履歴ﾌｧｲﾙの指定ダイアログボックス"));
    HelpFilePath[0] = 0;
}

TEST_F(LogPathDialog, APathTooLongForTheCallerIsAskedForAgainNeverCut) {
    const std::string tooLong = "/" + std::string(40, 'x') + "/phone.txt";
    ui.whenDialog("SetPathDlgBox")
        .type(IDC_PATH_EDIT, std::u8string(tooLong.begin(), tooLong.end()))
        .click(IDC_PATH_OK);
    std::string second;
    ui.whenDialog("SetPathDlgBox")
        .then([&](HWND dialog) { second = textOf(dialog, IDC_PATH_EDIT); })
        .type(IDC_PATH_EDIT, u8"/short")
        .click(IDC_PATH_OK);
    // Told why the dialog comes back, as for a path that does not open.
    ui.answerMessageBox(IDOK)
        .expectText(u8"パス名が不正です。\nもう一度指定しなおして下さい。")
        .expectCaption(u8"NUVO")
        .expectIcon(MB_ICONEXCLAMATION);
    std::string path = "/old";
    EXPECT_EQ(ask(path, 32), IDC_PATH_OK);
    EXPECT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(second, tooLong);  // the person sees what they typed
    EXPECT_EQ(path, "/short");
}

// Near the end of the dialog's own buffer a folder is shown as it was typed: "phone.txt" is
// added only while it fits with its NUL.
TEST_F(LogPathDialog, AFolderWithNoRoomLeftForTheFileNameIsShownAsTyped) {
    for (std::size_t length = 1013; length < kPathBufferSize; ++length) {
        const std::string folder = "/" + std::string(length - 2, 'd') + "/";
        std::string second;
        ui.whenDialog("SetPathDlgBox")
            .type(IDC_PATH_EDIT, std::u8string(folder.begin(), folder.end()))
            .click(IDC_PATH_OK);
        ui.whenDialog("SetPathDlgBox")
            .then([&](HWND dialog) { second = textOf(dialog, IDC_PATH_EDIT); })
            .type(IDC_PATH_EDIT, u8"/short")
            .click(IDC_PATH_OK);
        ui.answerMessageBox(IDOK);  // too long for the caller
        std::string path = "/old";
        EXPECT_EQ(ask(path), IDC_PATH_OK) << length;
        const bool room = length + std::strlen("phone.txt") < kPathBufferSize;
        EXPECT_TRUE(second == (room ? folder + "phone.txt" : folder))
            << length << ": " << second.size() << " bytes shown";
        EXPECT_EQ(path, "/short") << length;
    }
}

// A path with no room for its NUL, in the caller's buffer or in the dialog's own, is refused
// and asked for again: never cut to fit, never written past a buffer's end.
TEST_F(LogPathDialog, APathAsLongAsTheBufferIsAskedForAgain) {
    struct Case {
        const char* what;
        std::size_t typed;
        int pathSize;
    };
    const Case cases[] = {
        {"as long as the caller's buffer", 128, 128},
        {"as long as the dialog's buffer", kPathBufferSize, 128},
        {"as long as the dialog's buffer, for a larger caller", kPathBufferSize,
         kPathBufferSize + 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string typed = "/" + std::string(c.typed - 1, 'p');
        ui.whenDialog("SetPathDlgBox")
            .type(IDC_PATH_EDIT, std::u8string(typed.begin(), typed.end()))
            .click(IDC_PATH_OK);
        ui.whenDialog("SetPathDlgBox").type(IDC_PATH_EDIT, u8"/short").click(IDC_PATH_OK);
        ui.answerMessageBox(IDOK).expectText(u8"パス名が不正です。\nもう一度指定しなおして下さい。");
        std::string path = "/old";
        EXPECT_EQ(ask(path, c.pathSize), IDC_PATH_OK);
        EXPECT_TRUE(path == "/short") << path.size() << " bytes";
    }
    // One byte less fits both buffers.
    const std::string fits = "/" + std::string(kPathBufferSize - 2, 'p');
    ui.whenDialog("SetPathDlgBox")
        .type(IDC_PATH_EDIT, std::u8string(fits.begin(), fits.end()))
        .click(IDC_PATH_OK);
    std::string path = "/old";
    EXPECT_EQ(ask(path, kPathBufferSize), IDC_PATH_OK);
    EXPECT_TRUE(path == fits) << path.size() << " bytes";
}

}  // namespace
}  // namespace nuvo
