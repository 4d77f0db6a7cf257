#include "views/offscreen.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/paint.h"
#include "views/regions.h"

namespace nuvo {

using namespace platform;

int createOffscreenBitmap(HWND window, HDC& surface, HBITMAP& bitmap) {
    surface = nullptr;
    bitmap = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture =
        memory ? CreateCompatibleBitmap(screen, kClientWidth, kClientHeight) : nullptr;
    // A bitmap that cannot be had is the same shortage as the context, and the window would
    // show nothing without it.
    if (!picture) {
        if (memory) DeleteDC(memory);
        ReleaseDC(window, screen);
        return 0;
    }
    // The context's 1 x 1 stock bitmap needs no keeping: deleting the context releases it.
    SelectObject(memory, picture);
    ReleaseDC(window, screen);
    whiten(memory, RECT{0, 0, kClientWidth, kClientHeight});
    surface = memory;
    bitmap = picture;
    return 1;
}

}  // namespace nuvo
