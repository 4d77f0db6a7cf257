// Watching a file for a window: the platform posts a message to the window when the file
// changes, as the sockets of the platform's network layer post theirs, so that a program learns
// of a file another program writes without reading it over and over.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform {

// Asks for `message` to be posted to the window (wParam and lParam 0) whenever the file at
// `path` changes: written, truncated, replaced, removed or made again. The front end watches
// the file and reports through input::fileChanged once a run of changes has settled; a
// message already waiting in the queue is not posted twice. One file per window: a new path
// replaces the watch, the same one keeps it, an empty path ends it, and so does the window's
// destruction. FALSE for a window that is not alive.
BOOL SetFileWatch(HWND hwnd, std::string_view path, UINT message);

}  // namespace platform
