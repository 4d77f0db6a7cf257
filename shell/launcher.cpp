// The program nuvo as the user starts it. `nuvo report ...` runs here, without the desktop
// libraries, so that a report costs only what it reads; everything else becomes the window
// program nuvo-window with the same arguments (exec keeps the process, its id and exit code),
// but for --help and --version, which need no window and are answered here.
//
// The window program is looked for only beside this executable (the build tree) and in the
// installed place relative to it, never through PATH or the environment: nothing from outside
// may change what is run.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "report/report.h"
#include "shell/window_options.h"

#ifndef NUVO_WINDOW_FROM_BIN
#define NUVO_WINDOW_FROM_BIN "../libexec/nuvo"
#endif

namespace {

constexpr const char* kWindowProgram = "nuvo-window";
// Like a shell's: the program to run is missing, or is there and cannot be run.
constexpr int kWindowProgramMissing = 127;
constexpr int kWindowProgramNotRunnable = 126;

std::string ownFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string self(path, static_cast<std::size_t>(n));
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) return nuvo::reportMain(argc, argv);
    // A wrong argument goes on to the window program, which reports it as when started alone.
    nuvo::WindowOptions options;
    if (nuvo::parseWindowOptions(argc, argv, options) && nuvo::printHelpOrVersion(options))
        return 0;

    const std::string folder = ownFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "nuvo: cannot find the folder of this program: %s\n",
                     std::strerror(errno));
        return kWindowProgramMissing;
    }
    const std::string beside = folder + kWindowProgram;
    const std::string installed = folder + NUVO_WINDOW_FROM_BIN "/" + kWindowProgram;
    for (const std::string& program : {beside, installed}) {
        if (::access(program.c_str(), F_OK) != 0) continue;
        ::execv(program.c_str(), argv);
        std::fprintf(stderr, "nuvo: cannot run the window program %s: %s\n", program.c_str(),
                     std::strerror(errno));
        return kWindowProgramNotRunnable;
    }
    std::fprintf(stderr, "nuvo: the window program is missing: neither %s nor %s exists\n",
                 beside.c_str(), installed.c_str());
    return kWindowProgramMissing;
}
