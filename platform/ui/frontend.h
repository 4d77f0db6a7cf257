// The one interface between the windowing model and whatever shows it to a person.
//
// The model keeps every window, control and menu; a front end mirrors them (reading the model
// through frontend_model.h and the platform calls) and feeds what the person does back through
// the entry points of input.h. Nothing above this interface knows which front end runs.
//
// Modal loops belong to the front end: DialogBox calls runModal, and the model calls modalEnded
// once EndDialog was called for that dialog; runModal then returns. A toolkit front end runs a
// nested event loop there; the headless one plays its script. Posted messages are dispatched
// by GetMessage in the main loop and by pumpPostedMessages (input.h), which a front end calls
// from inside its modal loops whenever messagePosted told it that there is work.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/gdi/screen.h"
#include "platform/types.h"

namespace platform {

struct OPENFILENAME;

// What about a window changed, so that a front end can update only that.
enum class WindowChange : std::uint8_t {
    Text,  // window text, or the check state of a button
    Enabled,
    Visible,   // shown, hidden, minimised, restored
    Geometry,  // position or size
    Content,   // list or combo items, their selection, the caret, an edit's selection
    Focus,
    Font,
};

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    // Mirroring. A window is announced once it and, for a dialog, all its controls exist.
    virtual void windowCreated(HWND) {}
    virtual void windowChanged(HWND, WindowChange) {}
    virtual void windowDestroyed(HWND) {}
    virtual void menuChanged(HWND) {}  // an item of the window's menu changed state

    // Runs the modal dialog until modalEnded(dialog) was called.
    virtual void runModal(HWND dialog) = 0;
    virtual void modalEnded(HWND) {}

    // A modal message box; returns the ID of the button pressed (IDOK, IDYES, ...). Texts are
    // Shift-JIS.
    virtual int messageBox(HWND owner, std::string_view text, std::string_view caption,
                           UINT type) = 0;
    virtual void beep(UINT type) = 0;
    virtual void cursorChanged(int cursorId) = 0;  // IDC_ARROW, IDC_WAIT, ...
    // The Open dialog: true with the chosen path (Shift-JIS) in `chosen`; false when cancelled.
    // The model has checked the request and copies the result into its buffers.
    virtual bool chooseOpenFile(const OPENFILENAME& request, std::string& chosen) = 0;
    virtual void help(HWND owner, std::string_view helpFile, UINT command,
                      std::string_view keyword) = 0;
    virtual void bringToFront(HWND) = 0;
    // The text (Shift-JIS, CR LF line ends) onto the system's clipboard; false without one.
    virtual bool setClipboardText(std::string_view) { return false; }

    // Where the pixels that the window's screen contexts receive go. Null: nowhere.
    virtual ScreenSink* screenFor(HWND) = 0;

    // The dialog base units of a dialog font, or of the system's dialog font when the name is
    // empty, packed as GetDialogBaseUnits packs them (LOWORD: the average character width,
    // HIWORD: the character height). The default gives the stand-in settings (setDialogBaseUnits); a toolkit
    // front end answers from its own font metrics, so that dialogs laid out in dialog units fit
    // the text it draws.
    virtual LONG dialogBaseUnits(std::string_view fontName, int pointSize);

    // Watch the file at `path` for the window (SetFileWatch), in place of the one it watched;
    // an empty path: watch nothing for it any more. A change (written, truncated, replaced,
    // removed, made again) is reported through input::fileChanged once it has settled, within
    // a second of the last write. A window's watch also ends with windowDestroyed.
    virtual void watchFile(HWND, std::string_view /*path*/) {}

    // A message was posted; a front end inside a modal loop should call pumpPostedMessages soon.
    virtual void messagePosted() {}

    // The main loop has nothing to do: wait for the person's next action (delivered through
    // input.h) or for one of `fds` to become readable. False when no input will ever come
    // (the loop then ends as if the quit request had arrived).
    virtual bool waitForInput(std::span<const int> fds) = 0;
};

// The front end in use; without one, boxes and dialogs are cancelled and the loop ends.
void setFrontEnd(FrontEnd* frontEnd);
FrontEnd& frontEnd();

}  // namespace platform
