/*
 * Turns the current period's forecast bill into a percentage in the window title and, when a
 * threshold is newly passed, a warning box. tellBudget computes the share once and gives the same
 * figures to the title and the warning. The options, including the mark of what was already told,
 * are shared through state::settings, while period and totals come from the shell.
 */
#include "shell/budget_notice.h"

#include <cstdio>

#include "core/budget.h"
#include "core/period.h"
#include "core/run_state.h"
#include "dialogs/message_boxes.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"

namespace nuvo {

using namespace platform;

namespace {

const SjisText kTitleFormat(u8"NUVO [%d年%d月%d日]");
const SjisText kShareFormat(u8"  予算比 %lu%%");
const SjisText kBillWithService(u8"請求予想");
const SjisText kBillWithoutService(u8"合計予想");
const SjisText kPartPassedFormat(u8"今月の%sが予算の %d%% を超えました。\n%s %ld円 / 予算 %ld円");
const SjisText kAllPassedFormat(u8"今月の%sが予算を超えました。\n%s %ld円 / 予算 %ld円");

// A past period or an unset budget gives the empty share, which titleWith shows as the date alone.
BudgetShare currentShare(const ShellState& shell) {
    const Settings& settings = state::settings;
    if (shell.MonthOffset != 0 || settings.Budget <= 0) return BudgetShare{};
    const PeriodForecast forecast =
        lastReadingForecast(settings, shell.periodStart, shell.totals);
    return budgetShare(settings.Budget, budgetedBill(forecast, settings.Service));
}

void titleWith(const ShellState& shell, const BudgetShare& share) {
    char title[96];
    int length = std::snprintf(title, sizeof title, kTitleFormat.c_str(), shell.today.year,
                               shell.today.month, shell.today.day);
    // snprintf returns the length the full text would have had, so the upper check keeps title +
    // length inside the buffer.
    if (share.budget > 0 && length > 0 && length < static_cast<int>(sizeof title)) {
        // Whole percent, rounded down: 905 tenths show as 90.
        std::snprintf(title + length, sizeof title - length, kShareFormat.c_str(),
                      static_cast<unsigned long>(share.tenths / 10));
    }
    SetWindowText(shell.main, title);
}

void warn(const ShellState& shell, const BudgetShare& share, std::int16_t threshold) {
    const SjisText& bill = state::settings.Service != 0 ? kBillWithService : kBillWithoutService;
    char text[160];
    const long yen = share.forecastBill;
    const long budget = share.budget;
    // The text for 100 has no place for the threshold, so each format needs its own argument list.
    if (threshold >= 100) {
        std::snprintf(text, sizeof text, kAllPassedFormat.c_str(), bill.c_str(), bill.c_str(),
                      yen, budget);
    } else {
        std::snprintf(text, sizeof text, kPartPassedFormat.c_str(), bill.c_str(),
                      static_cast<int>(threshold), bill.c_str(), yen, budget);
    }
    ShowWarning(shell.main, text);
}

}  // namespace

void setMainTitle(const ShellState& shell) {
    titleWith(shell, BudgetShare{});
}

void tellBudget(ShellState& shell) {
    const BudgetShare share = currentShare(shell);
    titleWith(shell, share);
    Settings& settings = state::settings;
    const std::int16_t threshold =
        thresholdToWarn(share, settings.BudgetWarned, shell.periodStart);
    // The title is already renewed here, even when there is nothing to warn of.
    if (threshold == 0) return;
    // Remembered first: a failed write only means that the next start may tell it again. A
    // run that nobody attends tells nobody, so the next start tells it.
    settings.BudgetWarned = budgetMarkOf(shell.periodStart, threshold);
    if (!shell.unattended) saveBudgetWarned(settings);
    warn(shell, share, threshold);
}

}  // namespace nuvo
