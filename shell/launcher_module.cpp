// The report module nuvo-report.so: everything the launcher nuvo answers without a window.
#include "shell/launcher_module.h"

#include "report/report.h"
#include "shell/window_options.h"

extern "C" __attribute__((visibility("default"))) int nuvo_launcher_answer(int argc, char** argv) {
    if (nuvo::isReport(argc, argv)) return nuvo::reportMain(argc, argv);
    // A wrong argument goes on to the window program, which reports it as when started alone.
    nuvo::WindowOptions options;
    if (nuvo::parseWindowOptions(argc, argv, options) && nuvo::printHelpOrVersion(options))
        return 0;
    return nuvo::kForTheWindowProgram;
}
