#include "shell/main_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/help_file.h"
#include "core/log_reader.h"
#include "core/reading_pool.h"
#include "core/run_state.h"
#include "core/today.h"
#include "dialogs/message_boxes.h"
#include "platform/gdi/gdi.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"
#include "settings/settings.h"
#include "shell/budget_notice.h"
#include "shell/commands.h"
#include "shell/resources.h"
#include "views/fonts.h"
#include "views/mode_lamps.h"
#include "views/host_banner.h"
#include "views/offscreen.h"
#include "views/panel_frame.h"
#include "views/push_buttons.h"
#include "views/regions.h"
#include "views/service_caption.h"

namespace nuvo {

using namespace platform;

namespace {

const SjisText kCannotStart(u8"NUVO が起動できません。");
const SjisText kWindowsTooOld(u8"Windows のバージョンが古すぎます。");
const SjisText kSettingsBroken(u8"ファイル NUVO.INI が異常です。\nNUVO を終了します。");
const SjisText kMemoryFault(u8"メモリーに異常があります。");
const SjisText kOutOfMemory(u8"メモリーが足りません。\nNUVO を終了します。");

ShellState* attached = nullptr;

constexpr int kOldestMajor = 3;
constexpr int kOldestMinor = 10;

// Ends the initialisation after a failure whose box was shown: the destruction releases what
// was made so far and posts the quit request.
void abandon(ShellState& shell) {
    shell.failureShown = true;
    DestroyWindow(shell.main);
}

// WM_CREATE, in the order that the drawing and the settings depend on.
void initialise(ShellState& shell, HWND window) {
    shell.main = window;
    Settings& settings = state::settings;

    const DWORD version = GetVersion();
    const int major = LOBYTE(version), minor = HIBYTE(version);
    if (major < kOldestMajor || (major == kOldestMajor && minor < kOldestMinor)) {
        // Shown before the settings are read, so StopBeep cannot silence it.
        MessageBeep(MB_ICONHAND);
        MessageBox(window, kWindowsTooOld.view(), "NUVO", MB_OK | MB_ICONHAND);
        abandon(shell);
        return;
    }
    SetCursor(LoadCursor(nullptr, IDC_WAIT));

    char program[kHelpFilePathSize];
    GetModuleFileName(shell.instance, program, kHelpFilePathSize);
    helpFilePathFor(program, HelpFilePath, kHelpFilePathSize);

    // The register and the tallies are fixed records of the core, kept for the whole run; they
    // start zero-filled like freshly allocated blocks.
    std::memset(&state::hostTable, 0, sizeof state::hostTable);
    std::memset(state::hostTallies, 0, sizeof state::hostTallies);
    shell.hostBlocksAllocated = true;

    // The load's defaults and the version stamp go to the file in one write.
    if (!loadSettingsAtStartUp(settings, state::hostTable)) {
        ShowError(window, kSettingsBroken.view());
        abandon(shell);
        return;
    }
    SetWindowPos(window, nullptr, settings.WinPosX, settings.WinPosY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);

    if (!createOffscreenBitmap(window, shell.surface, shell.bitmap)) {
        ShowWarning(window, kMemoryFault.view());
        ShowWarning(window, kOutOfMemory.view());
        abandon(shell);
        return;
    }
    shell.MonthOffset = 0;
    shell.fonts = createFonts();
    createPushButtons(window, shell.fonts);

    std::string dateError;
    if (!readToday(shell.today, &dateError)) {
        ShowError(window, dateError);
        abandon(shell);
        return;
    }
    setUpShownPeriod(shell);

    shell.menu = GetMenu(window);
    setMainTitle(shell);
    CheckMenuItem(shell.menu, IDM_CALL_CHARGES + static_cast<UINT>(settings.viewMode),
                  MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(shell.menu, IDM_NEXT_PERIOD, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(shell.menu, IDM_CURRENT_PERIOD, MF_BYCOMMAND | MF_GRAYED);
    drawModeLamps(window, shell.surface, settings.viewMode);
    drawPanelFrame(shell.surface);

    ShowWindow(window, SW_SHOWNORMAL);
    logPathCancelled = 0;
    if (!recalculateShown(shell)) {
        shell.failureShown = true;
        return;
    }
    drawHostBanner(window, shell.surface, shell.fonts);
    drawServiceCaption(window, shell.surface, shell.fonts);

    EnableWindow(GetDlgItem(window, kButtonNextPeriod), FALSE);
    EnableWindow(GetDlgItem(window, kButtonPreviousPeriod), noOlderData ? FALSE : TRUE);
    EnableMenuItem(shell.menu, IDM_PREVIOUS_PERIOD,
                   MF_BYCOMMAND | (noOlderData ? MF_GRAYED : MF_ENABLED));
    UpdateWindow(window);
    // A person reads period after period: with the threads that read a month in parts already
    // running, each step costs a fraction of what one thread takes. A screenshot's run reads
    // one period and ends, and would only pay for starting them.
    if (!shell.unattended) ReadingPool::startSoon();
}

void destroy(ShellState& shell) {
    shell.hostBlocksAllocated = false;
    if (shell.surface) {
        DeleteDC(shell.surface);
        DeleteObject(shell.bitmap);
        deleteFonts(shell.fonts);
        shell.surface = nullptr;
        shell.bitmap = nullptr;
    }
    // Where the window stood is kept for the person who put it there.
    if (!shell.unattended) saveWindowPosition(state::settings);
    PostQuitMessage(0);
}

void paint(const ShellState& shell, HWND window) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(window, &ps);
    if (shell.surface) {
        const RECT& r = ps.rcPaint;
        BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, shell.surface, r.left,
               r.top, SRCCOPY);
    }
    EndPaint(window, &ps);
}

// What follows every command once it has drawn its figures: the budget share of the figures
// it changed, and its warning.
// A change of the log that came under a dialog is posted again once the dialogs are closed.
void afterCommand(ShellState& shell) {
    if (!IsWindow(shell.main)) return;  // a fatal stop ended the program
    if (shell.budgetDue) {
        shell.budgetDue = false;
        tellBudget(shell);
    }
    if (shell.logChangePending && IsWindowEnabled(shell.main)) {
        shell.logChangePending = false;
        PostMessage(shell.main, WM_NUVO_LOG_CHANGED, 0, 0);
    }
}

}  // namespace

const char* const kCannotStartText = kCannotStart.c_str();

void attachShell(ShellState* shell) noexcept {
    attached = shell;
}

const ShellState* attachedShell() noexcept {
    return attached;
}

BOOL registerMainWindowClass(HINSTANCE instance) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MAINWNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, kIconName);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = kMenuName;
    wc.lpszClassName = kMainClassName;
    return RegisterClass(&wc);
}

void computeWindowSize(ShellState& shell) noexcept {
    shell.windowWidth = 2 * GetSystemMetrics(SM_CXFRAME) + kClientWidth;
    shell.windowHeight =
        2 * GetSystemMetrics(SM_CYMENU) + 2 * GetSystemMetrics(SM_CYFRAME) + kClientHeight;
}

void helpFilePathFor(const char* programPath, char* out, int size) noexcept {
    if (size <= 0) return;
    const std::size_t capacity = static_cast<std::size_t>(size) - 1;
    const std::size_t length = std::min(std::strlen(programPath), capacity);
    std::memcpy(out, programPath, length);
    out[length] = '\0';
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (out[i] == '/' || out[i] == '\\') nameStart = i + 1;
    }
    const bool threeLetterExtension = length >= nameStart + 4 && out[length - 4] == '.';
    if (!threeLetterExtension && length + 4 <= capacity) {
        std::memcpy(out + length, ".HLP", 5);
    } else if (length >= 3) {
        std::memcpy(out + length - 3, "HLP", 3);
    }
}

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!attached) return DefWindowProc(window, message, wParam, lParam);
    ShellState& shell = *attached;
    switch (message) {
        case WM_CREATE:
            initialise(shell, window);
            afterCommand(shell);
            return 0;
        case WM_DESTROY:
            destroy(shell);
            return 0;
        case WM_MOVE:
            if (!IsIconic(window)) {
                RECT frame{};
                GetWindowRect(window, &frame);
                state::settings.WinPosX = frame.left;
                state::settings.WinPosY = frame.top;
            }
            return 0;
        case WM_PAINT:
            paint(shell, window);
            return 0;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // The window has the one size of its picture: it neither grows nor shrinks.
            info->ptMaxSize = POINT{shell.windowWidth, shell.windowHeight};
            info->ptMaxTrackSize = POINT{shell.windowWidth, shell.windowHeight};
            info->ptMinTrackSize = info->ptMaxTrackSize;
            return 0;
        }
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                DestroyWindow(window);
                return 0;
            }
            return DefWindowProc(window, message, wParam, lParam);
        case WM_COMMAND:
            if (runCommand(shell, LOWORD(wParam))) {
                afterCommand(shell);
                return 0;
            }
            return DefWindowProc(window, message, wParam, lParam);
        case WM_NUVO_LOG_CHANGED:
            followLog(shell);
            afterCommand(shell);
            return 0;
        case WM_LBUTTONDBLCLK:
            doubleClick(shell, static_cast<short>(LOWORD(lParam)),
                        static_cast<short>(HIWORD(lParam)));
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace nuvo
