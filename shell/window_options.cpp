#include "shell/window_options.h"

#include <cstdio>
#include <cstring>

#include "records/version.h"

namespace nuvo {
namespace {

constexpr char kUsageLine[] =
    "usage: nuvo [--screenshot FILE] [--today YYYY-MM-DD] | nuvo report [options]\n";

// After the usage line. Laid out as `nuvo report --help` is, an option per line from the
// third column with its argument after one blank, so that the tests can hold the manual page
// and the completion to it.
constexpr char kHelp[] =
    "Shows, period by period, the telephone charges, the access charges, the connect time and\n"
    "the number of calls of dial-up connections from the call-history log, in a window.\n"
    "\n"
    "Options:\n"
    "  --screenshot FILE      starts as usual, saves the window (menu bar and client area)\n"
    "                         as PNG once it is first painted, and quits; nobody answers:\n"
    "                         every question of the start-up is cancelled, and NUVO.INI\n"
    "                         gets only what every start writes (the defaults), neither\n"
    "                         the window's place nor a budget warning as told\n"
    "  --today YYYY-MM-DD     take that day as today (in place of NUVO_TODAY)\n"
    "  --help, --version\n"
    "\n"
    "Environment:\n"
    "  NUVO_CONFIG_DIR        the folder of NUVO.INI (default: $XDG_CONFIG_HOME/nuvo, else\n"
    "                         ~/.config/nuvo)\n"
    "  NUVO_TODAY             YYYY-MM-DD: take that day as today\n"
    "  NUVO_FONT_DIR          the folder of the bitmap fonts (default:\n"
    "                         /usr/share/fonts/X11/misc)\n"
    "  NUVO_HELP_DIR          the folder of the help pages (default: share/nuvo/help beside\n"
    "                         the program or in the folder above it)\n"
    "  NUVO_RUNTIME_DIR       the folder of the socket by which running instances find each\n"
    "                         other (default: $XDG_RUNTIME_DIR, else /tmp/nuvo-UID)\n"
    "  NUVO_CACHE_DIR         the folder of the index of the log and of the decoded fonts\n"
    "                         (default: $XDG_CACHE_HOME/nuvo, else ~/.cache/nuvo)\n"
    "  NUVO_NATIVE_DIALOGS    when set, the desktop's own Open dialog is used\n"
    "\n"
    "Reports without a window: nuvo report --help. Everything else: man nuvo.\n";

// The value of the option `name` at argv[i], given as "name VALUE" (i then moves on to the
// value) or as "name=VALUE"; null when argv[i] is another option or the value is missing.
const char* valueOf(const char* name, int argc, char** argv, int& i) {
    const std::size_t length = std::strlen(name);
    const char* arg = argv[i];
    if (std::strncmp(arg, name, length) != 0) return nullptr;
    if (arg[length] == '=') return arg[length + 1] != '\0' ? arg + length + 1 : nullptr;
    if (arg[length] != '\0' || i + 1 >= argc || *argv[i + 1] == '\0') return nullptr;
    return argv[++i];
}

}  // namespace

int parseWindowOptions(int argc, char** argv, WindowOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            options.version = true;
        } else if (const char* file = valueOf("--screenshot", argc, argv, i)) {
            options.screenshot = file;
        } else if (const char* day = valueOf("--today", argc, argv, i)) {
            options.today = day;
        } else {
            return 0;
        }
    }
    return 1;
}

const char* windowUsageLine() {
    return kUsageLine;
}

int printHelpOrVersion(const WindowOptions& options) {
    if (options.help) {
        std::fputs(kUsageLine, stdout);
        std::fputs(kHelp, stdout);
    } else if (options.version) {
        std::fputs(kVersionLine, stdout);
    } else {
        return 0;
    }
    return 1;
}

}  // namespace nuvo
