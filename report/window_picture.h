// The picture of the main window for a report: the 540 x 340 client area as the off-screen
// bitmap holds it after the window's own drawing of the period, with the push buttons in place.
#pragma once

#include <string>

#include "platform/types.h"
#include "report/period_figures.h"

namespace nuvo::report {

// Draws the push buttons of `mainWindow` (child windows, which the off-screen bitmap never
// holds) into `picture`, the way a front end shows them. The report and the tests that compare
// its picture with the running window both use this, so the buttons never differ between them.
void drawPushButtonFaces(platform::HWND mainWindow, platform::HDC picture);

// Paints the main window for the figures just computed (the run state still holds them) in a
// window of its own that is never shown, and gives the picture as the bytes of a PNG file in
// `png`; with `yearView`, the year view of the series of `figures` in place of the daily graph
// and its panel. 1, or 0 with the reason in `error`.
int windowPicture(const PeriodFigures& figures, bool yearView, std::string& png,
                  std::string& error);

}  // namespace nuvo::report
