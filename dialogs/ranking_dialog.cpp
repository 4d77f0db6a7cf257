#include "dialogs/ranking_dialog.h"

#include "core/run_state.h"
#include "dialogs/call_list_dialog.h"
#include "dialogs/show_dialog.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/user.h"

namespace nuvo {

using namespace platform;

namespace {

constexpr std::string_view kTemplateName = "RankingDlgBox";

// Rows of the table, 12 dialog units apart under the two column headers.
constexpr int rowY(int row) {
    return 22 + 12 * row;
}

// One row: rank, name, value and share, ID offsets from the first row's controls.
// clang-format off
#define NUVO_RANK_ROW(r)                                                                                 \
    {IDC_RANK_FIRST_RANK + (r), ControlKind::Static, u8" ", SS_RIGHT, 8, rowY(r), 14, 8},                \
    {IDC_RANK_FIRST_NAME + (r), ControlKind::Static, u8" ", SS_LEFT | SS_NOPREFIX, 26, rowY(r), 120, 8}, \
    {IDC_RANK_FIRST_VALUE + (r), ControlKind::Static, u8" ", SS_RIGHT, 148, rowY(r), 50, 8},             \
    {IDC_RANK_FIRST_SHARE + (r), ControlKind::Static, u8" ", SS_RIGHT, 200, rowY(r), 44, 8}
// The button that lists the row's calls; after OK, which keeps the focus and Enter.
#define NUVO_RANK_CALLS(r) \
    {IDC_RANK_FIRST_CALLS + (r), ControlKind::PushButton, u8"明細", 0, 252, rowY(r) - 1, 26, 10}

constexpr DialogControl kControls[] = {
    {-1, ControlKind::Static, u8"ホスト名", SS_LEFT, 26, 8, 60, 8},
    {IDC_RANK_HEADER, ControlKind::Static, u8" ", SS_RIGHT, 138, 8, 60, 8},
    {-1, ControlKind::BlackFrame, u8"", 0, 4, 18, 244, 76},
    NUVO_RANK_ROW(0),
    NUVO_RANK_ROW(1),
    NUVO_RANK_ROW(2),
    NUVO_RANK_ROW(3),
    NUVO_RANK_ROW(4),
    {IDC_RANK_OTHERS_LABEL, ControlKind::Static, u8" ", SS_RIGHT | SS_NOPREFIX, 26, rowY(5), 120, 8},
    {IDC_RANK_OTHERS_VALUE, ControlKind::Static, u8" ", SS_RIGHT, 148, rowY(5), 50, 8},
    {IDC_RANK_OTHERS_SHARE, ControlKind::Static, u8" ", SS_RIGHT, 200, rowY(5), 44, 8},
    {IDC_RANK_OK, ControlKind::DefPushButton, u8"OK", WS_GROUP, 117, 100, 50, 14},
    NUVO_RANK_CALLS(0),
    NUVO_RANK_CALLS(1),
    NUVO_RANK_CALLS(2),
    NUVO_RANK_CALLS(3),
    NUVO_RANK_CALLS(4),
};
// clang-format on
#undef NUVO_RANK_ROW
#undef NUVO_RANK_CALLS

constexpr DialogTemplate kTemplate = {
    kTemplateName, u8"ホスト別詳細", u8"ＭＳ Ｐゴシック", 9, 40, 30, 284, 120, kControls,
};

// What the dialog shows, set by showRankingDialog for the one dialog open at a time.
const CalendarDate* shownPeriod = nullptr;
const PeriodTotals* shownTotals = nullptr;
std::optional<CallListPeriod> callsPeriod;
int rowHost[kRankedRows];  // the host slot of each row shown

// Every text comes from the ranking of the accounting library, which a report shares.
void fill(HWND dialog) {
    const Settings& s = state::settings;
    Ranking ranking;
    rankHosts(state::hostTable, state::hostTallies, s.viewMode, ranking);
    const CalendarDate period = shownPeriod ? *shownPeriod : CalendarDate{};
    // Without the period's calendar the access month is not known: the period's month is shown.
    PeriodCalendar calendar{};
    if (shownTotals != nullptr) calendar = shownTotals->calendar;
    const bool access = s.BillStart != 0 && shownTotals != nullptr;
    if (!access) {
        calendar.accessYear = period.year;
        calendar.accessMonth = period.month;
    }
    RankingTexts texts;
    rankingTexts(ranking, state::hostTable, s.viewMode, period, calendar, s.StartDay,
                 s.BillStart != 0, texts);
    SetWindowText(dialog, texts.title);
    if (!texts.header.empty()) SetDlgItemText(dialog, IDC_RANK_HEADER, texts.header);
    for (int r = 0; r < kRankedRows; ++r) {
        // A row's calls, when the row shows a host and the period is known.
        const bool listed = r < texts.rows && callsPeriod.has_value();
        rowHost[r] = r < ranking.count ? ranking.entries[r].host : -1;
        EnableWindow(GetDlgItem(dialog, IDC_RANK_FIRST_CALLS + r), listed ? TRUE : FALSE);
        ShowWindow(GetDlgItem(dialog, IDC_RANK_FIRST_CALLS + r), r < texts.rows ? SW_SHOW : SW_HIDE);
    }
    for (int r = 0; r < texts.rows; ++r) {
        SetDlgItemText(dialog, IDC_RANK_FIRST_RANK + r, texts.row[r].rank);
        SetDlgItemText(dialog, IDC_RANK_FIRST_NAME + r, texts.row[r].name);
        SetDlgItemText(dialog, IDC_RANK_FIRST_VALUE + r, texts.row[r].value);
        SetDlgItemText(dialog, IDC_RANK_FIRST_SHARE + r, texts.row[r].share);
    }
    SetDlgItemText(dialog, IDC_RANK_OTHERS_LABEL, texts.othersLabel);
    SetDlgItemText(dialog, IDC_RANK_OTHERS_VALUE, texts.othersValue);
}

}  // namespace

void registerRankingDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL RANKINGDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            fill(dialog);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == IDC_RANK_OK || id == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            if (id >= IDC_RANK_FIRST_CALLS && id < IDC_RANK_FIRST_CALLS + kRankedRows) {
                const int host = rowHost[id - IDC_RANK_FIRST_CALLS];
                if (callsPeriod && host >= 0)
                    showCallListDialog(dialog, callsPeriod->today, callsPeriod->monthOffset, host);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

int showRankingDialog(HWND owner, const CalendarDate& periodStart, const PeriodTotals& totals,
                      std::optional<CallListPeriod> calls) {
    shownPeriod = &periodStart;
    shownTotals = &totals;
    callsPeriod = calls;
    const int result = showDialog(kTemplateName, registerRankingDialog, owner, RANKINGDLGPROC);
    shownPeriod = nullptr;
    shownTotals = nullptr;
    callsPeriod.reset();
    return result;
}

}  // namespace nuvo
