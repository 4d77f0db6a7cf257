#include "report/window_picture.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/gdi/select_guard.h"
#include "platform/ui/input.h"
#include "platform/ui/user.h"
#include "views/daily_graph.h"
#include "views/fonts.h"
#include "views/host_banner.h"
#include "views/mode_lamps.h"
#include "views/offscreen.h"
#include "views/panel_frame.h"
#include "views/push_buttons.h"
#include "views/regions.h"
#include "views/service_caption.h"
#include "views/summary_panel.h"
#include "views/year_graph.h"
#include "views/year_panel.h"

namespace nuvo::report {

using namespace platform;

namespace {

constexpr char kPictureClass[] = "NuvoReportPicture";

constexpr COLORREF kButtonFace = RGB(192, 192, 192);
constexpr COLORREF kButtonShadow = RGB(128, 128, 128);

// The window's paint handler copies from the off-screen bitmap; nothing here is ever shown, so
// the default handling (which validates) is all it needs.
LRESULT pictureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

void line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
}

// One button: a black outline, a white edge at the top and left and a grey one at the bottom
// and right inside it, the face in button grey, and the caption centred in black on it.
// Whether the button is enabled is not drawn: the picture is of the period, not of the moment
// of use in which a button happens to be greyed.
void drawFace(HDC dc, HWND button) {
    RECT r{};
    if (!GetWindowRect(button, &r)) return;
    // In the parent's client pixels.
    POINT topLeft{r.left, r.top};
    POINT bottomRight{r.right, r.bottom};
    if (!ScreenToClient(GetParent(button), &topLeft) ||
        !ScreenToClient(GetParent(button), &bottomRight))
        return;
    r = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    if (r.right - r.left < 4 || r.bottom - r.top < 4) return;

    HBRUSH face = CreateSolidBrush(kButtonFace);
    HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    HPEN shadow = CreatePen(PS_SOLID, 1, kButtonShadow);
    {
        SelectedObject brush(dc, face);
        SelectedObject pen(dc, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, white);
        line(dc, r.left + 1, r.bottom - 2, r.left + 1, r.top + 1);
        line(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 1);
        SelectObject(dc, shadow);
        line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 1);
        line(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2);
    }
    DeleteObject(shadow);
    DeleteObject(face);

    char text[64] = {};
    GetWindowText(button, text, sizeof text);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(button, WM_GETFONT, 0, 0));
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    SelectedObject selected(dc, font);
    const COLORREF colour = SetTextColor(dc, RGB(0, 0, 0));
    const int mode = SetBkMode(dc, TRANSPARENT);
    // DrawText puts the line at the top of its rectangle: measured first with an empty one
    // (clipped, so nothing is drawn), then drawn that much above the middle.
    const RECT empty{r.left, r.top, r.left, r.top};
    const int height = DrawText(dc, text, -1, &empty, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    const int top = r.top + (r.bottom - r.top - height) / 2;
    const RECT inside{r.left + 2, top, r.right - 2, r.bottom - 2};
    DrawText(dc, text, -1, &inside, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetBkMode(dc, mode);
    SetTextColor(dc, colour);
}

// Everything the window owns while it lives, released in the right order whatever happens.
struct PictureWindow {
    HWND window = nullptr;
    HDC surface = nullptr;
    HBITMAP bitmap = nullptr;
    FontSet fonts{};
    bool fontsMade = false;
    HDC copy = nullptr;
    HBITMAP copyBitmap = nullptr;

    ~PictureWindow() {
        if (copy) DeleteDC(copy);
        if (copyBitmap) DeleteObject(copyBitmap);
        if (surface) DeleteDC(surface);
        if (bitmap) DeleteObject(bitmap);
        if (fontsMade) deleteFonts(fonts);
        if (window) DestroyWindow(window);
    }
};

}  // namespace

void drawPushButtonFaces(HWND mainWindow, HDC picture) {
    for (const PushButton& row : kPushButtons) {
        HWND button = GetDlgItem(mainWindow, row.id);
        if (button != nullptr && IsWindowVisible(button)) drawFace(picture, button);
    }
}

int windowPicture(const PeriodFigures& figures, bool yearView, std::string& png,
                  std::string& error) {
    // Registered on every call: a second registration is refused and changes nothing, and a
    // process that resets its windowing (the tests) loses the class in between.
    WNDCLASS wc;
    wc.lpfnWndProc = pictureWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kPictureClass;
    RegisterClass(&wc);
    PictureWindow p;
    // The client area alone is wanted: a frameless window of that size, never shown.
    p.window = CreateWindow(kPictureClass, "NUVO", WS_POPUP, 0, 0, kClientWidth, kClientHeight,
                            nullptr, nullptr, nullptr, nullptr);
    if (p.window == nullptr) {
        error = "no window for the picture";
        return 0;
    }
    if (!createOffscreenBitmap(p.window, p.surface, p.bitmap)) {
        error = "no memory for the picture";
        return 0;
    }
    p.fonts = createFonts();
    p.fontsMade = true;
    // The buttons as the window makes them; a large system font reaches them as a posted
    // message, which is delivered here as the message loop would.
    createPushButtons(p.window, p.fonts);
    input::pumpPostedMessages();

    // The drawing of the window's start-up, in its order, for the period already computed.
    const Settings& settings = figures.settings;
    drawModeLamps(p.window, p.surface, settings.viewMode);
    drawPanelFrame(p.surface);
    if (yearView && figures.seriesRead) {
        drawYearGraph(p.window, p.surface, figures.series, settings, p.fonts);
        drawYearPanel(p.window, p.surface, figures.series, settings, p.fonts);
    } else {
        drawDailyGraph(p.window, p.surface, figures.totals, figures.periodStart, settings,
                       figures.forecast, p.fonts);
        drawSummaryPanel(p.window, p.surface, figures.totals, figures.periodStart, settings,
                         figures.forecast, p.fonts);
    }
    drawHostBanner(p.window, p.surface, p.fonts);
    drawServiceCaption(p.window, p.surface, p.fonts);

    // The bitmap itself stays as the window keeps it; the buttons go on a copy.
    p.copy = CreateCompatibleDC(p.surface);
    p.copyBitmap =
        p.copy ? CreateCompatibleBitmap(p.surface, kClientWidth, kClientHeight) : nullptr;
    if (p.copyBitmap == nullptr) {
        error = "no memory for the picture";
        return 0;
    }
    SelectObject(p.copy, p.copyBitmap);
    BitBlt(p.copy, 0, 0, kClientWidth, kClientHeight, p.surface, 0, 0, SRCCOPY);
    drawPushButtonFaces(p.window, p.copy);
    return encodePng(p.copy, nullptr, png, error);
}

}  // namespace nuvo::report
