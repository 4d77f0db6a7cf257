// Modal dialogs made from registered templates (resources.h), and the operations on their
// controls.
#pragma once

#include <string_view>

#include "platform/types.h"
#include "platform/ui/window.h"

namespace platform {

// Creates the dialog and its controls, disables the owner, sends WM_INITDIALOG (a TRUE answer
// puts the focus on the first control that takes Tab), and lets the front end run it until
// EndDialog. Returns the EndDialog value, or -1 when the template is not registered or the
// dialog was destroyed without EndDialog. Esc and the close box send WM_COMMAND with IDCANCEL;
// Enter sends the focused push button's ID or else the default push button's.
int DialogBox(HINSTANCE instance, std::string_view templateName, HWND owner, DLGPROC procedure);
BOOL EndDialog(HWND dialog, int result);

HWND GetDlgItem(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, std::string_view text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Leading blanks, then decimal digits (after a '-' only when signed) up to the end of the text;
// anything else, an empty text or a number out of range gives 0 with *translated FALSE.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
// Checks `check` and unchecks every other button whose ID lies in first..last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

namespace detail {
// The innermost running modal dialog, or null.
HWND activeDialog();
HWND defaultPushButton(HWND dialog);
// The dialog manager's keys: Esc, Enter, Space, Tab and mnemonics. True when the key did
// something.
bool dialogKey(HWND dialog, UINT virtualKey, unsigned modifiers);
// The upper-case mnemonic of a text with '&' marks, or 0.
char mnemonicOf(std::string_view text);
}  // namespace detail

}  // namespace platform
