// Window classes, windows and messages: the message loop and the window operations of the old
// platform, over the process-wide model that a front end shows (frontend.h).
#pragma once

#include <string_view>

#include "platform/types.h"
#include "platform/ui/frontend.h"
#include "platform/ui/messages.h"

namespace platform {

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt{};
};

// The lParam of WM_CREATE.
struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HWND hwndParent;
    int x, y, cx, cy;
    DWORD style;
};

// The keyboard state that comes with a key or mouse event from the person.
enum KeyModifier : unsigned { ModNone = 0, ModShift = 1, ModControl = 2, ModAlt = 4 };

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// The menu of a top-level window or the ID of a child window, in the one parameter where the
// old platform passes either.
struct MenuOrId {
    MenuOrId(HMENU m) : menu(m) {}  // NOLINT: implicit, as the platform's parameter is
    MenuOrId(int childId) : id(childId) {}
    HMENU menu = nullptr;
    int id = 0;
};

// Registering a class name twice fails; names compare without regard to ASCII case.
BOOL RegisterClass(const WNDCLASS* wndClass);

// Sends WM_GETMINMAXINFO and WM_CREATE inside; a window destroyed during its creation, or
// whose WM_CREATE returned -1, yields no window. A top-level window of an application class
// announces itself to other instances of the program (FindWindow); failing to announce is not
// an error.
HWND CreateWindow(std::string_view className, std::string_view windowName, DWORD style, int x,
                  int y, int width, int height, HWND parent, MenuOrId menuOrId, HINSTANCE instance,
                  void* param);
// WM_DESTROY to the window and then to its children; windows it owns are destroyed first.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Posted messages first, then the quit request, then WM_PAINT for an invalid window, then the
// front end's input. 0 on the quit request (msg->wParam holds its code).
BOOL GetMessage(MSG* msg, HWND filter, UINT first, UINT last);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Negative when the key was down when the message being handled was queued.
short GetKeyState(int virtualKey);

BOOL ShowWindow(HWND hwnd, int command);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen pixels
BOOL GetClientRect(HWND hwnd, RECT* rect);
// A screen point in pixels of the window's client area.
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL IsIconic(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL SetWindowText(HWND hwnd, std::string_view text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
// Returns the window that had the focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetParent(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
int GetClassName(HWND hwnd, LPSTR buffer, int size);
LONG GetWindowStyle(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);  // also a window of another instance (FindWindow)
// A top-level window of this process by class (and title unless null), else the main window
// of another running instance of this user announcing the class, else null.
HWND FindWindow(std::string_view className, LPCSTR windowName);

int GetSystemMetrics(int index);
// LOWORD: the average character width, HIWORD: the character height of the dialog font.
LONG GetDialogBaseUnits();

// Settings of the stand-in environment, for tests and front ends.
void setSystemMetric(int index, int value);
void setDialogBaseUnits(int x, int y);
// Forgets every window, class, menu, message, resource and setting, without calling any
// procedure, and puts the null front end back.
void resetUiState();

}  // namespace platform
