// "CompareDlgBox": every discount service for the displayed period, ranked from the cheapest
// bill, with the best choice of target hosts beside the marked one, the sums over the last
// periods, and a button that makes the chosen line's service (and, for a best choice, its
// target hosts) the one in force. Saving is the caller's, as for the discount-service dialog.
#pragma once

#include "core/plan_comparison.h"
#include "core/plan_texts.h"
#include "platform/types.h"

namespace nuvo {

enum PlanComparisonDialogId : int {
    IDC_PLAN_PERIOD = 440,
    IDC_PLAN_HEAD_NAME = 441,  // the heads of the ranking's columns
    IDC_PLAN_HEAD_BILL = 448,
    IDC_PLAN_HEAD_BALANCE = 449,
    IDC_PLAN_HEAD_YEAR = 450,
    IDC_PLAN_LIST = 442,
    IDC_PLAN_DETAIL = 443,
    IDC_PLAN_SUMMARY = 444,
    IDC_PLAN_USE = 445,
    IDC_PLAN_OK = 446,
    IDC_PLAN_HELP = 447,
};

inline constexpr char kPlanComparisonTemplate[] = "CompareDlgBox";

void registerPlanComparisonDialog();

platform::BOOL PLANDLGPROC(platform::HWND dialog, platform::UINT message,
                           platform::WPARAM wParam, platform::LPARAM lParam);

// Runs the dialog modal to `owner` over `comparison` and its `texts`, opened on the cheapest
// line. 1 when its button changed `Service` or a host's `discountTarget` in the run state, 0
// otherwise (also when closed), -1 when it could not be shown.
int showPlanComparisonDialog(platform::HWND owner, const PlanComparison& comparison,
                             const PlanTexts& texts);

}  // namespace nuvo
