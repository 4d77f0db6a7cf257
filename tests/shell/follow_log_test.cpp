// The window follows the log: a change of phone.txt, as the front end's watcher reports it,
// is read and repainted while the current period is shown, waits under an open dialog, moves
// nothing while a past period is shown, and treats a log that is gone as the start-up does.
#include <fstream>

#include "dialogs/log_path_dialog.h"
#include "dialogs/ranking_dialog.h"
#include "dialogs/registration_dialog.h"
#include "tests/shell/shell_fixture.h"

namespace nuvo::test {
namespace {

using namespace platform;

std::string itemTextOf(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

class FollowLog : public ShellRun {
  protected:
    void SetUp() override {
        ShellRun::SetUp();
        writeSettings();
        writeLog(kOlder + logLine("HOST-A", 1996, 5, 3));
    }
    // As the terminal program appends a line after each call.
    void append(const std::string& line) const {
        std::ofstream(logPath(), std::ios::binary | std::ios::app) << line;
    }
    // The screen got something of the graph or the panel since the last clear.
    bool repainted() const {
        for (const HeadlessFrontEnd::ScreenUpdate& u : ui.screenUpdates())
            if (u.window == main()) return true;
        return false;
    }
    const std::string kOlder = logLine("HOST-A", 1990, 1, 1);
};

TEST_F(FollowLog, ACallAppendedToTheLogIsReadAndRepaintedWithoutADialog) {
    ui.then([&] {
          ASSERT_FALSE(ui.fileWatches().empty());
          EXPECT_EQ(ui.fileWatches().back().window, main());
          EXPECT_EQ(ui.fileWatches().back().path, logPath());
          EXPECT_EQ(shell().totals.countTotal, 1);
          ui.clearScreenUpdates();
      })
        .fileChanged([&] { append(logLine("HOST-B", 1996, 5, 17, {10, 0, 0}, {10, 3, 1})); })
        .then([&] {
            EXPECT_EQ(shell().totals.countTotal, 2);
            EXPECT_EQ(shell().totals.chargeByDay[16], 20u);  // a Friday: two day-rate units
            EXPECT_TRUE(repainted());
            EXPECT_EQ(ui.fileWatches().size(), 1u);  // the same log, watched once
        });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.dialogsOpened().empty());
    EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(FollowLog, WhileAPastPeriodIsShownNothingMovesUntilTheCurrentOneIsBack) {
    ui.chooseMenu(IDM_PREVIOUS_PERIOD)
        .then([&] { ui.clearScreenUpdates(); })
        .fileChanged([&] { append(logLine("HOST-A", 1996, 5, 19)); })
        .then([&] {
            EXPECT_FALSE(repainted());
            EXPECT_EQ(shell().periodStart.month, 4);
            EXPECT_EQ(shell().totals.countTotal, 0);
        })
        .chooseMenu(IDM_CURRENT_PERIOD)
        .then([&] { EXPECT_EQ(shell().totals.countTotal, 2); });
    EXPECT_EQ(run(), 0);
}

TEST_F(FollowLog, AChangeWhileADialogIsOpenIsReadOnceItCloses) {
    ui.whenDialog("RankingDlgBox")
        .fileChanged([&] { append(logLine("HOST-A", 1996, 5, 19)); })
        .then([&](HWND) { EXPECT_EQ(shell().totals.countTotal, 1); })  // the dialog's figures
        .click(IDC_RANK_OK);
    ui.chooseMenu(IDM_HOST_DETAIL).then([&] { EXPECT_EQ(shell().totals.countTotal, 2); });
    EXPECT_EQ(run(), 0);
}

TEST_F(FollowLog, ANewHostInTheLogIsRegisteredAsTheReadingMeetsIt) {
    ui.whenDialog("RegAreaDlgBox").click(IDC_REG_OK);
    ui.fileChanged([&] { append(logLine("HOST-C", 1996, 5, 19)); }).then([&] {
        EXPECT_EQ(state::hostTable.NumofNet, 3);
        EXPECT_EQ(shell().totals.countTotal, 2);
        EXPECT_EQ(stored(kHostSection, "NetName02"), "HOST-C");
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(FollowLog, ALogReplacedOrTruncatedIsReadAfresh) {
    ui.fileChanged([&] {
          // Another file in its place: fewer calls, and none older than the period.
          const std::string other = logPath("other.txt");
          std::ofstream(other, std::ios::binary) << logLine("HOST-B", 1996, 5, 10) +
                                                         logLine("HOST-B", 1996, 5, 11);
          fs::rename(other, logPath());
      })
        .then([&] {
            EXPECT_EQ(shell().totals.countTotal, 2);
            EXPECT_EQ(state::hostTallies[0].countTotal, 0);
            EXPECT_EQ(noOlderData, 1);
            EXPECT_FALSE(buttonEnabled(220));  // 前月 follows the new log
        })
        .fileChanged([&] { writeLog(""); })
        .then([&] { EXPECT_EQ(shell().totals.countTotal, 0); })
        .fileChanged([&] { writeLog(kOlder + logLine("HOST-A", 1996, 5, 2)); })
        .then([&] {
            EXPECT_EQ(shell().totals.countTotal, 1);
            EXPECT_TRUE(buttonEnabled(220));
        });
    EXPECT_EQ(run(), 0);
}

// As at start-up: the path dialog asks for a log that is gone, also after an earlier Cancel,
// and a log that comes back is read without a question.
TEST_F(FollowLog, ALogThatDisappearsIsAskedForAsAtStartUp) {
    ui.whenDialog("SetPathDlgBox")
        .then([](HWND d) {
            EXPECT_EQ(HeadlessFrontEnd::utf8(itemTextOf(d, IDC_PATH_PROMPT)),
                      "以下の通話履歴ファイルが見つかりません。\n正しいパスを指定して下さい。");
        })
        .click(IDC_PATH_CANCEL);
    ui.fileChanged([&] { fs::remove(logPath()); })
        .then([&] {
            EXPECT_EQ(logPathCancelled, 1);
            EXPECT_EQ(shell().totals.countTotal, 0);
        })
        .fileChanged([&] { writeLog(kOlder + logLine("HOST-A", 1996, 5, 3) +
                                    logLine("HOST-A", 1996, 5, 4)); })
        .then([&] { EXPECT_EQ(shell().totals.countTotal, 2); });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ui.dialogsOpened(), std::vector<std::string>{"SetPathDlgBox"});
}

TEST_F(FollowLog, ACallThatTakesTheBillPastTheBudgetWarnsAtOnce) {
    writeSettings({{"Budget", "80"}});
    writeLog(kOlder);  // nothing yet this month
    ui.then([&] { EXPECT_EQ(title(), "NUVO [1996年5月20日]  予算比 0%"); });
    ui.answerMessageBox(IDOK).expectText(
        u8"今月の合計予想が予算の 80% を超えました。\n合計予想 70円 / 予算 80円");
    ui.fileChanged([&] { append(logLine("HOST-A", 1996, 5, 7)); }).then([&] {
        EXPECT_EQ(title(), "NUVO [1996年5月20日]  予算比 87%");
        EXPECT_EQ(stored(kEnvSection, "BudgetWarned"), "1996-05-01 80");
    });
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace nuvo::test
