/*
 * Plays a scripted user against the host settings dialog, from showing a host's band and billing
 * type to editing and deleting hosts. load() fills state::hostTable from settings text, the dialog
 * works on that live table, and run() tells whether there is something to save. Some tests then
 * call saveHostRegister with the host count from before the dialog and read the stored keys back.
 * Scripts and message box answers must be queued before run(), which plays them to the end.
 */
#include "dialogs/host_settings_dialog.h"

#include <functional>
#include <vector>

#include "tariffs/billing_types.h"
#include "tests/dialogs/dialog_fixture.h"

namespace nuvo {
namespace {

using platform::HWND;

constexpr char kDialog[] = "SetAreaDlgBox";
// The slots are deliberately not in alphabetical order: list entries 0, 1, 2 are ALPHA (slot 1),
// BRAVO (slot 2) and CHARLIE (slot 0). NetArea is read into distanceBand, NetType into billingType
// and NetServ into discountTarget.
constexpr char kThreeHosts[] =
    "[NUVO]\r\nNumofNet=3\r\n"
    "NetName00=CHARLIE\r\nNetArea00=3\r\nNetType00=25\r\nNetServ00=1\r\n"
    "NetName01=ALPHA\r\nNetArea01=1\r\nNetType01=0\r\nNetServ01=0\r\n"
    "NetName02=BRAVO\r\nNetArea02=5\r\nNetType02=7\r\nNetServ02=1\r\n";

class HostSettingsDialogTest : public test::DialogTest {
  protected:
    // Relies on the ten band buttons having consecutive ids, so that an offset from the first one
    // is the band number, 0 to 9. Gives -1 when none is checked.
    static int checkedBand(HWND d) {
        for (int b = 0; b < 10; ++b)
            if (platform::IsDlgButtonChecked(d, IDC_AREA_FIRST_BAND + b)) return b;
        return -1;
    }
    // This is a position in the combo box, not a billing type. billingTypeListPosition turns a
    // type into a position, and billingTypeListOrder turns it back.
    static int comboPosition(HWND d) {
        return static_cast<int>(
            platform::SendDlgItemMessage(d, IDC_AREA_BILLING_TYPE, platform::CB_GETCURSEL, 0, 0));
    }
    // The position indexes the order table without a check, so it must be a valid combo position.
    static std::string description(int position) {
        return std::string(billingTypeDescription(billingTypeListOrder[position]).view());
    }
    // Gives 0 after Cancel, Escape or an OK that leaves loaded hosts as they were, and 1 when the
    // table is to be saved.
    static int run() { return showHostSettingsDialog(nullptr); }
    // Refers to the live table, so after a deletion the same index can name another host.
    const HostEntry& slot(int i) const { return state::hostTable.hosts[i]; }
};

TEST_F(HostSettingsDialogTest, TheFirstListEntryIsTheAlphabeticalFirstHostWithItsBandAndType) {
    load(kThreeHosts);
    state::settings.NoUseOldNTT = 1;
    ui.whenDialog(kDialog)
        .then([](HWND d) {
            EXPECT_EQ(caption(d), sj(u8"ホストの設定"));
            EXPECT_EQ(listItem(d, IDC_AREA_LIST, 0), padded("ALPHA"));
            EXPECT_EQ(checkedBand(d), 1);
            EXPECT_EQ(comboPosition(d), 0);
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_AREA_BILLING_TYPE, platform::CB_GETCOUNT, 0, 0),
                      kBillingTypeCount);
            // Bands 3 and 5 cannot be picked here, so a host stored with one of them is shown on
            // the next button: 3 as 4, and 5 as 6.
            EXPECT_FALSE(enabled(d, IDC_AREA_FIRST_BAND + 3));
            EXPECT_FALSE(enabled(d, IDC_AREA_FIRST_BAND + 5));
        })
        .clickItem(IDC_AREA_LIST, 2)  // CHARLIE: band 3 shown as ～60km
        .then([](HWND d) {
            EXPECT_EQ(checkedBand(d), 4);
            EXPECT_EQ(comboPosition(d), billingTypeListPosition(25));
            EXPECT_EQ(itemText(d, IDC_AREA_DESCRIPTION), description(billingTypeListPosition(25)));
        })
        .key(platform::VK_DOWN)  // already the last entry
        .key(platform::VK_UP)    // BRAVO: band 5 shown as ～100km
        .then([](HWND d) {
            EXPECT_EQ(checkedBand(d), 6);
            EXPECT_EQ(comboPosition(d), billingTypeListPosition(7));
        })
        .click(IDC_AREA_FIRST_BAND + 5)  // disabled: nothing
        .click(IDC_AREA_OK);
    EXPECT_EQ(run(), 0);  // the shown bands do not change the stored ones
    EXPECT_EQ(slot(0).distanceBand, 3);
    EXPECT_EQ(slot(2).distanceBand, 5);
    // This is the click on the disabled band 5.
    EXPECT_EQ(ui.refusedActions().size(), 1u);
}

TEST_F(HostSettingsDialogTest, ChangingABandAndTypeIsSavedAndChangingItBackIsNot) {
    load(kThreeHosts);
    // Band 1 goes to 2 and back to 1. The result depends on the values at OK compared with those
    // at opening, not on whether a button was pressed.
    ui.whenDialog(kDialog)
        .click(IDC_AREA_FIRST_BAND + 2)
        .click(IDC_AREA_FIRST_BAND + 1)  // back to ALPHA's own band
        .click(IDC_AREA_OK);
    EXPECT_EQ(run(), 0);

    ui.whenDialog(kDialog)
        .clickItem(IDC_AREA_LIST, 1)  // BRAVO
        .click(IDC_AREA_FIRST_BAND + 8)
        .key(platform::VK_DOWN)  // arrows in the band group: 9 (無料)
        .choose(IDC_AREA_BILLING_TYPE, 3)
        .then([](HWND d) { EXPECT_EQ(itemText(d, IDC_AREA_DESCRIPTION), description(3)); })
        .click(IDC_AREA_OK);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(slot(2).distanceBand, 9);
    // The table holds the billing type found at combo position 3, not the number 3 itself.
    EXPECT_EQ(slot(2).billingType, billingTypeListOrder[3]);

    ASSERT_EQ(saveHostRegister(state::hostTable, 3), 1);
    EXPECT_EQ(stored(kHostSection, "NetArea02"), "9");
    EXPECT_EQ(stored(kHostSection, "NetType02"), std::to_string(billingTypeListOrder[3]));
    EXPECT_EQ(stored(kHostSection, "NetName02"), "BRAVO");
    // CHARLIE keeps its own 3 in the file, even though the dialog can show that band as 4.
    EXPECT_EQ(stored(kHostSection, "NetArea00"), "3");
}

// Any one kind of change alone is to be saved; a value set back to what it was is none.
TEST_F(HostSettingsDialogTest, EachChangeAloneIsToBeSavedAndOneSetBackIsNot) {
    // The change adds its steps to a script that is already queued; the loop appends the final OK,
    // so a case must not end the dialog itself.
    struct Case {
        const char* what;
        std::function<void(platform::HeadlessFrontEnd::DialogScript&)> change;
        int result;
    };
    // ALPHA's type 0 sits at combo position 0, so choosing 3 and then 0 restores it. BRAVO has
    // type 7, so choosing position 0 is a real change for it.
    const Case cases[] = {
        {"ALPHA's band alone", [](auto& s) { s.click(IDC_AREA_FIRST_BAND + 2); }, 1},
        {"ALPHA's billing type alone", [](auto& s) { s.choose(IDC_AREA_BILLING_TYPE, 3); }, 1},
        {"BRAVO's billing type alone",
         [](auto& s) { s.clickItem(IDC_AREA_LIST, 1).choose(IDC_AREA_BILLING_TYPE, 0); }, 1},
        {"ALPHA's billing type and back",
         [](auto& s) { s.choose(IDC_AREA_BILLING_TYPE, 3).choose(IDC_AREA_BILLING_TYPE, 0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from an empty table, so that an edit made by the previous case cannot count as
        // the opening state of this one.
        state::hostTable = HostTable{};
        load(kThreeHosts);
        platform::HeadlessFrontEnd::DialogScript& dialog = ui.whenDialog(kDialog);
        c.change(dialog);
        dialog.click(IDC_AREA_OK);
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(state::hostTable.NumofNet, 3);
    }
}

// The question answered Cancel leaves the host, whatever ends the dialog afterwards.
TEST_F(HostSettingsDialogTest, AnsweringCancelToTheDeleteQuestionKeepsTheHost) {
    load(kThreeHosts);
    ui.whenDialog(kDialog)
        .clickItem(IDC_AREA_LIST, 1)  // BRAVO, slot 2
        .click(IDC_AREA_DELETE)
        .then([](HWND d) {
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_AREA_LIST, platform::LB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_AREA_LIST, platform::LB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(listItem(d, IDC_AREA_LIST, 1), padded("BRAVO"));
            EXPECT_TRUE(enabled(d, IDC_AREA_DELETE));
        })
        .click(IDC_AREA_OK);
    // The question shows the name with the trailing blanks it has in the table, so the expected
    // text needs them too.
    ui.answerMessageBox(platform::IDCANCEL)
        .expectText(u8"BRAVO                        \n\nこのホストを削除します。");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(state::hostTable.NumofNet, 3);
    // Slot order is checked as well as the count, because a deletion would move the last host into
    // the freed slot.
    EXPECT_EQ(std::string(slot(0).name), padded("CHARLIE"));
    EXPECT_EQ(std::string(slot(1).name), padded("ALPHA"));
    EXPECT_EQ(std::string(slot(2).name), padded("BRAVO"));
}

// Slots stay contiguous from 0 to NumofNet - 1: removing slot 1 of three copies slot 2 into it and
// empties slot 2. The order of the slots therefore changes from CHARLIE, ALPHA, BRAVO to CHARLIE,
// BRAVO.
TEST_F(HostSettingsDialogTest, DeletingTheMiddleSlotMovesTheLastHostIntoItAndTheFileFollows) {
    load(kThreeHosts);
    ui.whenDialog(kDialog)
        .clickItem(IDC_AREA_LIST, 0)  // ALPHA, slot 1
        .click(IDC_AREA_DELETE)
        .then([](HWND d) {
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_AREA_LIST, platform::LB_GETCOUNT, 0, 0), 2);
            // The selection stays at entry 0, now BRAVO, and the controls follow it.
            EXPECT_EQ(listItem(d, IDC_AREA_LIST, 0), padded("BRAVO"));
            EXPECT_EQ(checkedBand(d), 6);
            EXPECT_EQ(comboPosition(d), billingTypeListPosition(7));
        })
        .click(IDC_AREA_OK);
    ui.answerMessageBox(platform::IDOK)
        .expectText(u8"ALPHA                        \n\nこのホストを削除します。")
        .expectCaption(u8"NUVO")
        .expectIcon(platform::MB_ICONQUESTION)
        .expectButtons(platform::MB_OKCANCEL);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(state::hostTable.NumofNet, 2);
    EXPECT_EQ(std::string(slot(1).name), padded("BRAVO"));
    // ALPHA had 0 here, so a 1 shows that the whole entry moved and not just the name.
    EXPECT_EQ(slot(1).discountTarget, 1);
    EXPECT_EQ(slot(2).name[0], '\0');

    // The 3 is the host count before the deletion. With NumofNet now 2, it tells the save that the
    // keys numbered 02 are left over and have to go.
    ASSERT_EQ(saveHostRegister(state::hostTable, 3), 1);
    EXPECT_EQ(stored(kHostSection, "NetName01"), "BRAVO");
    EXPECT_EQ(stored(kHostSection, "NetArea01"), "5");
    EXPECT_EQ(stored(kHostSection, "NetServ01"), "1");
    for (const char* key : {"NetName02", "NetArea02", "NetType02", "NetServ02"})
        EXPECT_EQ(stored(kHostSection, key), "<missing>") << key;
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "2");
}

TEST_F(HostSettingsDialogTest, DeletingTheLastEntryMovesTheSelectionUpAndCancelRestoresEverything) {
    load(kThreeHosts);
    // A copy by value, because the dialog deletes from the live table while it is still open.
    const HostTable before = state::hostTable;
    ui.whenDialog(kDialog)
        .clickItem(IDC_AREA_LIST, 2)  // CHARLIE, slot 0
        .click(IDC_AREA_DELETE)
        .then([](HWND d) {
            // Entry 2 no longer exists, so the selection falls back to the new last entry, 1.
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_AREA_LIST, platform::LB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(checkedBand(d), 6);  // BRAVO
            EXPECT_EQ(std::string(state::hostTable.hosts[0].name), padded("BRAVO"));
        })
        .click(IDC_AREA_DELETE)  // answered Cancel: nothing
        .click(IDC_AREA_CANCEL);
    // Answers are used in the order they are queued: the first deletion is confirmed, the second
    // refused.
    ui.answerMessageBox(platform::IDOK);
    ui.answerMessageBox(platform::IDCANCEL);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(state::hostTable.NumofNet, 3);
    // Compares slot by slot, so Cancel must bring back the original order too, after BRAVO had
    // been moved into slot 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(slot(i).name), std::string(before.hosts[i].name)) << i;
        EXPECT_EQ(slot(i).distanceBand, before.hosts[i].distanceBand) << i;
        EXPECT_EQ(slot(i).billingType, before.hosts[i].billingType) << i;
        EXPECT_EQ(slot(i).discountTarget, before.hosts[i].discountTarget) << i;
    }
}

TEST_F(HostSettingsDialogTest, DeletingTheOnlyHostDisablesTheHostControlsAndItsKeysGo) {
    load("[NUVO]\r\nNumofNet=1\r\nNetName00=SOLO\r\nNetArea00=2\r\nNetType00=7\r\n");
    ui.whenDialog(kDialog)
        .click(IDC_AREA_DELETE)
        .then([](HWND d) {
            // The casts give the braced list a single element type, which the loop needs.
            for (int id : {int(IDC_AREA_LIST), int(IDC_AREA_BILLING_TYPE), int(IDC_AREA_DELETE),
                           int(IDC_AREA_FIRST_BAND), int(IDC_AREA_LAST_BAND)})
                EXPECT_FALSE(enabled(d, id)) << id;
            EXPECT_EQ(comboPosition(d), 0);
            EXPECT_EQ(itemText(d, IDC_AREA_DESCRIPTION), description(0));
        })
        .click(IDC_AREA_OK);
    ui.answerMessageBox(platform::IDOK);
    EXPECT_EQ(run(), 1);
    // The old count is 1 and the table is now empty, so the keys numbered 00 are removed and the
    // count is written as 0.
    ASSERT_EQ(saveHostRegister(state::hostTable, 1), 1);
    EXPECT_EQ(stored(kHostSection, "NetName00"), "<missing>");
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "0");
}

TEST_F(HostSettingsDialogTest, WithNoHostOnlyOkCancelAndHelpWorkAndTheFocusSkipsTheList) {
    ui.whenDialog(kDialog)
        .then([](HWND d) {
            EXPECT_FALSE(enabled(d, IDC_AREA_LIST));
            EXPECT_FALSE(enabled(d, IDC_AREA_DELETE));
            EXPECT_NE(platform::GetFocus(), platform::GetDlgItem(d, IDC_AREA_LIST));
            // With the list disabled, the focus must land on a control that can take keys.
            EXPECT_TRUE(platform::IsWindowEnabled(platform::GetFocus()));
        })
        .click(IDC_AREA_HELP)
        .click(IDC_AREA_OK);
    // Both scripts are queued before either run; the first call plays the OK script, the second
    // the Escape one.
    ui.whenDialog(kDialog).key(platform::VK_ESCAPE);
    // OK with no host gives 1 although nothing was edited, unlike an unchanged OK with hosts
    // loaded. A caller cannot take 1 as proof of an edit.
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(state::hostTable.NumofNet, 0);
    expectHelp(u8"ホストの設定ダイアログボックス");
}

}  // namespace
}  // namespace nuvo
