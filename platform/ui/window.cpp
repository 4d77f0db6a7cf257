/*
 * Keeps the window model behind the message loop: windows are made, found by handle, sent messages
 * and destroyed here, all in the single UiState that state() returns. A message travels from
 * PostMessage into the queue, out through GetMessage, and by DispatchMessage into callProcedure,
 * which SendMessage reaches directly. A procedure may destroy any window, its own included, so
 * code that goes on after a call looks the handle up again with live(). Changes that can be seen
 * are passed to the current front end, or to a null one when none is set.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/system.h"
#include "platform/ui/ui_state.h"

namespace platform {
namespace detail {
namespace {

// Gives a blank state its metrics and built-in classes; metrics not named here stay 0. state() and
// resetUiState both use it, since a plain UiState{} has neither.
void initState(UiState& s) {
    s.metrics.fill(0);
    s.metrics[SM_CXSCREEN] = 640;
    s.metrics[SM_CYSCREEN] = 480;
    s.metrics[SM_CXVSCROLL] = 17;
    // The caption is as high as the menu bar, so a window of 2 menu heights and 2 frames
    // around its client area has exactly that client area.
    s.metrics[SM_CYCAPTION] = 18;
    s.metrics[SM_CYMENU] = 18;
    s.metrics[SM_CXBORDER] = 1;
    s.metrics[SM_CYBORDER] = 1;
    s.metrics[SM_CXDLGFRAME] = 4;
    s.metrics[SM_CYDLGFRAME] = 4;
    s.metrics[SM_CXFRAME] = 4;
    s.metrics[SM_CYFRAME] = 4;
    s.metrics[SM_CXICON] = 32;
    s.metrics[SM_CYICON] = 32;
    registerBuiltInClasses(s);
}

}  // namespace

// The lambda fills a local object because initState must not call state(): that would re-enter the
// initialization of the static. For the same reason registerBuiltInClasses gets the state as a
// parameter.
UiState& state() {
    static UiState s = [] {
        UiState fresh;
        initState(fresh);
        return fresh;
    }();
    return s;
}

// Compares addresses before it reads the object, so a handle whose window is already freed is
// looked up without being dereferenced. The alive test turns away a window whose destruction has
// begun to unlink it but which is still in the list.
WindowObject* live(HWND hwnd) {
    if (!hwnd) return nullptr;
    for (const auto& w : state().windows) {
        if (w.get() == hwnd) return w->alive ? w.get() : nullptr;
    }
    return nullptr;
}

// A dead handle or a window without a procedure answers 0. Calls nest: if a procedure handling
// WM_CLOSE destroys its window, handling is still above 0, the object waits in `destroyed`, and
// only the return of the outermost call frees it.
LRESULT callProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = live(hwnd);
    if (!w || !w->proc) return 0;
    UiState& s = state();
    ++s.handling;
    LRESULT r = w->proc(hwnd, message, wParam, lParam);
    if (--s.handling == 0) s.destroyed.clear();
    return r;
}

bool isTopLevel(const WindowObject& w) {
    return (w.style & WS_CHILD) == 0;
}

// Fills in defaults that the procedure may overwrite through the pointer in lParam. The struct
// lives on this stack frame, so the procedure must not keep the pointer.
MINMAXINFO queryMinMaxInfo(HWND hwnd) {
    const auto& m = state().metrics;
    MINMAXINFO info{};
    info.ptMaxSize = POINT{m[SM_CXSCREEN], m[SM_CYSCREEN]};
    info.ptMaxTrackSize = info.ptMaxSize;
    info.ptMinTrackSize = POINT{112, 27};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

// Returns thicknesses, not a rectangle on the screen. With the default metrics a WS_THICKFRAME
// window with caption and menu has 4 at the left, right and bottom and 4 + 18 + 18 = 40 at the
// top. Child windows have no insets, whatever their border style.
RECT nonClientInsets(const WindowObject& w) {
    if (!isTopLevel(w)) return RECT{0, 0, 0, 0};
    const auto& m = state().metrics;
    int fx = 0, fy = 0;
    if (w.style & WS_THICKFRAME) {
        // The frame styles are tried from thickest to thinnest. WS_CAPTION includes the WS_BORDER
        // and WS_DLGFRAME bits, so the next test compares the masked value to find a dialog frame
        // without a caption.
        fx = m[SM_CXFRAME], fy = m[SM_CYFRAME];
    } else if ((w.style & DS_MODALFRAME) || (w.style & WS_CAPTION) == WS_DLGFRAME) {
        fx = m[SM_CXDLGFRAME], fy = m[SM_CYDLGFRAME];
    } else if (w.style & WS_BORDER) {
        fx = m[SM_CXBORDER], fy = m[SM_CYBORDER];
    }
    int top = fy;
    if ((w.style & WS_CAPTION) == WS_CAPTION) top += m[SM_CYCAPTION];
    if (w.menu) top += m[SM_CYMENU];
    return RECT{fx, top, fx, fy};
}

// A 640 by 480 window with insets 4, 40, 4, 4 has a client area of 632 by 436. A window smaller
// than its frame gets 0, never a negative size.
RECT clientRectOf(const WindowObject& w) {
    RECT in = nonClientInsets(w);
    int width = (w.rect.right - w.rect.left) - in.left - in.right;
    int height = (w.rect.bottom - w.rect.top) - in.top - in.bottom;
    return RECT{0, 0, std::max(width, 0), std::max(height, 0)};
}

// Walks up the parents to the top-level window, which must also not be minimized. A dead handle,
// or a chain that breaks off before a top-level window, counts as not reachable.
bool reachable(HWND hwnd) {
    for (WindowObject* w = live(hwnd); w; w = live(w->parent)) {
        if (!(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) return false;
        if (isTopLevel(*w)) return (w->style & WS_MINIMIZE) == 0;
    }
    return false;
}

void notify(HWND hwnd, WindowChange change) {
    WindowObject* w = live(hwnd);
    if (!w) return;
    // A list being filled with redrawing off is shown once, when redrawing is on again.
    if (w->redrawOff && change == WindowChange::Content) {
        // Any number of content changes collapse into this one flag; DefWindowProc sends the
        // single notification when WM_SETREDRAW turns redrawing on again. Other kinds of change go
        // through at once.
        w->contentPending = true;
        return;
    }
    frontEnd().windowChanged(hwnd, change);
}

namespace {

// WM_MOVE carries the corner of the client area, not of the window: a window at (16, 16) with a
// frame of 4 and a caption of 18 reports (20, 38). The front end hears of the new place before the
// procedure does.
void sendMove(HWND hwnd) {
    WindowObject* w = live(hwnd);
    if (!w) return;
    RECT in = nonClientInsets(*w);
    int x = w->rect.left + in.left;
    int y = w->rect.top + in.top;
    notify(hwnd, WindowChange::Geometry);
    // Each coordinate is cut to 16 bits, so -5 travels as 0xFFFB and the receiver has to read it
    // back as a signed short.
    callProcedure(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

}  // namespace

// The window created first wins. Hidden and minimized windows keep their invalid flag and come up
// once they are showing; windows of built-in classes get no WM_PAINT from here.
HWND windowToPaint() {
    for (const auto& w : state().windows) {
        if (w->alive && w->invalid && (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE) &&
            !w->windowClass->builtIn) {
            return w.get();
        }
    }
    return nullptr;
}

// Folds only A to Z, without the locale, so bytes of Shift-JIS characters outside that range are
// compared as they are.
bool sameClassName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// Safe to call on every show: an existing listener ends it early. The `created` test keeps a
// window that shows itself during WM_CREATE from being announced before CreateWindow knows that it
// will survive.
void announceWhenShown(HWND hwnd) {
    WindowObject* w = live(hwnd);
    if (!w || !w->created || !(w->style & WS_VISIBLE) || !isTopLevel(*w) || w->listener ||
        w->windowClass->builtIn)
        return;
    w->listener = InstanceListener::open(w->windowClass->name, nullptr);
}

// Keeps the size and always sends WM_MOVE, even to the same place. ShowWindow relies on that after
// it has already changed the rectangle itself.
void moveWindowTo(HWND hwnd, int x, int y) {
    WindowObject* w = live(hwnd);
    if (!w) return;
    int width = w->rect.right - w->rect.left;
    int height = w->rect.bottom - w->rect.top;
    w->rect = RECT{x, y, x + width, y + height};
    sendMove(hwnd);
}

}  // namespace detail

using detail::live;
using detail::state;

namespace {

// Stands in for a person who is not there: boxes are dismissed, no file is chosen, and
// waitForInput returns false, so GetMessage reports WM_QUIT once nothing is left to do instead of
// waiting forever.
class NullFrontEnd final : public FrontEnd {
  public:
    void runModal(HWND) override {}
    int messageBox(HWND, std::string_view, std::string_view, UINT type) override {
        return cancelAnswer(type);
    }
    void beep(UINT) override {}
    void cursorChanged(int) override {}
    bool chooseOpenFile(const OPENFILENAME&, std::string&) override { return false; }
    void help(HWND, std::string_view, UINT, std::string_view) override {}
    void bringToFront(HWND) override {}
    ScreenSink* screenFor(HWND) override { return nullptr; }
    bool waitForInput(std::span<const int>) override { return false; }
};

FrontEnd* currentFrontEnd = nullptr;

// The pointer stays good while more classes are registered, because the vector owns each class
// through a unique_ptr. Windows keep it in windowClass for as long as they live.
const WindowClass* findClass(std::string_view name) {
    for (const auto& c : state().classes) {
        if (detail::sameClassName(c->name, name)) return c.get();
    }
    return nullptr;
}

// Unlinks the window from everything that may still name it: menu, focus, queue, modal stack and
// parent. Queued messages for it are dropped, so none is dispatched to it later.
void finishDestruction(HWND hwnd) {
    detail::UiState& s = state();
    WindowObject* w = live(hwnd);
    if (!w) return;
    // From here on live() refuses the handle, so a front end called below cannot send the window
    // anything more. `w` itself stays valid until the object is moved and perhaps freed at the
    // end.
    w->alive = false;
    w->listener.reset();
    if (w->menu) w->menu->window = nullptr;
    if (s.focus == hwnd) s.focus = nullptr;
    std::erase_if(s.queue, [&](const detail::QueuedMessage& q) { return q.msg.hwnd == hwnd; });
    std::erase(s.modalStack, hwnd);
    if (WindowObject* p = live(w->parent)) std::erase(p->children, hwnd);
    frontEnd().windowDestroyed(hwnd);
    if (w->modal && !w->ended) {
        // Destroyed under a running modal loop: let the loop return.
        w->ended = true;
        frontEnd().modalEnded(hwnd);
    }
    auto it = std::find_if(s.windows.begin(), s.windows.end(),
                           [&](const auto& p) { return p.get() == hwnd; });
    // The object changes lists instead of being freed, as a procedure further up the call stack
    // may still be using it. Outside any procedure it is freed at once.
    s.destroyed.push_back(std::move(*it));
    s.windows.erase(it);
    if (s.handling == 0) s.destroyed.clear();
}

// Sends WM_DESTROY on the way down and WM_NCDESTROY on the way up, so a parent still has its
// children during the first and has lost them by the second.
void destroyTree(HWND hwnd) {
    WindowObject* w = live(hwnd);
    if (!w || w->destroying) return;
    // Stops the recursion when a procedure answers WM_DESTROY by calling DestroyWindow on the same
    // window.
    w->destroying = true;
    detail::callProcedure(hwnd, WM_DESTROY, 0, 0);
    if ((w = live(hwnd))) {
        // Loops over a copy, because finishDestruction erases each child from the parent's own
        // list.
        for (HWND child : std::vector<HWND>(w->children)) destroyTree(child);
    }
    detail::callProcedure(hwnd, WM_NCDESTROY, 0, 0);
    finishDestruction(hwnd);
}

}  // namespace

// The pointer is not owned: the front end must outlive its use here. Null brings back the null
// front end.
void setFrontEnd(FrontEnd* f) {
    currentFrontEnd = f;
}

FrontEnd& frontEnd() {
    static NullFrontEnd none;
    return currentFrontEnd ? *currentFrontEnd : none;
}

// Needs both a name and a procedure. A missing menu name is stored as an empty one, which
// createWindowObject reads as no class menu.
BOOL RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || findClass(wc->lpszClassName)) {
        return FALSE;
    }
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    c->menuName = wc->lpszMenuName ? wc->lpszMenuName : "";
    state().classes.push_back(std::move(c));
    return TRUE;
}

namespace detail {

HWND createWindowObject(std::string_view className, std::string_view windowName, DWORD style, int x,
                        int y, int width, int height, HWND parent, MenuOrId menuOrId) {
    const WindowClass* cls = findClass(className);
    if (!cls) return nullptr;
    // A child needs a live parent, since its position is relative to it; a top-level window with a
    // dead parent is simply made without an owner.
    if ((style & WS_CHILD) && !live(parent)) return nullptr;
    auto obj = std::make_unique<WindowObject>();
    HWND hwnd = obj.get();
    obj->windowClass = cls;
    obj->proc = cls->proc;
    obj->text = std::string(windowName);
    obj->style = style;
    const auto& m = state().metrics;
    if (style & WS_CHILD) {
        obj->parent = parent;
        obj->id = menuOrId.id;
    } else {
        obj->owner = live(parent) ? parent : nullptr;
        obj->menu = menuOrId.menu;
        // A menu passed by the caller takes precedence over the one named by the class.
        if (!obj->menu && !cls->menuName.empty()) obj->menu = LoadMenu(nullptr, cls->menuName);
        if (obj->menu) obj->menu->window = hwnd;
        // CW_USEDEFAULT in x replaces y too, and in width replaces height too. On the default 640
        // by 480 screen the window gets (16, 16) and 480 by 360.
        if (x == CW_USEDEFAULT) x = 16, y = 16;
        if (width == CW_USEDEFAULT) width = m[SM_CXSCREEN] * 3 / 4, height = m[SM_CYSCREEN] * 3 / 4;
    }
    obj->rect = RECT{x, y, x + width, y + height};
    obj->restoredRect = obj->rect;
    state().windows.push_back(std::move(obj));
    if (WindowObject* p = live(parent); p && (style & WS_CHILD)) p->children.push_back(hwnd);
    return hwnd;
}

}  // namespace detail

HWND CreateWindow(std::string_view className, std::string_view windowName, DWORD style, int x,
                  int y, int width, int height, HWND parent, MenuOrId menuOrId, HINSTANCE instance,
                  void* param) {
    HWND hwnd = detail::createWindowObject(className, windowName, style, x, y, width, height,
                                           parent, menuOrId);
    if (!hwnd) return nullptr;
    WindowObject* w = live(hwnd);
    frontEnd().windowCreated(hwnd);
    if (detail::isTopLevel(*w)) {
        detail::queryMinMaxInfo(hwnd);
    }
    // Holds the caller's own numbers, so CW_USEDEFAULT arrives in WM_CREATE unresolved; the
    // resolved values are in the window's rect.
    CREATESTRUCT cs{param, instance, parent, x, y, width, height, style};
    LRESULT created = SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    // The procedure may have destroyed the window while handling a message above. This check comes
    // before the -1 test so that a dead handle is not destroyed again.
    if (!live(hwnd)) return nullptr;
    if (created == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    w = live(hwnd);
    w->created = true;
    detail::announceWhenShown(hwnd);
    // A new visible window takes the focus only if no live window has it.
    if ((style & WS_VISIBLE) && detail::isTopLevel(*w) && !live(state().focus)) SetFocus(hwnd);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!live(hwnd)) return FALSE;
    // Collects the handles first, because each destruction changes the window list. An owned
    // window that disappears meanwhile makes its own call return FALSE and does no harm.
    std::vector<HWND> owned;
    for (const auto& w : state().windows) {
        if (w->alive && w->owner == hwnd) owned.push_back(w.get());
    }
    for (HWND o : owned) DestroyWindow(o);
    destroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return live(hwnd) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return detail::callProcedure(hwnd, message, wParam, lParam);
}

// A null window is accepted; DispatchMessage later finds no procedure for it and returns 0.
// Modifiers are stored as 0, so GetKeyState reports no key down while such a message is handled.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !live(hwnd)) return FALSE;
    state().queue.push_back(detail::QueuedMessage{MSG{hwnd, message, wParam, lParam, 0, {}}, 0});
    frontEnd().messagePosted();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    state().quitRequested = true;
    state().quitCode = exitCode;
    frontEnd().messagePosted();
}

// The filter arguments are ignored. Each round tries the sources in a fixed order and waits only
// when all are empty, then starts over, since input may have led to any of them.
BOOL GetMessage(MSG* msg, HWND, UINT, UINT) {
    if (!msg) return -1;
    detail::UiState& s = state();
    for (;;) {
        std::vector<int> fds = detail::serviceInstanceChannels();
        if (!s.queue.empty()) {
            detail::QueuedMessage q = s.queue.front();
            s.queue.pop_front();
            *msg = q.msg;
            // TranslateMessage and GetKeyState read the modifiers from here, so both see the keys
            // as they were when the message was queued, not as they are now.
            s.keyModifiers = q.modifiers;
            return TRUE;
        }
        if (s.quitRequested) {
            // The request is used up, so WM_QUIT comes once per request, and only after the queue
            // is empty. PostQuitMessage(3) gives wParam 3.
            s.quitRequested = false;
            *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, 0, {}};
            return FALSE;
        }
        // WM_PAINT is made up on the spot and never queued. The same window comes up again until
        // something clears its invalid flag.
        if (HWND p = detail::windowToPaint()) {
            *msg = MSG{p, WM_PAINT, 0, 0, 0, {}};
            return TRUE;
        }
        if (!frontEnd().waitForInput(fds)) {
            *msg = MSG{nullptr, WM_QUIT, 0, 0, 0, {}};
            return FALSE;
        }
    }
}

// Makes characters from letters, digits and the space bar only: key 'A' (0x41) gives 'a' (0x61),
// or 'A' with Shift. With Control or Alt held there is no character, which leaves such keys to
// commands.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    unsigned mods = state().keyModifiers;
    if (mods & (ModControl | ModAlt)) return FALSE;
    UINT key = static_cast<UINT>(msg->wParam);
    char c = 0;
    if (key >= 'A' && key <= 'Z') {
        c = static_cast<char>((mods & ModShift) ? key : key - 'A' + 'a');
    } else if ((key >= '0' && key <= '9') || key == VK_SPACE) {
        c = static_cast<char>(key);
    }
    if (!c) return FALSE;
    // Goes to the front of the queue so that the character follows its own key press, ahead of
    // keys already waiting, and with the same modifiers.
    state().queue.push_front(detail::QueuedMessage{
        MSG{msg->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0, 0, {}},
        mods});
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    return detail::callProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Alt+F4 runs through WM_SYSKEYDOWN, WM_SYSCOMMAND with SC_CLOSE and WM_CLOSE to DestroyWindow.
// Each step is sent to the window's own procedure, so a program can stop it at any of them, for
// example to ask about unsaved work.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = live(hwnd);
    if (!w) return 0;
    switch (message) {
        case WM_SETREDRAW:
            w->redrawOff = wParam == 0;
            if (!w->redrawOff && w->contentPending) {
                w->contentPending = false;
                detail::notify(hwnd, WindowChange::Content);
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are reserved for the system, so they are
            // masked off before comparing.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    SendMessage(hwnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(hwnd, SW_MINIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(hwnd, SW_RESTORE);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SETTEXT:
            w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            detail::notify(hwnd, WindowChange::Text);
            return TRUE;
        case WM_GETTEXT: {
            if (wParam == 0 || !lParam) return 0;
            // wParam is the buffer size with the NUL included: "hello" into 4 bytes copies "hel"
            // and returns 3.
            std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
            std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
            reinterpret_cast<char*>(lParam)[n] = '\0';
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_PAINT:
            // Without this, GetMessage would hand out WM_PAINT for the window again and again.
            w->invalid = false;  // nothing to draw: the area counts as painted
            return 0;
        case WM_SETFONT:
            w->font = reinterpret_cast<HFONT>(wParam);
            detail::notify(hwnd, WindowChange::Font);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(w->font);
        default:
            return 0;
    }
}

short GetKeyState(int virtualKey) {
    unsigned mods = state().keyModifiers;
    bool down = (virtualKey == int(VK_SHIFT) && (mods & ModShift)) ||
                (virtualKey == int(VK_CONTROL) && (mods & ModControl)) ||
                (virtualKey == int(VK_MENU) && (mods & ModAlt));
    // -32768 sets just the top bit of the short, which callers test as a negative value. Keys
    // other than Shift, Control and Alt always read as up.
    return down ? static_cast<short>(-32768) : 0;
}

// Must not run inside a window procedure: it frees all window objects at once and sets the
// handling depth back to 0. All handles from before are dead afterwards.
void resetUiState() {
    detail::UiState& s = state();
    s = detail::UiState{};
    detail::initState(s);
    clearResources();
    setFrontEnd(nullptr);
}

}  // namespace platform
