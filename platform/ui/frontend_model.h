// What a front end reads of the windowing model: the records behind the handles and a few
// questions about them. Only front ends include this; application code reaches windows through
// the platform calls alone (user.h).
#pragma once

#include <vector>

#include "platform/types.h"
#include "platform/ui/frontend.h"
#include "platform/ui/window_object.h"

namespace platform::model {

// The live record behind a handle, or null for a destroyed or foreign handle.
const WindowObject* window(HWND hwnd);
// The program's main window: the first live top-level window of an application class that is
// not a dialog; null before it exists and after it is destroyed.
HWND mainWindow();
// Live top-level windows (main window, dialogs) in creation order.
std::vector<HWND> topLevelWindows();
// The innermost running modal dialog, or null.
HWND activeDialog();
bool isTopLevel(HWND hwnd);
bool isDialog(HWND hwnd);
// The class name of a window ("BUTTON", "NUVO", ...), empty for a foreign handle.
std::string_view className(HWND hwnd);
// BS_PUSHBUTTON, BS_AUTOCHECKBOX, ... of a button; 0 for other windows.
DWORD buttonType(HWND hwnd);
// The frame, caption and menu bar around the client area, as the model counts them.
RECT nonClientInsets(HWND hwnd);
// True when the window and its ancestors are visible and enabled.
bool reachable(HWND hwnd);
// The file the window watches (SetFileWatch), empty for none.
std::string_view watchedFile(HWND hwnd);

// Delivers waiting bring-to-front requests of other instances (FrontEnd::bringToFront) and
// returns the descriptors to watch for more. The main loop and pumpPostedMessages call it too; a
// front end calls it when one of the descriptors becomes readable.
std::vector<int> serviceInstanceChannels();

}  // namespace platform::model
