/*
 * Plays a scripted user against the host selection dialog and checks the highlighted items, the
 * returned value and the selected flags left in state::hostTable. A script has to be queued on ui
 * before run(), since the dialog opens, plays it and closes inside that one call. List positions
 * follow the sorted names while flags follow table slots, so expected values must be translated
 * between the two orders.
 */
#include "dialogs/host_selection_dialog.h"

#include <vector>

#include "tests/dialogs/dialog_fixture.h"

namespace nuvo {
namespace {

using platform::HWND;

// With the three hosts added below, list items 0, 1, 2 are ALPHA (slot 1), BRAVO (slot 2) and
// CHARLIE (slot 0).
class HostSelectionDialogTest : public test::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Slot order differs from the list's sorted order.
        addHost("CHARLIE");
        addHost("ALPHA");
        addHost("BRAVO");
    }
    // Returns list positions in ascending order, not slots. LB_GETSEL answers a positive value for
    // a selected item and a negative one on error, so the test for > 0 leaves errors out.
    static std::vector<int> selectedItems(HWND d) {
        std::vector<int> out;
        const auto n = platform::SendDlgItemMessage(d, IDC_SEL_LIST, platform::LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i)
            if (platform::SendDlgItemMessage(d, IDC_SEL_LIST, platform::LB_GETSEL,
                                             static_cast<platform::WPARAM>(i), 0) > 0)
                out.push_back(i);
        return out;
    }
    // Reads the live table in slot order: {1, 0, 0} means CHARLIE alone, although CHARLIE is the
    // last list item.
    static std::vector<std::int16_t> flags() {
        std::vector<std::int16_t> out;
        for (int i = 0; i < state::hostTable.NumofNet; ++i)
            out.push_back(state::hostTable.hosts[i].selected);
        return out;
    }
    using Flags = std::vector<std::int16_t>;
    // Gives 1 when OK confirms a set other than the one at opening, and 0 for the same set or a
    // cancelled dialog.
    static int run() { return showHostSelectionDialog(nullptr); }
};

TEST_F(HostSelectionDialogTest, AllSelectedPreselectsEveryItemAndAllTogglesNoneAndAll) {
    // The steps run during run(), so the vector they append to by reference must outlive that
    // call.
    std::vector<std::vector<int>> seen;
    auto note = [&seen](HWND d) { seen.push_back(selectedItems(d)); };
    ui.whenDialog(kHostSelectionTemplate)
        .then([](HWND d) {
            EXPECT_EQ(caption(d), sj(u8"集計ホストの選択"));
            EXPECT_EQ(listItem(d, IDC_SEL_LIST, 0), padded("ALPHA"));
            EXPECT_EQ(listItem(d, IDC_SEL_LIST, 2), padded("CHARLIE"));
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_SEL_LIST, platform::LB_GETCARETINDEX, 0, 0), 0);
        })
        .then(note)
        .click(IDC_SEL_ALL)
        .then(note)
        .click(IDC_SEL_ALL)
        .then(note)
        .click(IDC_SEL_OK);
    EXPECT_EQ(run(), 0);  // the same set as at opening
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 1, 2}, {}, {0, 1, 2}}));
}

TEST_F(HostSelectionDialogTest, OneOrSeveralAggregatedPreselectTheirHostsOnly) {
    state::hostTable.hosts[0].selected = 0;  // CHARLIE
    state::hostTable.hosts[2].selected = 0;  // BRAVO
    // Matches the flags: slot 1 is the one still set, and it is list item 0.
    aggregatedHost = 1;
    ui.whenDialog(kHostSelectionTemplate)
        .then([](HWND d) { EXPECT_EQ(selectedItems(d), std::vector<int>{0}); })
        .click(IDC_SEL_CANCEL);
    EXPECT_EQ(run(), 0);

    // Slots 0 and 1 are now set, which are list items 2 and 0, hence {0, 2}.
    state::hostTable.hosts[0].selected = 1;
    aggregatedHost = kSeveralHostsSelected;
    ui.whenDialog(kHostSelectionTemplate)
        .then([](HWND d) { EXPECT_EQ(selectedItems(d), (std::vector<int>{0, 2})); })
        .click(IDC_SEL_CANCEL);
    EXPECT_EQ(run(), 0);
}

TEST_F(HostSelectionDialogTest, NothingSelectedWarnsAndStaysOpenUntilAChoiceIsConfirmed) {
    for (int i = 0; i < 3; ++i) state::hostTable.hosts[i].selected = 0;
    aggregatedHost = kNoHostSelected;
    ui.whenDialog(kHostSelectionTemplate)
        .then([](HWND d) { EXPECT_TRUE(selectedItems(d).empty()); })
        .click(IDC_SEL_OK)
        .select(IDC_SEL_LIST, {1})
        .click(IDC_SEL_OK);
    // The warning appears in the middle of run(), so its answer is queued beforehand. The first OK
    // uses it; the second finds BRAVO selected and closes.
    ui.answerMessageBox(platform::IDOK)
        .expectText(u8"一つ以上選択して下さい。")
        .expectCaption(u8"NUVO")
        .expectIcon(platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(flags(), (Flags{0, 0, 1}));  // BRAVO, the second item
    EXPECT_EQ(ui.beeps().size(), 1u);
}

TEST_F(HostSelectionDialogTest, ADoubleClickKeepsOnlyThatHostAndConfirms) {
    // No OK follows in the script: the double click itself has to end the dialog and drop the
    // other two preselected hosts.
    ui.whenDialog(kHostSelectionTemplate).doubleClickItem(IDC_SEL_LIST, 2);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(flags(), (Flags{1, 0, 0}));  // CHARLIE
}

TEST_F(HostSelectionDialogTest, CancelEscapeAndCloseRestoreTheFlagsAtOpening) {
    // 0 is the Cancel button, 1 the Escape key, 2 closing the window. A pass that restores the
    // flags also gives the next one its starting state of three set flags.
    for (auto cancel : {0, 1, 2}) {
        auto& script = ui.whenDialog(kHostSelectionTemplate)
                           .select(IDC_SEL_LIST, {0})
                           .then([](HWND d) {
                               // The flags change only on OK; force a change to see it undone.
                               (void)d;
                               state::hostTable.hosts[1].selected = 0;
                           });
        if (cancel == 0) script.click(IDC_SEL_CANCEL);
        if (cancel == 1) script.key(platform::VK_ESCAPE);
        if (cancel == 2) script.close();
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(flags(), (Flags{1, 1, 1})) << cancel;
    }
}

TEST_F(HostSelectionDialogTest, HelpOpensItsKeywordAndNoHostEndsOkWithZero) {
    ui.whenDialog(kHostSelectionTemplate).click(IDC_SEL_HELP).click(IDC_SEL_OK);
    EXPECT_EQ(run(), 0);
    expectHelp(u8"集計ホストの選択ダイアログボックス");

    // An empty table gives an empty list, and OK then closes with 0. With hosts present, the same
    // empty selection brings the warning instead.
    state::hostTable = HostTable{};
    ui.whenDialog(kHostSelectionTemplate)
        .then([](HWND d) {
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_SEL_LIST, platform::LB_GETCOUNT, 0, 0), 0);
        })
        .click(IDC_SEL_OK);
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace nuvo
