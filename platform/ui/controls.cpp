// The built-in window classes, and the edit control.
#include "platform/ui/controls.h"

#include <algorithm>

namespace platform::detail {
namespace {

// Handles the edit control's selection and text replacement, and registers the window classes that
// the platform supplies. The selection is a pair of offsets into the window's text, kept ordered
// and within its length when set here. Messages reach it through editProc, while replaceEditText
// writes the text directly and then tells the front end and the parent.
int clampTo(LPARAM v, int size) {
    return (v < 0 || v > size) ? size : static_cast<int>(v);
}

}  // namespace

LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject& w = *live(hwnd);
    switch (message) {
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
            // Offsets into the old text may lie beyond the new one. The window is looked up again
            // in case it did not survive the default handling.
            if (WindowObject* still = live(hwnd)) still->selStart = still->selEnd = 0;
            return r;
        }
        case EM_SETSEL: {
            int size = static_cast<int>(w.text.size());
            auto start = static_cast<std::intptr_t>(wParam);
            if (start < 0) {
                w.selStart = w.selEnd = size;  // -1 takes the selection away
            } else {
                // With five characters, 0 and -1 select 0..5, since a negative or too large offset
                // means the end; 4 and 1 are swapped to 1..4.
                w.selStart = clampTo(static_cast<LPARAM>(start), size);
                w.selEnd = clampTo(lParam, size);
                if (w.selEnd < w.selStart) std::swap(w.selStart, w.selEnd);
            }
            notify(hwnd, WindowChange::Content);
            return 0;
        }
        case EM_GETSEL:
            return MAKELONG(static_cast<WORD>(w.selStart), static_cast<WORD>(w.selEnd));
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

bool replaceEditText(HWND edit, std::string_view text) {
    WindowObject* w = live(edit);
    if (!w || !isClass(*w, "EDIT")) return false;
    SetFocus(edit);
    // Changing the focus can run code that destroys the edit, so the pointer is fetched anew; the
    // result is still true.
    if (!(w = live(edit))) return true;
    w->text = std::string(text);
    w->selStart = w->selEnd = static_cast<int>(w->text.size());
    notify(edit, WindowChange::Text);
    notifyParent(edit, EN_CHANGE);
    return true;
}

void registerBuiltInClasses(UiState& s) {
    struct BuiltIn {
        const char* name;
        WNDPROC proc;
    };
    static constexpr BuiltIn table[] = {
        {"BUTTON", buttonProc},   {"STATIC", staticProc},     {"EDIT", editProc},
        {"LISTBOX", listBoxProc}, {"COMBOBOX", comboBoxProc}, {"#32770", dialogWindowProc},
    };
    for (const BuiltIn& b : table) {
        auto c = std::make_unique<WindowClass>();
        c->name = b.name;
        c->proc = b.proc;
        // isClass tests this flag, so without it none of the control code would recognise these
        // windows.
        c->builtIn = true;
        c->style = CS_DBLCLKS;
        s.classes.push_back(std::move(c));
    }
}

}  // namespace platform::detail
