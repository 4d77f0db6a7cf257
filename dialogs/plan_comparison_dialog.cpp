/*
 * Shows a ranking of discount services and can put the selected one in force.
 * showPlanComparisonDialog lends the caller's comparison and texts to the dialog through two
 * file-wide pointers for as long as it runs. A list position serves as the index into both the
 * display texts and the comparison's rows, so the two must keep the same order. Selecting a line
 * refreshes its detail text, while the use button or a double click writes the choice straight
 * into the run state and closes the dialog.
 */
#include "dialogs/plan_comparison_dialog.h"

#include "core/help_file.h"
#include "core/run_state.h"
#include "dialogs/show_dialog.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"

namespace nuvo {

using namespace platform;

namespace {

// The ranking's columns line up in the fixed-pitch face: a byte is 4 dialog units wide. The
// list adds its frame and the margin of its items in front of the text, its scroll bar after.
constexpr int kListX = 6;
constexpr int kTextX = kListX + 3;
constexpr int kListWidth = 4 * kPlanRowBytes + 24;
constexpr int kHeadWidth = 40;  // a head of up to ten bytes, clear of the one before

// The head of a value column, right-aligned over the column's end.
constexpr int headX(int column) {
    // The control's right edge lands on the column's end: for a column ending at byte 50 it starts
    // at 9 + 200 - 40 = 169 and ends at 209, where the 50th byte of the text ends.
    return kTextX + 4 * kPlanColumnEnds[column] - kHeadWidth;
}

// clang-format off
constexpr DialogControl kControls[] = {
    {IDC_PLAN_PERIOD, ControlKind::Static, u8" ", SS_LEFT | SS_NOPREFIX, 6, 6, kListWidth, 8},
    {IDC_PLAN_HEAD_NAME, ControlKind::Static, u8" ", SS_LEFT | SS_NOPREFIX, kTextX + 4 * kPlanNameColumn, 18, 4 * 42, 8},
    {IDC_PLAN_HEAD_BILL, ControlKind::Static, u8" ", SS_RIGHT | SS_NOPREFIX, headX(0), 18, kHeadWidth, 8},
    {IDC_PLAN_HEAD_BALANCE, ControlKind::Static, u8" ", SS_RIGHT | SS_NOPREFIX, headX(1), 18, kHeadWidth, 8},
    {IDC_PLAN_HEAD_YEAR, ControlKind::Static, u8" ", SS_RIGHT | SS_NOPREFIX, headX(2), 18, kHeadWidth, 8},
    {IDC_PLAN_LIST, ControlKind::ListBox, u8"", LBS_NOTIFY, kListX, 28, kListWidth, 116},
    {IDC_PLAN_DETAIL, ControlKind::Static, u8" ", SS_LEFT | SS_NOPREFIX, 6, 148, kListWidth, 24},
    {IDC_PLAN_SUMMARY, ControlKind::Static, u8" ", SS_LEFT | SS_NOPREFIX, 6, 176, kListWidth, 40},
    {IDC_PLAN_USE, ControlKind::PushButton, u8"このサービスにする(&U)", WS_GROUP, 6, 220, 96, 14},
    {IDC_PLAN_OK, ControlKind::DefPushButton, u8"OK", 0, kListWidth + 6 - 112, 220, 54, 14},
    {IDC_PLAN_HELP, ControlKind::PushButton, u8"&Help", 0, kListWidth + 6 - 54, 220, 54, 14},
};
// clang-format on

constexpr DialogTemplate kTemplate = {
    kPlanComparisonTemplate, u8"割引サービスの比較", u8"ＭＳ ゴシック", 9, 20, 20,
    kListWidth + 12, 240, kControls,
};

const SjisText kHelpKeyword{u8"割引サービスの比較ダイアログボックス"};

// What the dialog shows, set by showPlanComparisonDialog for the one dialog open at a time.
const PlanComparison* shownComparison = nullptr;
const PlanTexts* shownTexts = nullptr;

int currentRow(HWND dialog) {
    const LRESULT row = SendDlgItemMessage(dialog, IDC_PLAN_LIST, LB_GETCURSEL, 0, 0);
    // Turns both a missing selection, which the list reports as a negative value, and a position
    // past the rows into -1, so callers have one case to test.
    return row >= 0 && row < shownTexts->rowCount ? static_cast<int>(row) : -1;
}

void showRow(HWND dialog) {
    const int row = currentRow(dialog);
    SetDlgItemText(dialog, IDC_PLAN_DETAIL, row < 0 ? " " : shownTexts->detail[row]);
    // Without a valid row there is nothing to apply, so the button is disabled along with the
    // blank detail.
    EnableWindow(GetDlgItem(dialog, IDC_PLAN_USE), row >= 0);
}

void initDialog(HWND dialog) {
    SetDlgItemText(dialog, IDC_PLAN_PERIOD, shownTexts->title);
    // The control IDs are not consecutive, so this table maps them; its order must match that of
    // the heads in PlanTexts, and it needs an entry for each column.
    constexpr int kHeads[] = {IDC_PLAN_HEAD_NAME, IDC_PLAN_HEAD_BILL, IDC_PLAN_HEAD_BALANCE,
                              IDC_PLAN_HEAD_YEAR};
    for (int i = 0; i < PlanTexts::kColumns; ++i)
        SetDlgItemText(dialog, kHeads[i], shownTexts->head[i][0] ? shownTexts->head[i] : " ");
    for (int i = 0; i < shownTexts->rowCount; ++i)
        SendDlgItemMessage(dialog, IDC_PLAN_LIST, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(shownTexts->row[i]));
    // Selects the first line, the cheapest. With no rows this selects nothing, and showRow then
    // leaves the detail blank and the button disabled.
    SendDlgItemMessage(dialog, IDC_PLAN_LIST, LB_SETCURSEL, 0, 0);
    SetDlgItemText(dialog, IDC_PLAN_SUMMARY, shownTexts->summary);
    showRow(dialog);
}

// The chosen line's service in force; a best choice also marks exactly its hosts.
void useRow(HWND dialog) {
    const int row = currentRow(dialog);
    if (row < 0) return;
    const PlanRow& r = shownComparison->rows[row];
    int changed = 0;
    // Other kinds of row switch the service alone and leave the hosts' marks as they are.
    if (r.targets == PlanTargets::Best) {
        const TargetChoice& best = shownComparison->plans[r.service].best;
        HostTable& table = state::hostTable;
        for (int slot = 0; slot < usedSlots(table); ++slot) {
            std::int16_t target = 0;
            // A slot becomes 1 if it occurs anywhere in the best choice, otherwise 0. With best
            // slots 0 and 2 out of four used, the marks become 1, 0, 1, 0, so hosts marked earlier
            // but not chosen are cleared.
            for (int i = 0; i < best.count; ++i) target |= best.slots[i] == slot ? 1 : 0;
            // The comparison must come before the assignment below, or no difference would ever be
            // seen. Marks of 1, 0, 0, 0 against the example above differ at slot 2, which sets
            // changed to 1.
            changed |= table.hosts[slot].discountTarget != target;
            table.hosts[slot].discountTarget = target;
        }
    }
    if (state::settings.Service != r.service) {
        state::settings.Service = r.service;
        changed = 1;
    }
    // Choosing what is already in force ends with 0, so the caller has nothing to save.
    EndDialog(dialog, changed);
}

}  // namespace

void registerPlanComparisonDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL PLANDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            initDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_PLAN_LIST:
                    showRow(dialog);
                    // The row's texts are refreshed first, because useRow ends the dialog.
                    if (HIWORD(wParam) == LBN_DBLCLK) useRow(dialog);
                    return TRUE;
                case IDC_PLAN_USE:
                    useRow(dialog);
                    return TRUE;
                // OK only closes the dialog. As the default button it also takes Enter, so neither
                // Enter nor Escape applies the selected line.
                case IDC_PLAN_OK:
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
                case IDC_PLAN_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kHelpKeyword.view());
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

int showPlanComparisonDialog(HWND owner, const PlanComparison& comparison,
                             const PlanTexts& texts) {
    // Only addresses are kept, so both objects must outlive the dialog. They have to be set before
    // it starts, since its setup reads them, and are cleared afterwards so that no pointer to the
    // caller's data remains.
    shownComparison = &comparison;
    shownTexts = &texts;
    const int result =
        showDialog(kPlanComparisonTemplate, registerPlanComparisonDialog, owner, PLANDLGPROC);
    shownComparison = nullptr;
    shownTexts = nullptr;
    return result;
}

}  // namespace nuvo
