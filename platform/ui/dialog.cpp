#include "platform/ui/dialog.h"

#include <algorithm>
#include <climits>
#include <span>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "platform/ui/controls.h"

namespace platform {

using detail::live;
using detail::state;

namespace detail {

namespace {

struct KindClass {
    ControlKind kind;
    const char* className;
    DWORD style;
};

// The class and base style of each kind of template control.
constexpr KindClass kindTable[] = {
    {ControlKind::Static, "STATIC", WS_GROUP},
    {ControlKind::Icon, "STATIC", SS_ICON},
    {ControlKind::BlackFrame, "STATIC", SS_BLACKFRAME},
    {ControlKind::GroupBox, "BUTTON", BS_GROUPBOX},
    {ControlKind::Edit, "EDIT", WS_BORDER | WS_TABSTOP},
    {ControlKind::PushButton, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {ControlKind::DefPushButton, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {ControlKind::AutoRadioButton, "BUTTON", BS_AUTORADIOBUTTON},
    {ControlKind::AutoCheckBox, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
    {ControlKind::ListBox, "LISTBOX", WS_BORDER | WS_VSCROLL | WS_TABSTOP},
    {ControlKind::ComboBox, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
};

const KindClass& classOf(ControlKind kind) {
    return *std::find_if(std::begin(kindTable), std::end(kindTable),
                         [&](const KindClass& k) { return k.kind == kind; });
}

bool takesFocus(const WindowObject& c) {
    if ((c.style & WS_DISABLED) || !(c.style & WS_VISIBLE)) return false;
    if (isClass(c, "STATIC")) return false;
    return !(isClass(c, "BUTTON") && buttonType(c) == BS_GROUPBOX);
}

HWND firstTabStop(const WindowObject& dialog) {
    for (HWND c : dialog.children) {
        WindowObject* w = live(c);
        if (takesFocus(*w) && (w->style & WS_TABSTOP)) return c;
    }
    for (HWND c : dialog.children) {
        if (takesFocus(*live(c))) return c;
    }
    return nullptr;
}

// The control that gets the focus when WM_INITDIALOG answers TRUE: the one the dialog manager
// offered, or, when the procedure disabled or hid it meanwhile, the next tab stop after it that
// can still take the focus.
HWND initialFocus(const WindowObject& dialog, HWND offered) {
    if (!offered) return nullptr;
    if (WindowObject* o = live(offered); o && takesFocus(*o)) return offered;
    const auto& kids = dialog.children;
    auto at = std::find(kids.begin(), kids.end(), offered);
    const std::size_t start = at == kids.end() ? 0 : std::size_t(at - kids.begin());
    for (std::size_t step = 1; step <= kids.size(); ++step) {
        HWND c = kids[(start + step) % kids.size()];
        if (WindowObject* w = live(c); takesFocus(*w) && (w->style & WS_TABSTOP)) return c;
    }
    return firstTabStop(dialog);
}

bool isPushButton(const WindowObject& w) {
    return isClass(w, "BUTTON") &&
           (buttonType(w) == BS_PUSHBUTTON || buttonType(w) == BS_DEFPUSHBUTTON);
}

// A person's press on a control of the dialog: nothing when it takes no input.
bool press(HWND control) {
    if (!reachable(control)) return false;
    SetFocus(control);
    return pressButton(control);
}

}  // namespace

HWND activeDialog() {
    auto& stack = state().modalStack;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (WindowObject* w = live(*it); w && w->dialogProc && !w->ended) return *it;
    }
    return nullptr;
}

HWND defaultPushButton(HWND dialog) {
    WindowObject* d = live(dialog);
    if (!d) return nullptr;
    for (HWND c : d->children) {
        WindowObject* w = live(c);
        if (isClass(*w, "BUTTON") && buttonType(*w) == BS_DEFPUSHBUTTON) return c;
    }
    return nullptr;
}

char mnemonicOf(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (isSjisLeadByte(c)) {
            ++i;
        } else if (c == '&' && i + 1 < text.size()) {
            char next = text[++i];
            if (next == '&') continue;
            return (next >= 'a' && next <= 'z') ? char(next - 'a' + 'A') : next;
        }
    }
    return 0;
}

namespace {

// The dialog's tab stops in template order, each as the control that Tab lands on: a control
// that takes the focus and is a WS_TABSTOP; a group of radio buttons is one stop, taken from its
// WS_TABSTOP button and landing on its checked button.
std::vector<HWND> tabStops(const WindowObject& dialog) {
    std::vector<HWND> stops;
    for (HWND c : dialog.children) {
        WindowObject* w = live(c);
        if (!(w->style & WS_TABSTOP)) continue;
        HWND landing = takesFocus(*w) ? c : nullptr;
        if (isAutoRadioButton(*w)) {
            for (HWND r : groupOf(c)) {
                WindowObject* b = live(r);
                if (isAutoRadioButton(*b) && b->checkState == BST_CHECKED && takesFocus(*b)) {
                    landing = r;
                }
            }
        }
        if (landing && std::find(stops.begin(), stops.end(), landing) == stops.end()) {
            stops.push_back(landing);
        }
    }
    return stops;
}

// True when the focus counts as being on the stop: it is the stop or, for a radio button, a
// button of its group.
bool onStop(HWND focus, HWND stop) {
    if (focus == stop) return true;
    if (!isAutoRadioButton(*live(stop))) return false;
    const std::span<const HWND> group = groupOf(stop);
    return std::find(group.begin(), group.end(), focus) != group.end();
}

// Where Tab goes from `from`: the stop after the one it is on; from a control that is no stop,
// the first stop after it (the last before it, backwards); from anything else, such as the
// dialog itself, the first (the last). Null when the dialog has no stop.
HWND nextTabStop(HWND dialog, HWND from, bool backwards) {
    const WindowObject& d = *live(dialog);
    const std::vector<HWND> stops = tabStops(d);
    const std::size_t n = stops.size();
    if (n == 0) return nullptr;
    for (std::size_t s = 0; s < n; ++s) {
        if (onStop(from, stops[s])) return stops[backwards ? (s + n - 1) % n : (s + 1) % n];
    }
    const auto& kids = d.children;
    auto position = [&kids](HWND c) {
        return std::size_t(std::find(kids.begin(), kids.end(), c) - kids.begin());
    };
    const std::size_t at = position(from);  // kids.size() for anything but a control
    if (backwards) {
        for (auto s = stops.rbegin(); s != stops.rend(); ++s) {
            if (position(*s) < at) return *s;
        }
        return stops.back();
    }
    for (HWND s : stops) {
        if (at < kids.size() && position(s) > at) return s;
    }
    return stops.front();
}

bool mnemonicKey(HWND dialog, UINT key) {
    WindowObject* d = live(dialog);
    const auto& kids = d->children;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        WindowObject* c = live(kids[i]);
        bool noPrefix = isClass(*c, "STATIC") && (c->style & SS_NOPREFIX);
        if (noPrefix || mnemonicOf(c->text) != static_cast<char>(key)) continue;
        if (isClass(*c, "BUTTON") && buttonType(*c) != BS_GROUPBOX) return press(kids[i]);
        if (!takesFocus(*c)) {
            // A label hands its mnemonic on as Tab from it would: to the next tab stop, in a
            // group of radio buttons the checked one.
            HWND next = nextTabStop(dialog, kids[i], false);
            if (!next) return false;
            SetFocus(next);
            return true;
        }
        SetFocus(kids[i]);
        return true;
    }
    return false;
}

// An arrow key in a group of radio buttons moves to the next button of the group that takes
// input, round the group, and presses it, as the platform does for automatic buttons.
bool nextRadioButton(HWND button, bool forwards) {
    const std::span<const HWND> group = groupOf(button);
    auto at = std::find(group.begin(), group.end(), button);
    const std::size_t n = group.size(), i = std::size_t(at - group.begin());
    for (std::size_t step = 1; step < n; ++step) {
        HWND c = group[forwards ? (i + step) % n : (i + n - step) % n];
        WindowObject* w = live(c);
        if (takesFocus(*w) && isAutoRadioButton(*w)) return press(c);
    }
    return true;
}

bool arrowKey(HWND focus, UINT key, unsigned modifiers) {
    WindowObject* f = live(focus);
    const bool extend = (modifiers & ModShift) != 0;
    if (isClass(*f, "LISTBOX") && (key == VK_HOME || key == VK_END)) {
        return jumpListItem(focus, key == VK_HOME ? ListJump::First : ListJump::Last, 0, extend);
    }
    if (key == VK_HOME || key == VK_END) return false;
    const bool forwards = key == VK_DOWN || key == VK_RIGHT;
    if (isAutoRadioButton(*f)) return nextRadioButton(focus, forwards);
    if (isClass(*f, "LISTBOX") && extend && (f->style & LBS_EXTENDEDSEL)) {
        return jumpListItem(focus, ListJump::Step, forwards ? 1 : -1, true);
    }
    if (isClass(*f, "LISTBOX")) return stepListItem(focus, forwards ? 1 : -1);
    if (isClass(*f, "COMBOBOX")) return stepComboItem(focus, forwards ? 1 : -1);
    return false;
}

void moveFocus(HWND dialog, bool backwards) {
    if (HWND next = nextTabStop(dialog, GetFocus(), backwards)) SetFocus(next);
}

}  // namespace

bool dialogKey(HWND dialog, UINT key, unsigned modifiers) {
    WindowObject* d = live(dialog);
    if (!d) return false;
    HWND focus = GetFocus();
    WindowObject* f = live(focus);
    bool focusInDialog = f && f->parent == dialog;
    switch (key) {
        case VK_ESCAPE:
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return true;
        case VK_RETURN: {
            HWND target = (focusInDialog && isPushButton(*f)) ? focus : defaultPushButton(dialog);
            if (target && !reachable(target)) return false;
            int id = target ? live(target)->id : IDOK;
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                        reinterpret_cast<LPARAM>(target));
            return true;
        }
        case VK_SPACE:
            if (focusInDialog && isClass(*f, "BUTTON")) return press(focus);
            return false;
        case VK_TAB:
            moveFocus(dialog, modifiers & ModShift);
            return true;
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
            return focusInDialog && reachable(focus) && arrowKey(focus, key, modifiers);
        default:
            break;
    }
    bool typing = focusInDialog && isClass(*f, "EDIT") && !(modifiers & ModAlt);
    if (typing || (modifiers & ModControl)) return false;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return mnemonicKey(dialog, key);
    return false;
}

LRESULT dialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* d = live(hwnd);
    if (d->dialogProc) {
        BOOL handled = d->dialogProc(hwnd, message, wParam, lParam);
        if (message == WM_INITDIALOG) return handled;
        if (handled || !live(hwnd)) return handled;
    }
    if (message == WM_CLOSE) {
        // The close box of a dialog is its Cancel.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace detail

int DialogBox(HINSTANCE, std::string_view templateName, HWND owner, DLGPROC procedure) {
    const DialogResource* res = findDialogResource(templateName);
    if (!res || !procedure) return -1;
    // A dialog belongs to the top-level window of the window that opens it.
    while (WindowObject* o = live(owner)) {
        if (detail::isTopLevel(*o)) break;
        owner = o->parent;
    }
    if (!live(owner)) owner = nullptr;
    const LONG units = frontEnd().dialogBaseUnits(res->fontName, res->pointSize);
    const int bx = LOWORD(static_cast<DWORD>(units)), by = HIWORD(static_cast<DWORD>(units));
    auto px = [&](int du) { return du * bx / 4; };
    auto py = [&](int du) { return du * by / 8; };
    int originX = 0, originY = 0;
    if (WindowObject* o = live(owner)) {
        RECT in = detail::nonClientInsets(*o);
        originX = o->rect.left + in.left, originY = o->rect.top + in.top;
    }
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    HWND dialog = detail::createWindowObject("#32770", res->caption, style, 0, 0, 0, 0, owner,
                                             MenuOrId(nullptr));
    WindowObject* d = live(dialog);
    RECT in = detail::nonClientInsets(*d);
    int x = originX + px(res->x), y = originY + py(res->y);
    d->rect =
        RECT{x, y, x + px(res->cx) + in.left + in.right, y + py(res->cy) + in.top + in.bottom};
    d->dialogProc = procedure;
    d->templateName = res->name;
    d->fontName = res->fontName;
    d->fontPointSize = res->pointSize;
    d->modal = true;
    for (const ControlResource& c : res->controls) {
        const detail::KindClass& k = detail::classOf(c.kind);
        detail::createWindowObject(k.className, c.text, WS_CHILD | WS_VISIBLE | k.style | c.flags,
                                   px(c.x), py(c.y), px(c.cx), py(c.cy), dialog, MenuOrId(c.id));
    }
    frontEnd().windowCreated(dialog);

    d->focusBefore = GetFocus();
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    state().modalStack.push_back(dialog);
    d->style |= WS_VISIBLE;
    detail::notify(dialog, WindowChange::Visible);
    HWND first = detail::firstTabStop(*d);
    if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && live(dialog)) {
        HWND focus = detail::initialFocus(*live(dialog), first);
        SetFocus(focus ? focus : dialog);
    }
    if ((d = live(dialog)) && !d->ended) frontEnd().runModal(dialog);

    int result = -1;
    HWND focusBefore = nullptr;
    if ((d = live(dialog))) {
        if (d->ended) result = d->result;
        focusBefore = d->focusBefore;
    }
    std::erase(state().modalStack, dialog);
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    auto& destroyed = state().destroyed;
    const std::size_t keptBefore = destroyed.size();
    DestroyWindow(dialog);
    // The records of the dialog and its controls go now, not when the outermost procedure
    // returns: a pass that opens one dialog after another (the start-up's new hosts) would keep
    // them all. Only the code called from here, which has returned, has held them.
    if (destroyed.size() > keptBefore) {
        destroyed.erase(destroyed.begin() + std::ptrdiff_t(keptBefore), destroyed.end());
    }
    if (live(focusBefore) && detail::reachable(focusBefore)) {
        SetFocus(focusBefore);
    } else if (owner && detail::reachable(owner)) {
        SetFocus(owner);
    }
    return result;
}

BOOL EndDialog(HWND dialog, int result) {
    WindowObject* d = live(dialog);
    if (!d || !d->dialogProc) return FALSE;
    d->result = result;
    if (d->ended) return TRUE;
    d->ended = true;
    d->style &= ~WS_VISIBLE;
    detail::notify(dialog, WindowChange::Visible);
    frontEnd().modalEnded(dialog);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    WindowObject* d = live(dialog);
    if (!d) return nullptr;
    for (HWND c : d->children) {
        if (live(c)->id == id) return c;
    }
    return nullptr;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, std::string_view text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return GetWindowText(item, buffer, size);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item) return 0;
    std::string text(static_cast<std::size_t>(GetWindowTextLength(item)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(item, text.data(), int(text.size()))));
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    bool negative = isSigned && text[i] == '-';
    if (negative) ++i;
    if (i == text.size()) return 0;
    const unsigned long long limit =
        isSigned ? (negative ? 1ull + INT_MAX : static_cast<unsigned long long>(INT_MAX))
                 : UINT_MAX;
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > limit) return 0;
    }
    if (translated) *translated = TRUE;
    return negative ? static_cast<UINT>(0ull - value) : static_cast<UINT>(value);
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (!live(dialog)) return FALSE;
    for (int id = first; id <= last; ++id) {
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

}  // namespace platform
