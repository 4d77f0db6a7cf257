// Everything the user can ask of the main window: the menu commands, the shortcuts that give
// them, the push buttons, and a double-click on the window; with the shared sequences that the
// commands use (busy cursor, fatal stop, return notice, back to the current period).
#pragma once

#include "platform/types.h"
#include "shell/shell_state.h"

namespace nuvo {

// Runs the command of a WM_COMMAND (a menu item, a shortcut or a push button, whose ID is the
// menu command's plus 100). False for an ID that is no command of the main window.
bool runCommand(ShellState& shell, platform::UINT id);

// A left-button double-click at a client point: back to the current period, unless the point
// lies on the 前月 button or the current period is shown already.
void doubleClick(ShellState& shell, int x, int y);

// The log changed (WM_NUVO_LOG_CHANGED): with the current period shown it is read again and
// repainted, as at start-up (a log that is gone brings the path dialog, a new host the
// registration); with a past period shown nothing moves. While a dialog or a box is open the
// change waits for it to close (afterCommand posts it again).
void followLog(ShellState& shell);

// The shared sequences.
void showBusy();
void showArrow();
// The error box, then the main window is destroyed; the caller returns at once and touches no
// shell state any more.
void fatalStop(ShellState& shell);
// With a past period shown: the notice that the current period comes back; MonthOffset 0.
void returnNotice(ShellState& shell);
// The period MonthOffset periods before the current one and its access month, set up by the
// one set-up that `nuvo report` uses too (core/period.h).
void setUpShownPeriod(ShellState& shell);
// MonthOffset 0 and the current period set up, with 次月 and 今月 closed.
void backToCurrentPeriod(ShellState& shell);
// The recalculation pass with the arrow after it; false after a fatal stop.
bool recalculateShown(ShellState& shell);
// 前月 from noOlderData: the button enabled or disabled, the item enabled or disabled (drawn
// normally, not greyed); before 1990 both stay closed (the item greyed), as 前月 left them.
void previousPeriodStateFull(ShellState& shell);
// The graph and then the summary panel from the current totals, without reading the log; in
// the year view its graph and panel from the series read last.
void redrawFigures(ShellState& shell);
// Shows the period `offset` periods before the current one (0: the current one) as the
// navigation does: 次月 and 今月 open or closed, the access month moved along, 前月 from the
// reading (full form). No notice: the user chose the period.
void showPeriodAt(ShellState& shell, int offset);
// The offset of the period that begins in year/month from the current one, held to the
// periods the navigation reaches: from January 1990 to the current one.
int offsetOfMonth(const ShellState& shell, int year, int month);
// In the year view: the series read anew, without the displayed period, and drawn; false after
// a fatal stop.
bool readShownYear(ShellState& shell);

// The dialog commands.
void logPathCommand(ShellState& shell);
void hostSelectionCommand(ShellState& shell);
void hostDetailCommand(ShellState& shell);
void environmentCommand(ShellState& shell);
void hostSettingsCommand(ShellState& shell);
void discountServiceCommand(ShellState& shell);
void planComparisonCommand(ShellState& shell);
void aboutCommand(ShellState& shell);
void budgetCommand(ShellState& shell);
void chooseMonthCommand(ShellState& shell);
void callListCommand(ShellState& shell);
void newestPeriodCommand(ShellState& shell);

}  // namespace nuvo
