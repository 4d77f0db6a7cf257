// What both desktop front end fixtures start with: one QApplication for the test program, on
// the offscreen platform unless an outer choice (xcb under Xvfb) was made, and Japanese texts
// for comparisons.
#pragma once

#include <stdlib.h>

#include <QApplication>
#include <QString>

namespace nuvo::qttest {

inline void startOffscreenApplication(const char* programName) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (QApplication::instance()) return;
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    new QApplication(argc, argv);
}

inline QString u(const char8_t* text) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

}  // namespace nuvo::qttest
