// The monthly budget in the window: the share in the title after a pass of the current
// period, the warning of each threshold once per period (also across a restart, from what
// NUVO.INI remembers), and the budget dialog's save.
#include "dialogs/budget_dialog.h"
#include "tests/shell/shell_fixture.h"

namespace nuvo::test {
namespace {

using namespace platform;

// 1996-05-20 is today: a call of 40 yen so far in May gives a forecast of 70 yen (31 days over
// 20), two calls 130 yen.
const std::string kOneCall = logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 5, 7);
const std::string kTwoCalls = kOneCall + logLine("HOST-A", 1996, 5, 8);

const char8_t* const kPassed80 = u8"今月の合計予想が予算の 80% を超えました。\n合計予想 70円 / 予算 80円";
const char8_t* const kPassed100 = u8"今月の合計予想が予算を超えました。\n合計予想 130円 / 予算 80円";

class Budget : public ShellRun {
  protected:
    // The program once more, as a new start on the same settings folder.
    int runAgain(HeadlessFrontEnd& next) {
        EXPECT_EQ(ui.failureReport(), "");
        platform::resetUiState();
        platform::setFrontEnd(&next);
        state::settings = Settings{};
        state::hostTable = HostTable{};
        next.close();
        const int code = nuvoMain();
        EXPECT_EQ(next.failureReport(), "");
        return code;
    }
    void expectWarning(HeadlessFrontEnd& front, const char8_t* text) {
        front.answerMessageBox(IDOK).expectText(text).expectCaption(u8"NUVO").expectIcon(
            MB_ICONEXCLAMATION);
    }
};

TEST_F(Budget, EachThresholdIsToldOncePerPeriodAndARestartDoesNotRepeatIt) {
    writeSettings({{"Budget", "80"}});
    writeLog(kOneCall);
    expectWarning(ui, kPassed80);
    ui.then([&] { EXPECT_EQ(title(), "NUVO [1996年5月20日]  予算比 87%"); })
        .chooseMenu(IDM_PREVIOUS_PERIOD)
        .then([&] { EXPECT_EQ(title(), "NUVO [1996年5月20日]"); })  // a past period: no share
        .chooseMenu(IDM_NEXT_PERIOD)
        .then([&] { EXPECT_EQ(title(), "NUVO [1996年5月20日]  予算比 87%"); });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ui.beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));
    EXPECT_EQ(ui.messageBoxes().size(), 1u);  // 次月 back to the period told nothing again
    EXPECT_EQ(stored(kEnvSection, "BudgetWarned"), "1996-05-01 80");

    HeadlessFrontEnd restarted;  // the same figures: nothing to tell
    restarted.then([&] { EXPECT_EQ(title(), "NUVO [1996年5月20日]  予算比 87%"); });
    EXPECT_EQ(runAgain(restarted), 0);
    EXPECT_TRUE(restarted.messageBoxes().empty());

    writeLog(kTwoCalls);  // past 100 %: told at the next start
    HeadlessFrontEnd later;
    expectWarning(later, kPassed100);
    EXPECT_EQ(runAgain(later), 0);
    EXPECT_EQ(stored(kEnvSection, "BudgetWarned"), "1996-05-01 100");

    ::setenv("NUVO_TODAY", "1996-06-20", 1);  // June has its own thresholds
    writeLog(kTwoCalls + logLine("HOST-A", 1996, 6, 3) + logLine("HOST-A", 1996, 6, 4));
    HeadlessFrontEnd june;
    june.answerMessageBox(IDOK).expectText(
        u8"今月の合計予想が予算を超えました。\n合計予想 120円 / 予算 80円");
    EXPECT_EQ(runAgain(june), 0);
    EXPECT_EQ(stored(kEnvSection, "BudgetWarned"), "1996-06-01 100");
}

TEST_F(Budget, WithoutABudgetTheTitleAndTheSettingsFileStayAsTheyWere) {
    writeSettings();
    writeLog(kTwoCalls);
    ui.then([&] { EXPECT_EQ(title(), "NUVO [1996年5月20日]"); });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.messageBoxes().empty());
    EXPECT_EQ(stored(kEnvSection, "Budget"), "<missing>");
    EXPECT_EQ(stored(kEnvSection, "BudgetWarned"), "<missing>");
}

TEST_F(Budget, TheServiceInForceMakesTheBillThatTheBudgetHolds) {
    // テレホーダイ 1800 with no target host: the bill is the fee above the call charges.
    writeSettings({{"Budget", "2000"}, {"Service", "9"}, {"StopBeep", "1"}});
    writeLog(kOneCall);
    ui.answerMessageBox(IDOK).expectText(
        u8"今月の請求予想が予算の 90% を超えました。\n請求予想 1870円 / 予算 2000円");
    ui.then([&] { EXPECT_EQ(title(), "NUVO [1996年5月20日]  予算比 93%"); });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.beeps().empty());  // StopBeep
}

TEST_F(Budget, TheDialogSavesANewBudgetAndStartsTheWarningsOfThePeriodOver) {
    writeSettings({{"Budget", "80"}, {"BudgetWarned", "1996-05-01 80"}});
    writeLog(kOneCall);
    ui.whenDialog("BudgetDlgBox")
        .then([](HWND d) {
            char text[16];
            GetDlgItemText(d, IDC_BUDGET_YEN, text, sizeof text);
            EXPECT_STREQ(text, "80");
        })
        .type(IDC_BUDGET_YEN, u8"1x0")
        .click(IDC_BUDGET_OK)
        .type(IDC_BUDGET_YEN, u8"100")
        .click(IDC_BUDGET_OK);
    ui.answerMessageBox(IDOK).expectText(u8"予算が不正です。\n0～9999999 の数字を入力して下さい。");
    ui.chooseMenu(IDM_BUDGET).then([&] {
        EXPECT_EQ(stored(kEnvSection, "Budget"), "100");
        EXPECT_EQ(stored(kEnvSection, "BudgetWarned"), "<missing>");
        EXPECT_EQ(title(), "NUVO [1996年5月20日]  予算比 70%");
    });
    // Lowered below the forecast: its threshold is told at once.
    ui.whenDialog("BudgetDlgBox").type(IDC_BUDGET_YEN, u8"60").click(IDC_BUDGET_OK);
    ui.answerMessageBox(IDOK).expectText(
        u8"今月の合計予想が予算を超えました。\n合計予想 70円 / 予算 60円");
    ui.chooseMenu(IDM_BUDGET).then([&] {
        EXPECT_EQ(stored(kEnvSection, "BudgetWarned"), "1996-05-01 100");
    });
    // Cancel, and an empty field, which takes the budget away.
    ui.whenDialog("BudgetDlgBox").type(IDC_BUDGET_YEN, u8"5").click(IDC_BUDGET_CANCEL);
    ui.chooseMenu(IDM_BUDGET).then([&] { EXPECT_EQ(stored(kEnvSection, "Budget"), "60"); });
    ui.whenDialog("BudgetDlgBox").type(IDC_BUDGET_YEN, u8"").click(IDC_BUDGET_OK);
    ui.chooseMenu(IDM_BUDGET).then([&] {
        EXPECT_EQ(stored(kEnvSection, "Budget"), "0");
        EXPECT_EQ(title(), "NUVO [1996年5月20日]");
    });
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace nuvo::test
