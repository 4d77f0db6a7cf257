// The About box "AboutDlgBox": the icon, the program's full name and its version.
#pragma once

#include "platform/types.h"

namespace nuvo {

// Registers the template; showAboutDialog does it whenever the template is missing.
void registerAboutDialog();

platform::BOOL ABOUTDLGPROC(platform::HWND dialog, platform::UINT message,
                            platform::WPARAM wParam, platform::LPARAM lParam);

// Runs the box modal to `owner`; 1 when it was closed, -1 when it could not be shown.
int showAboutDialog(platform::HWND owner);

}  // namespace nuvo
