// What a person does, as a front end reports it to the model. Each entry point treats the
// action as the platform would: a disabled window, a window under a modal dialog and a greyed
// or disabled menu item take nothing, and mouse input over a disabled child window goes to its
// parent. Each returns true when something took the action.
#pragma once

#include <string_view>

#include "platform/types.h"
#include "platform/ui/window.h"

namespace platform::input {

// A mouse click on a control: buttons press, others take the focus.
bool click(HWND control);
bool clickListItem(HWND list, int index, unsigned modifiers = ModNone);
bool doubleClickListItem(HWND list, int index);
bool chooseComboItem(HWND combo, int index);
// Replaces the text of an edit, as selecting all and typing does (Shift-JIS).
bool typeText(HWND edit, std::string_view text);
// A key pressed with the modifiers. In a modal dialog the dialog's keys act at once; elsewhere
// the key is queued for the focus window (or the active window), where the message loop's
// accelerators meet it.
bool pressKey(UINT virtualKey, unsigned modifiers = ModNone);
bool chooseMenuItem(HWND window, UINT id);
// At a point of the window's client area; the deepest enabled child there takes it.
bool clickAt(HWND window, POINT client, unsigned modifiers = ModNone);
bool doubleClickAt(HWND window, POINT client, unsigned modifiers = ModNone);
// Frame actions on a top-level window.
bool moveWindow(HWND window, int x, int y);
bool resizeWindow(HWND window, int width, int height);  // limited by WM_GETMINMAXINFO
bool minimise(HWND window);
bool restore(HWND window);
bool close(HWND window);  // the close box

// The file the window watches (SetFileWatch) has changed: its message is posted, unless one is
// waiting already. False when the window watches no file.
bool fileChanged(HWND window);

// Handles the posted messages, pending paints and requests of other instances to come to the
// front now; front ends call it inside their modal loops.
void pumpPostedMessages();

}  // namespace platform::input
