// What the launcher nuvo and its report module (nuvo-report.so) agree on. The launcher is a
// program of the C library alone, so that a window's start pays for no library it does not
// use; what needs the rest of the program (`nuvo report`, --help and --version) is in the
// module, which the launcher loads only for it.
#pragma once

#include <cstring>

namespace nuvo {

// The module's file, looked for where the window program is.
inline constexpr const char* kReportModuleFile = "nuvo-report.so";

// The module's one entry, an `extern "C" int (int argc, char** argv)`: the exit code of the
// report or of --help or --version, or kForTheWindowProgram when the command line is the
// window program's to run (or to report as wrong).
inline constexpr const char* kReportModuleEntry = "nuvo_launcher_answer";
inline constexpr int kForTheWindowProgram = -1;

inline bool isReport(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], "report") == 0;
}

// Whether the command line may be one the module answers: `nuvo report ...`, or one that
// asks for --help or --version. The module decides; the window program gets the rest.
inline bool mayBeForTheModule(int argc, char** argv) {
    if (isReport(argc, argv)) return true;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0 ||
            std::strcmp(a, "--version") == 0)
            return true;
    }
    return false;
}

}  // namespace nuvo
