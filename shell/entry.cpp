#include "shell/entry.h"

#include "dialogs/message_boxes.h"
#include "platform/ui/user.h"
#include "settings/settings.h"
#include "shell/main_window.h"
#include "shell/resources.h"
#include "shell/shell_state.h"

namespace nuvo {

using namespace platform;

namespace {

constexpr DWORD kMainWindowStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

int messageLoop(HWND main, HACCEL accelerators) {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (TranslateAccelerator(main, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int nuvoMain(HINSTANCE instance, bool unattended) {
    static ShellState shell;
    shell = ShellState{};
    shell.instance = instance;
    shell.unattended = unattended;
    registerShellResources();

    if (HWND running = FindWindow(kMainClassName, nullptr)) {
        if (peekExecOne()) {
            BringWindowToTop(running);
            return 1;
        }
        // A window class is not shared with the other instance here: this one registers its
        // own. Within one process the class may be registered already.
        registerMainWindowClass(instance);
    } else if (!registerMainWindowClass(instance)) {
        ShowWarning(nullptr, kCannotStartText);
        return 0;
    }

    computeWindowSize(shell);
    attachShell(&shell);
    HWND main = CreateWindow(kMainClassName, "NUVO", kMainWindowStyle, CW_USEDEFAULT,
                             CW_USEDEFAULT, shell.windowWidth, shell.windowHeight, nullptr,
                             nullptr, instance, nullptr);
    if (!main) {
        // A failed initialisation has shown its own box; only a window that could not be made
        // at all is reported here.
        if (!shell.failureShown) ShowWarning(nullptr, kCannotStartText);
        attachShell(nullptr);
        return 0;
    }
    shell.main = main;
    HACCEL accelerators = LoadAccelerators(instance, kAcceleratorsName);
    const int code = messageLoop(main, accelerators);
    if (IsWindow(main)) DestroyWindow(main);
    attachShell(nullptr);
    return code;
}

}  // namespace nuvo
