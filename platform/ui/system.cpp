/*
 * Carries out the system services that are not tied to drawing: message boxes, the open dialog,
 * cursors, icons, help, program information and finding or raising windows. Most calls check or
 * translate their arguments, keep what must last in the shared state() and pass the visible part
 * to frontEnd(). Modal calls go through modalToOwner, which blocks the owner meanwhile. FindWindow
 * and BringWindowToTop also reach another running instance, and serviceInstanceChannels answers
 * such requests on the receiving side.
 */
#include "platform/ui/system.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/instance_channel.h"
#include "platform/sjis.h"
#include "platform/ui/ui_state.h"

namespace platform {

using detail::live;
using detail::state;

namespace {

// Climbs from a child window to the top-level window that holds it; null when the handle is not
// live or the chain ends early.
HWND topLevelOf(HWND hwnd) {
    for (WindowObject* w = live(hwnd); w; w = live(w->parent)) {
        if (detail::isTopLevel(*w)) return w;
    }
    return nullptr;
}

// Runs a modal step of the front end with the owner disabled, and gives the focus back after.
template <typename Step>
auto modalToOwner(HWND owner, Step step) {
    owner = topLevelOf(owner);
    HWND focus = GetFocus();
    // Only an owner that was enabled is disabled, and only that one is enabled again. In a nested
    // modal step the owner therefore stays disabled until the outer step ends.
    bool disable = owner && IsWindowEnabled(owner);
    if (disable) EnableWindow(owner, FALSE);
    auto result = step(owner);
    // The step may outlast the owner or the focused window, so both are looked up again. The owner
    // is enabled before the focus is restored, so that a control inside it can take the focus.
    if (disable && live(owner)) EnableWindow(owner, TRUE);
    if (live(focus) && detail::reachable(focus)) SetFocus(focus);
    return result;
}

std::string programPath() {
    char path[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length. A path with
    // no Shift-JIS form is returned in its native bytes.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string native(path, static_cast<std::size_t>(n));
    std::string sjis;
    return utf8ToSjis(native, sjis) ? sjis : native;
}

void copyTruncated(std::string_view text, LPSTR buffer, std::size_t size) {
    if (!buffer || size == 0) return;
    // One byte is kept for the terminator: "report" into 5 bytes becomes "repo".
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

// The mask drops icon and default-button bits: MB_YESNO | MB_ICONQUESTION is 0x24 and is judged as
// 0x04. An unknown type offers no button.
bool boxOffers(UINT type, int button) {
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            return button == IDOK;
        case MB_OKCANCEL:
            return button == IDOK || button == IDCANCEL;
        case MB_ABORTRETRYIGNORE:
            return button == IDABORT || button == IDRETRY || button == IDIGNORE;
        case MB_YESNOCANCEL:
            return button == IDYES || button == IDNO || button == IDCANCEL;
        case MB_YESNO:
            return button == IDYES || button == IDNO;
        case MB_RETRYCANCEL:
            return button == IDRETRY || button == IDCANCEL;
        default:
            return false;
    }
}

// The least committing button that the box has: IDCANCEL for MB_YESNOCANCEL, IDNO for MB_YESNO,
// IDABORT for MB_ABORTRETRYIGNORE. MB_OK and unknown types fall through to IDOK.
int cancelAnswer(UINT type) {
    if (boxOffers(type, IDCANCEL)) return IDCANCEL;
    if (boxOffers(type, IDNO)) return IDNO;
    if (boxOffers(type, IDABORT)) return IDABORT;
    return IDOK;
}

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    return modalToOwner(owner, [&](HWND top) {
        int button = frontEnd().messageBox(top, text, caption, type);
        // A front end answer that the box does not offer, such as 0, is replaced, so callers see
        // only buttons of the type they asked for.
        return boxOffers(type, button) ? button : cancelAnswer(type);
    });
}

BOOL SetClipboardText(HWND, std::string_view text) {
    return frontEnd().setClipboardText(text) ? TRUE : FALSE;
}

BOOL MessageBeep(UINT type) {
    frontEnd().beep(type);
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE instance, int id) {
    // Static objects, so the same ID gives the same handle on every call and nobody has to free
    // it.
    static CursorObject arrow{IDC_ARROW}, ibeam{IDC_IBEAM}, wait{IDC_WAIT};
    if (instance) return nullptr;
    switch (id) {
        case IDC_ARROW:
            return &arrow;
        case IDC_IBEAM:
            return &ibeam;
        case IDC_WAIT:
            return &wait;
        default:
            return nullptr;
    }
}

// The state holds the cursor's ID, with 0 for none; the previous handle is recovered from that ID
// through LoadCursor. The front end hears only of real changes.
HCURSOR SetCursor(HCURSOR cursor) {
    int previous = state().cursor;
    int next = cursor ? cursor->id : 0;
    state().cursor = next;
    if (next != previous) frontEnd().cursorChanged(next);
    return previous ? LoadCursor(nullptr, previous) : nullptr;
}

HICON LoadIcon(HINSTANCE, std::string_view name) {
    if (!iconResourceExists(name)) return nullptr;
    for (const auto& icon : state().icons) {
        if (icon->name == name) return icon.get();
    }
    // One object per name, reused by later calls. The vector holds pointers, so handles already
    // given out stay valid when it grows.
    state().icons.push_back(std::make_unique<IconObject>(IconObject{std::string(name)}));
    return state().icons.back().get();
}

BOOL WinHelp(HWND owner, std::string_view helpFile, UINT command, std::string_view keyword) {
    frontEnd().help(topLevelOf(owner), helpFile, command, keyword);
    return TRUE;
}

BOOL WinHelp(HWND owner, std::string_view helpFile, UINT command, DWORD) {
    return WinHelp(owner, helpFile, command, std::string_view());
}

// The filter is a run of NUL-terminated strings in pairs, ended by an empty string.
// "Text\0*.txt\0\0" gives one pair: p moves on 5 bytes, then 6, and stops at the final NUL.
std::vector<std::pair<std::string, std::string>> openFileFilters(const OPENFILENAME& request) {
    std::vector<std::pair<std::string, std::string>> filters;
    const char* p = request.lpstrFilter;
    while (p && *p) {
        std::string display = p;
        p += display.size() + 1;
        std::string pattern = p;
        p += pattern.size() + 1;
        filters.emplace_back(std::move(display), std::move(pattern));
    }
    return filters;
}

BOOL GetOpenFileName(OPENFILENAME* request) {
    if (!request || !request->lpstrFile || request->nMaxFile == 0) return FALSE;
    std::string chosen;
    bool picked = modalToOwner(request->hwndOwner,
                               [&](HWND) { return frontEnd().chooseOpenFile(*request, chosen); });
    // The terminator must fit too: a path of 12 bytes needs nMaxFile of at least 13. On failure
    // the caller's buffers are left as they were.
    if (!picked || chosen.size() + 1 > request->nMaxFile) return FALSE;
    std::memcpy(request->lpstrFile, chosen.c_str(), chosen.size() + 1);
    std::size_t name = chosen.find_last_of("\\/");
    name = name == std::string::npos ? 0 : name + 1;
    // Searching from the name on keeps a dot in a directory out. For C:\data\a.txt the name starts
    // at 8 and the extension at 10; without a dot the extension offset is 0.
    std::size_t dot = chosen.find('.', name);
    request->nFileOffset = static_cast<WORD>(name);
    request->nFileExtension = static_cast<WORD>(dot == std::string::npos ? 0 : dot + 1);
    copyTruncated(std::string_view(chosen).substr(name), request->lpstrFileTitle,
                  request->nMaxFileTitle);
    return TRUE;
}

DWORD GetVersion() {
    return state().version;
}

int GetModuleFileName(HINSTANCE, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // The path is looked up on the first call and kept, unless setModuleFileName gave one before.
    // Setting an empty path makes the next call look it up again.
    if (state().moduleFileName.empty()) state().moduleFileName = programPath();
    copyTruncated(state().moduleFileName, buffer, static_cast<std::size_t>(size));
    return static_cast<int>(std::strlen(buffer));
}

void setReportedVersion(DWORD version) {
    state().version = version;
}
void setModuleFileName(std::string_view path) {
    state().moduleFileName = std::string(path);
}

HWND FindWindow(std::string_view className, LPCSTR windowName) {
    for (const auto& w : state().windows) {
        if (!w->alive || !detail::isTopLevel(*w) || !w->windowClass) continue;
        bool sameClass = detail::sameClassName(w->windowClass->name, className);
        if (sameClass && (!windowName || w->text == windowName)) return w.get();
    }
    // Another instance is known by its class name alone, so a search that also gives a title ends
    // here.
    if (windowName || !instanceRunning(className)) return nullptr;
    // The other instance's window: a stand-in that BringWindowToTop understands.
    for (const auto& p : state().proxies) {
        if (p->text == className) return p.get();
    }
    auto proxy = std::make_unique<WindowObject>();
    proxy->proxy = true;
    proxy->text = std::string(className);
    state().proxies.push_back(std::move(proxy));
    return state().proxies.back().get();
}

BOOL BringWindowToTop(HWND hwnd) {
    if (live(hwnd)) {
        frontEnd().bringToFront(hwnd);
        return TRUE;
    }
    for (const auto& p : state().proxies) {
        if (p.get() == hwnd) return requestBringToFront(p->text) ? TRUE : FALSE;
    }
    return FALSE;
}

namespace detail {

std::vector<int> serviceInstanceChannels() {
    std::vector<int> fds;
    std::vector<HWND> raise;
    for (const auto& w : state().windows) {
        if (!w->alive || !w->listener) continue;
        if (w->listener->takeBringToFrontRequests() > 0) raise.push_back(w.get());
        fds.push_back(w->listener->fd());
    }
    // Windows are raised only after the loop above, so that a front end call cannot disturb the
    // list being walked. Several waiting requests raise a window once, and live() skips one that
    // an earlier raise has closed.
    for (HWND hwnd : raise) {
        if (live(hwnd)) frontEnd().bringToFront(hwnd);
    }
    return fds;
}

}  // namespace detail

}  // namespace platform
