// The records behind the window, menu, cursor and icon handles. The windowing layer owns and
// changes them; front ends only read them (through frontend_model.h) to show what the model
// holds. Application code never sees them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/instance_channel.h"
#include "platform/types.h"
#include "platform/ui/resources.h"

namespace platform {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    bool builtIn = false;
};

struct ListItem {
    std::string text;  // the bytes as added
    bool selected = false;
};

// The items of a list box or of a combo box's list.
struct ListState {
    std::vector<ListItem> items;
    int current = -1;  // single selection and combo boxes: the selected item
    int caret = -1;    // the item with the focus rectangle
    int anchor = -1;   // extended selection: where a shift-click range starts
};

struct WindowObject {
    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    std::string text;  // Shift-JIS
    DWORD style = 0;
    int id = 0;
    HWND parent = nullptr;  // child windows
    HWND owner = nullptr;   // top-level windows: the window a dialog or box belongs to
    RECT rect{};            // top-level: screen pixels; child: the parent's client pixels
    RECT restoredRect{};    // where a minimised window returns to
    HMENU menu = nullptr;
    HFONT font = nullptr;
    std::vector<HWND> children;  // in creation order, which is also the dialog's tab order
    bool alive = true;
    bool destroying = false;
    bool created = false;  // its WM_CREATE has returned

    bool invalid = false;
    RECT invalidRect{};  // client pixels; the union of everything invalidated since the paint

    // Dialogs.
    DLGPROC dialogProc = nullptr;
    std::string templateName;
    std::string fontName;
    int fontPointSize = 0;
    bool modal = false;
    bool ended = false;
    int result = 0;
    HWND focusBefore = nullptr;

    // Controls.
    UINT checkState = 0;  // BST_CHECKED or not
    ListState list;
    // A list box's tab stops in pixels of its client area, negative for a right-aligned stop.
    std::vector<int> tabStops;
    // WM_SETREDRAW off: changes of the content wait, and are shown together when it is on.
    bool redrawOff = false;
    bool contentPending = false;
    int selStart = 0;  // edits
    int selEnd = 0;

    // A shown top-level window of an application class announces itself to other instances.
    std::unique_ptr<InstanceListener> listener;
    // A stand-in for the main window of another running instance (FindWindow).
    bool proxy = false;

    // The file the window watches (SetFileWatch), empty for none, and the message it gets.
    std::string watchedFile;
    UINT watchMessage = 0;
};

struct MenuItem {
    UINT id = 0;
    std::string text;
    std::string shortcut;
    UINT state = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED
    bool separator = false;
};

struct MenuPopup {
    std::string text;
    std::vector<MenuItem> items;
};

struct MenuObject {
    std::vector<MenuPopup> popups;
    HWND window = nullptr;  // the window whose menu bar it is
};

struct AcceleratorObject {
    std::vector<AcceleratorEntry> entries;
};

struct CursorObject {
    int id;  // IDC_ARROW, IDC_WAIT, ...
};

struct IconObject {
    std::string name;
};

}  // namespace platform
