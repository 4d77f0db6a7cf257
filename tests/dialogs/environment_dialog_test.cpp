/*
 * Plays the environment dialog and checks the settings, the return value and the stored file.
 * Scripts and message box answers are queued before run() opens the modal dialog, which gives 1
 * after an accepted change and 0 when nothing changed or it was cancelled. The start day and the
 * check boxes count only on OK, while a view mode goes into the settings as soon as its button is
 * chosen, so Cancel has to put it back. saveEnvironment then writes the settings to the file as a
 * step of its own.
 */
#include "dialogs/environment_dialog.h"

#include <vector>

#include "tests/dialogs/dialog_fixture.h"

namespace nuvo {
namespace {

using platform::HWND;

constexpr char kDialog[] = "SetEnvDlgBox";
constexpr std::u8string_view kBadDay =
    u8"集計開始日が不正です。\n１～２８の数字を入力して下さい。";

class EnvironmentDialogTest : public test::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Start day 15, mode 1 and a checked ReadBak are the values the tests expect to find, or
        // to get back after Cancel. StopBeep is not given and stays 0.
        load("[NUVO Env]\r\nStartDay=15\r\nGraphMode=1\r\nReadBak=1\r\n");
    }
    static int run() { return showEnvironmentDialog(nullptr); }
};

TEST_F(EnvironmentDialogTest, OpensOnTheSettingsAndOkWithoutChangeEndsWithZero) {
    ui.whenDialog(kDialog)
        .then([](HWND d) {
            EXPECT_EQ(caption(d), sj(u8"動作環境"));
            EXPECT_EQ(itemText(d, IDC_ENV_START_DAY), "15");
            // The mode buttons have consecutive ids, so GraphMode 1 is the button at
            // IDC_ENV_FIRST_MODE + 1.
            EXPECT_EQ(platform::IsDlgButtonChecked(d, IDC_ENV_FIRST_MODE + 1), 1u);
            EXPECT_EQ(platform::IsDlgButtonChecked(d, IDC_ENV_READ_BAK), 1u);
            EXPECT_EQ(platform::IsDlgButtonChecked(d, IDC_ENV_STOP_BEEP), 0u);
        })
        .click(IDC_ENV_OK);
    EXPECT_EQ(run(), 0);
}

TEST_F(EnvironmentDialogTest, EveryOptionIsReadOnOkAndSavedToTheFile) {
    struct Option {
        int id;
        const char* key;
        // A pointer to member lets the one loop below read whichever field belongs to the box it
        // clicks.
        std::int16_t Settings::*field;
    };
    const Option options[] = {
        {IDC_ENV_READ_BAK, "ReadBak", &Settings::ReadBak},
        {IDC_ENV_CHANGE_SCALE, "ChangeScale", &Settings::ChangeScale},
        {IDC_ENV_ADD_KOTEI, "AddKotei", &Settings::AddKotei},
        {IDC_ENV_NO_USE_OLD_NTT, "NoUseOldNTT", &Settings::NoUseOldNTT},
        {IDC_ENV_EXEC_ONE, "ExecOne", &Settings::ExecOne},
        {IDC_ENV_STOP_BEEP, "StopBeep", &Settings::StopBeep},
        {IDC_ENV_BILL_START, "BillStart", &Settings::BillStart},
    };
    for (const Option& o : options) {
        // A click inverts the box, so the expected value depends on the one before: ReadBak goes
        // from 1 to 0, StopBeep from 0 to 1.
        const std::int16_t before = state::settings.*o.field;
        ui.whenDialog(kDialog).click(o.id).click(IDC_ENV_OK);
        EXPECT_EQ(run(), 1) << o.key;
        EXPECT_EQ(state::settings.*o.field, before ? 0 : 1) << o.key;
        // The changes add up over the rounds, since each one starts from the settings the last one
        // left.
        ASSERT_EQ(saveEnvironment(state::settings), 1);
        EXPECT_EQ(stored(kEnvSection, o.key), before ? "0" : "1") << o.key;
    }
    // Each box also goes back: unchecked, checked and unchecked again is no change.
    ui.whenDialog(kDialog).click(IDC_ENV_EXEC_ONE).click(IDC_ENV_EXEC_ONE).click(IDC_ENV_OK);
    EXPECT_EQ(run(), 0);

    ui.whenDialog(kDialog)
        .type(IDC_ENV_START_DAY, u8"28")
        .click(IDC_ENV_FIRST_MODE + 3)
        .click(IDC_ENV_OK);
    // 28 is the highest day accepted, and the button at offset 3 is stored as mode 3.
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(saveEnvironment(state::settings), 1);
    EXPECT_EQ(stored(kEnvSection, "StartDay"), "28");
    EXPECT_EQ(stored(kEnvSection, "GraphMode"), "3");
}

TEST_F(EnvironmentDialogTest, ABadStartDayWarnsSelectsTheTextAndKeepsTheDialogOpen) {
    // 0 and 29 lie just outside the range; the others are a negative number, a digit followed by a
    // letter, and an empty field.
    for (const char8_t* bad : {u8"0", u8"29", u8"-5", u8"1x", u8""}) {
        ui.whenDialog(kDialog)
            .type(IDC_ENV_START_DAY, bad)
            .click(IDC_ENV_OK)
            .then([](HWND d) {
                EXPECT_EQ(platform::GetFocus(), platform::GetDlgItem(d, IDC_ENV_START_DAY));
                // EM_GETSEL packs both ends into one value: the start in the low word, the end in
                // the high word.
                const auto sel = platform::SendDlgItemMessage(d, IDC_ENV_START_DAY,
                                                              platform::EM_GETSEL, 0, 0);
                const auto length = static_cast<int>(itemText(d, IDC_ENV_START_DAY).size());
                EXPECT_EQ(platform::LOWORD(static_cast<platform::DWORD>(sel)), 0);
                // The selection covers the whole text: "29" ends at 2, "0" at 1 and the empty text
                // at 0.
                EXPECT_EQ(platform::HIWORD(static_cast<platform::DWORD>(sel)), std::min(2, length));
            })
            .type(IDC_ENV_START_DAY, u8"1")
            .click(IDC_ENV_OK);
        // One answer a round is enough, because the second OK finds the valid day 1 and shows no
        // warning.
        ui.answerMessageBox(platform::IDOK)
            .expectText(kBadDay)
            .expectCaption(u8"NUVO")
            .expectIcon(platform::MB_ICONEXCLAMATION);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(state::settings.StartDay, 1);
        // Back to 15, or the next round's "1" would be no change and run() would give 0.
        state::settings.StartDay = 15;
    }
}

TEST_F(EnvironmentDialogTest, CancelAfterABadDayOrANewModePutsEveryRecordedValueBack) {
    ui.whenDialog(kDialog)
        .type(IDC_ENV_START_DAY, u8"31")
        .click(IDC_ENV_OK)
        .click(IDC_ENV_FIRST_MODE + 3)
        .then([](HWND) { EXPECT_EQ(state::settings.GraphMode, ViewMode::ConnectCount); })
        .key(platform::VK_UP)  // arrows in the mode group set it at once too
        .then([](HWND) { EXPECT_EQ(state::settings.GraphMode, ViewMode::ConnectTime); })
        .click(IDC_ENV_STOP_BEEP)
        .click(IDC_ENV_CANCEL);
    ui.answerMessageBox(platform::IDOK).expectText(kBadDay);
    // The refused OK stored no day, the mode went from 1 to 3 and then to 2, and StopBeep was only
    // clicked, so Cancel has to restore the mode in particular.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(state::settings.StartDay, 15);
    EXPECT_EQ(state::settings.GraphMode, ViewMode::AccessCharges);
    EXPECT_EQ(state::settings.StopBeep, 0);
}

// The mnemonic of the start-day group box belongs to the edit inside it, wherever the focus is.
TEST_F(EnvironmentDialogTest, AltSPutsTheFocusInTheStartDayEditNotOnItsGroupBox) {
    // Used twice, once with the focus coming from a check box and once from a mode button.
    auto focusIsOnTheStartDay = [](HWND d) {
        EXPECT_EQ(platform::GetFocus(), platform::GetDlgItem(d, IDC_ENV_START_DAY));
    };
    ui.whenDialog(kDialog)
        .click(IDC_ENV_STOP_BEEP)
        .key('S', platform::ModAlt)
        .then(focusIsOnTheStartDay)
        .click(IDC_ENV_FIRST_MODE + 2)
        .key('S', platform::ModAlt)
        .then(focusIsOnTheStartDay)
        .key(platform::VK_ESCAPE);
    // Escape acts as Cancel and gives 0, although a mode button was clicked on the way.
    EXPECT_EQ(run(), 0);
}

TEST_F(EnvironmentDialogTest, HelpOpensItsKeywordAndEscapeCancels) {
    ui.whenDialog(kDialog).click(IDC_ENV_HELP).click(IDC_ENV_FIRST_MODE).key(platform::VK_ESCAPE);
    EXPECT_EQ(run(), 0);
    // The click on the first mode button had already set mode 0; Escape brought back mode 1 from
    // the file.
    EXPECT_EQ(state::settings.GraphMode, ViewMode::AccessCharges);
    expectHelp(u8"動作環境ダイアログボックス");
}

}  // namespace
}  // namespace nuvo
