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

}  // namespace nuvo
