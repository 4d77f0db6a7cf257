// Buttons and statics.
#include <algorithm>

#include "platform/ui/controls.h"

namespace platform::detail {

// Check state and click behaviour of buttons, with the class and group tests that other control
// code shares. A press, from pressButton's callers or BM_CLICK, changes checkState through
// setCheck and then reaches the parent as WM_COMMAND. isClass requires builtIn, so a program's own
// class named "BUTTON" does not match.
bool isClass(const WindowObject& w, std::string_view className) {
    return w.windowClass && w.windowClass->builtIn && w.windowClass->name == className;
}

DWORD buttonType(const WindowObject& w) {
    return w.style & BS_TYPEMASK;
}

bool isAutoRadioButton(const WindowObject& w) {
    return isClass(w, "BUTTON") && buttonType(w) == BS_AUTORADIOBUTTON;
}

// The span points into the parent's child list, so adding or removing children invalidates it.
// With children A (WS_GROUP), B, C (WS_GROUP), D, asking for B gives A and B; asking for C gives C
// and D.
std::span<const HWND> groupOf(HWND control) {
    WindowObject* w = live(control);
    WindowObject* parent = w ? live(w->parent) : nullptr;
    if (!parent) return {};
    const auto& kids = parent->children;
    auto pos = std::find(kids.begin(), kids.end(), control);
    if (pos == kids.end()) return {};
    auto first = pos;
    while (first != kids.begin() && !(live(*first)->style & WS_GROUP)) --first;
    auto last = pos + 1;
    while (last != kids.end() && !(live(*last)->style & WS_GROUP)) ++last;
    return {first, last};
}

void notifyParent(HWND control, WORD code) {
    WindowObject* w = live(control);
    if (!w || !w->parent) return;
    SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code),
                reinterpret_cast<LPARAM>(control));
}

namespace {

// An unchanged state returns early, so the front end is notified only of real changes.
void setCheck(HWND hwnd, UINT check) {
    WindowObject* w = live(hwnd);
    if (!w || w->checkState == check) return;
    w->checkState = check;
    notify(hwnd, WindowChange::Text);
}

// An automatic radio button unchecks the others of its group.
void uncheckGroupOthers(HWND button) {
    for (HWND sibling : groupOf(button)) {
        if (sibling != button && isAutoRadioButton(*live(sibling))) {
            setCheck(sibling, BST_UNCHECKED);
        }
    }
}

}  // namespace

// Does not test reachable itself. The check state changes before BN_CLICKED goes out, so a parent
// that asks BM_GETCHECK in its handler reads the new state.
bool pressButton(HWND button) {
    WindowObject* w = live(button);
    if (!w || !isClass(*w, "BUTTON")) return false;
    switch (buttonType(*w)) {
        case BS_GROUPBOX:
            return false;
        case BS_AUTOCHECKBOX:
            setCheck(button, w->checkState == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            break;
        case BS_AUTORADIOBUTTON:
            setCheck(button, BST_CHECKED);
            uncheckGroupOthers(button);
            break;
        default:
            break;
    }
    notifyParent(button, BN_CLICKED);
    return true;
}

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case BM_GETCHECK:
            return live(hwnd)->checkState;
        case BM_SETCHECK:
            // Sets this button alone: no group mate is unchecked and no BN_CLICKED is sent, which
            // is why CheckRadioButton messages every ID in its range.
            setCheck(hwnd, wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
            return 0;
        case BM_CLICK:
            if (reachable(hwnd)) pressButton(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::detail
