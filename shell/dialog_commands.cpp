// The commands that open a dialog and act on what it changed: saving, going back to the
// current period and redrawing.
#include <cstring>

#include "core/log_reader.h"
#include "core/period.h"
#include "core/period_series.h"
#include "core/plan_comparison.h"
#include "core/plan_texts.h"
#include "core/run_state.h"
#include "core/totals.h"
#include "dialogs/message_boxes.h"
#include "platform/file.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/user.h"
#include "settings/settings.h"
#include "core/calendar.h"
#include "shell/commands.h"
#include "shell/navigation.h"
#include "dialogs/about_dialog.h"
#include "dialogs/budget_dialog.h"
#include "dialogs/call_list_dialog.h"
#include "dialogs/discount_service_dialog.h"
#include "dialogs/environment_dialog.h"
#include "dialogs/host_selection_dialog.h"
#include "dialogs/host_settings_dialog.h"
#include "dialogs/log_path_dialog.h"
#include "dialogs/month_dialog.h"
#include "dialogs/plan_comparison_dialog.h"
#include "dialogs/ranking_dialog.h"
#include "shell/recalculate.h"
#include "shell/resources.h"
#include "tariffs/discount.h"
#include "views/host_banner.h"
#include "views/push_buttons.h"
#include "views/service_caption.h"
#include "views/regions.h"

namespace nuvo {

using namespace platform;

namespace {

const SjisText kLogPathPrompt(u8"集計する通話履歴ファイルのパス名を指定して下さい。");
const SjisText kBadPath(u8"パス名が不正です。\nもう一度指定しなおして下さい。");
const SjisText kSaveFailed(u8"環境の保存に失敗しました。");
const SjisText kHostSaveFailed(
    u8"ホストの設定を保存できませんでした。\nNUVO.INI は変更されていません。");

bool opensForReading(const char* path) {
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) return false;
    _lclose(file);
    return true;
}

}  // namespace

void logPathCommand(ShellState& shell) {
    Settings& settings = state::settings;
    char old[sizeof settings.PhoneTxt];
    std::memcpy(old, settings.PhoneTxt, sizeof old);
    // The dialog shows a rejected path again, so the user can correct it.
    char path[sizeof settings.PhoneTxt];
    std::memcpy(path, settings.PhoneTxt, sizeof path);
    for (;;) {
        const int button = askForLogPath(shell.main, kLogPathPrompt.c_str(), path, sizeof path);
        if (button != IDC_PATH_OK) {
            std::memcpy(settings.PhoneTxt, old, sizeof old);
            break;
        }
        path[sizeof path - 1] = '\0';
        std::memcpy(settings.PhoneTxt, path, sizeof path);
        if (opensForReading(settings.PhoneTxt)) break;
        ShowWarning(shell.main, kBadPath.view());
    }
    if (lstrcmpi(settings.PhoneTxt, old) == 0) return;

    showBusy();
    returnNotice(shell);
    backToCurrentPeriod(shell);
    // Only remembered for the next start; this run goes on with the new path either way.
    saveLogPath(settings);
    clearGraphArea(shell.main, shell.surface);
    logPathCancelled = 0;
    if (!recalculateShown(shell)) return;
    previousPeriodStateFull(shell);
    UpdateWindow(shell.main);
}

void hostSelectionCommand(ShellState& shell) {
    if (showHostSelectionDialog(shell.main) <= 0) return;
    showBusy();
    clearGraphArea(shell.main, shell.surface);
    clearHostBanner(shell.main, shell.surface);
    if (!recalculateShown(shell)) return;
    drawHostBanner(shell.main, shell.surface, shell.fonts);
    // The per-host detail tells nothing more when exactly one host is aggregated.
    const bool oneHost = aggregatedHost >= 0 && aggregatedHost < kHostCapacity;
    EnableWindow(GetDlgItem(shell.main, kButtonHostDetail), oneHost ? FALSE : TRUE);
    EnableMenuItem(shell.menu, IDM_HOST_DETAIL, MF_BYCOMMAND | (oneHost ? MF_GRAYED : MF_ENABLED));
    UpdateWindow(shell.main);
}

void hostDetailCommand(ShellState& shell) {
    showRankingDialog(shell.main, shell.periodStart, shell.totals,
                      CallListPeriod{shell.today, shell.MonthOffset});
}

void callListCommand(ShellState& shell) {
    showCallListDialog(shell.main, shell.today, shell.MonthOffset, -1);
}

void environmentCommand(ShellState& shell) {
    Settings& settings = state::settings;
    const Settings before = settings;
    if (showEnvironmentDialog(shell.main) <= 0) return;
    if (!saveEnvironment(settings)) {
        // The new values stay in effect for this run.
        ShowWarning(shell.main, kSaveFailed.view());
        return;
    }
    const bool periodChanged = settings.StartDay != before.StartDay ||
                               settings.ReadBak != before.ReadBak ||
                               settings.BillStart != before.BillStart;
    const bool feesShown = settings.AddKotei != before.AddKotei &&
                           (settings.viewMode == ViewMode::AccessCharges || shell.yearView);
    if (!periodChanged && settings.ChangeScale == before.ChangeScale && !feesShown) return;
    if (periodChanged) {
        returnNotice(shell);
        backToCurrentPeriod(shell);
    }
    showBusy();
    clearGraphArea(shell.main, shell.surface);
    clearServiceCaption(shell.main, shell.surface);
    if (!recalculateShown(shell)) return;
    drawServiceCaption(shell.main, shell.surface, shell.fonts);
    previousPeriodStateFull(shell);
    UpdateWindow(shell.main);
}

void hostSettingsCommand(ShellState& shell) {
    const int oldCount = state::hostTable.NumofNet;
    if (showHostSettingsDialog(shell.main) <= 0) return;
    showBusy();
    if (!saveHostRegister(state::hostTable, oldCount)) {
        // The file keeps the old register whole; the new one counts for this run, and the
        // tallies must follow it, since a deletion moves hosts to other slots.
        showArrow();
        ShowWarning(shell.main, kHostSaveFailed.view());
        showBusy();
    }
    clearGraphArea(shell.main, shell.surface);
    if (!recalculateShown(shell)) return;
    UpdateWindow(shell.main);
}

namespace {

// After a dialog changed the service in force or its targets in memory: one write of Service
// and every NetServ, the discount sums anew, and the panel and caption redrawn; no reading.
void takeNewDiscountService(ShellState& shell) {
    showBusy();
    if (!saveDiscountService(state::settings, state::hostTable)) {
        showArrow();
        ShowWarning(shell.main, kSaveFailed.view());
        return;
    }
    if (serviceUsesTargetHosts(state::settings.Service)) sumDiscountTargets(shell.totals);
    clearServiceCaption(shell.main, shell.surface);
    if (shell.yearView) {
        // Every period's bill changes, and its discount sums are the reading's.
        clearGraphArea(shell.main, shell.surface);
        if (!readShownYear(shell)) return;
        showBusy();
    } else {
        clearSummaryArea(shell.main, shell.surface);
        redrawSummaryPanel(shell.main, shell.surface, state::settings, shell.periodStart,
                           shell.totals, shell.fonts);
    }
    drawServiceCaption(shell.main, shell.surface, shell.fonts);
    showArrow();
    UpdateWindow(shell.main);
    shell.budgetDue = true;  // the bill with the new service
}

}  // namespace

void discountServiceCommand(ShellState& shell) {
    if (showDiscountServiceDialog(shell.main) <= 0) return;
    takeNewDiscountService(shell);
}

void planComparisonCommand(ShellState& shell) {
    // Large records, one comparison open at a time.
    static PeriodSeries series;
    static PlanComparison comparison;
    static PlanTexts texts;
    showBusy();
    const Settings& settings = state::settings;
    // The twelve periods ending with the displayed one, in one pass over the log.
    const PeriodSeries* year = computePeriodSeries(settings, state::hostTable, shell.today,
                                                   -shell.MonthOffset, kSeriesPeriods, series) == 1
                                   ? &series
                                   : nullptr;
    const PeriodForecast forecast = lastReadingForecast(settings, shell.periodStart, shell.totals);
    comparePlans(shell.totals, forecast, shell.periodStart, settings.Service, state::hostTable,
                 state::hostTallies, year, comparison);
    planTexts(comparison, shell.totals, shell.periodStart, settings.StartDay, state::hostTable,
              year, texts);
    showArrow();
    if (showPlanComparisonDialog(shell.main, comparison, texts) <= 0) return;
    takeNewDiscountService(shell);
}

void aboutCommand(ShellState& shell) {
    showAboutDialog(shell.main);
}

void chooseMonthCommand(ShellState& shell) {
    CalendarDate current{};
    periodStartFor(shell.today, state::settings.StartDay, current);
    CalendarDate chosen = shell.periodStart;
    if (showMonthDialog(shell.main, shell.periodStart, current, kEarliestYear, chosen) <= 0)
        return;
    showPeriodAt(shell, offsetOfMonth(shell, chosen.year, chosen.month));
}

void budgetCommand(ShellState& shell) {
    Settings& settings = state::settings;
    const std::int32_t before = settings.Budget;
    if (showBudgetDialog(shell.main) <= 0) return;
    if (!saveBudget(settings)) {
        // The new budget stays in effect for this run.
        ShowWarning(shell.main, kSaveFailed.view());
    }
    // A new budget starts the warnings of the period over, also when it could not be saved.
    if (settings.Budget != before) settings.BudgetWarned = BudgetMark{};
    shell.budgetDue = true;
}

}  // namespace nuvo
