/*
 * Blanks parts of the off-screen bitmap and gets the blank onto the window before new figures are
 * worked out.
 */
#include "views/regions.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/paint.h"

namespace nuvo {

using namespace platform;

void whiten(HDC surface, const RECT& area) {
    // PatBlt takes a width and height, hence the differences: the banner's 23 to 338 is 315
    // pixels.
    PatBlt(surface, area.left, area.top, area.right - area.left, area.bottom - area.top, WHITENESS);
}

namespace {

void clearRegion(HWND window, HDC surface, const RECT& area) {
    whiten(surface, area);
    InvalidateRect(window, &area, TRUE);
    // UpdateWindow has the pending paint handled at once, so the surface must be white and the
    // area invalidated before it.
    UpdateWindow(window);
}

}  // namespace

void clearHostBanner(HWND window, HDC surface) {
    clearRegion(window, surface, kHostBannerRect);
}

void clearServiceCaption(HWND window, HDC surface) {
    clearRegion(window, surface, kServiceCaptionRect);
}

void clearSummaryArea(HWND window, HDC surface) {
    clearRegion(window, surface, kSummaryRect);
}

void clearGraphArea(HWND window, HDC surface) {
    clearRegion(window, surface, kGraphRect);
    clearSummaryArea(window, surface);
}

}  // namespace nuvo
