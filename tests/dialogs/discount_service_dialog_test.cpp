/*
 * Plays the discount service dialog and checks what its OK and Cancel do to the chosen service and
 * to the hosts' target flags. Each test queues its script before run() opens the modal dialog;
 * run() gives 1 when OK changed something and 0 otherwise. A script that clicks the target button
 * needs another one queued for the host selection dialog that comes up over it. Marks made there
 * stay pending until the service dialog's own OK. The results are then read from the process-wide
 * records, and writing them to the file is a separate call.
 */
#include "dialogs/discount_service_dialog.h"

#include <vector>

#include "dialogs/host_selection_dialog.h"
#include "tariffs/discount.h"
#include "tests/dialogs/dialog_fixture.h"

namespace nuvo {
namespace {

using platform::HWND;

constexpr char kService[] = "ServiceDlgBox";
// Asked on OK when the chosen service uses target hosts and no host is marked: Yes goes on without
// one, No returns to the dialog.
constexpr std::u8string_view kNoTarget =
    u8"サービス対象ホストが一つも指定されていません。\nこのまま継続する場合は「はい」を、ホストの指定をする\n"
    u8"場合は「いいえ」を押して下さい。";

class DiscountServiceDialogTest : public test::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The names are out of order so that slots and list positions differ: the sorted list
        // shows ALPHA (slot 1), BRAVO (slot 2), CHARLIE (slot 0). Only BRAVO is marked as a
        // target.
        load("[NUVO]\r\nNumofNet=3\r\nNetName00=CHARLIE\r\nNetName01=ALPHA\r\nNetName02=BRAVO\r\n"
             "NetServ02=1\r\n");
        // Stops a test here when the load did not take effect, since a failed assertion inside
        // load would not.
        ASSERT_EQ(state::hostTable.hosts[2].discountTarget, 1);
    }
    // The flags in slot order, not in the order of the sorted list.
    static std::vector<std::int16_t> targets() {
        std::vector<std::int16_t> out;
        for (int i = 0; i < state::hostTable.NumofNet; ++i)
            out.push_back(state::hostTable.hosts[i].discountTarget);
        return out;
    }
    using Flags = std::vector<std::int16_t>;
    // The dialog shows prefix and description as one text, so the expected text is joined in the
    // same way.
    static std::string description(int v) {
        return std::string(discountServiceDescriptionPrefix(v).view()) +
               std::string(discountServiceDescription(v).view());
    }
    static int run() { return showDiscountServiceDialog(nullptr); }
};

TEST_F(DiscountServiceDialogTest, OpensOnTheServiceInForceWithItsDescriptionAndTargetButton) {
    state::settings.Service = 9;
    ui.whenDialog(kService)
        .then([](HWND d) {
            EXPECT_EQ(caption(d), sj(u8"割引サービスの設定"));
            // Fifteen items for services 0 to 14, with "none" first, so a list index is also the
            // service number.
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_SERV_LIST, platform::LB_GETCOUNT, 0, 0), 15);
            EXPECT_EQ(listItem(d, IDC_SERV_LIST, 0), sj(u8"(なし)"));
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_SERV_LIST, platform::LB_GETCURSEL, 0, 0), 9);
            EXPECT_EQ(itemText(d, IDC_SERV_DESCRIPTION), description(9));
            EXPECT_TRUE(enabled(d, IDC_SERV_TARGETS));
        })
        .clickItem(IDC_SERV_LIST, 4)
        .then([](HWND d) {
            // Service 4 is compared with a literal text; description() reads the program's own
            // tables and would follow a mistake in them.
            EXPECT_EQ(itemText(d, IDC_SERV_DESCRIPTION),
                      sj(u8"土日祝日の通日と平日夜22時～８時において、月2600円の定額料金で3000円分まで利用可能。さらに、3000～5000円分は15%割引になります。"));
            EXPECT_FALSE(enabled(d, IDC_SERV_TARGETS));
        })
        .key(platform::VK_DOWN)
        .key(platform::VK_DOWN)
        .key(platform::VK_DOWN)
        .then([](HWND d) {
            // Three presses of Down lead from 4 to 7, so the description and the button follow the
            // keyboard as they follow a click.
            EXPECT_EQ(itemText(d, IDC_SERV_DESCRIPTION), description(7));
            EXPECT_TRUE(enabled(d, IDC_SERV_TARGETS));
        })
        .click(IDC_SERV_HELP)
        .click(IDC_SERV_OK);
    // Service 7 uses targets, but BRAVO is still marked, so OK asks nothing and the change from 9
    // to 7 gives 1.
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(state::settings.Service, 7);
    expectHelp(u8"割引サービスの設定ダイアログボックス");
}

TEST_F(DiscountServiceDialogTest, OkWithoutAChangeEndsWithZero) {
    ui.whenDialog(kService).click(IDC_SERV_OK);
    EXPECT_EQ(run(), 0);
}

TEST_F(DiscountServiceDialogTest, ATargetServiceWithoutTargetsAsksAndNoKeepsTheDialogOpen) {
    // Clears BRAVO's mark from SetUp; with one host marked the question would not come.
    for (int i = 0; i < 3; ++i) state::hostTable.hosts[i].discountTarget = 0;
    ui.whenDialog(kService)
        .clickItem(IDC_SERV_LIST, 9)
        .click(IDC_SERV_OK)
        .then([](HWND d) {
            // Runs between the two OKs, which shows that No left the dialog open with the new
            // choice still selected.
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_SERV_LIST, platform::LB_GETCURSEL, 0, 0), 9);
        })
        .click(IDC_SERV_OK);
    // The answers are used in the order they are queued: No for the first OK, Yes for the second.
    ui.answerMessageBox(platform::IDNO)
        .expectText(kNoTarget)
        .expectCaption(u8"NUVO")
        .expectIcon(platform::MB_ICONQUESTION)
        .expectButtons(platform::MB_YESNO);
    ui.answerMessageBox(platform::IDYES);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(state::settings.Service, 9);
    // One beep for each time the question came up, the one answered No and the one answered Yes.
    EXPECT_EQ(ui.beeps(), (std::vector<platform::UINT>{platform::MB_ICONQUESTION,
                                                       platform::MB_ICONQUESTION}));
}

TEST_F(DiscountServiceDialogTest, NonTargetServicesNeverAsk) {
    for (int i = 0; i < 3; ++i) state::hostTable.hosts[i].discountTarget = 0;
    for (int v : {0, 1, 3, 6}) {
        // Each round starts from 14, so choosing v is a change and run() gives 1.
        state::settings.Service = 14;
        ui.whenDialog(kService).clickItem(IDC_SERV_LIST, v).click(IDC_SERV_OK);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(state::settings.Service, v);
    }
    EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(DiscountServiceDialogTest, MarkedTargetsTakeEffectOnlyWithTheServiceDialogsOkAndAreSaved) {
    state::settings.Service = 8;
    ui.whenDialog(kService).click(IDC_SERV_TARGETS).click(IDC_SERV_OK);
    ui.whenDialog(kHostSelectionTemplate)
        .then([](HWND d) {
            EXPECT_EQ(caption(d), sj(u8"サービス対象ホストの指定"));
            EXPECT_EQ(itemText(d, IDC_SEL_PROMPT),
                      sj(u8"割引サービスの対象となるホストを指定して下さい。（複数選択可）"));
            // BRAVO (slot 2) is the marked one; the list is sorted.
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_SEL_LIST, platform::LB_GETSEL, 1, 0), 1);
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_SEL_LIST, platform::LB_GETSELCOUNT, 0, 0), 1);
        })
        .select(IDC_SEL_LIST, {0, 2})
        .click(IDC_SEL_HELP)
        .click(IDC_SEL_OK);
    // The service stays 8, so the 1 comes from the changed marks alone.
    EXPECT_EQ(run(), 1);
    // List items 0 and 2 are ALPHA and CHARLIE, in slots 1 and 0; BRAVO in slot 2 loses its mark.
    EXPECT_EQ(targets(), (Flags{1, 1, 0}));
    EXPECT_EQ(ui.helpCalls().at(0).keyword, sj(u8"サービス対象ホストの指定ダイアログボックス"));

    ASSERT_EQ(saveDiscountService(state::settings, state::hostTable), 1);
    EXPECT_EQ(stored(kEnvSection, "Service"), "8");
    EXPECT_EQ(stored(kHostSection, "NetServ00"), "1");
    EXPECT_EQ(stored(kHostSection, "NetServ01"), "1");
    // A removed mark is written as "0" over the "1" the file was loaded with; the key does not
    // keep its old value.
    EXPECT_EQ(stored(kHostSection, "NetServ02"), "0");
}

TEST_F(DiscountServiceDialogTest, CancelAfterMarkingTargetsChangesNothing) {
    state::settings.Service = 9;
    ui.whenDialog(kService).click(IDC_SERV_TARGETS).click(IDC_SERV_CANCEL);
    // All three hosts are marked and accepted here, yet the service dialog's Cancel drops them and
    // the flags stay 0, 0, 1.
    ui.whenDialog(kHostSelectionTemplate).click(IDC_SEL_ALL).click(IDC_SEL_OK);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(targets(), (Flags{0, 0, 1}));
    EXPECT_EQ(state::settings.Service, 9);
}

TEST_F(DiscountServiceDialogTest, TheTargetDialogsCancelDropsAnEarlierOkOfIt) {
    state::settings.Service = 9;
    // The target dialog opens twice within one run, and its two scripts below are used in the
    // order they are queued.
    ui.whenDialog(kService).click(IDC_SERV_TARGETS).click(IDC_SERV_TARGETS).click(IDC_SERV_OK);
    ui.whenDialog(kHostSelectionTemplate)
        .click(IDC_SEL_ALL)  // one of three marked: every item
        .then([](HWND d) {
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_SEL_LIST, platform::LB_GETSELCOUNT, 0, 0), 3);
        })
        .click(IDC_SEL_ALL)  // all marked: none
        .click(IDC_SEL_OK);
    ui.whenDialog(kHostSelectionTemplate)
        .then([](HWND d) {
            // The earlier OK left none marked.
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_SEL_LIST, platform::LB_GETSELCOUNT, 0, 0), 0);
        })
        .click(IDC_SEL_CANCEL);
    // BRAVO counts as marked again, so the last OK neither asks about missing targets nor finds a
    // change.
    EXPECT_EQ(run(), 0);  // back to the stored flags: nothing changed
    EXPECT_EQ(targets(), (Flags{0, 0, 1}));
}

TEST_F(DiscountServiceDialogTest, WithNoHostTheTargetListIsEmptyAndItsOkEndsAtOnce) {
    state::hostTable = HostTable{};
    // Service 7 uses targets, so the target button can be clicked even with no host in the table.
    state::settings.Service = 7;
    ui.whenDialog(kService).click(IDC_SERV_TARGETS).click(IDC_SERV_CANCEL);
    ui.whenDialog(kHostSelectionTemplate)
        .then([](HWND d) {
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_SEL_LIST, platform::LB_GETCOUNT, 0, 0), 0);
        })
        .click(IDC_SEL_OK);
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace nuvo
