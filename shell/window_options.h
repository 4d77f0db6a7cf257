// The command line of the window program: `nuvo [--screenshot FILE] [--today YYYY-MM-DD]`,
// with --help and --version. The launcher's report module reads it too, so that --help and
// --version are answered without the desktop libraries; a wrong argument is the window
// program's to report.
#pragma once

#include <string>

namespace nuvo {

struct WindowOptions {
    std::string screenshot;  // --screenshot FILE; empty: none
    std::string today;       // --today YYYY-MM-DD, checked by takeTodayOption; empty: none
    bool help = false;
    bool version = false;
};

// Parses argv[1..argc-1]. Returns 1, or 0 when an argument is wrong: the caller then prints
// windowUsageLine() on standard error and ends with kWindowUsageExit.
int parseWindowOptions(int argc, char** argv, WindowOptions& options);

inline constexpr int kWindowUsageExit = 2;

// The one line a wrong argument gets on standard error.
const char* windowUsageLine();

// Prints the help (the usage line, the options, the environment and where to read on) or the
// version on standard output when either was asked for (the help when both were) and returns
// 1; returns 0, printing nothing, otherwise.
int printHelpOrVersion(const WindowOptions& options);

}  // namespace nuvo
