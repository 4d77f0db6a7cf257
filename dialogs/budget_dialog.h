// The budget "BudgetDlgBox": the monthly budget in yen that the forecast bill is held against
// (0: none). It changes the setting in memory only; the caller saves it (saveBudget) and
// shows the share anew.
#pragma once

#include "platform/types.h"

namespace nuvo {

enum BudgetDialogId : int {
    IDC_BUDGET_YEN = 440,
    IDC_BUDGET_OK = 441,
    IDC_BUDGET_CANCEL = 442,
    IDC_BUDGET_HELP = 443,
    IDC_BUDGET_NOTE = 444,
};

void registerBudgetDialog();

platform::BOOL BUDGETDLGPROC(platform::HWND dialog, platform::UINT message,
                             platform::WPARAM wParam, platform::LPARAM lParam);

// Runs the dialog modal to `owner` over the settings of the running program. 1 when OK set a
// budget other than the one in force, 0 otherwise (also Cancel), -1 when it could not be shown.
int showBudgetDialog(platform::HWND owner);

}  // namespace nuvo
