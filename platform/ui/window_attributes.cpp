// What a window is and shows: visibility, position, size, enabled state, text and focus, and the
// metrics of the stand-in screen.
#include <algorithm>
#include <cstring>

#include "platform/ui/paint.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window.h"

namespace platform {

// The answer of a front end that does not override it, the null one included; the font arguments
// play no part. The default units 8 and 16 give 0x00100008.
LONG FrontEnd::dialogBaseUnits(std::string_view, int) {
    return MAKELONG(static_cast<WORD>(detail::state().baseUnitX),
                    static_cast<WORD>(detail::state().baseUnitY));
}

using detail::live;
using detail::state;

// Returns whether the window was visible before, not whether the call worked. A minimized window
// counts as visible here, since WS_VISIBLE stays set. Moving and focusing run procedures that may
// destroy the window, hence the repeated live() checks.
BOOL ShowWindow(HWND hwnd, int command) {
    WindowObject* w = live(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    const bool wasShowing = wasVisible && !(w->style & WS_MINIMIZE);
    bool moved = false;
    switch (command) {
        case SW_HIDE:
            w->style &= ~WS_VISIBLE;
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            // Minimizing twice must not save the icon's rectangle as the one to restore.
            if (!(w->style & WS_MINIMIZE)) {
                const auto& m = state().metrics;
                w->restoredRect = w->rect;
                w->style |= WS_MINIMIZE;
                // The icon sits at the left edge, one icon height above the bottom: with a 480
                // high screen and 32 pixel icons it covers 416 to 448.
                int iconY = m[SM_CYSCREEN] - 2 * m[SM_CYICON];
                w->rect = RECT{0, iconY, m[SM_CXICON], iconY + m[SM_CYICON]};
                moved = true;
            }
            w->style |= WS_VISIBLE;
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            if (w->style & WS_MINIMIZE) {
                w->style &= ~WS_MINIMIZE;
                w->rect = w->restoredRect;
                moved = true;
            }
            w->style |= WS_VISIBLE;
            break;
        // Other commands, SW_SHOW among them, make the window visible but leave a minimized one
        // minimized.
        default:
            w->style |= WS_VISIBLE;
            break;
    }
    detail::notify(hwnd, WindowChange::Visible);
    detail::announceWhenShown(hwnd);
    // The rectangle is already set, so this only tells the front end and the procedure about it.
    if (moved) detail::moveWindowTo(hwnd, w->rect.left, w->rect.top);
    // A window that comes into view, from hidden or from an icon, needs all of it painted:
    // nothing of it was on the screen before.
    if ((w = live(hwnd)) && !wasShowing && (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE)) {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    // Gives the keyboard to the window only when nobody has it; showing a second window does not
    // take the focus away from the first.
    if ((w = live(hwnd)) && detail::isTopLevel(*w) && (w->style & WS_VISIBLE) &&
        !(w->style & WS_MINIMIZE) && !live(state().focus)) {
        SetFocus(hwnd);
    }
    return wasVisible;
}

// Resizes first, then moves, then shows or hides, so a window being shown already has its new
// place and size. The insertAfter argument is ignored.
BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int width, int height, UINT flags) {
    WindowObject* w = live(hwnd);
    if (!w) return FALSE;
    if (!(flags & SWP_NOSIZE)) {
        w->rect.right = w->rect.left + width;
        w->rect.bottom = w->rect.top + height;
        RECT client = detail::clientRectOf(*w);
        detail::notify(hwnd, WindowChange::Geometry);
        // WM_SIZE carries the client size, without frame, caption and menu. Its handler may
        // destroy the window, so the move below checks again.
        SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(WORD(client.right), WORD(client.bottom)));
    }
    if (!(flags & SWP_NOMOVE) && live(hwnd)) detail::moveWindowTo(hwnd, x, y);
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    WindowObject* w = live(hwnd);
    if (!w || !rect) return FALSE;
    RECT r = w->rect;
    // A child's rect is relative to its parent's client area, so each step up adds the parent's
    // corner and insets. A child at (10, 20) in a window at (16, 16) with insets 4 and 22 starts
    // at (30, 58) on the screen. The walk ends at the top-level window.
    for (WindowObject* p = live(w->parent); p && !detail::isTopLevel(*w); p = live(p->parent)) {
        RECT in = detail::nonClientInsets(*p);
        int dx = p->rect.left + in.left, dy = p->rect.top + in.top;
        r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        w = p;
    }
    *rect = r;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    WindowObject* w = live(hwnd);
    if (!w || !rect) return FALSE;
    *rect = detail::clientRectOf(*w);
    return TRUE;
}

// Reverses that sum: in the same window the screen point (30, 58) becomes (10, 20). Points outside
// the client area come out negative or past its size, and are not clipped.
BOOL ScreenToClient(HWND hwnd, POINT* point) {
    WindowObject* w = live(hwnd);
    RECT frame{};
    if (!w || !point || !GetWindowRect(hwnd, &frame)) return FALSE;
    // The client area begins inside the window's own frame, caption and menu bar.
    const RECT in = detail::nonClientInsets(*w);
    point->x -= frame.left + in.left;
    point->y -= frame.top + in.top;
    return TRUE;
}

BOOL IsIconic(HWND hwnd) {
    WindowObject* w = live(hwnd);
    return (w && (w->style & WS_MINIMIZE)) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowObject* w = live(hwnd);
    return (w && (w->style & WS_VISIBLE)) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowObject* w = live(hwnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowObject* w = live(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing changes, so no WM_ENABLE is sent and the front end is not told.
    if (bool(enable) == !wasDisabled) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window cannot keep the keyboard.
        for (WindowObject* f = live(state().focus); f; f = live(f->parent)) {
            if (f == w) {
                SetFocus(nullptr);
                break;
            }
        }
    }
    detail::notify(hwnd, WindowChange::Enabled);
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL SetWindowText(HWND hwnd, std::string_view text) {
    if (!live(hwnd)) return FALSE;
    // WM_SETTEXT passes a plain C string, while a string_view need not end in NUL. The copy lives
    // until the procedure returns.
    std::string copy(text);
    return static_cast<BOOL>(
        SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Leaves an empty string if the window is dead or its procedure ignores WM_GETTEXT.
    buffer[0] = '\0';
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Null takes the focus away from everyone. A dead handle returns null and leaves the focus as it
// was; asking for the window that already has it sends nothing.
HWND SetFocus(HWND hwnd) {
    detail::UiState& s = state();
    HWND previous = live(s.focus) ? s.focus : nullptr;
    if (hwnd && !live(hwnd)) return nullptr;
    if (hwnd == previous) return previous;
    // Set before the messages go out, so GetFocus already names the new window while the old one
    // handles WM_KILLFOCUS.
    s.focus = hwnd;
    if (previous) {
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        detail::notify(previous, WindowChange::Focus);
    }
    // The WM_KILLFOCUS handler may have destroyed the new window, in which case it gets neither
    // message nor notification.
    if (hwnd && live(hwnd)) {
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
        detail::notify(hwnd, WindowChange::Focus);
    }
    return previous;
}

HWND GetFocus() {
    return live(state().focus) ? state().focus : nullptr;
}

// For a top-level window this is its owner, which may be null, and for a child the window that
// contains it.
HWND GetParent(HWND hwnd) {
    WindowObject* w = live(hwnd);
    if (!w) return nullptr;
    return detail::isTopLevel(*w) ? w->owner : w->parent;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowObject* w = live(hwnd);
    return w ? w->id : 0;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
    WindowObject* w = live(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    // One byte is kept for the NUL, so a name of ten bytes in a buffer of 5 is cut to 4, and 4 is
    // returned.
    std::size_t n = std::min(w->windowClass->name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, w->windowClass->name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

LONG GetWindowStyle(HWND hwnd) {
    WindowObject* w = live(hwnd);
    return w ? static_cast<LONG>(w->style) : 0;
}

int GetSystemMetrics(int index) {
    if (index < 0 || index >= SM_CMETRICS) return 0;
    return state().metrics[static_cast<std::size_t>(index)];
}

// Asks the front end instead of reading the state, so that one with its own font measurements can
// answer.
LONG GetDialogBaseUnits() {
    return frontEnd().dialogBaseUnits({}, 0);
}

// An index out of range is ignored. Insets are worked out from the metrics at every call, so a new
// frame or caption size also changes the client areas of windows that already exist.
void setSystemMetric(int index, int value) {
    if (index >= 0 && index < SM_CMETRICS) state().metrics[static_cast<std::size_t>(index)] = value;
}

void setDialogBaseUnits(int x, int y) {
    state().baseUnitX = x;
    state().baseUnitY = y;
}

}  // namespace platform
