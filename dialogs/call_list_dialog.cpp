/*
 * Lists the calls of one period, filtered by host and sorted by column, with an explanation of the
 * picked call. Opening the dialog reads the calls once into `calls`; a change of host or order
 * then only rebuilds `shown`, an array of indices into them, and the rows made from it. The
 * summary, the detail lines and the clipboard copy all go through `shown`, so they match the list
 * on screen. This state is shared by the file's functions and set up again by initDialog at each
 * opening.
 */
#include "dialogs/call_list_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/call_list.h"
#include "core/call_texts.h"
#include "core/help_file.h"
#include "core/run_state.h"
#include "dialogs/show_dialog.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"

namespace nuvo {

using namespace platform;

namespace {

constexpr std::string_view kTemplateName = "CallListDlgBox";

// Gives a heading's button the id that CALLLISTDLGPROC turns back into a column: Date is 470 and
// RunningTotal 476.
constexpr int column(CallColumn c) {
    return IDC_CALLS_FIRST_COLUMN + static_cast<int>(c);
}

// The headings stand over the columns of the list, whose tab stops follow them (list units).
// clang-format off
constexpr DialogControl kControls[] = {
    {-1, ControlKind::Static, u8"ホスト(&H) :", SS_LEFT, 8, 9, 46, 8},
    {IDC_CALLS_HOST, ControlKind::ComboBox, u8"", WS_GROUP, 56, 7, 150, 100},
    {IDC_CALLS_SUMMARY, ControlKind::Static, u8" ", SS_LEFT | SS_NOPREFIX, 212, 5, 146, 16},
    {column(CallColumn::Date), ControlKind::PushButton, u8"日付", WS_GROUP, 8, 24, 28, 12},
    {column(CallColumn::Start), ControlKind::PushButton, u8"開始", 0, 36, 24, 34, 12},
    {column(CallColumn::Length), ControlKind::PushButton, u8"時間", 0, 70, 24, 34, 12},
    {column(CallColumn::Host), ControlKind::PushButton, u8"ホスト", 0, 104, 24, 116, 12},
    {column(CallColumn::Charge), ControlKind::PushButton, u8"通話料金", 0, 220, 24, 42, 12},
    {column(CallColumn::Access), ControlKind::PushButton, u8"課金", 0, 262, 24, 38, 12},
    {column(CallColumn::RunningTotal), ControlKind::PushButton, u8"累計", 0, 300, 24, 42, 12},
    {IDC_CALLS_LIST, ControlKind::ListBox, u8"", LBS_NOTIFY | LBS_USETABSTOPS | LBS_DISABLENOSCROLL | WS_GROUP, 8, 37, 350, 124},
    {-1, ControlKind::Static, u8"この通話の計算 :", SS_LEFT, 8, 165, 80, 8},
    {IDC_CALLS_DETAIL, ControlKind::ListBox, u8"", LBS_DISABLENOSCROLL, 8, 175, 350, 60},
    {IDC_CALLS_COPY, ControlKind::PushButton, u8"コピー(&C)", WS_GROUP, 8, 242, 56, 14},
    {IDC_CALLS_OK, ControlKind::DefPushButton, u8"OK", WS_GROUP, 250, 242, 50, 14},
    {IDC_CALLS_HELP, ControlKind::PushButton, u8"&Help", 0, 308, 242, 50, 14},
};
// clang-format on

// Where the columns after the first begin, or (negative) where a column of figures ends.
struct TabStops {
    // One fewer than the columns, because the first begins at the list's edge and needs no stop.
    int stop[kCallColumns - 1];
};
// Worked out from kCallColumnPlaces at compile time, so a change of column there moves the stops
// too. The present places give 30, -96, 102, -250, -290 and -330.
constexpr TabStops kTabStops = [] {
    TabStops t{};
    for (int c = 1; c < kCallColumns; ++c) {
        const CallColumnPlace& p = kCallColumnPlaces[c];
        t.stop[c - 1] = p.figures ? -p.right : p.left;
    }
    return t;
}();

constexpr DialogTemplate kTemplate = {
    kTemplateName, u8"通話明細", u8"ＭＳ Ｐゴシック", 9, 10, 10, 366, 262, kControls,
};

const SjisText kHelpKeyword{u8"通話明細ダイアログボックス"};
const SjisText kEveryHost{u8"(集計するすべてのホスト)"};
const SjisText kTitleMonth{u8"通話明細 [%d年%d月]"};
const SjisText kTitleSpan{u8"通話明細 [%d年%d月%d日～%d月%d日]"};
// The placeholders must keep the order and types of the arguments in fillList: an int count and
// two unsigned long sums. The truncated form takes a second int after the count.
const SjisText kSummary{u8"%d件\n通話料金 %lu円  課金 %lu円"};
const SjisText kSummaryTruncated{u8"%d件 (最初の%d件だけを表示)\n通話料金 %lu円  課金 %lu円"};
const SjisText kNoCalls{u8"この期間の通話はありません。"};

struct Request {
    CalendarDate today;
    int monthOffset;
    int hostSlot;
};
// Carries the arguments of showCallListDialog to initDialog, as the dialog procedure ignores its
// last parameter.
Request request{};

CallList calls;  // of the one dialog open at a time
std::uint16_t shown[kCallListCapacity];  // the calls in the list, in its order
int shownCount = 0;
int hostOfCombo[kHostCapacity + 1];  // combo item to host slot, -1 for every host
CallColumn sortedBy = CallColumn::RunningTotal;
bool descending = false;

int hostFilter(HWND dialog) {
    const LRESULT at = SendDlgItemMessage(dialog, IDC_CALLS_HOST, CB_GETCURSEL, 0, 0);
    // Item 0 stands for every host, and a negative answer means nothing is selected. Both give -1,
    // so the array is not indexed with a negative number.
    return at <= 0 ? -1 : hostOfCombo[at];
}

// Compares the padded names byte by byte over their full length, so the order is that of the
// character codes, not of a dictionary.
int compareNames(const CallEntry& a, const CallEntry& b) {
    return std::memcmp(state::hostTable.hosts[a.slot].name, state::hostTable.hosts[b.slot].name,
                       kHostNameLength);
}

std::int64_t dateKey(const CallEntry& e) {
    // Packs date and time into one number that sorts by time: 5 March 1998 at 01:00:00 gives
    // 19980305 * 100000 + 3600 = 1998030503600. A day has 86400 seconds, so the time never reaches
    // the date digits. The result needs 64 bits.
    return (std::int64_t{e.year} * 10000 + e.month * 100 + e.day) * 100000 + e.startSeconds;
}

// Whether the call at list index `a` goes before the one at `b` by the sorting column; calls
// equal in it keep the order they were booked in.
bool before(std::uint16_t a, std::uint16_t b) {
    const CallEntry& x = calls.calls[a];
    const CallEntry& y = calls.calls[b];
    // The differences are taken in 64 bits, so subtracting a larger 32-bit value gives a negative
    // number instead of wrapping round.
    std::int64_t by = 0;
    switch (sortedBy) {
        case CallColumn::Date:
            by = dateKey(x) - dateKey(y);
            break;
        case CallColumn::Start:
            by = std::int64_t{x.startSeconds} - y.startSeconds;
            break;
        case CallColumn::Length:
            by = std::int64_t{connectSeconds(x)} - connectSeconds(y);
            break;
        case CallColumn::Host:
            by = compareNames(x, y);
            break;
        case CallColumn::Charge:
            by = std::int64_t{x.bookedCharge} - y.bookedCharge;
            break;
        case CallColumn::Access:
            by = std::int64_t{x.accessYen} - y.accessYen;
            break;
        // Leaves the difference at 0, so the index decides in the last line and gives the order of
        // booking.
        case CallColumn::RunningTotal:
            break;
    }
    if (descending) by = -by;
    if (by != 0) return by < 0;
    // std::sort does not keep equal elements in place, so the index settles ties. Calls 4 and 7
    // with the same charge stay in that order in both directions; only the running total, when
    // descending, puts 7 first.
    return descending && sortedBy == CallColumn::RunningTotal ? a > b : a < b;
}

void showDetail(HWND dialog) {
    HWND detail = GetDlgItem(dialog, IDC_CALLS_DETAIL);
    SendMessage(detail, WM_SETREDRAW, FALSE, 0);
    SendMessage(detail, LB_RESETCONTENT, 0, 0);
    const LRESULT at = SendDlgItemMessage(dialog, IDC_CALLS_LIST, LB_GETCURSEL, 0, 0);
    // Tested before the selection, since an empty list has no selected row and would otherwise
    // leave the detail box without a message.
    if (shownCount == 0) {
        SendMessage(detail, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoCalls.c_str()));
    } else if (at >= 0 && at < shownCount) {
        // Static, so the buffer is not placed on the stack and is reused by later calls.
        static CallLines lines;
        callLines(calls.calls[shown[at]], calls, state::hostTable, lines);
        for (int i = 0; i < lines.count; ++i)
            SendMessage(detail, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lines.line[i]));
    }
    SendMessage(detail, WM_SETREDRAW, TRUE, 0);
}

// The calls of the host chosen, in the order chosen, with the call that was picked kept.
void fillList(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_CALLS_LIST);
    const LRESULT was = SendMessage(list, LB_GETCURSEL, 0, 0);
    // Remembers the call by its index in `calls`, because its row number loses its meaning once
    // the list is rebuilt. This has to be read before `shown` is overwritten and the list box
    // emptied.
    const int picked = was >= 0 && was < shownCount ? shown[was] : -1;
    const int host = hostFilter(dialog);
    shownCount = 0;
    // The sums cover just the calls that pass the host filter, so the summary agrees with the rows
    // below it.
    std::uint32_t charge = 0, access = 0;
    for (int i = 0; i < calls.count; ++i) {
        const CallEntry& e = calls.calls[i];
        if (host >= 0 && e.slot != host) continue;
        shown[shownCount++] = static_cast<std::uint16_t>(i);
        charge += e.bookedCharge;
        access += e.accessYen;
    }
    // Only the first shownCount entries belong to this filling; those behind them may be left from
    // a longer one.
    std::sort(shown, shown + shownCount, before);

    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    // The first row is the fallback when the picked call was filtered out, and -1 clears the
    // selection of an empty list. If call 17 was picked and now stands in row 9, the loop changes
    // this to 9.
    int select = shownCount > 0 ? 0 : -1;
    for (int i = 0; i < shownCount; ++i) {
        char row[kCallRowBytes];
        callRowText(calls.calls[shown[i]], state::hostTable, row);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        if (shown[i] == picked) select = i;
    }
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);

    char summary[160];
    if (calls.truncated) {
        std::snprintf(summary, sizeof summary, kSummaryTruncated.c_str(), shownCount,
                      kCallListCapacity, static_cast<unsigned long>(charge),
                      static_cast<unsigned long>(access));
    } else {
        std::snprintf(summary, sizeof summary, kSummary.c_str(), shownCount,
                      static_cast<unsigned long>(charge), static_cast<unsigned long>(access));
    }
    SetDlgItemText(dialog, IDC_CALLS_SUMMARY, summary);
    // Setting the selection by message sends no LBN_SELCHANGE, so the detail box has to be
    // refreshed here.
    showDetail(dialog);
}

// Reads the period start from `calls`, so it must run after listPeriodCalls.
void setTitle(HWND dialog) {
    const CalendarDate& start = calls.periodStart;
    char title[96];
    if (start.day == 1) {
        std::snprintf(title, sizeof title, kTitleMonth.c_str(), start.year, start.month);
    } else {
        // A period that starts within a month ends a day earlier in the next one: a start on 21
        // December gives 12/21 to 1/20. Day 1 was handled above, so the end day is at least 1.
        const int lastMonth = start.month == 12 ? 1 : start.month + 1;
        std::snprintf(title, sizeof title, kTitleSpan.c_str(), start.year, start.month, start.day,
                      lastMonth, start.day - 1);
    }
    SetWindowText(dialog, title);
}

void initDialog(HWND dialog) {
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Runs to its end before the dialog is set up further, which is why the wait cursor is shown
    // around it.
    listPeriodCalls(state::settings, state::hostTable, request.today, request.monthOffset,
                    calls);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    setTitle(dialog);
    SendDlgItemMessage(dialog, IDC_CALLS_LIST, LB_SETTABSTOPS, std::size(kTabStops.stop),
                       reinterpret_cast<LPARAM>(kTabStops.stop));

    // Every host counted, then each of them.
    HWND combo = GetDlgItem(dialog, IDC_CALLS_HOST);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kEveryHost.c_str()));
    hostOfCombo[0] = -1;
    // `start` stays 0, every host, when the requested slot is -1 or belongs to a host that is not
    // selected.
    int items = 1, start = 0;
    const HostTable& table = state::hostTable;
    for (int slot = 0; slot < usedSlots(table); ++slot) {
        const HostEntry& host = table.hosts[slot];
        // Skipped hosts make item numbers and slots drift apart: with slots 0 and 2 selected, item
        // 1 is slot 0 and item 2 is slot 2. hostOfCombo records the match.
        if (host.selected == 0) continue;
        char name[kHostNameLength + 1];
        std::memcpy(name, host.name, sizeof name);
        // Cuts the padding from the copy only; the register keeps its padded name, which
        // compareNames relies on. A name of nothing but spaces becomes empty.
        for (int n = kHostNameLength; n > 0 && name[n - 1] == ' '; --n) name[n - 1] = '\0';
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        if (slot == request.hostSlot) start = items;
        hostOfCombo[items++] = slot;
    }
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(start), 0);
    sortedBy = CallColumn::RunningTotal;
    descending = false;
    // `shown` may still hold the rows of an earlier opening; a count of 0 keeps fillList from
    // taking one of them as the picked call.
    shownCount = 0;
    // Comes last, because it reads the combo's selection, hostOfCombo and the sort order set
    // above.
    fillList(dialog);
}

// The table as shown, as tab-separated text with its heading.
void copyTable(HWND dialog) {
    std::string text;
    char row[kCallRowBytes];
    callTableHeading(row);
    text += row;
    text += "\r\n";
    // Follows `shown`, so the copy has the host filter and the order of the screen.
    for (int i = 0; i < shownCount; ++i) {
        callTableRow(calls.calls[shown[i]], state::hostTable, row);
        text += row;
        text += "\r\n";
    }
    SetClipboardText(dialog, text);
}

}  // namespace

void registerCallListDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL CALLLISTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            initDialog(dialog);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id >= IDC_CALLS_FIRST_COLUMN && id < IDC_CALLS_FIRST_COLUMN + kCallColumns) {
                // A second click on the same heading turns the order round.
                const auto by = static_cast<CallColumn>(id - IDC_CALLS_FIRST_COLUMN);
                // Has to be decided before sortedBy is overwritten. A new column starts ascending.
                // As the dialog opens ascending by running total, the first click on that heading
                // already gives descending.
                descending = by == sortedBy ? !descending : false;
                sortedBy = by;
                fillList(dialog);
                return TRUE;
            }
            switch (id) {
                case IDC_CALLS_HOST:
                    fillList(dialog);
                    return TRUE;
                case IDC_CALLS_LIST:
                    // The list sends other notifications too, and these leave the picked call as
                    // it was.
                    if (HIWORD(wParam) == LBN_SELCHANGE) showDetail(dialog);
                    return TRUE;
                case IDC_CALLS_COPY:
                    copyTable(dialog);
                    return TRUE;
                case IDC_CALLS_OK:
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
                case IDC_CALLS_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kHelpKeyword.view());
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}

int showCallListDialog(HWND owner, const CalendarDate& today, int monthOffset, int hostSlot) {
    // Stored before showDialog, since initDialog reads it while that call is still running.
    request = Request{today, monthOffset, hostSlot};
    return showDialog(kTemplateName, registerCallListDialog, owner, CALLLISTDLGPROC);
}

}  // namespace nuvo
