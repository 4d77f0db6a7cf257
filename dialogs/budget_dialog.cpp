/*
 * Lets the user edit the monthly budget held in state::settings. The dialog procedure fills the
 * field from the setting when the box opens, and ok() checks the entry, stores it and ends the
 * dialog. The result tells the caller whether the value differs from before; Cancel leaves the
 * setting untouched.
 */
#include "dialogs/budget_dialog.h"

#include "core/help_file.h"
#include "core/run_state.h"
#include "dialogs/message_boxes.h"
#include "dialogs/show_dialog.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"

namespace nuvo {

using namespace platform;

namespace {

constexpr std::string_view kTemplateName = "BudgetDlgBox";

// clang-format off
constexpr DialogControl kControls[] = {
    {-1, ControlKind::Static, u8"毎月の予算(&B)", SS_LEFT, 8, 10, 56, 8},
    {IDC_BUDGET_YEN, ControlKind::Edit, u8"", ES_RIGHT, 66, 8, 48, 12},
    {-1, ControlKind::Static, u8"円", SS_LEFT, 118, 10, 12, 8},
    {IDC_BUDGET_NOTE, ControlKind::Static,
     u8"請求予想が予算の80%、90%、100%を超えると、期間ごとに一度ずつお知らせします。\n0 は予算なしです。",
     SS_LEFT | SS_NOPREFIX, 8, 28, 136, 32},
    {IDC_BUDGET_OK, ControlKind::DefPushButton, u8"OK", WS_GROUP, 152, 8, 50, 14},
    {IDC_BUDGET_CANCEL, ControlKind::PushButton, u8"Cancel", 0, 152, 26, 50, 14},
    {IDC_BUDGET_HELP, ControlKind::PushButton, u8"&Help", 0, 152, 50, 50, 14},
};
// clang-format on

constexpr DialogTemplate kTemplate = {
    kTemplateName, u8"予算の設定", u8"ＭＳ Ｐゴシック", 9, 40, 30, 210, 70, kControls,
};

const SjisText kHelpKeyword{u8"予算の設定ダイアログボックス"};
const SjisText kBadBudget{u8"予算が不正です。\n0～9999999 の数字を入力して下さい。"};

// An empty field takes the budget away, as 0 does.
bool isBlank(HWND dialog) {
    // Only the ASCII space counts as blank, so "   " gives true, while a field with any other
    // character gives false and is left to the number check.
    char text[32] = {};
    GetDlgItemText(dialog, IDC_BUDGET_YEN, text, sizeof text);
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != ' ') return false;
    return true;
}

void ok(HWND dialog) {
    BOOL translated = FALSE;
    const UINT yen = GetDlgItemInt(dialog, IDC_BUDGET_YEN, &translated, FALSE);
    // GetDlgItemInt reports failure for an empty field as it does for letters. The two are told
    // apart here: a blank field is accepted with the 0 that the failed call returned.
    if (!translated && isBlank(dialog)) translated = TRUE;
    // The limit itself is accepted. On a refusal the dialog stays open and the setting keeps its
    // old value.
    if (!translated || yen > static_cast<UINT>(kBudgetLimit)) {
        ShowWarning(dialog, kBadBudget.view());
        SetFocus(GetDlgItem(dialog, IDC_BUDGET_YEN));
        // Selects the first seven characters, the length of the largest number the message allows,
        // so that typing replaces them.
        SendDlgItemMessage(dialog, IDC_BUDGET_YEN, EM_SETSEL, 0, 7);
        return;
    }
    Settings& s = state::settings;
    // Compared before the assignment, which would erase the difference. Entering 3000 while 3000
    // is in force ends the dialog with 0.
    const bool changed = static_cast<std::int32_t>(yen) != s.Budget;
    s.Budget = static_cast<std::int32_t>(yen);
    EndDialog(dialog, changed ? 1 : 0);
}

}  // namespace

void registerBudgetDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL BUDGETDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemInt(dialog, IDC_BUDGET_YEN, static_cast<UINT>(state::settings.Budget),
                          FALSE);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_BUDGET_OK:
                    ok(dialog);
                    return TRUE;
                case IDC_BUDGET_CANCEL:
                // The Cancel button has its own id, while Esc arrives as IDCANCEL; both end with
                // 0.
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
                case IDC_BUDGET_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kHelpKeyword.view());
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

int showBudgetDialog(HWND owner) {
    return showDialog(kTemplateName, registerBudgetDialog, owner, BUDGETDLGPROC);
}

}  // namespace nuvo
