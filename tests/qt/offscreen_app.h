// What both desktop front end fixtures start with: one QApplication for the test program, on
// the offscreen platform unless an outer choice (xcb under Xvfb) was made, and Japanese texts
// for comparisons.
#pragma once

#include <stdlib.h>

#include <QApplication>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/test_folder.h"

namespace nuvo::qttest {

// Without XDG_RUNTIME_DIR (root on a bare machine) Qt makes a runtime folder in the temporary
// folder and leaves it there; the test program gives it one of its own, removed when it ends,
// which the programs it starts inherit.
inline void provideRuntimeFolder() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && *xdg != '\0') return;
    static const struct Folder {
        std::string path = nuvo::test::privateShortFolder("nuvo-qt-runtime");
        ~Folder() { std::filesystem::remove_all(path); }
    } folder;
    ::setenv("XDG_RUNTIME_DIR", folder.path.c_str(), 1);
}

inline void startOffscreenApplication(const char* programName) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    provideRuntimeFolder();
    if (QApplication::instance()) return;
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    new QApplication(argc, argv);
}

inline QString u(const char8_t* text) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

}  // namespace nuvo::qttest
