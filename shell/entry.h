// The program's entry: the single-instance rule, the main window and the message loop.
#pragma once

#include "platform/types.h"

namespace nuvo {

// Runs NUVO on the front end installed with platform::setFrontEnd and returns the exit code:
// 1 when a running instance was brought to the front instead (ExecOne), 0 when the window
// could not be set up, otherwise the code of the quit request (0). When the front end stops
// giving input while the window is still open, the window is closed as by the user, so that
// its position is saved and everything is released.
//
// An unattended run (a screenshot: nobody sees the window nor answers it) writes to NUVO.INI
// only what every start writes, the defaults of missing keys and the move of an older
// layout; it keeps nothing that stands for what a person saw or did: a budget warning is not
// remembered as told, and the window's place is not saved.
int nuvoMain(platform::HINSTANCE instance = nullptr, bool unattended = false);

}  // namespace nuvo
