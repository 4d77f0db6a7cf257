/*
 * Answers a front end's questions from the window records in the shared UI state. Several queries
 * resolve the handle through detail::live and fall back to null, false, 0 or an empty value when
 * it yields no record; others walk the window list or forward to detail.
 */
#include "platform/ui/frontend_model.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_state.h"

namespace platform::model {

const WindowObject* window(HWND hwnd) {
    return detail::live(hwnd);
}

HWND mainWindow() {
    for (const auto& w : detail::state().windows) {
        // dialogProc rules out dialogs and builtIn rules out the platform's own classes, so a
        // dialog earlier in the list is passed over.
        if (w->alive && detail::isTopLevel(*w) && !w->dialogProc && w->windowClass &&
            !w->windowClass->builtIn) {
            return w.get();
        }
    }
    return nullptr;
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> out;
    for (const auto& w : detail::state().windows) {
        if (w->alive && detail::isTopLevel(*w)) out.push_back(w.get());
    }
    return out;
}

HWND activeDialog() {
    return detail::activeDialog();
}

bool isTopLevel(HWND hwnd) {
    const WindowObject* w = detail::live(hwnd);
    return w && detail::isTopLevel(*w);
}

bool isDialog(HWND hwnd) {
    const WindowObject* w = detail::live(hwnd);
    return w && w->dialogProc;
}

std::string_view className(HWND hwnd) {
    const WindowObject* w = detail::live(hwnd);
    return w && w->windowClass ? std::string_view(w->windowClass->name) : std::string_view();
}

DWORD buttonType(HWND hwnd) {
    const WindowObject* w = detail::live(hwnd);
    return w && detail::isClass(*w, "BUTTON") ? detail::buttonType(*w) : 0;
}

RECT nonClientInsets(HWND hwnd) {
    const WindowObject* w = detail::live(hwnd);
    return w ? detail::nonClientInsets(*w) : RECT{0, 0, 0, 0};
}

bool reachable(HWND hwnd) {
    return detail::reachable(hwnd);
}

std::string_view watchedFile(HWND hwnd) {
    const WindowObject* w = detail::live(hwnd);
    // A view into the record's own string: a SetFileWatch call that changes the path can
    // invalidate it.
    return w ? std::string_view(w->watchedFile) : std::string_view();
}

std::vector<int> serviceInstanceChannels() {
    return detail::serviceInstanceChannels();
}

}  // namespace platform::model
