// The demo on the desktop front end, to look at: `nuvo_qt_demo [--screenshot FILE]`.
#include <QApplication>
#include <QIcon>
#include <cstring>
#include <iostream>

#include "platform/qt/qt_front_end.h"
#include "tests/qt/demo_app.h"

int main(int argc, char** argv) {
    // Must come before the QApplication is constructed, as Qt ignores a later change.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    platform::qt::QtFrontEnd front;
    front.setIcon("NUVO_ICON", QIcon(NUVO_ICON_FILE));
    // Installed before the window is created, so that the window has a front end from the start.
    platform::setFrontEnd(&front);
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) front.requestScreenshot(argv[2]);
    platform::HWND main = demo::createMainWindow();
    int code = demo::runLoop(main);
    // Uninstalled while `front` still exists, so no pointer to a destroyed object remains.
    platform::setFrontEnd(nullptr);
    return code;
}
