// A small program over the windowing model, for the desktop front end's tests: a main window
// of the class "NUVO" with a menu, accelerators and eight push buttons, a client area painted
// from an off-screen bitmap, and commands that open the program's dialogs and message boxes.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace demo {

// Menu commands of the demo beyond the view modes 125..128 and the buttons 2xx.
enum DemoCommand : int {
    kExit = 103,
    kLogPath = 101,
    kRegister = 110,
    kQuestion = 111,
    kHelpContents = 140,
    kHelpSearch = 141,
    kHelpHowTo = 142,
};

// What the demo's procedures saw, for the tests.
struct Record {
    std::vector<int> commands;         // WM_COMMAND IDs the main window received
    std::vector<int> dialogResults;    // the values the dialogs ended with
    std::vector<int> boxAnswers;       // message box answers
    std::string logPath;               // the log-path buffer after the dialog
    int paints = 0;
    int mode = 0;  // the view mode, 0..3, drawn as a lamp
};
Record& record();

// Registers the class, the resources and the dialogs, and creates the main window at (x, y).
platform::HWND createMainWindow(int x = 40, int y = 40);
// Runs the message loop with the accelerators until the main window is destroyed.
int runLoop(platform::HWND main);
// Paints the client bitmap as the demo draws it: the same pixels every front end receives.
void paintBitmap();

}  // namespace demo
