// The program nuvo: the windowed program, or `nuvo report ...` for the text report.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ui/headless.h"
#include "report/report.h"
#include "shell/entry.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) return nuvo::reportMain(argc, argv);
    // Until the desktop front end is installed here, the program runs on the headless front
    // end, which ends the message loop at once: the window is set up, its figures computed
    // and drawn, and closed again, which checks the settings and the log end to end.
    platform::HeadlessFrontEnd frontEnd;
    platform::setFrontEnd(&frontEnd);
    const int code = nuvo::nuvoMain();
    platform::setFrontEnd(nullptr);
    if (code == 1) return code;  // the running instance came to the front
    std::fputs("nuvo: this build has no desktop front end yet; the window was set up, its\n"
               "figures computed and drawn, and closed again.\n",
               stderr);
    // What would have needed a person: boxes and dialogs answered with Cancel.
    const std::string report = frontEnd.failureReport();
    if (!report.empty()) std::fputs(report.c_str(), stderr);
    return code;
}
