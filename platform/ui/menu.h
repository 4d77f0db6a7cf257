// Menus and accelerator tables made from resource data (resources.h).
#pragma once

#include <string_view>

#include "platform/types.h"
#include "platform/ui/window.h"

namespace platform {

struct MenuItem;

// A fresh copy of the registered menu or table; null when none of that name is registered.
HMENU LoadMenu(HINSTANCE instance, std::string_view name);
HACCEL LoadAccelerators(HINSTANCE instance, std::string_view name);

HMENU GetMenu(HWND hwnd);
// By command ID (MF_BYCOMMAND is the only form). Both return the item's previous check or
// enable state, or -1 (as a DWORD / int) when no item has that ID.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags);
int EnableMenuItem(HMENU menu, UINT id, UINT flags);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);

// A key message addressed to `hwnd` or to one of its child windows that matches an entry of the
// table becomes WM_COMMAND (HIWORD of wParam = 1) to `hwnd`, unless the matching menu item is
// greyed or disabled, the window takes no input, or the window is minimised and the entry is a
// menu item's shortcut: then the key is swallowed and nothing happens. Returns 1 when the key
// was an accelerator, 0 otherwise.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

namespace detail {
// The item of that ID, or null.
MenuItem* findMenuItem(HMENU menu, UINT id);
bool menuCommandSelectable(HWND hwnd, UINT id);
}  // namespace detail

}  // namespace platform
