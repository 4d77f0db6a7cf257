// The call list dialog over a log of its own: the period's calls with their columns, sorted by
// each heading, for every host counted or one, the explanation of the call picked, the table
// copied as tab-separated text, the way in from the per-host detail, and every text of a
// generated log's calls within its column and the explanation's width.
#include "dialogs/call_list_dialog.h"

#include <algorithm>
#include <vector>

#include "core/call_list.h"
#include "core/call_texts.h"
#include "dialogs/ranking_dialog.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/log_line.h"
#include "tools/loggen/log_generator.h"

namespace nuvo {
namespace {

using platform::HWND;
using platform::LB_GETCOUNT;
using platform::LB_GETTEXT;
using test::logLine;

// Reads a list box row by row and turns the text into UTF-8, so it can be compared with the
// literals here. It serves both the table of calls and the explanation under it.
std::vector<std::string> items(HWND dialog, int id) {
    std::vector<std::string> out;
    const auto n = platform::SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        char text[256] = {};
        platform::SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<platform::WPARAM>(i),
                                     reinterpret_cast<platform::LPARAM>(text));
        out.push_back(platform::HeadlessFrontEnd::utf8(text));
    }
    return out;
}

// The first column of each row: what tells the rows apart here.
std::vector<std::string> firstColumns(HWND dialog, int column) {
    std::vector<std::string> out;
    for (const std::string& row : items(dialog, IDC_CALLS_LIST)) {
        std::size_t at = 0;
        // Steps over `column` tabs, so 0 is the date, 3 the host and 4 the charge. In the last
        // column no tab follows, and substr takes the rest of the row.
        for (int c = 0; c < column; ++c) at = row.find('\t', at) + 1;
        out.push_back(row.substr(at, row.find('\t', at) - at));
    }
    return out;
}

class CallListDialog : public test::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The dialog reads the log named in the settings, so the path must be set before it opens.
        std::snprintf(state::settings.PhoneTxt, sizeof state::settings.PhoneTxt, "%s",
                      (folder_ / "phone.txt").c_str());
        // LOCAL becomes slot 0 and PC-VAN slot 1; the tests refer to them by these numbers.
        addHost("LOCAL", 0, 0);
        addHost("PC-VAN", 1, 4);
        std::ofstream(folder_ / "phone.txt", std::ios::binary)
            << logLine("LOCAL", 1996, 5, 2, {10, 0, 0}, {10, 10, 0})    // 40 yen
            // 憲法記念日 into 国民の休日, night rate on both: 5 + 5 units of 120 seconds.
            << logLine("PC-VAN", 1996, 5, 3, {23, 50, 0}, {0, 10, 0})
            << logLine("LOCAL", 1996, 5, 6, {9, 0, 0}, {9, 1, 0})       // 10 yen
            << logLine("LOCAL", 1996, 6, 1, {9, 0, 0}, {9, 1, 0});      // ends the reading
    }
    const CalendarDate today_{1996, 5, 20, 1};
};

TEST_F(CallListDialog, ListsThePeriodsCallsSortedByEachHeadingAndExplainsThePickedOne) {
    std::string title, summary;
    std::vector<std::string> byBooking, byChargeUp, byChargeDown, oneHost, detail;
    // The steps are laid down first and run while showCallListDialog is open. They mostly copy
    // what the dialog shows into the variables above, and the comparisons follow once it has
    // closed. Clicking the same heading a second time turns the order round.
    ui.whenDialog("CallListDlgBox")
        .then([&](HWND d) {
            title = test::DialogTest::caption(d);
            summary = itemText(d, IDC_CALLS_SUMMARY);
            byBooking = items(d, IDC_CALLS_LIST);
            detail = items(d, IDC_CALLS_DETAIL);
        })
        .click(IDC_CALLS_FIRST_COLUMN + static_cast<int>(CallColumn::Charge))
        .then([&](HWND d) { byChargeUp = firstColumns(d, 4); })
        .click(IDC_CALLS_FIRST_COLUMN + static_cast<int>(CallColumn::Charge))
        .then([&](HWND d) { byChargeDown = firstColumns(d, 4); })
        .choose(IDC_CALLS_HOST, 2)  // PC-VAN alone
        .then([&](HWND d) { oneHost = items(d, IDC_CALLS_LIST); })
        .click(IDC_CALLS_COPY)
        .click(IDC_CALLS_OK);
    EXPECT_EQ(showCallListDialog(nullptr, today_, 0, -1), 0);

    EXPECT_EQ(platform::HeadlessFrontEnd::utf8(title), "通話明細 [1996年5月]");
    // 40 + 100 + 10 yen of call charges; the access charge comes from the PC-VAN call alone.
    EXPECT_EQ(platform::HeadlessFrontEnd::utf8(summary), "3件\n通話料金 150円  課金 396円");
    ASSERT_EQ(byBooking.size(), 3u);
    EXPECT_EQ(byBooking[0], "5/02\t10:00:00\t10:00\tLOCAL\t40\t0\t40");
    // The last column runs on over charge and access charge: 40, then 40 + 100 + 396 = 536, then
    // 546. The call over midnight is one row, under the day it began. Its ten units make 100 yen.
    EXPECT_EQ(byBooking[1], "5/03\t23:50:00\t20:00\tPC-VAN\t100\t396\t536");
    EXPECT_EQ(byBooking[2], "5/06\t09:00:00\t1:00\tLOCAL\t10\t0\t546");
    // The first call is picked when the dialog opens, and explained.
    ASSERT_FALSE(detail.empty());
    EXPECT_EQ(detail[0], "1996年5月2日 10:00:00～10:10:00 (10:00)  LOCAL");
    EXPECT_EQ(detail[1], "区域内、2日は平日");
    EXPECT_EQ(detail.back(), "累計 40円 (通話料金と課金)");
    // Sorted as numbers: as text, 100 would come before 40.
    EXPECT_EQ(byChargeUp, (std::vector<std::string>{"10", "40", "100"}));
    EXPECT_EQ(byChargeDown, (std::vector<std::string>{"100", "40", "10"}));
    ASSERT_EQ(oneHost.size(), 1u);
    // With one host chosen the row still shows 536, the running total over all the hosts' calls.
    // The copy was made after this choice, so it holds this single row.
    EXPECT_EQ(oneHost[0], byBooking[1]);
    // The table as shown, with its heading, ready for a spreadsheet.
    EXPECT_EQ(platform::HeadlessFrontEnd::utf8(ui.clipboardText()),
              "日付\t開始\t終了\t接続秒数\tホスト\t通話料金区分\t通話料金\t課金\t割引対象\t累計\r\n"
              "1996-05-03\t23:50:00\t00:10:00\t1200\tPC-VAN\t隣接～20km\t100\t396\t0\t536\r\n");
}

TEST_F(CallListDialog, ThePerHostDetailOpensTheListOfARowsHost) {
    // The ranking goes by the tallies, which are set by hand here; the list it opens reads the
    // log.
    state::hostTallies[1].chargeTotal = 100;  // PC-VAN ranks first
    state::hostTallies[0].chargeTotal = 50;
    std::vector<std::string> listed;
    ui.whenDialog("RankingDlgBox")
        .then([](HWND d) {
            EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(d, IDC_RANK_FIRST_CALLS)));
            EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(d, IDC_RANK_FIRST_CALLS + 2)));
        })
        .click(IDC_RANK_FIRST_CALLS)
        .click(IDC_RANK_OK);
    // Scripted before the ranking dialog is shown, because the click on a row's button opens the
    // list from inside it.
    ui.whenDialog("CallListDlgBox")
        .then([&](HWND d) { listed = firstColumns(d, 3); })
        .click(IDC_CALLS_OK);
    EXPECT_EQ(showRankingDialog(nullptr, CalendarDate{1996, 5, 1, 1}, PeriodTotals{},
                                CallListPeriod{today_, 0}),
              0);
    // One row, so LOCAL's two calls in the same month were left out.
    EXPECT_EQ(listed, std::vector<std::string>{"PC-VAN"});
    // Without the period to list, the buttons are there but closed.
    ui.whenDialog("RankingDlgBox")
        .then([](HWND d) {
            EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(d, IDC_RANK_FIRST_CALLS)));
        })
        .click(IDC_RANK_OK);
    EXPECT_EQ(showRankingDialog(nullptr, CalendarDate{1996, 5, 1, 1}, PeriodTotals{}), 0);
}

// Measured as the layout test measures texts: 4 dialog units a byte.
TEST_F(CallListDialog, EveryCallsColumnsAndExplanationFitTheirPlaces) {
    // 61 days from 1 October cover October and November 1996, of which the list below shows
    // November.
    loggen::LogOptions options;
    options.lines = 8000;
    options.hosts = 64;
    options.newHosts = 0;
    options.seed = 5;
    options.startYear = 1996;
    options.startMonth = 10;
    options.startDay = 1;
    options.days = 61;
    // Drops the two hosts that SetUp added, so the generated ones fill the register from slot 0.
    state::hostTable = HostTable{};
    loggen::GeneratedHost hosts[kHostCapacity];
    const int count = loggen::generatedHosts(options, hosts);
    for (int h = 0; h < count; ++h) {
        // Added without a name, which is then copied in byte for byte with its padding and closing
        // zero. The last argument alternates between 0 and 1, so that both kinds of host occur.
        const int slot = addHost("", hosts[h].distanceBand, hosts[h].billingType, h % 2);
        std::memcpy(state::hostTable.hosts[slot].name, hosts[h].name, kHostNameLength + 1);
    }
    // Opening the file anew replaces the four calls written by SetUp.
    std::ofstream(folder_ / "phone.txt", std::ios::binary) << loggen::logBytes(options);
    for (std::int16_t service : {std::int16_t{0}, std::int16_t{4}, std::int16_t{14}}) {
        state::settings.Service = service;
        static CallList list;
        listPeriodCalls(state::settings, state::hostTable, CalendarDate{1996, 11, 30, 1}, 0, list);
        // Guards against an empty or short list, with which the checks in the loop would pass
        // without having measured much.
        ASSERT_GT(list.count, 1000);
        for (int i = 0; i < list.count; ++i) {
            char row[kCallRowBytes];
            callRowText(list.calls[i], state::hostTable, row);
            const std::string text = row;
            std::size_t at = 0;
            for (int c = 0; c < kCallColumns; ++c) {
                const std::size_t tab = text.find('\t', at);
                // The last column has no tab after it and ends with the text. A start time such as
                // 10:00:00 is 8 bytes, so it needs 32 units.
                const int width = 4 * static_cast<int>((tab == std::string::npos ? text.size() : tab) - at);
                const CallColumnPlace& p = kCallColumnPlaces[c];
                EXPECT_LE(width, p.right - p.left) << "column " << c << ": " << text;
                at = tab + 1;
            }
            static CallLines lines;
            callLines(list.calls[i], list, state::hostTable, lines);
            // Reaching kMostCallLines counts as a failure too, so the longest explanation must
            // leave at least one line free.
            ASSERT_LT(lines.count, kMostCallLines);
            for (int l = 0; l < lines.count; ++l)
                EXPECT_LE(4 * static_cast<int>(std::strlen(lines.line[l])), kCallDetailWidth)
                    << platform::HeadlessFrontEnd::utf8(lines.line[l]);
        }
    }
}

}  // namespace
}  // namespace nuvo
