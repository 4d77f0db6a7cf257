// The monthly budget in the window: the share of it that the current period's forecast bill
// reaches, in the title after the start-up date, and the warning box when the bill passes a
// threshold the user has not been told of yet in this period.
#pragma once

#include "shell/shell_state.h"

namespace nuvo {

// The title of the start-up: "NUVO [1996年11月20日]", the start-up date.
void setMainTitle(const ShellState& shell);

// After the figures of the shown period changed (a pass, a new discount service, a new
// budget): the title anew, with the budget share after the date while the current period is
// shown and a budget is set; and the warning of a threshold newly passed, remembered in
// BudgetWarned before the box opens, so that it is shown once.
void tellBudget(ShellState& shell);

}  // namespace nuvo
