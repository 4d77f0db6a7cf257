// The reader of the call-history log: every well-formed line of phone.txt (and, when asked,
// of its previous generation phone.bak before it) mapped to its day of the displayed period,
// its host found or registered, charged by the tariffs and added to the 64 host tallies.
//
// A log line is 63 characters and CR LF, its fields at the bytes of records/log_line.h: the
// host name in bytes 0-28, the date at 30, 35 and 38, the start time at 45, the end time at 55,
// and CR at byte 63. A line of the same columns ended by LF alone (LF at byte 63, no CR before
// it) is read as well; a 62-character line with CR LF is damaged and passed over.
//
// A line whose date is no day of the calendar (month outside 1..12, day 0, a day past the
// month's length in its year) is counted in linesRead and booked nowhere: it neither ends the
// reading nor decides noOlderData, which the first line of a real date decides.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/run_state.h"
#include "platform/types.h"
#include "records/records.h"

namespace nuvo {

// The reader's flags logPathCancelled, noOlderData and linesRead are in core/run_state.h.

// Asks the user for the log's path when it cannot be opened: the shell's path dialog, shown
// modal to `owner` with `prompt` over `path` (the current path, NUL-terminated, in a buffer of
// `pathSize` bytes). Returns the ID of the button that closed it; with kPathDialogOk the
// buffer holds the new path. Without a prompt installed (the default; the shell installs the
// path dialog at start-up) every question counts as Cancel.
using LogPathPrompt = int (*)(platform::HWND owner, const char* prompt, char* path, int pathSize);
inline constexpr int kPathDialogOk = 301;
void setLogPathPrompt(LogPathPrompt prompt) noexcept;

// The backup's path: the extension within the last three characters becomes "bak", or, with
// no dot there, the last three characters do ("phone.txt" and "phone.tx" give "phone.bak").
// Returns 0 when the path is shorter than three characters or the name does not fit `size`.
int backupPathOf(const char* logPath, char* backup, std::size_t size) noexcept;

// Reads the log named by PhoneTxt into the tallies for the period that begins at
// `periodStart`, whose calendar `totals` holds. Returns 0 only when registering a new host
// could not write the settings file; a missing log reads as an empty one.
int readCallLog(platform::HWND owner, const CalendarDate& periodStart, const PeriodTotals& totals);

// Adds the lines of one open file, from its current position to its end or to the first line
// after the period, continuing the reading that readCallLog began (linesRead, noOlderData and
// whether a line of a real date has been met). The tallies are not cleared here. 1, or 0 as
// readCallLog.
int readLogFile(platform::HWND owner, platform::HFILE file, const CalendarDate& periodStart,
                const PeriodTotals& totals);

// The date of the log's newest line: the latest date of a well-formed line, of any host, in
// the log named by PhoneTxt and, with ReadBak, its backup. A date that no calendar has (a
// month 13, a 30 February) is no date. Returns 0, leaving `newest` as it was, when neither
// file opens or holds such a line. Asks nothing and changes no tally or flag.
int newestLineDate(CalendarDate& newest);

}  // namespace nuvo
