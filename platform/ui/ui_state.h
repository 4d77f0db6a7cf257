// The one process-wide state of the windowing model. Internal to the windowing layer.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "platform/ui/window_object.h"

namespace platform::detail {

struct QueuedMessage {
    MSG msg;
    unsigned modifiers;  // the keyboard state when the message was queued
};

struct UiState {
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::vector<std::unique_ptr<WindowObject>> windows;  // live, in creation order
    // Destroyed windows stay allocated until no message is being handled, so a procedure that
    // destroys its own window can still return through the code that called it.
    std::vector<std::unique_ptr<WindowObject>> destroyed;
    std::vector<std::unique_ptr<WindowObject>> proxies;
    std::vector<std::unique_ptr<MenuObject>> menus;
    std::vector<std::unique_ptr<AcceleratorObject>> accelerators;
    std::vector<std::unique_ptr<IconObject>> icons;
    std::deque<QueuedMessage> queue;
    bool quitRequested = false;
    int quitCode = 0;
    int handling = 0;  // depth of procedure calls in progress
    HWND focus = nullptr;
    std::vector<HWND> modalStack;  // dialogs and boxes in the order they opened
    unsigned keyModifiers = 0;     // of the message being handled
    std::array<int, SM_CMETRICS> metrics{};
    int baseUnitX = 8;
    int baseUnitY = 16;
    DWORD version = 0x0A03;  // 3.10: low byte major, high byte minor
    std::string moduleFileName;
    int cursor = IDC_ARROW;
};

UiState& state();

// The live window behind a handle, or null for a destroyed or foreign handle.
WindowObject* live(HWND hwnd);
// Calls a procedure with the destruction guard above.
LRESULT callProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void registerBuiltInClasses(UiState& s);
// Delivers waiting bring-to-front requests of other instances to the front end; the fds to
// wait on for more.
std::vector<int> serviceInstanceChannels();
// Announces a top-level window of an application class to the user's other processes
// (instance_channel.h) once it is made and shown, so that a second start finds it: a window
// that is never shown, such as the one a report draws its picture in, is no running program
// that anyone could bring to the front, and listens for nobody.
void announceWhenShown(HWND hwnd);
// The window frame, caption and menu bar around the client area.
RECT nonClientInsets(const WindowObject& w);
void moveWindowTo(HWND hwnd, int x, int y);
// The first window that waits for WM_PAINT, or null.
HWND windowToPaint();
bool sameClassName(std::string_view a, std::string_view b);
// Creates the record of a window without sending it anything or announcing it.
HWND createWindowObject(std::string_view className, std::string_view windowName, DWORD style, int x,
                        int y, int width, int height, HWND parent, MenuOrId menuOrId);

// Layout helpers shared by the model's parts.
RECT clientRectOf(const WindowObject& w);  // in the window's own client pixels
bool isTopLevel(const WindowObject& w);
// True when the window and all its ancestors are enabled and visible: a person can reach it.
bool reachable(HWND hwnd);
void notify(HWND hwnd, WindowChange change);
// Asks the window for its size limits (WM_GETMINMAXINFO), starting from the screen's size.
MINMAXINFO queryMinMaxInfo(HWND hwnd);

}  // namespace platform::detail
