/*
 * Lets the user pick a year and a month from two lists and tells the caller whether the pick
 * differs from the month on show. showMonthDialog fills the file-wide request before the dialog
 * runs, because the setup, the list filling and the OK handling all read from it. Changing the
 * year refills the month list, since the latest year may offer fewer than twelve months. On OK the
 * list positions are turned back into a year and month and written through request.chosen.
 */
#include "dialogs/month_dialog.h"

#include <algorithm>
#include <cstdio>

#include "core/help_file.h"
#include "dialogs/show_dialog.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"

namespace nuvo {

using namespace platform;

namespace {

constexpr std::string_view kTemplateName = "MonthDlgBox";

// clang-format off
constexpr DialogControl kControls[] = {
    {-1, ControlKind::Static, u8"表示する月(&M) :", SS_LEFT, 8, 10, 64, 8},
    {IDC_MONTH_YEAR, ControlKind::ComboBox, u8"", WS_GROUP, 74, 8, 36, 80},
    {-1, ControlKind::Static, u8"年", SS_LEFT, 112, 10, 10, 8},
    {IDC_MONTH_MONTH, ControlKind::ComboBox, u8"", WS_GROUP, 124, 8, 28, 80},
    {-1, ControlKind::Static, u8"月", SS_LEFT, 154, 10, 10, 8},
    {IDC_MONTH_RANGE, ControlKind::Static, u8" ", SS_LEFT | SS_NOPREFIX, 8, 28, 156, 32},
    {IDC_MONTH_OK, ControlKind::DefPushButton, u8"OK", WS_GROUP, 172, 8, 50, 14},
    {IDC_MONTH_CANCEL, ControlKind::PushButton, u8"Cancel", 0, 172, 26, 50, 14},
    {IDC_MONTH_HELP, ControlKind::PushButton, u8"&Help", 0, 172, 50, 50, 14},
};
// clang-format on

constexpr DialogTemplate kTemplate = {
    kTemplateName, u8"月の指定", u8"ＭＳ Ｐゴシック", 9, 40, 30, 230, 70, kControls,
};

const SjisText kHelpKeyword{u8"月の指定ダイアログボックス"};
const SjisText kRangeFormat{
    u8"%d年1月から%d年%d月までの月を選べます。集計開始日が 1 日でないときは、その月に始まる期間を表示します。"};

// What the one dialog open at a time works on, set by showMonthDialog.
struct Request {
    CalendarDate shown;
    CalendarDate latest;
    std::int16_t earliestYear;
    CalendarDate* chosen;
};
Request request{};
int monthsYear = 0;  // the year whose months the month list holds

int selected(HWND dialog, int id) {
    // With nothing selected the first entry counts, so callers can use the result as an offset
    // without a check.
    const LRESULT at = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    return at == CB_ERR ? 0 : static_cast<int>(at);
}

int lastMonthOf(int year) {
    // With a latest month of May 2024, 2024 offers 5 months and 2023 offers 12.
    return year >= request.latest.year ? request.latest.month : 12;
}

// The months of `year`, with `month` (held to them) selected.
void fillMonths(HWND dialog, int year, int month) {
    SendDlgItemMessage(dialog, IDC_MONTH_MONTH, CB_RESETCONTENT, 0, 0);
    const int last = lastMonthOf(year);
    for (int m = 1; m <= last; ++m) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", m);
        SendDlgItemMessage(dialog, IDC_MONTH_MONTH, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Entry 0 is month 1, hence the minus one. Moving from December to a year that ends in May
    // clamps 12 to 5 and selects entry 4.
    SendDlgItemMessage(dialog, IDC_MONTH_MONTH, CB_SETCURSEL,
                       static_cast<WPARAM>(std::clamp(month, 1, last) - 1), 0);
    monthsYear = year;
}

void initDialog(HWND dialog) {
    const int first = request.earliestYear;
    // Keeps at least one year in the list and the bounds of the clamp below in order, even when
    // the latest year lies before the earliest.
    const int last = std::max<int>(request.latest.year, first);
    for (int y = first; y <= last; ++y) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", y);
        SendDlgItemMessage(dialog, IDC_MONTH_YEAR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // A shown month before the first year opens on January of that year: July 2019 with a first
    // year of 2020 becomes January 2020. One after the last year keeps its month, which fillMonths
    // then limits.
    const int year = std::clamp<int>(request.shown.year, first, last);
    const int month = request.shown.year < first ? 1 : request.shown.month;
    SendDlgItemMessage(dialog, IDC_MONTH_YEAR, CB_SETCURSEL, static_cast<WPARAM>(year - first), 0);
    fillMonths(dialog, year, month);
    char range[192];
    std::snprintf(range, sizeof range, kRangeFormat.c_str(), first, request.latest.year,
                  request.latest.month);
    SetDlgItemText(dialog, IDC_MONTH_RANGE, range);
}

void ok(HWND dialog) {
    // Relies on initDialog adding consecutive years from earliestYear: with 2020 as the earliest,
    // entry 3 is 2023.
    const int year = request.earliestYear + selected(dialog, IDC_MONTH_YEAR);
    const int month = selected(dialog, IDC_MONTH_MONTH) + 1;
    // Compared with the month asked for, not the one the dialog opened on, so a clamped opening
    // month confirmed with OK counts as a change. The pick is stored in either case; just the
    // result tells them apart.
    const bool changed = year != request.shown.year || month != request.shown.month;
    request.chosen->year = static_cast<std::int16_t>(year);
    request.chosen->month = static_cast<std::int16_t>(month);
    EndDialog(dialog, changed ? 1 : 0);
}

}  // namespace

void registerMonthDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL MONTHDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            initDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_MONTH_YEAR: {
                    // Another year offers its own months, the month picked kept where it can be.
                    const int year = request.earliestYear + selected(dialog, IDC_MONTH_YEAR);
                    // The list sends other notifications besides a changed selection; refilling is
                    // needed only when the year really differs from the one the months belong to.
                    if (year != monthsYear)
                        fillMonths(dialog, year, selected(dialog, IDC_MONTH_MONTH) + 1);
                    return TRUE;
                }
                case IDC_MONTH_OK:
                    ok(dialog);
                    return TRUE;
                case IDC_MONTH_CANCEL:
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
                case IDC_MONTH_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kHelpKeyword.view());
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

int showMonthDialog(HWND owner, const CalendarDate& shown, const CalendarDate& latest,
                    std::int16_t earliestYear, CalendarDate& chosen) {
    // The dates are copied, but chosen is the caller's own object, so its pointer is dropped once
    // the dialog has closed.
    request = Request{shown, latest, earliestYear, &chosen};
    const int result = showDialog(kTemplateName, registerMonthDialog, owner, MONTHDLGPROC);
    request.chosen = nullptr;
    return result;
}

}  // namespace nuvo
