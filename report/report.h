// `nuvo report`: the figures of one billing period without a window and without a dialog, as
// JSON, CSV or the picture of the main window, for scripts and monthly cost checks. It runs
// the program's own settings load (reading only) and recalculation, and writes nothing to the
// settings file.
#pragma once

namespace nuvo {

// The arguments as the program received them: argv[0] is the program, and argv[1] may be the
// word "report", which is passed over. Returns the exit code (0, or one of the codes listed
// by --help).
int reportMain(int argc, char** argv);

}  // namespace nuvo
