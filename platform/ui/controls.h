// The platform's own controls: buttons, statics, edits, list boxes and drop-down lists, as window
// classes "BUTTON", "STATIC", "EDIT", "LISTBOX" and "COMBOBOX". Internal to the windowing layer;
// programs reach them through messages and the dialog operations.
#pragma once

#include <span>

#include "platform/ui/ui_state.h"

namespace platform::detail {

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT comboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT dialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

bool isClass(const WindowObject& w, std::string_view className);
DWORD buttonType(const WindowObject& w);
bool isAutoRadioButton(const WindowObject& w);
// The controls of the group that `control` belongs to, among its siblings: from the nearest
// WS_GROUP control at or before it up to the next WS_GROUP control. Empty without a parent.
std::span<const HWND> groupOf(HWND control);
// Tells the parent of a control, as WM_COMMAND with the control's ID and the code.
void notifyParent(HWND control, WORD code);

// What a person's action does to a control; the caller has checked that it takes input.
// Push, check and radio buttons: the button's own change, then BN_CLICKED.
bool pressButton(HWND button);
// A click on a list item with the modifier keys held; LBN_SELCHANGE when the list notifies.
bool clickListItem(HWND list, int index, unsigned modifiers);
bool doubleClickListItem(HWND list, int index);
bool chooseComboItem(HWND combo, int index);
// An arrow key in a list or drop-down list that has the focus: the selection (in a list of
// several selections only the caret) moves one item by `delta`, stopping at the ends, and the
// parent hears of a change as after a click.
bool stepListItem(HWND list, int delta);
// Home and End (to the first or last item) and, in a list of extended selection, Shift with an
// arrow (one item by `delta`, extending from the anchor): the selection moves as a click on the
// item there would, with Shift when `extend`; in a list of several selections only the caret
// moves. Nothing happens at the ends.
enum class ListJump { First, Last, Step };
bool jumpListItem(HWND list, ListJump jump, int delta, bool extend);
bool stepComboItem(HWND combo, int delta);
bool replaceEditText(HWND edit, std::string_view text);

}  // namespace platform::detail
