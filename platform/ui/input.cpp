/*
 * Turns what a person does into effects on the model's windows. An action first checks that its
 * target can take input, then either acts at once, as built-in controls and modal dialogs do, or
 * joins the queue in state() through postInput. Mouse points pass through mouseAt, which finds the
 * child under the point before it picks one of the two ways. pumpPostedMessages later drains the
 * queue, so a true result for a queued action means that it was accepted, not yet handled.
 */
#include "platform/ui/input.h"

#include <algorithm>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"

namespace platform::input {

using detail::live;
using detail::state;

namespace {

// The modifiers travel with the message, because the keys may have changed by the time the queue
// is drained; pumpPostedMessages puts them back before it dispatches.
void postInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned modifiers) {
    state().queue.push_back(
        detail::QueuedMessage{MSG{hwnd, message, wParam, lParam, 0, {}}, modifiers});
    frontEnd().messagePosted();
}

LPARAM pointParam(POINT p) {
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

WPARAM mouseKeys(unsigned modifiers) {
    return MK_LBUTTON | ((modifiers & ModShift) ? MK_SHIFT : 0) |
           ((modifiers & ModControl) ? MK_CONTROL : 0);
}

// The right and bottom edges lie outside, so of two children that share an edge just one claims a
// point on it.
bool inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The window that the mouse meets at a client point of `window`: the deepest visible child
// there, except that a disabled child passes the mouse to its parent.
HWND mouseTarget(HWND window, POINT& point) {
    // `point` is rewritten at each level and ends in the client coordinates of the window
    // returned. `window` must be live.
    HWND target = window;
    for (;;) {
        WindowObject* w = live(target);
        HWND hit = nullptr;
        for (HWND c : w->children) {
            WindowObject* child = live(c);
            if ((child->style & WS_VISIBLE) && inside(child->rect, point)) {
                hit = c;
                break;
            }
        }
        // Siblings behind a disabled hit are not tried: the search stops with the point still in
        // the parent's coordinates.
        if (!hit || (live(hit)->style & WS_DISABLED)) return target;
        WindowObject* child = live(hit);
        // Child rectangles are relative to the parent: (30, 40) over a child at (20, 25) becomes
        // (10, 15).
        point = POINT{point.x - child->rect.left, point.y - child->rect.top};
        target = hit;
    }
}

bool topLevelReachable(HWND window) {
    WindowObject* w = live(window);
    return w && detail::isTopLevel(*w) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

bool mouseOnControl(HWND control, unsigned clicks) {
    WindowObject* w = live(control);
    if (detail::isClass(*w, "BUTTON")) {
        bool pressed = false;
        // Reachability is tested before each press, so a double click whose first press disables
        // or closes the button stops after one.
        for (unsigned i = 0; i < clicks && detail::reachable(control); ++i) {
            SetFocus(control);
            pressed = detail::pressButton(control) || pressed;
        }
        return pressed;
    }
    if (detail::isClass(*w, "STATIC")) return false;
    SetFocus(control);
    return true;
}

bool mouseAt(HWND window, POINT client, unsigned modifiers, bool twice) {
    if (!live(window)) return false;
    HWND target = mouseTarget(window, client);
    if (!detail::reachable(target)) return false;
    WindowObject* w = live(target);
    if (w->windowClass->builtIn && !(w->dialogProc)) return mouseOnControl(target, twice ? 2 : 1);
    WPARAM keys = mouseKeys(modifiers);
    postInput(target, WM_LBUTTONDOWN, keys, pointParam(client), modifiers);
    postInput(target, WM_LBUTTONUP, keys & ~MK_LBUTTON, pointParam(client), modifiers);
    if (twice) {
        // Without CS_DBLCLKS the second press is an ordinary one: down, up, down, up instead of
        // down, up, double click, up.
        bool dbl = (w->windowClass->style & CS_DBLCLKS) != 0;
        postInput(target, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, keys, pointParam(client),
                  modifiers);
        postInput(target, WM_LBUTTONUP, keys & ~MK_LBUTTON, pointParam(client), modifiers);
    }
    return true;
}

}  // namespace

bool click(HWND control) {
    WindowObject* w = live(control);
    if (!w || detail::isTopLevel(*w) || !(w->style & WS_VISIBLE)) return false;
    if (w->style & WS_DISABLED) {
        // The parent meets the click; the control takes nothing.
        POINT centre{(w->rect.left + w->rect.right) / 2, (w->rect.top + w->rect.bottom) / 2};
        // The centre is already in the parent's client coordinates, as the control's rectangle is.
        mouseAt(w->parent, centre, ModNone, false);
        return false;
    }
    return detail::reachable(control) && mouseOnControl(control, 1);
}

// The list and combo functions in detail check class and index but not whether the window may take
// input, so that test comes first here.
bool clickListItem(HWND list, int index, unsigned modifiers) {
    return detail::reachable(list) && detail::clickListItem(list, index, modifiers);
}

bool doubleClickListItem(HWND list, int index) {
    return detail::reachable(list) && detail::doubleClickListItem(list, index);
}

bool chooseComboItem(HWND combo, int index) {
    return detail::reachable(combo) && detail::chooseComboItem(combo, index);
}

bool typeText(HWND edit, std::string_view text) {
    return detail::reachable(edit) && detail::replaceEditText(edit, text);
}

bool pressKey(UINT virtualKey, unsigned modifiers) {
    if (HWND dialog = detail::activeDialog()) {
        return detail::reachable(dialog) && detail::dialogKey(dialog, virtualKey, modifiers);
    }
    HWND target = GetFocus();
    if (!target) {
        for (const auto& w : state().windows) {
            if (w->alive && topLevelReachable(w.get())) {
                target = w.get();
                break;
            }
        }
    }
    if (!target || !detail::reachable(target)) return false;
    postInput(target, (modifiers & ModAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, 1, modifiers);
    return true;
}

bool chooseMenuItem(HWND window, UINT id) {
    if (!topLevelReachable(window)) return false;
    MenuItem* item = detail::findMenuItem(GetMenu(window), id);
    if (!item || (item->state & (MF_GRAYED | MF_DISABLED))) return false;
    postInput(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0, ModNone);
    return true;
}

bool clickAt(HWND window, POINT client, unsigned modifiers) {
    return mouseAt(window, client, modifiers, false);
}

bool doubleClickAt(HWND window, POINT client, unsigned modifiers) {
    return mouseAt(window, client, modifiers, true);
}

bool moveWindow(HWND window, int x, int y) {
    if (!topLevelReachable(window)) return false;
    detail::moveWindowTo(window, x, y);
    return true;
}

bool resizeWindow(HWND window, int width, int height) {
    WindowObject* w = live(window);
    if (!topLevelReachable(window) || !(w->style & WS_THICKFRAME) || (w->style & WS_MINIMIZE)) {
        return false;
    }
    const MINMAXINFO info = detail::queryMinMaxInfo(window);
    // std::clamp needs its low bound not to exceed the high one, so a maximum below the minimum is
    // raised to it: limits of 200 and 100 give 200 for any width.
    width = std::clamp(width, info.ptMinTrackSize.x,
                       std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    height = std::clamp(height, info.ptMinTrackSize.y,
                        std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
    return SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

bool minimise(HWND window) {
    WindowObject* w = live(window);
    if (!topLevelReachable(window) || !(w->style & WS_MINIMIZEBOX) || (w->style & WS_MINIMIZE)) {
        return false;
    }
    postInput(window, WM_SYSCOMMAND, SC_MINIMIZE, 0, ModNone);
    return true;
}

bool restore(HWND window) {
    if (!topLevelReachable(window) || !IsIconic(window)) return false;
    postInput(window, WM_SYSCOMMAND, SC_RESTORE, 0, ModNone);
    return true;
}

bool close(HWND window) {
    WindowObject* w = live(window);
    if (!topLevelReachable(window) || !(w->style & WS_SYSMENU)) return false;
    // A dialog's close command runs before this returns; for other windows it waits in the queue.
    if (w->dialogProc) {
        SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        postInput(window, WM_SYSCOMMAND, SC_CLOSE, 0, ModNone);
    }
    return true;
}

void pumpPostedMessages() {
    detail::UiState& s = state();
    // A second start may ask to raise the window while a dialog or box is open.
    detail::serviceInstanceChannels();
    // Bounded, so that a procedure that keeps posting cannot hang a modal loop.
    for (int round = 0; round < 10000; ++round) {
        // Messages go before paints, and the queue is looked at again after each paint. What is
        // left after the last round stays for the next call.
        if (!s.queue.empty()) {
            // Copied and removed before dispatch, since the handler may post more messages or pump
            // again and so change the queue.
            detail::QueuedMessage q = s.queue.front();
            s.queue.pop_front();
            s.keyModifiers = q.modifiers;
            DispatchMessage(&q.msg);
            continue;
        }
        HWND paint = detail::windowToPaint();
        if (!paint) return;
        SendMessage(paint, WM_PAINT, 0, 0);
    }
}

}  // namespace platform::input
