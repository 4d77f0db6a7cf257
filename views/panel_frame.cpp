/*
 * Draws two nested rectangles and a divider; Rectangle also fills, so the outer one comes first.
 */
#include "views/panel_frame.h"

#include "platform/gdi/gdi.h"

namespace nuvo {

void drawPanelFrame(platform::HDC surface) {
    platform::Rectangle(surface, 351, 45, 520, 250);
    platform::Rectangle(surface, 353, 47, 518, 248);
    platform::MoveTo(surface, 353, 205);
    platform::LineTo(surface, 518, 205);
}

}  // namespace nuvo
