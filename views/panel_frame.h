// The double frame around the summary panel and the service caption, with the line between
// them: drawn once when the main window is made, never cleared.
#pragma once

#include "platform/types.h"

namespace nuvo {

// Draws it into the off-screen surface with the surface's pen and brush.
void drawPanelFrame(platform::HDC surface);

}  // namespace nuvo
