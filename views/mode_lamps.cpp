/*
 * Repaints the whole lamp strip on each call: it whitens the region, outlines four unlit lamps and
 * paints the lit one over its outline, so no earlier lamp has to be remembered or put out.
 */
#include "views/mode_lamps.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/select_guard.h"
#include "platform/ui/paint.h"
#include "views/regions.h"

namespace nuvo {

using namespace platform;

namespace {

constexpr int kLampCount = 4;
constexpr int kLampCorner = 14;
constexpr int kCoreInset = 3;
constexpr int kCoreCorner = 8;
constexpr COLORREF kLitColour = RGB(0, 255, 255);
constexpr COLORREF kCoreColour = RGB(255, 255, 0);

}  // namespace

void drawModeLamps(HWND window, HDC surface, ViewMode mode) {
    whiten(surface, kModeLampsRect);
    // Unlit lamps: the surface's own black outline and white fill.
    for (int i = 0; i < kLampCount; ++i) {
        const RECT r = modeLampRect(i);
        RoundRect(surface, r.left, r.top, r.right, r.bottom, kLampCorner, kLampCorner);
    }
    HBRUSH lit = CreateSolidBrush(kLitColour);
    HBRUSH core = CreateSolidBrush(kCoreColour);
    HPEN outline = CreatePen(PS_SOLID, 1, kCoreColour);
    {
        // The mode's numeric value is the lamp index, so the order of ViewMode must match the
        // buttons below: mode 2 gives x 187 to 253, over the button at 182 to 258.
        const RECT r = modeLampRect(static_cast<int>(mode));
        SelectedObject usePen(surface, outline);
        SelectedObject useBrush(surface, lit);
        RoundRect(surface, r.left, r.top, r.right, r.bottom, kLampCorner, kLampCorner);
        // The core brush replaces the lit one under the same guard, which puts back the surface's
        // entry brush at the end of the block; both can then be deleted.
        SelectObject(surface, core);
        RoundRect(surface, r.left + kCoreInset, r.top + kCoreInset, r.right - kCoreInset,
                  r.bottom - kCoreInset, kCoreCorner, kCoreCorner);
    }
    DeleteObject(lit);
    DeleteObject(core);
    DeleteObject(outline);
    InvalidateRect(window, &kModeLampsRect, TRUE);
}

}  // namespace nuvo
