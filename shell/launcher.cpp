// The program nuvo as the user starts it, a program of the C library alone: a window's start
// costs one more exec and nothing else. Everything but the report, --help and --version
// becomes the window program nuvo-window with the same arguments (exec keeps the process, its
// id and exit code). Those three need no window and are answered by the report module
// (launcher_module.h), loaded into this process only for them, so that a report costs only
// what it reads.
//
// Both are looked for only beside this executable (the build tree) and in the installed place
// relative to it, never through PATH or the environment: nothing from outside may change what
// is run or loaded.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "shell/launcher_module.h"

#ifndef NUVO_WINDOW_FROM_BIN
#define NUVO_WINDOW_FROM_BIN "../libexec/nuvo"
#endif

namespace {

constexpr const char* kWindowProgram = "nuvo-window";
// Like a shell's: the program to run is missing, or is there and cannot be run.
constexpr int kMissing = 127;
constexpr int kNotRunnable = 126;

// The two places of a file: beside this executable and in the installed place.
struct Places {
    char beside[PATH_MAX];
    char installed[PATH_MAX];
};

// False, said on standard error, when this executable's own folder cannot be told or a path
// would be too long.
bool placesOf(const char* file, Places& places) {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) self[n] = '\0';
    const char* slash = n > 0 ? std::strrchr(self, '/') : nullptr;
    if (!slash) {
        std::fprintf(stderr, "nuvo: cannot find the folder of this program: %s\n",
                     std::strerror(n > 0 ? ENOENT : errno));
        return false;
    }
    const int folder = static_cast<int>(slash - self + 1);
    const int beside =
        std::snprintf(places.beside, sizeof places.beside, "%.*s%s", folder, self, file);
    const int installed = std::snprintf(places.installed, sizeof places.installed,
                                        "%.*s" NUVO_WINDOW_FROM_BIN "/%s", folder, self, file);
    if (beside < 0 || beside >= PATH_MAX || installed < 0 || installed >= PATH_MAX) {
        std::fprintf(stderr, "nuvo: the folder of this program is too long\n");
        return false;
    }
    return true;
}

// The report, --help or --version, from the module; kForTheWindowProgram when the arguments
// are the window program's after all. Without the module, only the report fails: the window
// program answers --help and --version as well.
int answerFromTheModule(int argc, char** argv, bool report) {
    Places places;
    if (!placesOf(nuvo::kReportModuleFile, places)) return kMissing;
    const char* const modules[] = {places.beside, places.installed};
    for (const char* module : modules) {
        if (::access(module, F_OK) != 0) continue;
        // Bound lazily, as a program's libraries are: the report calls few of the functions
        // its libraries hold.
        void* handle = ::dlopen(module, RTLD_LAZY | RTLD_LOCAL);
        void* entry = handle ? ::dlsym(handle, nuvo::kReportModuleEntry) : nullptr;
        if (!entry) {
            std::fprintf(stderr, "nuvo: cannot load the report module %s: %s\n", module,
                         ::dlerror());
            return kNotRunnable;
        }
        return reinterpret_cast<int (*)(int, char**)>(entry)(argc, argv);
    }
    if (!report) return nuvo::kForTheWindowProgram;
    std::fprintf(stderr, "nuvo: the report module is missing: neither %s nor %s exists\n",
                 places.beside, places.installed);
    return kMissing;
}

}  // namespace

int main(int argc, char** argv) {
    if (nuvo::mayBeForTheModule(argc, argv)) {
        const int answer = answerFromTheModule(argc, argv, nuvo::isReport(argc, argv));
        if (answer != nuvo::kForTheWindowProgram) return answer;
    }
    Places places;
    if (!placesOf(kWindowProgram, places)) return kMissing;
    const char* const programs[] = {places.beside, places.installed};
    for (const char* program : programs) {
        if (::access(program, F_OK) != 0) continue;
        ::execv(program, argv);
        std::fprintf(stderr, "nuvo: cannot run the window program %s: %s\n", program,
                     std::strerror(errno));
        return kNotRunnable;
    }
    std::fprintf(stderr, "nuvo: the window program is missing: neither %s nor %s exists\n",
                 places.beside, places.installed);
    return kMissing;
}
