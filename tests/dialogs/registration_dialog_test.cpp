/*
 * Tests how a host that the log names but the table does not know gets registered, skipped or
 * asked about again. Some tests write log lines and call read(), which opens the dialog on meeting
 * an unknown host; others call registerNewHost directly through registerHost(). Scripts and
 * message box answers are queued beforehand and played while the dialog is open. Results are
 * checked in the host table, the tallies, the stored settings and registrationMode, which carries
 * the user's decision from one host to the next.
 */
#include "dialogs/registration_dialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/help_file.h"
#include "dialogs/dialog_hooks.h"
#include "tests/core/log_fixture.h"
#include "platform/ui/headless.h"
#include "platform/ui/user.h"
#include "tariffs/billing_types.h"
#include "tariffs/telephone.h"

namespace nuvo {
namespace {

using platform::HeadlessFrontEnd;
using platform::HWND;
using test::logLine;

// Used both to queue a script for the dialog and to recognise it among the dialogs opened.
constexpr const char* kDialog = "RegAreaDlgBox";

// The confirmation texts are compared exactly, so their fixed line breaks belong to the
// expectation.
const std::u8string kAutoText =
    u8"これ以降新たに見つけた未登録ホストを、全て\n自動的に「区域内」「課金なし」で登録します。\n"
    u8"後程「ホストの設定」で正しい区分を指定しな\nおして下さい。";
const std::u8string kSkipText =
    u8"これ以降新たに未登録ホストを\n見つけても登録せず無視します。\n"
    u8"もし新たに登録したくなった場\n合は、NUVO を再起動して下さい。";

// The real dialog, played by the headless front end, over the log and settings folder of the
// reader tests.
class RegistrationDialogTest : public test::LogFolder {
  protected:
    void SetUp() override {
        LogFolder::SetUp();
        // A runtime folder inside the test's own folder, created before the environment variable
        // points to it.
        test::fs::create_directories(folder_ / "run");
        ::setenv("NUVO_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
        platform::resetUiState();
        platform::setFrontEnd(&ui);
        installDialogHooks();
    }
    void TearDown() override {
        // Actions that the front end refuses do not appear in this report; a test that expects
        // refusals looks at refusedActions() itself.
        EXPECT_EQ(ui.failureReport(), "");
        platform::resetUiState();
        LogFolder::TearDown();
    }

    static std::string line(const char* host, int day = 3) {
        // A five-minute call on the given day of January 1996. Equal times make the lines of
        // different hosts comparable in charge.
        return logLine(host, 1996, 1, day, {10, 0, 0}, {10, 5, 0});
    }
    static std::string sj(std::u8string_view text) { return HeadlessFrontEnd::sjis(text); }

    static std::string itemText(HWND dialog, int id) {
        char text[512];
        // GetDlgItemText returns the length without the terminator, so trailing blanks in the text
        // are kept.
        const int n = platform::GetDlgItemText(dialog, id, text, sizeof text);
        return std::string(text, n);
    }
    static std::string comboItem(HWND dialog, int position) {
        // CB_GETLBTEXT is not told the size of the buffer, so the buffer has to be larger than the
        // longest entry of the list.
        char text[256] = {};
        platform::SendDlgItemMessage(dialog, IDC_REG_BILLING_TYPE, platform::CB_GETLBTEXT,
                                     static_cast<platform::WPARAM>(position),
                                     reinterpret_cast<platform::LPARAM>(text));
        return text;
    }
    static std::string description(int billingType) {
        return std::string(billingTypeDescription(billingType).view());
    }

    // A host name as the log line gives it to registerNewHost.
    static int registerHost(const char* name) {
        // The name is filled up with blanks to the full field width and then terminated. It must
        // not be longer than kHostNameLength, or the copy would run past the field.
        char padded[kHostNameLength + 1];
        std::memset(padded, ' ', kHostNameLength);
        std::memcpy(padded, name, std::strlen(name));
        padded[kHostNameLength] = '\0';
        // The current count is also the index of the next free slot, the one a new host is to
        // take.
        return registerNewHost(nullptr, state::hostTable.NumofNet, padded);
    }

    HeadlessFrontEnd ui;
};

TEST_F(RegistrationDialogTest, OkStoresTheCheckedBandAndTheTypeAtTheListPosition) {
    // The yardstick: a host already in the table with the band and type that the dialog is about
    // to give NEWHOST.
    const int known = addHost("KNOWN", 5, 25);
    ui.whenDialog(kDialog)
        .click(IDC_REG_FIRST_BAND + 5)
        .choose(IDC_REG_BILLING_TYPE, 3)
        .click(IDC_REG_OK);
    writeLog(line("NEWHOST", 3) + line("NEWHOST", 4) + line("KNOWN", 3) + line("KNOWN", 4));
    ASSERT_EQ(read(), 1);

    // Two lines of NEWHOST but one dialog: by the second line the host is in the table.
    EXPECT_EQ(ui.dialogsOpened(), std::vector<std::string>{kDialog});
    EXPECT_EQ(registrationMode, AskEachTime);
    ASSERT_EQ(state::hostTable.NumofNet, 2);
    // KNOWN holds slot 0, so the new host lands in slot 1 and its settings keys end in 01.
    const HostEntry& host = state::hostTable.hosts[1];
    EXPECT_EQ(host.distanceBand, 5);
    EXPECT_EQ(host.billingType, 25);
    EXPECT_EQ(host.selected, 1);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "2");
    EXPECT_EQ(stored(kHostSection, "NetName01"), "NEWHOST");
    EXPECT_EQ(stored(kHostSection, "NetArea01"), "5");
    EXPECT_EQ(stored(kHostSection, "NetType01"), "25");

    // Charged from its first line on, as a host registered with the same band and type.
    EXPECT_EQ(tally(1).countTotal, 2u);
    EXPECT_GT(tally(1).chargeTotal, 0u);
    // Both hosts have calls on the same days at the same times, so any difference would come from
    // the way the new host was registered.
    EXPECT_EQ(tally(1).chargeTotal, tally(known).chargeTotal);
    EXPECT_EQ(tally(1).accessChargeTotal, tally(known).accessChargeTotal);
}

TEST_F(RegistrationDialogTest, OpensWithTheHostNameTheFirstBandAndTheListInListOrder) {
    ui.whenDialog(kDialog)
        .then([](HWND d) {
            char caption[64];
            const int n = platform::GetWindowText(d, caption, sizeof caption);
            EXPECT_EQ(std::string(caption, n), sj(u8"通話料金区分の登録"));
            // The name as the log line holds it, trailing blanks and '&' included.
            EXPECT_EQ(itemText(d, IDC_REG_HOST_NAME), "A&B NET" + std::string(22, ' '));

            for (int band = 0; band < kDistanceBandCount; ++band) {
                const int id = IDC_REG_FIRST_BAND + band;
                EXPECT_EQ(itemText(d, id), std::string(distanceBandName(band).view())) << id;
                // The band buttons are exclusive: the first is checked and the others are not,
                // whatever was chosen in earlier dialogs.
                EXPECT_EQ(platform::IsDlgButtonChecked(d, id), band == 0 ? 1u : 0u) << id;
                EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(d, id))) << id;
            }

            // A failed ASSERT inside the step leaves only the lambda. The script still goes on to
            // Cancel, so the modal dialog is closed in any case.
            ASSERT_EQ(
                platform::SendDlgItemMessage(d, IDC_REG_BILLING_TYPE, platform::CB_GETCOUNT, 0, 0),
                kBillingTypeCount);
            for (int position = 0; position < kBillingTypeCount; ++position) {
                // Entries follow billingTypeListOrder, so position and type number have to be
                // translated into each other.
                EXPECT_EQ(comboItem(d, position),
                          std::string(billingTypeName(billingTypeListOrder[position]).view()))
                    << position;
            }
            EXPECT_EQ(
                platform::SendDlgItemMessage(d, IDC_REG_BILLING_TYPE, platform::CB_GETCURSEL, 0, 0),
                0);
            EXPECT_EQ(itemText(d, IDC_REG_DESCRIPTION), description(0));
        })
        .click(IDC_REG_CANCEL);
    EXPECT_EQ(registerHost("A&B NET"), kHostNotRegistered);
    EXPECT_EQ(ui.dialogsOpened().size(), 1u);
}

TEST_F(RegistrationDialogTest, DescriptionFollowsTheListSelection) {
    ui.whenDialog(kDialog)
        .choose(IDC_REG_BILLING_TYPE, 3)
        .then([](HWND d) { EXPECT_EQ(itemText(d, IDC_REG_DESCRIPTION), description(25)); })
        .choose(IDC_REG_BILLING_TYPE, 1)
        .then([](HWND d) {
            EXPECT_EQ(itemText(d, IDC_REG_DESCRIPTION), description(1));
            // A notification that leaves the selection where it was does not rewrite the text.
            platform::SetDlgItemText(d, IDC_REG_DESCRIPTION, "unchanged");
        })
        .choose(IDC_REG_BILLING_TYPE, 1)
        .then([](HWND d) { EXPECT_EQ(itemText(d, IDC_REG_DESCRIPTION), "unchanged"); })
        .choose(IDC_REG_BILLING_TYPE, 0)
        .then([](HWND d) { EXPECT_EQ(itemText(d, IDC_REG_DESCRIPTION), description(0)); })
        .choose(IDC_REG_BILLING_TYPE, 26)
        .click(IDC_REG_OK);
    ASSERT_EQ(registerHost("NEWHOST"), kHostRegistered);
    // OK takes the position selected last, and the band stays at the preselected 0 because no
    // button was clicked.
    EXPECT_EQ(state::hostTable.hosts[0].billingType, billingTypeListOrder[26]);
    EXPECT_EQ(state::hostTable.hosts[0].distanceBand, 0);
}

TEST_F(RegistrationDialogTest, CancelEscAndTheCloseBoxLeaveTheHostUnknownSoItsNextLineAsksAgain) {
    // Four scripts for four lines: the first three turn the host down in different ways, and the
    // last accepts it.
    ui.whenDialog(kDialog).click(IDC_REG_FIRST_BAND + 2).click(IDC_REG_CANCEL);
    ui.whenDialog(kDialog).key(platform::VK_ESCAPE);
    ui.whenDialog(kDialog).close();
    ui.whenDialog(kDialog).click(IDC_REG_FIRST_BAND + 1).click(IDC_REG_OK);
    writeLog(line("NEWHOST", 3) + line("NEWHOST", 4) + line("NEWHOST", 5) + line("NEWHOST", 6));
    ASSERT_EQ(read(), 1);

    EXPECT_EQ(ui.dialogsOpened().size(), 4u);
    ASSERT_EQ(state::hostTable.NumofNet, 1);
    EXPECT_EQ(state::hostTable.hosts[0].distanceBand, 1);
    // Lines read while the host was turned down are not made up for later, so one call is counted
    // out of four.
    EXPECT_EQ(tally(0).countTotal, 1u);
    // Days are counted from 0 here: the accepted line is the one of 6 January, at index 5.
    EXPECT_EQ(tally(0).countByDay[5], 1u);  // only the line of the OK
    EXPECT_EQ(stored(kHostSection, "NetArea00"), "1");
}

TEST_F(RegistrationDialogTest, CancelledDialogLeavesTheSlotEmpty) {
    ui.whenDialog(kDialog)
        .click(IDC_REG_FIRST_BAND + 4)
        .choose(IDC_REG_BILLING_TYPE, 5)
        .click(IDC_REG_CANCEL);
    EXPECT_EQ(registerHost("NEWHOST"), kHostNotRegistered);
    // Cancel leaves a mode of its own, different from the AskEachTime that follows an OK.
    EXPECT_EQ(registrationMode, AskAgain);
    EXPECT_EQ(state::hostTable.NumofNet, 0);
    // The band and type chosen before Cancel must not remain in the slot, which the next new host
    // will use.
    EXPECT_EQ(state::hostTable.hosts[0].name[0], '\0');
    EXPECT_EQ(state::hostTable.hosts[0].distanceBand, 0);
    EXPECT_EQ(state::hostTable.hosts[0].billingType, 0);
    // The key was not written at all; a stored count of 0 would look different.
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "<missing>");
}

TEST_F(RegistrationDialogTest, AutoConfirmedRegistersThisAndLaterHostsAsLocalWithoutAsking) {
    // Band and type are set to something other than 0 to show that automatic registration ignores
    // them even for the host on display.
    ui.whenDialog(kDialog)
        .click(IDC_REG_FIRST_BAND + 7)
        .choose(IDC_REG_BILLING_TYPE, 10)
        .click(IDC_REG_AUTO);
    ui.answerMessageBox(platform::IDOK)
        .expectText(kAutoText)
        .expectCaption(u8"自動登録")
        .expectIcon(platform::MB_ICONINFORMATION)
        .expectButtons(platform::MB_OKCANCEL);
    writeLog(line("FIRST", 3) + line("SECOND", 4) + line("THIRD", 5));
    ASSERT_EQ(read(), 1);

    // Only FIRST opens the dialog and the confirmation. SECOND and THIRD are registered by the
    // mode that FIRST's answer left behind.
    EXPECT_EQ(ui.dialogsOpened().size(), 1u);
    EXPECT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(registrationMode, AutoRegister);
    ASSERT_EQ(state::hostTable.NumofNet, 3);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "3");
    for (int slot = 0; slot < 3; ++slot) {
        const HostEntry& host = state::hostTable.hosts[slot];
        EXPECT_EQ(host.distanceBand, 0) << slot;  // whatever the dialog showed
        EXPECT_EQ(host.billingType, 0) << slot;
        EXPECT_EQ(host.selected, 1) << slot;
        EXPECT_EQ(tally(slot).countTotal, 1u) << slot;
        // The keys have two digits: slot 2 is stored under NetArea02 and NetType02.
        const std::string digits = "0" + std::to_string(slot);
        EXPECT_EQ(stored(kHostSection, ("NetArea" + digits).c_str()), "0") << slot;
        EXPECT_EQ(stored(kHostSection, ("NetType" + digits).c_str()), "0") << slot;
    }
}

TEST_F(RegistrationDialogTest, SkipAllConfirmedIgnoresEveryNewHostForTheRestOfTheRun) {
    // Shows that skipping concerns unknown hosts only: the calls of a host in the table are still
    // counted.
    const int known = addHost("KNOWN");
    ui.whenDialog(kDialog).click(IDC_REG_SKIP_ALL);
    ui.answerMessageBox(platform::IDOK)
        .expectText(kSkipText)
        .expectCaption(u8"登録のスキップ")
        .expectIcon(platform::MB_ICONINFORMATION)
        .expectButtons(platform::MB_OKCANCEL);
    // FIRST comes twice, so a host skipped once must not be asked about when it returns.
    writeLog(line("FIRST", 3) + line("SECOND", 4) + line("FIRST", 5) + line("KNOWN", 6));
    ASSERT_EQ(read(), 1);

    EXPECT_EQ(registrationMode, SkipAll);
    EXPECT_EQ(state::hostTable.NumofNet, 1);
    EXPECT_EQ(tally(known).countTotal, 1u);
    // Slot 1 is where the first skipped host would have gone, so no charge may have been booked
    // there.
    EXPECT_EQ(tally(1).countTotal, 0u);
    EXPECT_EQ(tally(1).chargeTotal, 0u);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "<missing>");

    // A later reading asks nothing either.
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ui.dialogsOpened().size(), 1u);
    EXPECT_EQ(ui.messageBoxes().size(), 1u);
}

TEST_F(RegistrationDialogTest, AutoOrSkipAllAnsweredCancelKeepsTheDialogOpen) {
    struct Press {
        const char* what;
        std::function<void(HeadlessFrontEnd::DialogScript&)> press;
        const char8_t* caption;
    };
    // Both buttons by mouse and by keyboard. Each press must lead to the same confirmation, known
    // by its caption.
    const Press presses[] = {
        {"a click on Auto", [](auto& s) { s.click(IDC_REG_AUTO); }, u8"自動登録"},
        {"Alt+U, the lower-case mnemonic of A&uto",
         [](auto& s) { s.key('U', platform::ModAlt); }, u8"自動登録"},
        {"a click on Skip All", [](auto& s) { s.click(IDC_REG_SKIP_ALL); }, u8"登録のスキップ"},
        {"Alt+S", [](auto& s) { s.key('S', platform::ModAlt); }, u8"登録のスキップ"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        // Each pass registers the same name, so the table is emptied to make the host unknown
        // again and give it slot 0.
        state::hostTable = HostTable{};
        registrationMode = AskEachTime;
        HeadlessFrontEnd::DialogScript& script = ui.whenDialog(kDialog);
        // Adds the press as the first step of the script; the steps below continue in the same
        // dialog.
        p.press(script);
        // Runs after the box was answered with Cancel: the window must still exist and accept a
        // normal registration.
        script.then([](HWND d) { EXPECT_TRUE(platform::IsWindow(d)); })
            .click(IDC_REG_FIRST_BAND + 3)
            .choose(IDC_REG_BILLING_TYPE, 2)
            .click(IDC_REG_OK);
        ui.answerMessageBox(platform::IDCANCEL).expectCaption(p.caption);
        ASSERT_EQ(registerHost("NEWHOST"), kHostRegistered);
        // The refused confirmation leaves no trace in the mode, so the next new host would be
        // asked about as usual.
        EXPECT_EQ(registrationMode, AskEachTime);
        EXPECT_EQ(state::hostTable.hosts[0].distanceBand, 3);
        EXPECT_EQ(state::hostTable.hosts[0].billingType, billingTypeListOrder[2]);
    }
    // One dialog and one box for each pass; the dialog was not closed and reopened in between.
    EXPECT_EQ(ui.dialogsOpened().size(), 4u);
    EXPECT_EQ(ui.messageBoxes().size(), 4u);
}

TEST_F(RegistrationDialogTest, WithoutTheOldTariffTheBands40And80KmCannotBeChosen) {
    state::settings.NoUseOldNTT = 1;
    ui.whenDialog(kDialog)
        .then([](HWND d) {
            for (int band = 0; band < kDistanceBandCount; ++band) {
                // Bands 3 and 5 are the two that depend on NoUseOldNTT. Their buttons are still
                // there but disabled.
                const bool offered = band != 3 && band != 5;
                EXPECT_EQ(
                    !!platform::IsWindowEnabled(platform::GetDlgItem(d, IDC_REG_FIRST_BAND + band)),
                    offered)
                    << band;
            }
        })
        .click(IDC_REG_FIRST_BAND + 3)
        .click(IDC_REG_FIRST_BAND + 5)
        .click(IDC_REG_OK);
    ASSERT_EQ(registerHost("NEWHOST"), kHostRegistered);
    // The front end refuses clicks on disabled buttons, one for each band, so the first band stays
    // checked and is the one stored.
    EXPECT_EQ(ui.refusedActions().size(), 2u);
    EXPECT_EQ(state::hostTable.hosts[0].distanceBand, 0);
}

TEST_F(RegistrationDialogTest, HelpOpensTheHelpFileAtTheDialogsKeyword) {
    std::snprintf(HelpFilePath, sizeof HelpFilePath, "%s", "/opt/nuvo/NUVO.HLP");
    // Help leaves the dialog open, so the script still needs Cancel to end it.
    ui.whenDialog(kDialog).click(IDC_REG_HELP).click(IDC_REG_CANCEL);
    EXPECT_EQ(registerHost("NEWHOST"), kHostNotRegistered);
    ASSERT_EQ(ui.helpCalls().size(), 1u);
    EXPECT_EQ(ui.helpCalls()[0].file, "/opt/nuvo/NUVO.HLP");
    EXPECT_EQ(ui.helpCalls()[0].command, platform::HELP_KEY);
    EXPECT_EQ(ui.helpCalls()[0].keyword, sj(u8"ホストの新規登録ダイアログボックス"));
    // The path is a global buffer that the fixture does not reset, so it is emptied here for the
    // tests that follow.
    HelpFilePath[0] = '\0';
}

TEST_F(RegistrationDialogTest, ConfirmationBoxesBeepUnlessStopBeepIsOn) {
    struct Case {
        std::int16_t stopBeep;
        std::vector<platform::UINT> beeps;
    };
    // Each opening shows two boxes, so two beeps are expected with sound and none without.
    // MB_ICONASTERISK is the same value as the MB_ICONINFORMATION of the boxes.
    const Case cases[] = {
        {0, {platform::MB_ICONASTERISK, platform::MB_ICONASTERISK}},
        {1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopBeep);
        state::settings.StopBeep = c.stopBeep;
        // The recorded beeps add up over both cases, so only those after this point belong to the
        // current one.
        const std::size_t before = ui.beeps().size();
        // Both confirmations are refused, which keeps the dialog open until Cancel. The host stays
        // unknown, so the second case can ask about it again.
        ui.whenDialog(kDialog).click(IDC_REG_AUTO).click(IDC_REG_SKIP_ALL).click(IDC_REG_CANCEL);
        ui.answerMessageBox(platform::IDCANCEL).expectCaption(u8"自動登録");
        ui.answerMessageBox(platform::IDCANCEL).expectCaption(u8"登録のスキップ");
        EXPECT_EQ(registerHost("NEWHOST"), kHostNotRegistered);
        const std::vector<platform::UINT> beeps(ui.beeps().begin() + before, ui.beeps().end());
        EXPECT_EQ(beeps, c.beeps);
    }
    // Two boxes in each of the two cases: StopBeep takes away the sound, not the question.
    EXPECT_EQ(ui.messageBoxes().size(), 4u);
}

}  // namespace
}  // namespace nuvo
