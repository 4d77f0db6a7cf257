/*
 * Keeps a path and a message ID in the window record: SetFileWatch fills them in and tells the
 * front end, and input::fileChanged turns a reported change into a posted message.
 */
#include "platform/ui/file_watch.h"

#include <algorithm>

#include "platform/ui/input.h"
#include "platform/ui/ui_state.h"

namespace platform {

using detail::live;
using detail::state;

BOOL SetFileWatch(HWND hwnd, std::string_view path, UINT message) {
    WindowObject* w = live(hwnd);
    if (!w) return FALSE;
    // Set before the path is compared, so the same path with another message changes what gets
    // posted without a second watchFile call.
    w->watchMessage = path.empty() ? 0 : message;
    if (w->watchedFile == path) return TRUE;
    w->watchedFile = std::string(path);
    frontEnd().watchFile(hwnd, w->watchedFile);
    return TRUE;
}

namespace input {

bool fileChanged(HWND window) {
    WindowObject* w = live(window);
    if (!w || w->watchedFile.empty() || w->watchMessage == 0) return false;
    const auto& queue = state().queue;
    const bool waiting = std::any_of(queue.begin(), queue.end(), [&](const auto& q) {
        return q.msg.hwnd == window && q.msg.message == w->watchMessage;
    });
    if (!waiting) PostMessage(window, w->watchMessage, 0, 0);
    return true;
}

}  // namespace input

}  // namespace platform
