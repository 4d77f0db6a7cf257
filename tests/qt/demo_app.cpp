/*
 * Models a calendar-like main window on the windowing layer and keeps a record of what reached it,
 * for tests to read. `createMainWindow` registers the resources, dialogs and class, then creates
 * the window, and `runLoop` pumps messages to `demoWndProc` until the window is destroyed. Drawing
 * goes in two steps: `paintBitmap` draws into an off-screen bitmap, and WM_PAINT only copies from
 * it. Menu items, accelerators and buttons all arrive as WM_COMMAND, where button IDs are folded
 * onto the menu's. The window must exist before `runLoop` starts, because the quit message comes
 * from its destruction.
 */
#include "tests/qt/demo_app.h"

#include <cstring>

#include "core/help_file.h"
#include "dialogs/registration_dialog.h"
#include "core/run_state.h"
#include "platform/gdi/gdi.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"
#include "dialogs/log_path_dialog.h"

namespace demo {

using namespace platform;

namespace {

// The check mark on 125 has to agree with the initial `Record::mode` of 0, because a mode change
// unchecks only the item of the recorded mode.
constexpr MenuEntry kMenu[] = {
    {MenuEntryKind::Popup, 0, u8"ﾌｧｲﾙ(&F)", u8""},
    {MenuEntryKind::Item, kExit, u8"NUVO の終了(&X)", u8""},
    {MenuEntryKind::Popup, 0, u8"表示(&V)", u8""},
    {MenuEntryKind::Item, 120, u8"前月(&P)", u8"Ctrl+S"},
    {MenuEntryKind::Item, 121, u8"次月(&N)", u8"Ctrl+D", MF_GRAYED},
    {MenuEntryKind::Item, 124, u8"今月(&R)", u8"Ctrl+X", MF_DISABLED},
    {MenuEntryKind::Separator, 0, u8"", u8""},
    {MenuEntryKind::Item, 125, u8"通話料金(&F)", u8"Ctrl+Q", MF_CHECKED},
    {MenuEntryKind::Item, 126, u8"課金情報(&B)", u8"Ctrl+W"},
    {MenuEntryKind::Item, 127, u8"接続時間(&T)", u8"Ctrl+E"},
    {MenuEntryKind::Item, 128, u8"接続回数(&A)", u8"Ctrl+R"},
    {MenuEntryKind::Popup, 0, u8"設定(&S)", u8""},
    {MenuEntryKind::Item, kLogPath, u8"通話履歴ﾌｧｲﾙの指定(&P)...", u8""},
    {MenuEntryKind::Item, kRegister, u8"ホストの新規登録(&H)...", u8""},
    {MenuEntryKind::Item, kQuestion, u8"質問(&Q)...", u8""},
    {MenuEntryKind::Popup, 0, u8"ﾍﾙﾌﾟ(&H)", u8""},
    {MenuEntryKind::Item, kHelpContents, u8"目次(&C)", u8""},
    {MenuEntryKind::Item, kHelpSearch, u8"キーワードで検索(&S)", u8""},
    {MenuEntryKind::Item, kHelpHowTo, u8"ヘルプの使い方(&H)", u8""},
};

// These carry the same IDs as the menu items, so a key and a menu choice take the same WM_COMMAND
// path.
constexpr AcceleratorEntry kKeys[] = {
    {FVIRTKEY | FCONTROL, 'Q', 125}, {FVIRTKEY | FCONTROL, 'W', 126},
    {FVIRTKEY | FCONTROL, 'E', 127}, {FVIRTKEY | FCONTROL, 'R', 128},
    {FVIRTKEY | FCONTROL, 'S', 120}, {FVIRTKEY | FCONTROL, 'D', 121},
};

struct Button {
    int id;
    const char8_t* text;
    int x, y, cx, cy;
};
// A button's ID is its menu command plus 100: 225 stands for 125 and 220 for 120. The first four
// stand 79 pixels apart, a step that `paintBitmap` repeats when it places the lamp.
constexpr Button kButtons[] = {
    {225, u8"通話料金", 24, 291, 76, 30},         {226, u8"課金情報", 103, 291, 76, 30},
    {227, u8"接続時間", 182, 291, 76, 30},        {228, u8"接続回数", 261, 291, 76, 30},
    {220, u8"前月 <<", 351, 256, 83, 30},         {221, u8">> 次月", 437, 256, 83, 30},
    {222, u8"集計ﾎｽﾄの選択...", 351, 15, 169, 25}, {223, u8"ﾎｽﾄ別詳細...", 351, 291, 169, 30},
};

// Null outside the span from WM_CREATE to WM_DESTROY; `paintBitmap` tests it to know whether there
// is a bitmap to draw on.
HDC memory = nullptr;
HBITMAP bitmap = nullptr;
// Set only once CreateWindow has returned, so it is still null while WM_CREATE runs.
HWND mainWindow = nullptr;

// Returns by value, so a `c_str()` taken from the temporary is valid only until the end of the
// full expression.
std::string sjis(const char8_t* text) {
    std::string out;
    utf8ToSjis(reinterpret_cast<const char*>(text), out);
    return out;
}

LRESULT demoWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            HDC screen = GetDC(hwnd);
            memory = CreateCompatibleDC(screen);
            // Made from the screen's DC, since a new memory DC holds a monochrome bitmap and one
            // compatible with that would lose the colours.
            bitmap = CreateCompatibleBitmap(screen, 540, 340);
            SelectObject(memory, bitmap);
            ReleaseDC(hwnd, screen);
            for (const Button& b : kButtons) {
                CreateWindow("BUTTON", sjis(b.text), WS_CHILD | WS_VISIBLE | WS_GROUP, b.x, b.y,
                             b.cx, b.cy, hwnd, b.id, nullptr, nullptr);
            }
            paintBitmap();
            return 0;
        }
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            const int w = 2 * GetSystemMetrics(SM_CXFRAME) + 540;
            const int h = 2 * GetSystemMetrics(SM_CYMENU) + 2 * GetSystemMetrics(SM_CYFRAME) + 340;
            // These are the sums `createMainWindow` opens with, so the window can shrink but not
            // grow past the 540 by 340 bitmap.
            info->ptMaxSize = info->ptMaxTrackSize = POINT{w, h};
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            const RECT& r = ps.rcPaint;
            // Source and destination share coordinates because the bitmap maps the client area one
            // to one; only the invalid rectangle is copied.
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top,
                   SRCCOPY);
            EndPaint(hwnd, &ps);
            ++record().paints;
            return 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            // Recorded before folding and for unhandled commands too, so a button press appears as
            // 225, not 125.
            record().commands.push_back(id);
            // A clicked button takes the focus; this hands it back to the main window.
            if (id >= 200) SetFocus(hwnd);
            const int command = id >= 200 ? id - 100 : id;
            if (command >= 125 && command <= 128) {
                HMENU menu = GetMenu(hwnd);
                // The old item must be unchecked before `mode` is overwritten. Going from mode 0
                // to command 127 unchecks 125, stores 2 and checks 127.
                CheckMenuItem(menu, UINT(125 + record().mode), MF_UNCHECKED);
                record().mode = command - 125;
                CheckMenuItem(menu, UINT(command), MF_CHECKED);
                paintBitmap();
                // `paintBitmap` has only invalidated the window; this makes the new picture appear
                // at once.
                UpdateWindow(hwnd);
            } else if (command == kExit) {
                DestroyWindow(hwnd);
            } else if (command == kLogPath) {
                char path[nuvo::kPathBufferSize];
                std::strcpy(path, record().logPath.c_str());
                std::string prompt = sjis(u8"集計する通話履歴ファイルのパス名を指定して下さい。");
                record().dialogResults.push_back(
                    nuvo::askForLogPath(hwnd, prompt.c_str(), path, sizeof path));
                // Copied back whatever value the dialog ended with.
                record().logPath = path;
            } else if (command == kRegister) {
                auto& table = nuvo::state::hostTable;
                table.NumofNet = 1;
                // Pads the name with blanks up to its last byte, which is left alone; the 11
                // letters then go over the front without a terminator.
                std::memset(table.hosts[0].name, ' ', sizeof table.hosts[0].name - 1);
                std::memcpy(table.hosts[0].name, "NIFTY-SERVE", 11);
                record().dialogResults.push_back(nuvo::showRegistrationDialog(hwnd));
            } else if (command == kQuestion) {
                MessageBeep(MB_ICONQUESTION);
                record().boxAnswers.push_back(MessageBox(
                    hwnd, sjis(u8"このまま継続しますか？"), "NUVO", MB_YESNO | MB_ICONQUESTION));
            } else if (command == kHelpContents) {
                WinHelp(hwnd, nuvo::HelpFilePath, HELP_CONTENTS);
            } else if (command == kHelpSearch) {
                WinHelp(hwnd, nuvo::HelpFilePath, HELP_PARTIALKEY, "");
            } else if (command == kHelpHowTo) {
                WinHelp(hwnd, "winhelp.hlp", HELP_HELPONHELP);
            } else {
                // Commands such as 120, 121 and button 222 end here, already recorded.
                return DefWindowProc(hwnd, message, wParam, lParam);
            }
            return 0;
        }
        case WM_DESTROY:
            // The DC goes first because the bitmap is still selected into it, and GDI does not
            // delete a selected bitmap.
            DeleteDC(memory);
            DeleteObject(bitmap);
            memory = nullptr;
            bitmap = nullptr;
            mainWindow = nullptr;
            // Makes GetMessage return 0, which ends `runLoop` with exit code 0.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// One record for the whole process, built at the first call; its contents carry over if another
// window is created.
Record& record() {
    static Record r;
    return r;
}

// Redraws the whole bitmap from `record().mode`, then invalidates the window if there is one.
// Callers that need the result on screen immediately follow it with UpdateWindow.
void paintBitmap() {
    if (!memory) return;
    PatBlt(memory, 0, 0, 540, 340, WHITENESS);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0));
    HPEN oldPen = SelectObject(memory, pen);
    HBRUSH oldBrush = SelectObject(memory, hatch);
    Rectangle(memory, 23, 19, 338, 35);
    // Back to the DC's original brush, so the next rectangle is not hatched.
    SelectObject(memory, oldBrush);
    Rectangle(memory, 351, 45, 520, 250);
    for (int day = 0; day < 31; ++day) {
        MoveTo(memory, 20 + day * 10, 260);
        // Each bar rises from the base line at y 260. Day 4 gives 148 % 180 = 148, a line at x 60
        // up to y 112; day 5 gives 185 % 180 = 5.
        LineTo(memory, 20 + day * 10, 260 - (day * 37) % 180);
    }
    SelectObject(memory, oldPen);
    HBRUSH lamp = CreateSolidBrush(RGB(0, 255, 255));
    oldBrush = SelectObject(memory, lamp);
    // Centres the 66-pixel lamp over its 76-pixel button: mode 2 gives 187, five pixels in from
    // the button at 182.
    const int x0 = 29 + 79 * record().mode;
    RoundRect(memory, x0, 276, x0 + 66, 289, 14, 14);
    SelectObject(memory, oldBrush);
    HFONT font = CreateFont(16, 0, 0, 0, 700, 0, 0, 0, 128, 0, 0, 0, 0, sjis(u8"ＭＳ 明朝").c_str());
    HFONT oldFont = SelectObject(memory, font);
    std::string title = sjis(u8" 全ホスト合計 ");
    // The length counts bytes, and a full-width character takes two in Shift-JIS.
    TextOut(memory, 130, 19, title.c_str(), int(title.size()));
    // Every object made here is deselected before it is deleted, as GDI requires.
    SelectObject(memory, oldFont);
    DeleteObject(font);
    DeleteObject(lamp);
    DeleteObject(hatch);
    DeleteObject(pen);
    // No background erase is needed, because the copy in WM_PAINT covers the invalid area.
    if (mainWindow) InvalidateRect(mainWindow, nullptr, FALSE);
}

HWND createMainWindow(int x, int y) {
    GetModuleFileName(nullptr, nuvo::HelpFilePath, nuvo::kHelpFilePathSize);
    // Overwrites the last three characters in place, so a path ending in EXE ends in HLP with its
    // length unchanged. Shorter paths are left alone.
    if (std::size_t n = std::strlen(nuvo::HelpFilePath); n >= 3) {
        std::memcpy(nuvo::HelpFilePath + n - 3, "HLP", 3);
    }
    registerMenu("NUVO_Menu", kMenu);
    registerAccelerators("NUVO_ACCEL", kKeys);
    registerIcon("NUVO_ICON");
    nuvo::registerLogPathDialog();
    nuvo::registerRegistrationDialog();
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = demoWndProc;
    wc.hIcon = LoadIcon(nullptr, "NUVO_ICON");
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszMenuName = "NUVO_Menu";
    wc.lpszClassName = "NUVO";
    RegisterClass(&wc);
    const int w = 2 * GetSystemMetrics(SM_CXFRAME) + 540;
    const int h = 2 * GetSystemMetrics(SM_CYMENU) + 2 * GetSystemMetrics(SM_CYFRAME) + 340;
    // WM_CREATE runs inside this call, so the class and the menu must be registered by now.
    mainWindow = CreateWindow("NUVO", "NUVO", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                              WS_MINIMIZEBOX, CW_USEDEFAULT, CW_USEDEFAULT, w, h, nullptr,
                              MenuOrId(nullptr), nullptr, nullptr);
    SetWindowPos(mainWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    // `mainWindow` is set now, so this call also invalidates the client area for the UpdateWindow
    // below.
    paintBitmap();
    UpdateWindow(mainWindow);
    return mainWindow;
}

int runLoop(HWND main) {
    HACCEL keys = LoadAccelerators(nullptr, "NUVO_ACCEL");
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        // A translated key has already been delivered as a command; dispatching it as well would
        // handle it twice.
        if (TranslateAccelerator(main, keys, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}

}  // namespace demo
