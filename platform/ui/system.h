// Message boxes, sounds, cursors, icons, help, the Open dialog, and what the program asks about
// its environment (version, program file).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "platform/ui/window.h"

namespace platform {

// Modal to the owner (disabled meanwhile); returns the button pressed. A front end's answer
// that the box does not offer counts as the box's cancel answer.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);
BOOL MessageBeep(UINT type);
// The answer a box gives when it is dismissed without a choice: Cancel where there is one, else
// No, else Abort, else OK.
int cancelAnswer(UINT type);
bool boxOffers(UINT type, int button);

// Puts `text` (Shift-JIS, lines ended by CR LF) on the clipboard as text, as OpenClipboard,
// EmptyClipboard, SetClipboardData with CF_TEXT and CloseClipboard do together. FALSE when
// the front end keeps no clipboard.
BOOL SetClipboardText(HWND owner, std::string_view text);

// Standard cursors only (no instance): IDC_ARROW, IDC_IBEAM, IDC_WAIT.
HCURSOR LoadCursor(HINSTANCE instance, int id);
HCURSOR SetCursor(HCURSOR cursor);  // returns the previous one
HICON LoadIcon(HINSTANCE instance, std::string_view name);

// HELP_KEY and HELP_PARTIALKEY take a keyword; the other commands none.
BOOL WinHelp(HWND owner, std::string_view helpFile, UINT command, std::string_view keyword = {});
// The form with the platform's integer data, as the commands without a keyword pass it
// (HELP_CONTENTS, 0). The data carries no keyword: the keyword commands get an empty one.
BOOL WinHelp(HWND owner, std::string_view helpFile, UINT command, DWORD data);

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    LPCSTR lpstrFilter = nullptr;  // pairs of display text and pattern, each NUL-ended; "\0\0" ends
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;     // 1-based; 0 means the first
    LPSTR lpstrFile = nullptr;  // in: the starting name; out: the chosen path
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;  // out: the name without its folder
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr;
};

// TRUE when a file was chosen and its path fits lpstrFile; on cancel (or a path too long for
// the buffer) FALSE with the buffers unchanged.
BOOL GetOpenFileName(OPENFILENAME* request);
// The filter pairs (display text, pattern) of a request.
std::vector<std::pair<std::string, std::string>> openFileFilters(const OPENFILENAME& request);

// Low byte: major version, high byte: minor version (3.10 unless set).
DWORD GetVersion();
// The program file's full path (Shift-JIS) into the buffer; returns the bytes copied.
int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);
void setReportedVersion(DWORD version);
void setModuleFileName(std::string_view path);

}  // namespace platform
