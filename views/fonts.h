// The five fonts of the main window, created once with the window and deleted with it.
#pragma once

#include "platform/types.h"

namespace nuvo {

// Passed by value to every painting routine that draws text.
struct FontSet {
    platform::HFONT gothic16;      // summary panel
    platform::HFONT gothic14;      // graph title, service caption, summary panel
    platform::HFONT gothic12;      // graph labels
    platform::HFONT mincho16Bold;  // host banner, summary panel
    platform::HFONT buttonFont;    // push buttons, when the system's dialog font is large
};

// Always succeeds: a face the platform cannot realise leaves the context's font in effect.
FontSet createFonts();
// Starts reading the files of these fonts on a thread of their own, for a program that has
// other work before it creates them (the window's toolkit, the report's reading): createFonts
// then takes them as read.
void readFontsAhead();
void deleteFonts(const FontSet& fonts);

}  // namespace nuvo
