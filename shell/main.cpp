// The program nuvo on the desktop front end, or `nuvo report ...` for the text report.
//
//   nuvo                     the window
//   nuvo --screenshot FILE   starts as usual, saves the window (menu bar and client area) as
//                            PNG once it is first painted, and quits; for bug reports and tests
//   nuvo report ...          the text report
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "platform/qt/qt_front_end.h"
#include "report/report.h"
#include "shell/entry.h"

#ifndef NUVO_ICON_FILE
#define NUVO_ICON_FILE ""
#endif

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) return nuvo::reportMain(argc, argv);
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: nuvo [--screenshot FILE] | nuvo report ...\n");
            return 2;
        }
    }
    // Whole device-pixel factors, so that the client area is scaled without blurring.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    QApplication::setApplicationName("nuvo");
    QApplication::setDesktopFileName("nuvo");
    platform::qt::QtFrontEnd frontEnd;
    QIcon icon = QIcon::fromTheme("nuvo");
    if (icon.isNull()) icon = QIcon(NUVO_ICON_FILE);
    frontEnd.setIcon("NUVO_ICON", icon);
    if (screenshot) frontEnd.requestScreenshot(screenshot);
    platform::setFrontEnd(&frontEnd);
    const int code = nuvo::nuvoMain();
    platform::setFrontEnd(nullptr);
    if (screenshot && code != 1 && !frontEnd.screenshotWritten()) {
        std::fprintf(stderr, "nuvo: the screenshot %s was not written\n", screenshot);
        return 2;
    }
    return code;
}
