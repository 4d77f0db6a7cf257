/*
 * Carries out the main window's menu and button commands. runCommand turns a button's id into its
 * menu command and dispatches it. The period commands change MonthOffset, which counts periods
 * back from the current one, then set up the period, clear the graph, recalculate and adjust the
 * controls, in that order. View changes redraw from figures already held in the shell, except that
 * entering the year view reads its series. When recalculateShown or readShownYear returns false
 * the main window has been destroyed, and the caller must return without touching it.
 */
#include "shell/commands.h"

#include <algorithm>
#include <cstring>

#include "core/calendar.h"
#include "core/help_file.h"
#include "core/log_reader.h"
#include "core/period.h"
#include "core/run_state.h"
#include "dialogs/message_boxes.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"
#include "shell/main_window.h"
#include "shell/navigation.h"
#include "shell/recalculate.h"
#include "shell/resources.h"
#include "views/mode_lamps.h"
#include "views/push_buttons.h"
#include "views/regions.h"

namespace nuvo {

using namespace platform;

namespace {

const SjisText kPassFailed(u8"集計結果表示の際にエラーが発生しました。\nNUVO を終了します。");
const SjisText kBackToCurrent(u8"今月の表示に戻って再計算します。");
const SjisText kNoCalls(u8"通話履歴ファイルに通話の記録がありません。");

HWND button(const ShellState& shell, int id) {
    return GetDlgItem(shell.main, id);
}

void setItem(const ShellState& shell, UINT id, UINT flags) {
    EnableMenuItem(shell.menu, id, MF_BYCOMMAND | flags);
}

void previousPeriod(ShellState& shell) {
    showBusy();
    // The way forward needs opening only on the step from 0 to 1; on further steps back it is open
    // already.
    if (++shell.MonthOffset == 1) {
        EnableWindow(button(shell, kButtonNextPeriod), TRUE);
        setItem(shell, IDM_NEXT_PERIOD, MF_ENABLED);
        setItem(shell, IDM_CURRENT_PERIOD, MF_ENABLED);
    }
    setUpShownPeriod(shell);
    clearGraphArea(shell.main, shell.surface);
    if (!recalculateShown(shell)) return;
    // This command only ever closes the way back; 次月 and 今月 open it again.
    if (!olderPeriodReachable(shell.periodStart, noOlderData != 0)) {
        EnableWindow(button(shell, kButtonPreviousPeriod), FALSE);
        setItem(shell, IDM_PREVIOUS_PERIOD, MF_GRAYED);
    }
    UpdateWindow(shell.main);
}

void nextPeriod(ShellState& shell) {
    showBusy();
    // Needs a MonthOffset above 0: from 0 the step would give -1 and ask for a period after the
    // current one. On reaching 0, backToCurrentPeriod closes the forward controls and sets up the
    // period itself.
    if (--shell.MonthOffset == 0) {
        backToCurrentPeriod(shell);
    } else {
        setUpShownPeriod(shell);
    }
    clearGraphArea(shell.main, shell.surface);
    if (!recalculateShown(shell)) return;
    // The mirror of previousPeriod: a step forward can only open the way back, so an unreachable
    // older period leaves the controls as they are.
    if (olderPeriodReachable(shell.periodStart, noOlderData != 0)) {
        EnableWindow(button(shell, kButtonPreviousPeriod), TRUE);
        setItem(shell, IDM_PREVIOUS_PERIOD, MF_ENABLED);
    }
    UpdateWindow(shell.main);
}

void currentPeriod(ShellState& shell) {
    showBusy();
    backToCurrentPeriod(shell);
    clearGraphArea(shell.main, shell.surface);
    if (!recalculateShown(shell)) return;
    // The return may come from any distance, so the way back is set in both directions instead of
    // only opened or closed.
    previousPeriodStateFull(shell);
    UpdateWindow(shell.main);
}

void viewMode(ShellState& shell, ViewMode mode) {
    Settings& settings = state::settings;
    if (mode == settings.viewMode) return;
    showBusy();
    // Must run before settings.viewMode changes, as the old mode tells which item to uncheck. The
    // menu ids follow the order of ViewMode: mode 2 is IDM_CALL_CHARGES + 2.
    CheckMenuItem(shell.menu, IDM_CALL_CHARGES + static_cast<UINT>(settings.viewMode),
                  MF_BYCOMMAND | MF_UNCHECKED);
    settings.viewMode = mode;
    CheckMenuItem(shell.menu, IDM_CALL_CHARGES + static_cast<UINT>(mode),
                  MF_BYCOMMAND | MF_CHECKED);
    drawModeLamps(shell.main, shell.surface, mode);
    clearGraphArea(shell.main, shell.surface);
    redrawFigures(shell);
    UpdateWindow(shell.main);
}

// The daily graph or the year view in the left half; the displayed period stays as it is.
void yearView(ShellState& shell) {
    showBusy();
    shell.yearView = !shell.yearView;
    CheckMenuItem(shell.menu, IDM_YEAR_VIEW,
                  MF_BYCOMMAND | (shell.yearView ? MF_CHECKED : MF_UNCHECKED));
    clearGraphArea(shell.main, shell.surface);
    // Entering the year view needs its series read first. Leaving it draws from shell.totals,
    // which recalculateShown hands to the year's pass too, so no new pass is needed.
    if (shell.yearView) {
        if (!readShownYear(shell)) return;
    } else {
        redrawFigures(shell);
    }
    UpdateWindow(shell.main);
}

void help(const ShellState& shell, UINT id) {
    switch (id) {
        case IDM_HELP_CONTENTS:
            WinHelp(shell.main, HelpFilePath, HELP_CONTENTS, DWORD{0});
            break;
        case IDM_HELP_SEARCH:
            // Opens the keyword search with nothing typed.
            WinHelp(shell.main, HelpFilePath, HELP_PARTIALKEY, std::string_view(""));
            break;
        // runCommand sends only the three help ids here, so this is IDM_HELP_ON_HELP.
        default:
            WinHelp(shell.main, "winhelp.hlp", HELP_HELPONHELP, DWORD{0});
            break;
    }
}

// Id 224 is left out, so that runCommand neither moves the focus nor shifts the id for it.
bool isPushButton(UINT id) {
    return id >= kButtonPreviousPeriod && id <= kButtonConnectCount && id != 224;
}

}  // namespace

// The wait cursor is taken back by recalculateShown, redrawFigures or readShownYear, so a command
// that shows it has to end in one of them.
void showBusy() {
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

void showArrow() {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// After this shell.main no longer names a window; the functions that call it return false to tell
// their callers so.
void fatalStop(ShellState& shell) {
    ShowError(shell.main, kPassFailed.view());
    DestroyWindow(shell.main);
}

void returnNotice(ShellState& shell) {
    if (shell.MonthOffset == 0) return;
    messageBoxWithSound(shell.main, kBackToCurrent.view(), "NUVO", MB_OK | MB_ICONASTERISK);
    // Only the offset is reset. The period start, the totals and the forward controls still belong
    // to the past period until backToCurrentPeriod runs.
    shell.MonthOffset = 0;
}

void setUpShownPeriod(ShellState& shell) {
    // MonthOffset grows into the past while setUpPeriod takes a signed step, so an offset of 3 is
    // passed as -3.
    setUpPeriod(shell.today, -shell.MonthOffset, state::settings, shell.periodStart, shell.totals);
}

void backToCurrentPeriod(ShellState& shell) {
    EnableWindow(button(shell, kButtonNextPeriod), FALSE);
    setItem(shell, IDM_NEXT_PERIOD, MF_GRAYED);
    setItem(shell, IDM_CURRENT_PERIOD, MF_GRAYED);
    // Must come before setUpShownPeriod, which reads the offset.
    shell.MonthOffset = 0;
    setUpShownPeriod(shell);
}

// The full pass behind every change of period and behind followLog. It expects the period to be
// set up and the graph area cleared, and passes the totals to either kind of view.
bool recalculateShown(ShellState& shell) {
    const int ok =
        shell.yearView
            ? recalculateYear(shell.main, shell.surface, state::settings, shell.today,
                              -shell.MonthOffset, shell.periodStart, shell.totals, shell.series,
                              shell.fonts)
            : recalculate(shell.main, shell.surface, state::settings, shell.periodStart,
                          shell.totals, shell.fonts);
    // The arrow comes back before the result is tested, so that the error box does not open under
    // the wait cursor.
    showArrow();
    if (!ok) {
        fatalStop(shell);
        return false;
    }
    shell.budgetDue = true;
    // The log as named now: the path dialog of the reading may have changed it.
    SetFileWatch(shell.main, state::settings.PhoneTxt, WM_NUVO_LOG_CHANGED);
    return true;
}

void followLog(ShellState& shell) {
    // A past period ignores the change altogether; it is not even marked as pending.
    if (shell.MonthOffset != 0) return;
    // Under a dialog or a box (the main window is disabled then) the figures it shows stay.
    if (!IsWindowEnabled(shell.main)) {
        shell.logChangePending = true;
        return;
    }
    // Cleared before the pass, not after it, so that a change noted while the pass has a dialog
    // open is not lost.
    shell.logChangePending = false;
    showBusy();
    // As at start-up: a log that has gone is asked for again, even after an earlier Cancel.
    logPathCancelled = 0;
    clearGraphArea(shell.main, shell.surface);
    if (!recalculateShown(shell)) return;
    previousPeriodStateFull(shell);
    UpdateWindow(shell.main);
}

// Sets the way back whichever state it was in, for callers that may arrive at a period from
// anywhere.
void previousPeriodStateFull(ShellState& shell) {
    const bool none = noOlderData != 0;
    // The environment command redraws a past period in place: at the oldest period the way
    // back stays closed, as 前月 left it.
    const bool reachable = olderPeriodReachable(shell.periodStart, none);
    EnableWindow(button(shell, kButtonPreviousPeriod), reachable ? TRUE : FALSE);
    setItem(shell, IDM_PREVIOUS_PERIOD, none ? MF_DISABLED : reachable ? MF_ENABLED : MF_GRAYED);
}

// Counts whole months between period starts: from 1996-11 back to 1996-08 is 23963 - 23960 = 3. A
// month after the current period gives 0, and one before January of kEarliestYear gives the oldest
// offset.
int offsetOfMonth(const ShellState& shell, int year, int month) {
    CalendarDate current{};
    periodStartFor(shell.today, state::settings.StartDay, current);
    const int offset = (current.year * 12 + current.month) - (year * 12 + month);
    const int oldest = (current.year * 12 + current.month) - (kEarliestYear * 12 + 1);
    // The inner max keeps the upper bound from falling below 0, as std::clamp is undefined when
    // its bounds are reversed.
    return std::clamp(offset, 0, std::max(oldest, 0));
}

void showPeriodAt(ShellState& shell, int offset) {
    showBusy();
    if (offset == 0) {
        backToCurrentPeriod(shell);
    } else {
        // Tested while MonthOffset still holds the old period: only a jump away from the current
        // one has to open the forward controls.
        if (shell.MonthOffset == 0) {
            EnableWindow(button(shell, kButtonNextPeriod), TRUE);
            setItem(shell, IDM_NEXT_PERIOD, MF_ENABLED);
            setItem(shell, IDM_CURRENT_PERIOD, MF_ENABLED);
        }
        shell.MonthOffset = static_cast<std::int16_t>(offset);
        setUpShownPeriod(shell);
    }
    clearGraphArea(shell.main, shell.surface);
    if (!recalculateShown(shell)) return;
    previousPeriodStateFull(shell);
    UpdateWindow(shell.main);
}

void newestPeriodCommand(ShellState& shell) {
    CalendarDate newest{};
    if (!newestLineDate(newest)) {
        messageBoxWithSound(shell.main, kNoCalls.view(), "NUVO", MB_OK | MB_ICONASTERISK);
        return;
    }
    CalendarDate start{};
    // The line's date is turned into the start of its billing period first, because offsetOfMonth
    // compares the months in which periods start. A log line dated after the current period leads
    // to the current one.
    periodStartFor(newest, state::settings.StartDay, start);
    const int offset = offsetOfMonth(shell, start.year, start.month);
    if (offset == shell.MonthOffset) return;  // shown already
    showPeriodAt(shell, offset);
}

// Draws what the last pass or year reading left in the shell, so those figures must belong to the
// shown period.
void redrawFigures(ShellState& shell) {
    if (shell.yearView) {
        redrawYear(shell.main, shell.surface, state::settings, shell.series, shell.fonts);
    } else {
        redrawFromTotals(shell.main, shell.surface, state::settings, shell.periodStart,
                         shell.totals, shell.fonts);
    }
    showArrow();
}

// Fills only the series; the totals and budgetDue stay as they were.
bool readShownYear(ShellState& shell) {
    const int ok = readYear(shell.main, shell.surface, state::settings, shell.today,
                            -shell.MonthOffset, shell.series, shell.fonts);
    showArrow();
    if (!ok) {
        fatalStop(shell);
        return false;
    }
    return true;
}

// Returns false only for an id it does not know. True means the command was taken, even if it
// failed and destroyed the window.
bool runCommand(ShellState& shell, UINT id) {
    if (isPushButton(id)) {
        // Give the keyboard back, so that the shortcuts work after a click.
        SetFocus(shell.main);
        // Each button's id lies kButtonCommandOffset above its menu command, so both share one
        // case below.
        id -= kButtonCommandOffset;
    }
    switch (id) {
        case IDM_LOG_PATH:
            logPathCommand(shell);
            return true;
        case IDM_EXIT:
            DestroyWindow(shell.main);
            return true;
        case IDM_PREVIOUS_PERIOD:
            previousPeriod(shell);
            return true;
        case IDM_NEXT_PERIOD:
            nextPeriod(shell);
            return true;
        case IDM_CURRENT_PERIOD:
            currentPeriod(shell);
            return true;
        case IDM_CALL_CHARGES:
        case IDM_ACCESS_CHARGES:
        case IDM_CONNECT_TIME:
        case IDM_CONNECT_COUNT:
            viewMode(shell, static_cast<ViewMode>(id - IDM_CALL_CHARGES));
            return true;
        case IDM_YEAR_VIEW:
            yearView(shell);
            return true;
        case IDM_HELP_CONTENTS:
        case IDM_HELP_SEARCH:
        case IDM_HELP_ON_HELP:
            help(shell, id);
            return true;
        case IDM_HOST_SELECTION:
            hostSelectionCommand(shell);
            return true;
        case IDM_HOST_DETAIL:
            hostDetailCommand(shell);
            return true;
        case IDM_ENVIRONMENT:
            environmentCommand(shell);
            return true;
        case IDM_HOST_SETTINGS:
            hostSettingsCommand(shell);
            return true;
        case IDM_DISCOUNT_SERVICE:
            discountServiceCommand(shell);
            return true;
        case IDM_PLAN_COMPARISON:
            planComparisonCommand(shell);
            return true;
        case IDM_ABOUT:
            aboutCommand(shell);
            return true;
        case IDM_BUDGET:
            budgetCommand(shell);
            return true;
        case IDM_CHOOSE_MONTH:
            chooseMonthCommand(shell);
            return true;
        case IDM_NEWEST_PERIOD:
            newestPeriodCommand(shell);
            return true;
        case IDM_CALL_LIST:
            callListCommand(shell);
            return true;
        default:
            return false;
    }
}

void doubleClick(ShellState& shell, int x, int y) {
    // A disabled child window lets its clicks through to the parent, so without this test fast
    // clicking on a closed button there would jump to the current period.
    if (insideArea(kPreviousButtonArea, x, y)) return;
    if (shell.MonthOffset != 0) SendMessage(shell.main, WM_COMMAND, IDM_CURRENT_PERIOD, 0);
}

}  // namespace nuvo
