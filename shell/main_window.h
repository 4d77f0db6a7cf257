// The main window: its class, its procedure and the start-up of the window (the
// initialisation run while it is created), painting from the off-screen bitmap, the size
// limits, moving, closing and the destruction that saves the window position.
#pragma once

#include "platform/types.h"
#include "platform/ui/messages.h"
#include "shell/shell_state.h"

namespace nuvo {

// Posted by the platform when the log changed (SetFileWatch on PhoneTxt).
inline constexpr platform::UINT WM_NUVO_LOG_CHANGED = platform::WM_USER + 1;

// Texts of the start-up failures.
extern const char* const kCannotStartText;

// The window procedure works on this state; the entry attaches it before the window is
// created and detaches it when the message loop has ended.
void attachShell(ShellState* shell) noexcept;
// The attached state, for tests that look at a running program; null when none runs.
const ShellState* attachedShell() noexcept;

// The class "NUVO" with MAINWNDPROC, the icon, the arrow, a white background and NUVO_Menu.
platform::BOOL registerMainWindowClass(platform::HINSTANCE instance);

// The outer size that gives the 540 x 340 client area: two frames wide, and two frames and
// two menu-bar heights high (the caption counted as one more menu bar).
void computeWindowSize(ShellState& shell) noexcept;

// The help file beside the program file: the program's path with its last three characters,
// the extension after the dot, replaced by "HLP". A program file without a three-letter
// extension gets ".HLP" appended, so the help file still lies beside it and bears its name.
// Cut to `size` - 1 bytes.
void helpFilePathFor(const char* programPath, char* out, int size) noexcept;

platform::LRESULT MAINWNDPROC(platform::HWND window, platform::UINT message,
                              platform::WPARAM wParam, platform::LPARAM lParam);

}  // namespace nuvo
