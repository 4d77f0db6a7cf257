// The dialog "SetPathDlgBox" that asks for the path of the call-history log, with the Open
// dialog behind its browse button. Its callers (the log reader, when the log does not open, and
// the log-path command) put the current path and their prompt into the shared buffers, run the
// dialog and decide what its result means.
#pragma once

#include "platform/types.h"

namespace nuvo {

inline constexpr int kPathBufferSize = 1024;

// IDs of the dialog's controls; the dialog ends with the ID of the button that closed it.
enum LogPathDialogId : int {
    IDC_PATH_EDIT = 300,
    IDC_PATH_OK = 301,
    IDC_PATH_BROWSE = 302,
    IDC_PATH_CANCEL = 303,
    IDC_PATH_PROMPT = 304,
    IDC_PATH_HELP = 305,
};

// The shared buffers: the path in and out, and the prompt shown above it.
extern char logPathBuffer[kPathBufferSize];
extern char logPathPrompt[256];

// Registers the template; done once before the dialog is first run.
void registerLogPathDialog();

platform::BOOL SETPATHDLGPROC(platform::HWND dialog, platform::UINT message,
                              platform::WPARAM wParam, platform::LPARAM lParam);

// The Open dialog on logPathBuffer, owned by `owner`; picking a file replaces the buffer,
// cancelling leaves it.
void ChooseLogFile(platform::HWND owner);

// Runs the dialog over `path` (a NUL-terminated buffer of `pathSize` bytes) with `prompt`, and
// returns the ID of the button that closed it. After OK `path` holds the edited path. A path
// too long for `path`, or for the dialog's own buffer, is never cut short: a warning says the
// path is not valid and the dialog is shown again with it (as much of it as the buffer holds),
// as for any path that does not open.
int askForLogPath(platform::HWND owner, const char* prompt, char* path, int pathSize);

}  // namespace nuvo
