// The commands that open a dialog, end to end: what each writes to NUVO.INI (read back from the
// file), whether it reads the log again or only redraws, the return to the current period, the
// window's state afterwards, Cancel, and a save that fails.
#include <iterator>

#include "dialogs/discount_service_dialog.h"
#include "dialogs/environment_dialog.h"
#include "dialogs/host_selection_dialog.h"
#include "dialogs/host_settings_dialog.h"
#include "dialogs/plan_comparison_dialog.h"
#include "dialogs/ranking_dialog.h"
#include "dialogs/registration_dialog.h"
#include "platform/gdi/text_record.h"
#include "tests/shell/shell_fixture.h"
#include "views/regions.h"

namespace nuvo::test {
namespace {

using namespace platform;

constexpr UINT kGreyedOrDisabled = MF_GRAYED | MF_DISABLED;
const char8_t* const kSaveFailed = u8"環境の保存に失敗しました。";
const char8_t* const kHostSaveFailed =
    u8"ホストの設定を保存できませんでした。\nNUVO.INI は変更されていません。";
const char8_t* const kReturnNotice = u8"今月の表示に戻って再計算します。";

// The texts drawn while it is installed.
struct TextLog : gdi::TextRecorder {
    TextLog() { previous = gdi::setTextRecorder(this); }
    ~TextLog() override { gdi::setTextRecorder(previous); }
    void textDrawn(HDC, const gdi::DrawnText& text) override {
        texts.emplace_back(HeadlessFrontEnd::utf8(std::string_view(text.bytes, text.length)));
    }
    bool drew(const std::string& utf8) const {
        for (const std::string& t : texts)
            if (t.find(utf8) != std::string::npos) return true;
        return false;
    }
    gdi::TextRecorder* previous = nullptr;
    std::vector<std::string> texts;
};

bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class DialogCommand : public ShellRun {
  protected:
    // April and May 1996 for both hosts, and something older, so that 前月 stays open.
    std::string baseLog(const std::string& extraApril = "", const std::string& extraMay = "") {
        return logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 4, 3) +
               logLine("HOST-B", 1996, 4, 4) + extraApril + logLine("HOST-A", 1996, 5, 3) +
               logLine("HOST-B", 1996, 5, 4, {22, 0, 0}, {22, 30, 0}) + extraMay;
    }
    // A call more in the displayed period: seen only by a pass that reads the log again.
    void addCallToLog() {
        writeLog(baseLog(logLine("HOST-A", 1996, 4, 10), logLine("HOST-A", 1996, 5, 10)));
    }
    // The same, with the screen updates so far forgotten: what follows shows whether the
    // command read the log again and whether it redrew anything.
    void addCallSeenOnlyByANewRead() {
        addCallToLog();
        ui.clearScreenUpdates();
    }
    std::string iniBytes() const {
        std::ifstream in(iniPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int calls() { return shell().totals.countTotal; }
    // Whether anything reached the screen over the graph.
    bool graphRedrawn() const {
        for (const auto& u : ui.screenUpdates())
            if (u.window == main() && overlap(kGraphInvalidRect, u.rect)) return true;
        return false;
    }
    bool bannerShows(COLORREF colour) const {
        for (int y = kHostBannerRect.top; y < kHostBannerRect.bottom; ++y)
            for (int x = kHostBannerRect.left; x < kHostBannerRect.right; ++x)
                if (pixel(x, y) == colour) return true;
        return false;
    }
    bool anythingRedrawn() const {
        for (const auto& u : ui.screenUpdates())
            if (u.window == main()) return true;
        return false;
    }

    // The settings file and the base log; NUVO.INI's bytes are kept in iniBefore_ once the
    // program is up, before the script's first command, for the checks that a command left the
    // file as it was.
    HeadlessFrontEnd& startOnBaseLog() {
        writeSettings();
        writeLog(baseLog());
        return ui.then([this] { iniBefore_ = iniBytes(); });
    }
    // The warning of a save that failed.
    void expectSaveWarning(const char8_t* text) {
        ui.answerMessageBox(IDOK).expectText(text).expectCaption(u8"NUVO").expectIcon(
            MB_ICONEXCLAMATION);
    }

    std::string iniBefore_;
};

TEST_F(DialogCommand, HostSelectionRecalculatesRedrawsTheBannerAndGatesTheDetailOnOneHost) {
    startOnBaseLog().then([&] { EXPECT_EQ(calls(), 2); }).pressKey(VK_F8);
    ui.whenDialog("SelNetDlgBox").select(IDC_SEL_LIST, {0}).click(IDC_SEL_OK);  // HOST-A alone
    ui.then([&] {
          EXPECT_EQ(aggregatedHost, 0);
          EXPECT_EQ(calls(), 1);  // HOST-B's call no longer counts
          EXPECT_FALSE(buttonEnabled(223));
          EXPECT_EQ(item(IDM_HOST_DETAIL) & MF_GRAYED, MF_GRAYED);
          EXPECT_TRUE(bannerShows(RGB(255, 0, 0)));  // the banner of one host is red
          EXPECT_FALSE(bannerShows(RGB(0, 0, 255)));
      })
        .pressKey(VK_F7)   // swallowed: the item is greyed
        .clickButton(223)  // refused: disabled
        .clickButton(222);
    ui.whenDialog("SelNetDlgBox").select(IDC_SEL_LIST, {0, 1}).click(IDC_SEL_OK);
    ui.then([&] {
          EXPECT_EQ(aggregatedHost, 64);
          EXPECT_EQ(calls(), 2);
          EXPECT_TRUE(buttonEnabled(223));
          EXPECT_EQ(item(IDM_HOST_DETAIL) & kGreyedOrDisabled, 0u);
          EXPECT_TRUE(bannerShows(RGB(0, 0, 255)));
          EXPECT_FALSE(bannerShows(RGB(255, 0, 0)));
          EXPECT_EQ(GetFocus(), main());
      }).pressKey(VK_F7);
    ui.whenDialog("RankingDlgBox").click(IDC_RANK_OK);
    // Cancel after changing the selection: nothing read, nothing redrawn.
    ui.clickButton(222);
    ui.whenDialog("SelNetDlgBox")
        .select(IDC_SEL_LIST, {1})
        .then([&](HWND) { addCallSeenOnlyByANewRead(); })
        .click(IDC_SEL_CANCEL);
    ui.then([&] {
        EXPECT_EQ(calls(), 2);
        EXPECT_FALSE(anythingRedrawn());
        EXPECT_EQ(aggregatedHost, 64);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ui.dialogsOpened(), (std::vector<std::string>{"SelNetDlgBox", "SelNetDlgBox",
                                                            "RankingDlgBox", "SelNetDlgBox"}));
    EXPECT_EQ(ui.refusedActions().size(), 1u);
    EXPECT_EQ(iniBytes(), iniBefore_);  // the selection is never stored
}

TEST_F(DialogCommand, TheDetailAndTheAboutBoxChangeNothing) {
    startOnBaseLog().clickButton(223);
    ui.whenDialog("RankingDlgBox")
        .then([&](HWND) { addCallSeenOnlyByANewRead(); })
        .click(IDC_RANK_OK);
    ui.chooseMenu(IDM_ABOUT);
    ui.whenDialog("AboutDlgBox").click(IDOK);
    ui.then([&] {
        EXPECT_EQ(calls(), 2);
        EXPECT_FALSE(anythingRedrawn());
        EXPECT_EQ(GetFocus(), main());
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.messageBoxes().empty());
    EXPECT_EQ(iniBytes(), iniBefore_);
}

struct EnvironmentCase {
    const char* what;
    std::map<std::string, std::string> settings;  // the file before
    std::function<void(HeadlessFrontEnd::DialogScript&)> change;
    std::map<std::string, std::string> written;  // the keys that change in the file
    bool pastPeriodFirst;
    bool notice;  // the return notice, and the current period after it
    bool reads;   // the log read again and everything redrawn
};

// Each row: start (in May or, after 前月, in April), change in the dialog, OK.
TEST_F(DialogCommand, EnvironmentSavesAndRecalculatesOnlyWhatItsChangesNeed) {
    const auto check = [](int id) {
        return [id](HeadlessFrontEnd::DialogScript& s) { s.click(id); };
    };
    const EnvironmentCase cases[] = {
        {"ChangeScale in a past period: the same period again",
         {},
         check(IDC_ENV_CHANGE_SCALE),
         {{"ChangeScale", "1"}},
         true,
         false,
         true},
        {"StartDay in a past period: the notice and the current period",
         {},
         [](auto& s) { s.type(IDC_ENV_START_DAY, u8"25"); },
         {{"StartDay", "25"}},
         true,
         true,
         true},
        {"ReadBak in a past period",
         {},
         check(IDC_ENV_READ_BAK),
         {{"ReadBak", "1"}},
         true,
         true,
         true},
        {"BillStart in a past period",
         {},
         check(IDC_ENV_BILL_START),
         {{"BillStart", "1"}},
         true,
         true,
         true},
        {"StartDay at the current period: no notice",
         {},
         [](auto& s) { s.type(IDC_ENV_START_DAY, u8"25"); },
         {{"StartDay", "25"}},
         false,
         false,
         true},
        {"AddKotei while the call charges are shown: saved only",
         {},
         check(IDC_ENV_ADD_KOTEI),
         {{"AddKotei", "1"}},
         true,
         false,
         false},
        {"AddKotei while the access charges are shown",
         {{"GraphMode", "1"}},
         check(IDC_ENV_ADD_KOTEI),
         {{"AddKotei", "1"}},
         true,
         false,
         true},
        {"the start mode and the four quiet options: saved only",
         {},
         [](auto& s) {
             s.click(IDC_ENV_FIRST_MODE + 2)
                 .click(IDC_ENV_NO_USE_OLD_NTT)
                 .click(IDC_ENV_EXEC_ONE)
                 .click(IDC_ENV_STOP_BEEP);
         },
         {{"GraphMode", "2"}, {"NoUseOldNTT", "1"}, {"ExecOne", "1"}, {"StopBeep", "1"}},
         true,
         false,
         false},
    };
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetUiState();
        setFrontEnd(&ui);
        state::settings = Settings{};
        writeSettings(c.settings);
        writeLog(baseLog());
        std::map<std::string, std::string> expected;
        for (const char* key :
             {"Version", "PhoneTxt", "GraphMode", "StartDay", "ReadBak", "ChangeScale", "AddKotei",
              "NoUseOldNTT", "ExecOne", "StopBeep", "BillStart", "Service", "WinPosX", "WinPosY"}) {
            expected[key] = "";
        }
        const ViewMode startMode =
            c.settings.count("GraphMode") ? ViewMode::AccessCharges : ViewMode::CallCharges;
        if (c.pastPeriodFirst) ui.chooseMenu(IDM_PREVIOUS_PERIOD);
        ui.then([&] {
              for (auto& [key, value] : expected) value = stored(kEnvSection, key.c_str());
              for (const auto& [key, value] : c.written) expected[key] = value;
          }).chooseMenu(IDM_ENVIRONMENT);
        HeadlessFrontEnd::DialogScript& dialog = ui.whenDialog("SetEnvDlgBox");
        c.change(dialog);
        dialog.then([&](HWND) { addCallSeenOnlyByANewRead(); }).click(IDC_ENV_OK);
        if (c.notice) {
            ui.answerMessageBox(IDOK)
                .expectText(kReturnNotice)
                .expectCaption(u8"NUVO")
                .expectIcon(MB_ICONASTERISK);
        }
        const bool pastAfter = c.pastPeriodFirst && !c.notice;
        ui.then([&] {
            EXPECT_EQ(shell().MonthOffset, pastAfter ? 1 : 0);
            EXPECT_EQ(shell().periodStart.isCurrent, pastAfter ? 0 : 1);
            EXPECT_EQ(calls(), c.reads ? 3 : 2);
            EXPECT_EQ(anythingRedrawn(), c.reads);
            EXPECT_EQ(state::settings.viewMode, startMode);  // the start mode is for next time
            EXPECT_EQ(buttonEnabled(221), pastAfter);
            EXPECT_EQ(item(IDM_NEXT_PERIOD) & MF_GRAYED, pastAfter ? 0u : MF_GRAYED);
            EXPECT_EQ(item(IDM_CURRENT_PERIOD) & MF_GRAYED, pastAfter ? 0u : MF_GRAYED);
            EXPECT_TRUE(buttonEnabled(220));
            if (c.written.count("StartDay")) {
                EXPECT_EQ(shell().periodStart.month, 4);
                EXPECT_EQ(shell().periodStart.day, 25);
            }
            if (c.written.count("BillStart")) {
                EXPECT_EQ(shell().totals.calendar.accessMonth, 5);
            }
        });
        EXPECT_EQ(run(), 0);
        for (const auto& [key, value] : expected)
            EXPECT_EQ(stored(kEnvSection, key.c_str()), value) << key;
        EXPECT_EQ(ui.failureReport(), "");
        ui.clearFailures();
    }
}

// Redrawing the oldest reachable period for a new scale must not open the way further back.
TEST_F(DialogCommand, AnEnvironmentRedrawOfDecember1989KeepsThePreviousPeriodClosed) {
    ::setenv("NUVO_TODAY", "1990-01-10", 1);
    writeSettings();
    writeLog(logLine("HOST-A", 1985, 1, 1) + logLine("HOST-A", 1989, 12, 5));
    ui.chooseMenu(IDM_PREVIOUS_PERIOD).chooseMenu(IDM_ENVIRONMENT);
    ui.whenDialog("SetEnvDlgBox").click(IDC_ENV_CHANGE_SCALE).click(IDC_ENV_OK);
    ui.then([&] {
          EXPECT_EQ(noOlderData, 0);
          EXPECT_EQ(shell().periodStart.year, 1989);
          EXPECT_EQ(calls(), 1);
          EXPECT_FALSE(buttonEnabled(220));
          EXPECT_NE(item(IDM_PREVIOUS_PERIOD) & kGreyedOrDisabled, 0u);
      })
        .pressKey('S', ModControl)
        .clickButton(220)
        .then([&] { EXPECT_EQ(shell().MonthOffset, 1); });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ui.refusedActions().size(), 1u);
}

TEST_F(DialogCommand, TheServiceCaptionFollowsANewStartDay) {
    writeSettings();
    writeLog(baseLog());
    TextLog texts;
    ui.chooseMenu(IDM_ENVIRONMENT);
    ui.whenDialog("SetEnvDlgBox")
        .type(IDC_ENV_START_DAY, u8"25")
        .then([&](HWND) { texts.texts.clear(); })
        .click(IDC_ENV_OK);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(texts.drew("集計開始日 : 毎月25日"));
}

TEST_F(DialogCommand, EnvironmentCancelChangesNothing) {
    startOnBaseLog().chooseMenu(IDM_PREVIOUS_PERIOD).chooseMenu(IDM_ENVIRONMENT);
    ui.whenDialog("SetEnvDlgBox")
        .type(IDC_ENV_START_DAY, u8"12")
        .click(IDC_ENV_CHANGE_SCALE)
        .click(IDC_ENV_BILL_START)
        .click(IDC_ENV_FIRST_MODE + 3)
        .then([&](HWND) { addCallSeenOnlyByANewRead(); })
        .click(IDC_ENV_CANCEL);
    ui.then([&] {
        EXPECT_EQ(shell().MonthOffset, 1);
        EXPECT_EQ(calls(), 2);
        EXPECT_FALSE(anythingRedrawn());
        EXPECT_EQ(state::settings.StartDay, 1);
        EXPECT_EQ(state::settings.ChangeScale, 0);
        EXPECT_EQ(state::settings.BillStart, 0);
        EXPECT_EQ(state::settings.GraphMode, ViewMode::CallCharges);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.messageBoxes().empty());
    EXPECT_EQ(iniBytes(), iniBefore_);
}

TEST_F(DialogCommand, AFailedEnvironmentSaveWarnsKeepsTheFileAndRedrawsNothing) {
    startOnBaseLog().chooseMenu(IDM_PREVIOUS_PERIOD).chooseMenu(IDM_ENVIRONMENT);
    ui.whenDialog("SetEnvDlgBox")
        .type(IDC_ENV_START_DAY, u8"25")
        .then([&](HWND) {
            addCallSeenOnlyByANewRead();
            blockWrites();
        })
        .click(IDC_ENV_OK);
    expectSaveWarning(kSaveFailed);
    ui.then([&] {
        allowWrites();
        EXPECT_EQ(iniBytes(), iniBefore_);
        EXPECT_EQ(state::settings.StartDay, 25);  // in effect for this run
        EXPECT_EQ(shell().MonthOffset, 1);        // no return, no notice
        EXPECT_EQ(calls(), 2);
        EXPECT_FALSE(anythingRedrawn());
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));
}

TEST_F(DialogCommand, HostSettingsSaveTheRegisterAndRecalculateTheSamePeriod) {
    writeSettings();
    writeLog(baseLog());
    ui.chooseMenu(IDM_PREVIOUS_PERIOD).chooseMenu(IDM_HOST_SETTINGS);
    ui.whenDialog("SetAreaDlgBox")
        .clickItem(IDC_AREA_LIST, 1)  // HOST-B
        .click(IDC_AREA_FIRST_BAND + 4)
        .choose(IDC_AREA_BILLING_TYPE, 2)
        .then([&](HWND) { addCallToLog(); })
        .click(IDC_AREA_OK);
    ui.then([&] {
        EXPECT_EQ(shell().MonthOffset, 1);
        EXPECT_EQ(shell().periodStart.month, 4);
        EXPECT_EQ(calls(), 3);
        EXPECT_TRUE(buttonEnabled(221));
        EXPECT_EQ(state::hostTable.hosts[1].distanceBand, 4);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.messageBoxes().empty());
    EXPECT_EQ(stored(kHostSection, "NetArea01"), "4");
    EXPECT_EQ(stored(kHostSection, "NetType01"),
              std::to_string(state::hostTable.hosts[1].billingType));
    EXPECT_NE(stored(kHostSection, "NetType01"), "0");
    EXPECT_EQ(stored(kHostSection, "NetName01"), "HOST-B");
    EXPECT_EQ(stored(kHostSection, "NetArea00"), "0");
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "2");
}

// A billing type is a change of its own: saved and recalculated without a band changed too.
TEST_F(DialogCommand, ABillingTypeChangedAloneIsSavedAndRecalculated) {
    startOnBaseLog().chooseMenu(IDM_HOST_SETTINGS);
    ui.whenDialog("SetAreaDlgBox")
        .clickItem(IDC_AREA_LIST, 1)  // HOST-B
        .choose(IDC_AREA_BILLING_TYPE, 2)
        .then([&](HWND) { addCallSeenOnlyByANewRead(); })
        .click(IDC_AREA_OK);
    ui.then([&] {
        EXPECT_EQ(calls(), 3);
        EXPECT_TRUE(graphRedrawn());
        EXPECT_NE(state::hostTable.hosts[1].billingType, 0);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(stored(kHostSection, "NetType01"),
              std::to_string(state::hostTable.hosts[1].billingType));
    EXPECT_EQ(stored(kHostSection, "NetArea01"), "0");
    EXPECT_NE(iniBytes(), iniBefore_);
}

TEST_F(DialogCommand, DeletingTheLastHostRemovesItsKeysAndRewritesTheCount) {
    writeSettings();
    // Only HOST-A calls, so that the pass after the deletion meets no new host.
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 5, 3));
    ui.chooseMenu(IDM_HOST_SETTINGS);
    ui.whenDialog("SetAreaDlgBox")
        .clickItem(IDC_AREA_LIST, 1)
        .click(IDC_AREA_DELETE)
        .click(IDC_AREA_OK);
    ui.answerMessageBox(IDOK).expectIcon(MB_ICONQUESTION);
    ui.then([&] { EXPECT_EQ(state::hostTable.NumofNet, 1); });
    EXPECT_EQ(run(), 0);
    for (const char* key : {"NetName01", "NetArea01", "NetType01", "NetServ01"})
        EXPECT_EQ(stored(kHostSection, key), "<missing>") << key;
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "1");
    EXPECT_EQ(stored(kHostSection, "NetName00"), "HOST-A");
}

TEST_F(DialogCommand, HostSettingsCancelChangesNothing) {
    startOnBaseLog().chooseMenu(IDM_HOST_SETTINGS);
    ui.whenDialog("SetAreaDlgBox")
        .clickItem(IDC_AREA_LIST, 0)
        .click(IDC_AREA_FIRST_BAND + 7)
        .click(IDC_AREA_DELETE)
        .then([&](HWND) { addCallSeenOnlyByANewRead(); })
        .click(IDC_AREA_CANCEL);
    ui.answerMessageBox(IDOK);
    ui.then([&] {
        EXPECT_EQ(state::hostTable.NumofNet, 2);
        EXPECT_EQ(state::hostTable.hosts[0].distanceBand, 0);
        EXPECT_EQ(calls(), 2);
        EXPECT_FALSE(anythingRedrawn());
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(iniBytes(), iniBefore_);
}

// A failed host register save is told: the new register counts for this run, and the file
// keeps the old one whole.
TEST_F(DialogCommand, AFailedHostRegisterSaveWarnsKeepsTheOldFileAndTheNewRegisterForThisRun) {
    startOnBaseLog().chooseMenu(IDM_HOST_SETTINGS);
    ui.whenDialog("SetAreaDlgBox")
        .clickItem(IDC_AREA_LIST, 0)
        .click(IDC_AREA_FIRST_BAND + 9)  // free calls
        .then([&](HWND) { blockWrites(); })
        .click(IDC_AREA_OK);
    expectSaveWarning(kHostSaveFailed);
    ui.then([&] {
        allowWrites();
        EXPECT_EQ(iniBytes(), iniBefore_);
        EXPECT_EQ(state::hostTable.hosts[0].distanceBand, 9);
        EXPECT_EQ(state::hostTallies[0].chargeTotal, 0u);  // recalculated with the new band
        EXPECT_GT(state::hostTallies[1].chargeTotal, 0u);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));
}

struct HalfwayFailure {
    const char* what;
    bool newHostFirst;  // the log has a host more, registered at start-up
    UINT command;
    const char* dialog;
    // An early key of the save changed in place, a later one so that the file grows: the
    // file's own size as the limit lets a key-by-key save get halfway.
    std::function<void(HeadlessFrontEnd::DialogScript&)> change;
    const char8_t* warning;
};

// Whichever save fails, its warning is shown and NUVO.INI stays byte for byte as it was.
TEST_F(DialogCommand, ASaveThatFailsHalfwayLeavesTheFileWhole) {
    const HalfwayFailure cases[] = {
        {"environment", false, IDM_ENVIRONMENT, "SetEnvDlgBox",
         [](auto& s) {
             s.click(IDC_ENV_FIRST_MODE + 1).type(IDC_ENV_START_DAY, u8"25").click(IDC_ENV_OK);
         },
         kSaveFailed},
        {"host settings", false, IDM_HOST_SETTINGS, "SetAreaDlgBox",
         [](auto& s) {
             s.clickItem(IDC_AREA_LIST, 0)
                 .click(IDC_AREA_FIRST_BAND + 9)
                 .clickItem(IDC_AREA_LIST, 1)
                 .choose(IDC_AREA_BILLING_TYPE, 3)  // type 25
                 .click(IDC_AREA_OK);
         },
         kHostSaveFailed},
        {"discount service after a new host, whose target flag is not stored yet", true,
         IDM_DISCOUNT_SERVICE, "ServiceDlgBox",
         [](auto& s) { s.clickItem(IDC_SERV_LIST, 2).click(IDC_SERV_OK); }, kSaveFailed},
    };
    for (const HalfwayFailure& c : cases) {
        SCOPED_TRACE(c.what);
        resetUiState();
        setFrontEnd(&ui);
        state::settings = Settings{};
        state::hostTable = HostTable{};
        registrationMode = AskEachTime;
        writeSettings();
        if (c.newHostFirst) {
            writeLog(baseLog(logLine("HOST-C", 1996, 4, 5), logLine("HOST-C", 1996, 5, 5)));
            ui.whenDialog("RegAreaDlgBox").click(IDC_REG_OK);
        } else {
            writeLog(baseLog());
        }
        std::string before;
        ui.then([&] { before = iniBytes(); }).chooseMenu(c.command);
        HeadlessFrontEnd::DialogScript& dialog = ui.whenDialog(c.dialog);
        dialog.then([&](HWND) { blockWrites(before.size()); });
        c.change(dialog);
        expectSaveWarning(c.warning);
        ui.then([&] {
            allowWrites();
            EXPECT_EQ(iniBytes(), before);
        });
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(ui.failureReport(), "");
        ui.clearFailures();
    }
}

TEST_F(DialogCommand, ADiscountServiceBelowSevenSavesAndRedrawsOnlyThePanel) {
    writeSettings({},
                  "NumofNet=2\nNetName00=HOST-A\nNetArea00=0\nNetType00=0\nNetServ00=0\n"
                  "NetName01=HOST-B\nNetArea01=0\nNetType01=0\nNetServ01=1\n");
    writeLog(baseLog());
    std::uint32_t targetCharge = 0;
    TextLog texts;
    ui.then([&] {
          targetCharge = shell().totals.discountTargetCharge;
          EXPECT_EQ(targetCharge, state::hostTallies[1].chargeTotal);
      }).chooseMenu(IDM_DISCOUNT_SERVICE);
    ui.whenDialog("ServiceDlgBox")
        .clickItem(IDC_SERV_LIST, 3)
        .then([&](HWND) {
            addCallSeenOnlyByANewRead();
            texts.texts.clear();
        })
        .click(IDC_SERV_OK);
    ui.then([&] {
        EXPECT_EQ(calls(), 2);  // the log was not read
        EXPECT_TRUE(anythingRedrawn());
        EXPECT_FALSE(graphRedrawn());
        EXPECT_TRUE(texts.drew("テレジョーズ 2000 使用"));
        // Below 7 the target sums keep what the last pass found.
        EXPECT_EQ(shell().totals.discountTargetCharge, targetCharge);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(stored(kEnvSection, "Service"), "3");
    EXPECT_EQ(stored(kHostSection, "NetServ00"), "0");
    EXPECT_EQ(stored(kHostSection, "NetServ01"), "1");
}

// From テレチョイス 10, the first service on target hosts, every such service sums the targets
// anew from the tallies of the last pass.
TEST_F(DialogCommand, ATargetServiceResumsTheTargetsWithoutReadingTheLog) {
    for (const int service : {7, 9}) {
        SCOPED_TRACE(service);
        resetUiState();
        setFrontEnd(&ui);
        state::settings = Settings{};
        state::hostTable = HostTable{};
        writeSettings();
        writeLog(baseLog());
        ui.then([&] { EXPECT_EQ(shell().totals.discountTargetCharge, 0u); })
            .chooseMenu(IDM_DISCOUNT_SERVICE);
        ui.whenDialog("ServiceDlgBox")
            .clickItem(IDC_SERV_LIST, service)
            .click(IDC_SERV_TARGETS)
            .then([&](HWND) { addCallSeenOnlyByANewRead(); })
            .click(IDC_SERV_OK);
        ui.whenDialog(kHostSelectionTemplate).select(IDC_SEL_LIST, {1}).click(IDC_SEL_OK);
        ui.then([&] {
            EXPECT_EQ(calls(), 2);
            EXPECT_FALSE(graphRedrawn());
            const HostTally& b = state::hostTallies[1];
            EXPECT_GT(b.chargeTotal, 0u);
            EXPECT_EQ(shell().totals.discountTargetCharge, b.chargeTotal);
            EXPECT_EQ(shell().totals.discountTargetLateNightCharge, b.lateNightCharge);
            EXPECT_EQ(shell().totals.discountTargetSeconds, b.secondsTotal);
            EXPECT_EQ(shell().totals.discountTargetLateNightSeconds, b.lateNightSeconds);
            EXPECT_EQ(shell().totals.discountTargetCount, 1);
            EXPECT_EQ(shell().totals.discountTargetLateNightCount, b.lateNightCount);
        });
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(stored(kEnvSection, "Service"), std::to_string(service));
        EXPECT_EQ(stored(kHostSection, "NetServ00"), "0");
        EXPECT_EQ(stored(kHostSection, "NetServ01"), "1");
        EXPECT_EQ(ui.failureReport(), "");
        ui.clearFailures();
    }
}

// The caption area is whitened first: a shorter caption leaves nothing of the longer one, and
// the area looks as it does when the program starts with the shorter one.
TEST_F(DialogCommand, AShorterServiceCaptionLeavesNothingOfTheLongerOne) {
    const auto captionArea = [this] {
        std::vector<COLORREF> pixels;
        for (int y = kServiceCaptionRect.top; y < kServiceCaptionRect.bottom; ++y)
            for (int x = kServiceCaptionRect.left; x < kServiceCaptionRect.right; ++x)
                pixels.push_back(pixel(x, y));
        return pixels;
    };
    writeSettings({{"Service", "1"}});
    writeLog(baseLog());
    std::vector<COLORREF> fresh;
    ui.then([&] { fresh = captionArea(); });
    EXPECT_EQ(run(), 0);

    resetUiState();
    setFrontEnd(&ui);
    state::settings = Settings{};
    state::hostTable = HostTable{};
    writeSettings({{"Service", "14"}});  // "INSﾃﾚﾎｰﾀﾞｲ(ﾋﾞｼﾞﾈｽ隣接)", the widest
    std::vector<COLORREF> before;
    ui.then([&] { before = captionArea(); }).chooseMenu(IDM_DISCOUNT_SERVICE);
    ui.whenDialog("ServiceDlgBox").clickItem(IDC_SERV_LIST, 1).click(IDC_SERV_OK);
    ui.then([&] {
        EXPECT_NE(before, fresh);
        EXPECT_EQ(captionArea(), fresh);  // テレワイズ 10 使用
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(stored(kEnvSection, "Service"), "1");
}

TEST_F(DialogCommand, DiscountServiceCancelChangesNothing) {
    startOnBaseLog().chooseMenu(IDM_DISCOUNT_SERVICE);
    ui.whenDialog("ServiceDlgBox")
        .clickItem(IDC_SERV_LIST, 9)
        .click(IDC_SERV_TARGETS)
        .then([&](HWND) { ui.clearScreenUpdates(); })
        .click(IDC_SERV_CANCEL);
    ui.whenDialog(kHostSelectionTemplate).select(IDC_SEL_LIST, {1}).click(IDC_SEL_OK);
    ui.then([&] {
        EXPECT_EQ(state::settings.Service, 0);
        EXPECT_EQ(state::hostTable.hosts[1].discountTarget, 0);
        EXPECT_FALSE(anythingRedrawn());
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(iniBytes(), iniBefore_);
}

TEST_F(DialogCommand, AFailedDiscountServiceSaveWarnsKeepsTheFileAndRedrawsNothing) {
    startOnBaseLog().chooseMenu(IDM_DISCOUNT_SERVICE);
    ui.whenDialog("ServiceDlgBox")
        .clickItem(IDC_SERV_LIST, 2)
        .then([&](HWND) {
            ui.clearScreenUpdates();
            blockWrites();
        })
        .click(IDC_SERV_OK);
    expectSaveWarning(kSaveFailed);
    ui.then([&] {
        allowWrites();
        EXPECT_EQ(iniBytes(), iniBefore_);
        EXPECT_EQ(state::settings.Service, 2);  // in effect for this run
        EXPECT_FALSE(anythingRedrawn());
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ui.messageBoxes().size(), 1u);
}

// Cancel after a path that does not open: the old log stays, in memory and in the file, and
// nothing is read or redrawn.
TEST_F(DialogCommand, ALogPathThatDoesNotOpenThenCancelKeepsTheOldPath) {
    const std::string missing = logPath("missing.txt");
    std::string shownAgain;
    startOnBaseLog().chooseMenu(IDM_PREVIOUS_PERIOD).chooseMenu(IDM_LOG_PATH);
    ui.whenDialog("SetPathDlgBox").type(300, std::u8string(missing.begin(), missing.end())).click(301);
    ui.answerMessageBox(IDOK)
        .expectText(u8"パス名が不正です。\nもう一度指定しなおして下さい。")
        .expectIcon(MB_ICONEXCLAMATION);
    ui.whenDialog("SetPathDlgBox")
        .then([&](HWND dialog) {
            char text[256];
            GetDlgItemText(dialog, 300, text, sizeof text);
            shownAgain = text;
            addCallSeenOnlyByANewRead();
        })
        .click(303);
    ui.then([&] {
        EXPECT_STREQ(state::settings.PhoneTxt, logPath().c_str());
        EXPECT_EQ(shell().MonthOffset, 1);
        EXPECT_EQ(calls(), 2);
        EXPECT_FALSE(anythingRedrawn());
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(shownAgain, missing);  // the rejected path is shown again to be corrected
    EXPECT_EQ(ui.messageBoxes().size(), 1u);  // the warning; no return notice
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), logPath());
    EXPECT_EQ(iniBytes(), iniBefore_);
}

// The path write is not examined: the new log is read for this run, the file keeps the old path.
TEST_F(DialogCommand, AFailedLogPathSaveStillShowsTheNewLog) {
    writeSettings({{"StopBeep", "1"}});
    writeLog(baseLog());
    writeLog(logLine("HOST-B", 1996, 5, 4), "new.txt");
    const std::string newPath = logPath("new.txt");
    std::string before;
    ui.then([&] { before = iniBytes(); }).chooseMenu(IDM_PREVIOUS_PERIOD).chooseMenu(IDM_LOG_PATH);
    ui.whenDialog("SetPathDlgBox")
        .type(300, std::u8string(newPath.begin(), newPath.end()))
        .then([&](HWND) { blockWrites(); })
        .click(301);
    ui.answerMessageBox(IDOK).expectText(kReturnNotice).expectIcon(MB_ICONASTERISK);
    ui.then([&] {
        allowWrites();
        EXPECT_EQ(iniBytes(), before);
        EXPECT_EQ(shell().MonthOffset, 0);
        EXPECT_EQ(calls(), 1);  // the new log's one call
        EXPECT_FALSE(buttonEnabled(221));
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.beeps().empty());  // StopBeep silences the notice
}

// Three-hour calls to HOST-A late at night on twenty days of May: テレホーダイ 1800 with HOST-A
// as its target pays for itself many times over.
std::string lateNightMay() {
    std::string calls;
    for (int day = 1; day <= 20; ++day)
        calls += logLine("HOST-A", 1996, 5, day, {23, 0, 0}, {2, 0, 0});
    return calls;
}

TEST_F(DialogCommand, ThePlanComparisonsButtonSavesTheCheapestServiceWithItsTargetsAndRedrawsThePanel) {
    writeSettings({{"Service", "1"}});
    writeLog(baseLog("", lateNightMay()));
    ui.chooseMenu(IDM_PLAN_COMPARISON);
    ui.whenDialog(kPlanComparisonTemplate)
        .then([&](HWND d) {
            EXPECT_EQ(SendDlgItemMessage(d, IDC_PLAN_LIST, LB_GETCOUNT, 0, 0),
                      kDiscountServiceCount + 6);  // every service, and the six テレホーダイ's
                                                    // best choices (both hosts are local)
            char detail[256] = {};
            GetDlgItemText(d, IDC_PLAN_DETAIL, detail, sizeof detail);
            EXPECT_EQ(HeadlessFrontEnd::utf8(detail),
                      "最適な対象ホスト (区域内のホストから2つまで): HOST-A");
            ui.clearScreenUpdates();
        })
        .click(IDC_PLAN_USE);
    ui.then([&] {
        EXPECT_EQ(state::settings.Service, 9);
        EXPECT_EQ(state::hostTable.hosts[0].discountTarget, 1);
        EXPECT_EQ(shell().totals.discountTargetLateNightCharge,
                  state::hostTallies[0].lateNightCharge);
        // The panel and the caption again, the graph not.
        EXPECT_TRUE(anythingRedrawn());
        EXPECT_FALSE(graphRedrawn());
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(stored(kEnvSection, "Service"), "9");
    EXPECT_EQ(stored(kHostSection, "NetServ00"), "1");
    EXPECT_EQ(stored(kHostSection, "NetServ01"), "0");
}

TEST_F(DialogCommand, ThePlanComparisonClosedWithOkChangesNothing) {
    startOnBaseLog().chooseMenu(IDM_PLAN_COMPARISON);
    ui.whenDialog(kPlanComparisonTemplate)
        .then([&](HWND) { ui.clearScreenUpdates(); })
        .click(IDC_PLAN_OK);
    ui.then([&] { EXPECT_FALSE(anythingRedrawn()); });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(iniBytes(), iniBefore_);
}

}  // namespace
}  // namespace nuvo::test
