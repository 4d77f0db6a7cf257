// The window program nuvo-window on the desktop front end; the launcher nuvo (launcher.cpp)
// runs it with its own arguments for everything but `nuvo report ...`, --help and --version.
//
//   nuvo                     the window
//   nuvo --screenshot FILE   starts as usual, saves the window (menu bar and client area) as
//                            PNG once it is first painted, and quits; attended by nobody, it
//                            saves neither the window's place nor a budget warning as told;
//                            for bug reports and tests
//   nuvo --today YYYY-MM-DD  takes that day as today, as `nuvo report --today` does
// The options are read by shell/window_options.cpp, which has the text of --help.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/today.h"
#include "platform/qt/font_configuration.h"
#include "platform/qt/qt_front_end.h"
#include "platform/sjis.h"
#include "platform/ui/system.h"
#include "shell/entry.h"
#include "shell/window_options.h"
#include "views/fonts.h"

#ifndef NUVO_ICON_FILE
#define NUVO_ICON_FILE ""
#endif
#ifndef NUVO_LAUNCHER_FROM_LIBEXEC
#define NUVO_LAUNCHER_FROM_LIBEXEC "../../bin/nuvo"
#endif

namespace {

// The program's own name is the launcher's, which the user started: the help file is named
// after it and its pages are found from its folder. The launcher lies beside this program in
// the build tree and in the folder of programs when installed.
void nameTheProgramAfterTheLauncher() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error) return;
    for (const fs::path& launcher : {folder / "nuvo", folder / NUVO_LAUNCHER_FROM_LIBEXEC}) {
        if (!fs::is_regular_file(launcher, error)) continue;
        std::string sjis;
        const std::string native = launcher.lexically_normal().string();
        platform::setModuleFileName(platform::utf8ToSjis(native, sjis) ? sjis : native);
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    nuvo::WindowOptions options;
    if (!nuvo::parseWindowOptions(argc, argv, options)) {
        std::fputs(nuvo::windowUsageLine(), stderr);
        return nuvo::kWindowUsageExit;
    }
    if (nuvo::printHelpOrVersion(options)) return 0;
    // A wrong day ends the start here, before any window, as a wrong option does.
    std::string dayError;
    if (!options.today.empty() && !nuvo::takeTodayOption(options.today, &dayError)) {
        std::fprintf(stderr, "nuvo: %s\n", dayError.c_str());
        return nuvo::kWindowUsageExit;
    }
    const char* screenshot = options.screenshot.empty() ? nullptr : options.screenshot.c_str();
    platform::qt::QtFrontEnd::useAPrivateRuntimeFolder();
    const platform::qt::FontConfigurationReader fonts;
    // The window's own fonts are read while the toolkit starts.
    nuvo::readFontsAhead();
    // Whole device-pixel factors, so that the client area is scaled without blurring.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    QApplication::setApplicationName("nuvo");
    QApplication::setDesktopFileName("nuvo");
    platform::qt::QtFrontEnd frontEnd;
    frontEnd.setIcon("NUVO_ICON", [] {
        QIcon icon = QIcon::fromTheme("nuvo");
        return icon.isNull() ? QIcon(NUVO_ICON_FILE) : icon;
    });
    if (screenshot) frontEnd.requestScreenshot(screenshot);
    platform::setFrontEnd(&frontEnd);
    nameTheProgramAfterTheLauncher();
    // A screenshot's run is attended by nobody: its dialogs are cancelled, its warnings unseen.
    const int code = nuvo::nuvoMain(nullptr, /*unattended=*/screenshot != nullptr);
    platform::setFrontEnd(nullptr);
    if (screenshot && code != 1 && !frontEnd.screenshotWritten()) {
        std::fprintf(stderr, "nuvo: the screenshot %s was not written\n", screenshot);
        return 2;
    }
    return code;
}
