/*
 * Opens the host ranking dialog over tallies set by hand and checks its rows, remainder line,
 * header and title; the About dialog is tested at the end. In the ranking tests, host() adds table
 * entries with charges, open() queues a script that copies the dialog's texts into the fixture and
 * then shows the dialog, and the test compares the copies afterwards. The view mode and the
 * billing settings are shared state that the dialog reads when it opens.
 */
#include "dialogs/ranking_dialog.h"

#include <vector>

#include "dialogs/about_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

namespace nuvo {
namespace {

using platform::HWND;

// What a row shows: rank, name, value, share.
struct Row {
    std::string rank, name, value, share;
    bool operator==(const Row&) const = default;
};

class RankingDialogTest : public test::DialogTest {
  protected:
    static std::uint32_t& quantity(int slot, ViewMode mode) {
        HostTally& t = state::hostTallies[slot];
        switch (mode) {
            case ViewMode::CallCharges:
                return t.chargeTotal;
            case ViewMode::AccessCharges:
                return t.accessChargeTotal;
            default:
                return t.secondsTotal;
        }
    }
    int host(const char* name, std::uint32_t charge, std::int16_t selected = 1) {
        const int slot = addHost(name, 0, 0, 0, selected);
        state::hostTallies[slot].chargeTotal = charge;
        return slot;
    }

    // Opens the dialog over the period and records what it shows.
    void open(CalendarDate periodStart = {1996, 5, 1, 1}, PeriodTotals totals = {}) {
        // The step runs inside showRankingDialog, while the dialog exists. The texts are copied
        // into members because the window is gone by the time the test looks at them.
        ui.whenDialog("RankingDlgBox").then([this](HWND d) {
            title_ = caption(d);
            header_ = itemText(d, IDC_RANK_HEADER);
            // A test may open the dialog several times; without this the rows of earlier openings
            // would stay in front.
            rows_.clear();
            for (int r = 0; r < kRankedRows; ++r) {
                // The controls of each column have consecutive ids, so row r is found at the
                // column's first id plus r.
                rows_.push_back(Row{itemText(d, IDC_RANK_FIRST_RANK + r),
                                    itemText(d, IDC_RANK_FIRST_NAME + r),
                                    itemText(d, IDC_RANK_FIRST_VALUE + r),
                                    itemText(d, IDC_RANK_FIRST_SHARE + r)});
            }
            others_ = Row{"", itemText(d, IDC_RANK_OTHERS_LABEL),
                          itemText(d, IDC_RANK_OTHERS_VALUE), itemText(d, IDC_RANK_OTHERS_SHARE)};
        }).click(IDC_RANK_OK);
        EXPECT_EQ(showRankingDialog(nullptr, periodStart, totals), 0);
    }

    // An unused row shows a single blank in each column, not an empty text.
    static Row blank() { return Row{" ", " ", " ", " "}; }
    static Row row(const char* rank, const char* name, const char* value, const char* share) {
        // The dialog shows names padded to their fixed width, so the expected name is padded as
        // well.
        return Row{rank, padded(name), value, share};
    }

    std::string title_, header_;
    std::vector<Row> rows_;
    Row others_;
};

TEST_F(RankingDialogTest, EqualValuesKeepTheirTableOrderBehindALargerOne) {
    host("FIRST", 500);
    host("SECOND", 1500);
    host("THIRD", 500);
    open();
    // The shares refer to the sum 500 + 1500 + 500 = 2500: 1500 gives 60.0 % and each 500 gives
    // 20.0 %.
    EXPECT_EQ(rows_[0], row("1.", "SECOND", "1500", "( 60.0 %)"));
    EXPECT_EQ(rows_[1], row("2.", "FIRST", "500", "( 20.0 %)"));
    EXPECT_EQ(rows_[2], row("3.", "THIRD", "500", "( 20.0 %)"));
    EXPECT_EQ(rows_[3], blank());
    EXPECT_EQ(rows_[4], blank());
    // With nothing left over, the value is still written as 0 but the share stays blank.
    EXPECT_EQ(others_, (Row{"", sj(u8"(その他)"), "0", " "}));
    EXPECT_EQ(header_, sj(u8"通話料金(円)"));
    EXPECT_EQ(title_, sj(u8"ホスト別詳細 [1996年5月]"));
}

TEST_F(RankingDialogTest, FiveLargestAreListedAndTheRestSummedWhileUnselectedAndZeroHostsAreLeftOut) {
    // The ranked sum is 70210. The order of the charges is mixed so that the rows cannot come out
    // right by table order alone.
    const std::uint32_t charges[] = {10, 70000, 30, 40, 50, 20, 60};
    for (std::uint32_t c : charges) host(("H" + std::to_string(c)).c_str(), c);
    host("ZERO", 0);
    // Would take first place and shrink every share if unselected hosts were counted.
    host("UNSELECTED", 900000, 0);
    open();
    EXPECT_EQ(rows_[0], row("1.", "H70000", "70000", "( 99.7 %)"));
    // 60 of 70210 is about 0.085 %, which rounding to nearest would show as 0.1; the expected 0.0
    // pins rounding down.
    EXPECT_EQ(rows_[1], row("2.", "H60", "60", "(  0.0 %)"));
    EXPECT_EQ(rows_[4].name, padded("H30"));
    EXPECT_EQ(others_.value, "30");  // 10 + 20
}

TEST_F(RankingDialogTest, SharesRoundDownToOneDecimalAndStayRightForLargeSums) {
    host("A", 1);
    host("B", 1);
    host("C", 1);
    open();
    // One of three is 33.33 %, cut to 33.3.
    EXPECT_EQ(rows_[0].share, "( 33.3 %)");

    // Emptying the table makes the next hosts start again at the first slot, where host()
    // overwrites the old charge.
    state::hostTable = HostTable{};
    host("ONLY", 9);
    open();
    // The full share takes the place of the padding blank, so the text keeps the width of the
    // two-digit ones.
    EXPECT_EQ(rows_[0].share, "(100.0 %)");

    // Products beyond 32 bits: 6,000,000 × 1000 does not fit.
    state::hostTable = HostTable{};
    host("BIG", 6000000);
    host("SMALL", 2000000);
    open();
    // 6000000 of 8000000. A product cut to 32 bits would give another share here.
    EXPECT_EQ(rows_[0], row("1.", "BIG", "6000000", "( 75.0 %)"));
    EXPECT_EQ(rows_[1], row("2.", "SMALL", "2000000", "( 25.0 %)"));
}

TEST_F(RankingDialogTest, NoRankedHostFillsNoRowAndShowsZeroOthers) {
    // Two different reasons to be left out: no charge, and a charge on a host that is not
    // selected.
    host("IDLE", 0);
    host("OFF", 500, 0);
    open();
    for (const Row& r : rows_) EXPECT_EQ(r, blank());
    EXPECT_EQ(others_, (Row{"", sj(u8"(その他)"), "0", " "}));
}

TEST_F(RankingDialogTest, EachModeRanksItsOwnQuantityUnderItsHeader) {
    // A leads by call charge, so a mode that wrongly ranked by it would put A first where B is
    // expected.
    const int a = host("A", 100);
    const int b = host("B", 50);
    state::hostTallies[a].accessChargeTotal = 5;
    state::hostTallies[b].accessChargeTotal = 15;
    // Started minutes count in full: 61 seconds are shown as 2.
    state::hostTallies[a].secondsTotal = 61;  // two minutes
    state::hostTallies[b].secondsTotal = 60;
    state::hostTallies[a].countTotal = 1;
    state::hostTallies[b].countTotal = 3;
    struct Case {
        ViewMode mode;
        std::u8string_view header;
        const char* first;
        const char* value;
    };
    for (const Case& c : {Case{ViewMode::AccessCharges, u8"　課金額(円)", "B", "15"},
                          Case{ViewMode::ConnectTime, u8"接続時間(分)", "A", "2"},
                          Case{ViewMode::ConnectCount, u8"接続回数(回)", "B", "3"}}) {
        state::settings.viewMode = c.mode;
        open();
        EXPECT_EQ(header_, sj(c.header));
        EXPECT_EQ(rows_[0].name, padded(c.first));
        EXPECT_EQ(rows_[0].value, c.value);
    }
}

TEST_F(RankingDialogTest, TitleFollowsTheGraphsRuleForStartDayAndAccessMonth) {
    host("A", 1);
    PeriodTotals totals{};
    totals.calendar.accessYear = 1996;
    totals.calendar.accessMonth = 6;
    struct Case {
        std::int16_t startDay, billStart;
        ViewMode mode;
        CalendarDate period;
        std::u8string_view title;
    };
    // With start day 20 a period crosses two months and the title names both, repeating the year
    // only when it changes. Access charges with BillStart on name the single access month instead.
    // With start day 1, BillStart decides whether the period from 1 May is titled June or May.
    for (const Case& c : {
             Case{20, 1, ViewMode::AccessCharges, {1996, 5, 20, 1}, u8"ホスト別詳細 [1996年6月]"},
             Case{20, 1, ViewMode::CallCharges, {1996, 5, 20, 1},
                  u8"ホスト別詳細 [1996年5月 ～ 6月]"},
             Case{20, 0, ViewMode::AccessCharges, {1996, 12, 20, 0},
                  u8"ホスト別詳細 [1996年12月 ～ 1997年1月]"},
             Case{1, 1, ViewMode::CallCharges, {1996, 5, 1, 1}, u8"ホスト別詳細 [1996年6月]"},
             Case{1, 0, ViewMode::CallCharges, {1996, 5, 1, 1}, u8"ホスト別詳細 [1996年5月]"},
         }) {
        state::settings.StartDay = c.startDay;
        state::settings.BillStart = c.billStart;
        state::settings.viewMode = c.mode;
        open(c.period, totals);
        EXPECT_EQ(title_, sj(c.title)) << c.startDay << " " << c.billStart;
    }
}

TEST_F(RankingDialogTest, EscapeAndTheCloseBoxEndItWithZero) {
    // Both scripts are queued first and used up in order, one for each call below.
    ui.whenDialog("RankingDlgBox").key(platform::VK_ESCAPE);
    ui.whenDialog("RankingDlgBox").close();
    EXPECT_EQ(showRankingDialog(nullptr, CalendarDate{1996, 5, 1, 1}, PeriodTotals{}), 0);
    EXPECT_EQ(showRankingDialog(nullptr, CalendarDate{1996, 5, 1, 1}, PeriodTotals{}), 0);
}

using AboutDialogTest = test::DialogTest;

TEST_F(AboutDialogTest, ShowsTheVersionAndEndsWithOneOnOkEnterEscapeAndClose) {
    ui.whenDialog("AboutDlgBox")
        .then([](HWND d) {
            EXPECT_EQ(caption(d), sj(u8"NUVO のバージョン情報"));
            EXPECT_EQ(platform::GetFocus(), platform::GetDlgItem(d, platform::IDOK));
        })
        .click(platform::IDOK);
    ui.whenDialog("AboutDlgBox").key(platform::VK_RETURN);
    ui.whenDialog("AboutDlgBox").key(platform::VK_ESCAPE);
    ui.whenDialog("AboutDlgBox").close();
    // One showing for each script above. Unlike the ranking dialog, this one returns 1 however it
    // is closed, Escape and the close box included.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(showAboutDialog(nullptr), 1) << i;
    // Version and icon are looked up in the dialog's resource, since they are fixed controls of
    // the template. An icon control carries the name of its icon as its text.
    const platform::DialogResource* res = platform::findDialogResource("AboutDlgBox");
    ASSERT_NE(res, nullptr);
    bool version = false, icon = false;
    for (const auto& c : res->controls) {
        version = version || c.text == "Version 1.71";
        icon = icon || (c.kind == platform::ControlKind::Icon && c.text == "NUVO_ICON");
    }
    EXPECT_TRUE(version);
    EXPECT_TRUE(icon);
}

}  // namespace
}  // namespace nuvo
