#include "dialogs/ranking_dialog.h"

#include "core/state.h"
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
#define NUVO_RANK_ROW(r)                                                                      \
    {IDC_RANK_FIRST_RANK + (r), ControlKind::Static, u8" ", SS_RIGHT, 8, rowY(r), 14, 8},     \
        {IDC_RANK_FIRST_NAME + (r), ControlKind::Static, u8" ", SS_LEFT | SS_NOPREFIX, 26,    \
         rowY(r), 120, 8},                                                                    \
        {IDC_RANK_FIRST_VALUE + (r), ControlKind::Static, u8" ", SS_RIGHT, 148, rowY(r), 50, \
         8},                                                                                  \
    {                                                                                         \
        IDC_RANK_FIRST_SHARE + (r), ControlKind::Static, u8" ", SS_RIGHT, 200, rowY(r), 44, 8 \
    }

constexpr DialogControl kControls[] = {
    {-1, ControlKind::Static, u8"ホスト名", SS_LEFT, 26, 8, 60, 8},
    {IDC_RANK_HEADER, ControlKind::Static, u8" ", SS_RIGHT, 138, 8, 60, 8},
    {-1, ControlKind::BlackFrame, u8"", 0, 4, 18, 244, 76},
    NUVO_RANK_ROW(0),
    NUVO_RANK_ROW(1),
    NUVO_RANK_ROW(2),
    NUVO_RANK_ROW(3),
    NUVO_RANK_ROW(4),
    {IDC_RANK_OTHERS_LABEL, ControlKind::Static, u8" ", SS_RIGHT | SS_NOPREFIX, 26, rowY(5), 120,
     8},
    {IDC_RANK_OTHERS_VALUE, ControlKind::Static, u8" ", SS_RIGHT, 148, rowY(5), 50, 8},
    {IDC_RANK_OTHERS_SHARE, ControlKind::Static, u8" ", SS_RIGHT, 200, rowY(5), 44, 8},
    {IDC_RANK_OK, ControlKind::DefPushButton, u8"OK", WS_GROUP, 101, 100, 50, 14},
};
#undef NUVO_RANK_ROW

constexpr DialogTemplate kTemplate = {
    kTemplateName, u8"ホスト別詳細", u8"ＭＳ Ｐゴシック", 9, 40, 30, 252, 120, kControls,
};

const SjisText kHeaders[] = {
    SjisText{u8"通話料金(円)"},
    SjisText{u8"　課金額(円)"},
    SjisText{u8"接続時間(分)"},
    SjisText{u8"接続回数(回)"},
};
const SjisText kOthers{u8"(その他)"};
const SjisText kTitleOneMonth{u8"ホスト別詳細 [%d年%d月]"};
const SjisText kTitleAcrossYear{u8"ホスト別詳細 [%d年12月 ～ %d年1月]"};
const SjisText kTitleTwoMonths{u8"ホスト別詳細 [%d年%d月 ～ %d月]"};

// What the dialog shows, set by showRankingDialog for the one dialog open at a time.
const CalendarDate* shownPeriod = nullptr;
const PeriodTotals* shownTotals = nullptr;

// The graph's title rule: one month when the period is a calendar month or the access month
// is shown, else the two months the period spans.
void setTitle(HWND dialog) {
    const Settings& s = state::settings;
    const CalendarDate period = shownPeriod ? *shownPeriod : CalendarDate{};
    char title[128];
    if (s.StartDay == 1 || (s.BillStart != 0 && s.viewMode == ViewMode::AccessCharges)) {
        const bool access = s.BillStart != 0 && shownTotals != nullptr;
        wsprintfN(title, kTitleOneMonth.c_str(),
                  access ? shownTotals->calendar.accessYear : period.year,
                  access ? shownTotals->calendar.accessMonth : period.month);
    } else if (period.month == 12) {
        wsprintfN(title, kTitleAcrossYear.c_str(), period.year, period.year + 1);
    } else {
        wsprintfN(title, kTitleTwoMonths.c_str(), period.year, period.month, period.month + 1);
    }
    SetWindowText(dialog, title);
}

void setUnsigned(HWND dialog, int id, std::uint32_t value) {
    char text[16];
    wsprintfN(text, "%lu", value);  // a DWORD, as the formatter takes 'l'
    SetDlgItemText(dialog, id, text);
}

void fillRows(HWND dialog) {
    Ranking ranking;
    rankHosts(state::hostTable, state::hostTallies, state::settings.viewMode, ranking);
    std::uint32_t rest = ranking.total;
    for (int r = 0; r < kRankedRows && r < ranking.count; ++r) {
        const RankingEntry& e = ranking.entries[r];
        char text[64];
        wsprintfN(text, "%d.", r + 1);
        SetDlgItemText(dialog, IDC_RANK_FIRST_RANK + r, text);
        SetDlgItemText(dialog, IDC_RANK_FIRST_NAME + r, state::hostTable.hosts[e.host].name);
        setUnsigned(dialog, IDC_RANK_FIRST_VALUE + r, e.value);
        // The products are taken in 64 bits, so that a share of a large sum is still right.
        const std::uint64_t v = e.value, t = ranking.total;
        const auto p = static_cast<int>(v * 100 / t);
        const auto d = static_cast<int>(v * 1000 / t - 10 * static_cast<std::uint64_t>(p));
        wsprintfN(text, "(%3d.%1d %%)", p, d);
        SetDlgItemText(dialog, IDC_RANK_FIRST_SHARE + r, text);
        rest -= e.value;
    }
    SetDlgItemText(dialog, IDC_RANK_OTHERS_LABEL, kOthers.view());
    setUnsigned(dialog, IDC_RANK_OTHERS_VALUE, rest);
}

}  // namespace

std::uint32_t rankingValue(const HostTally& tally, ViewMode mode) noexcept {
    switch (mode) {
        case ViewMode::CallCharges:
            return tally.chargeTotal;
        case ViewMode::AccessCharges:
            return tally.accessChargeTotal;
        case ViewMode::ConnectTime:
            return minutesOf(tally.secondsTotal);
        case ViewMode::ConnectCount:
            return tally.countTotal;
    }
    return 0;
}

void rankHosts(const HostTable& table, const HostTally (&tallies)[kHostCapacity], ViewMode mode,
               Ranking& ranking) noexcept {
    ranking = Ranking{};
    const int hosts = table.NumofNet < kHostCapacity ? table.NumofNet : kHostCapacity;
    for (int i = 0; i < hosts; ++i) {
        const std::uint32_t v = table.hosts[i].selected ? rankingValue(tallies[i], mode) : 0;
        if (v == 0) continue;
        // Insertion that never passes an equal value, so the lower slot stays in front.
        int at = ranking.count++;
        while (at > 0 && ranking.entries[at - 1].value < v) {
            ranking.entries[at] = ranking.entries[at - 1];
            --at;
        }
        ranking.entries[at] = RankingEntry{static_cast<std::int16_t>(i), v};
        ranking.total += v;
    }
}

void registerRankingDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL RANKINGDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            setTitle(dialog);
            const auto mode = static_cast<int>(state::settings.viewMode);
            if (mode >= 0 && mode < 4) SetDlgItemText(dialog, IDC_RANK_HEADER, kHeaders[mode].view());
            fillRows(dialog);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_RANK_OK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

int showRankingDialog(HWND owner, const CalendarDate& periodStart, const PeriodTotals& totals) {
    if (findDialogResource(kTemplateName) == nullptr) registerRankingDialog();
    shownPeriod = &periodStart;
    shownTotals = &totals;
    const int result = DialogBox(nullptr, kTemplateName, owner, RANKINGDLGPROC);
    shownPeriod = nullptr;
    shownTotals = nullptr;
    return result;
}

}  // namespace nuvo
