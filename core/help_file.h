// The help file beside the program file; every dialog's Help button opens it at a keyword.
#pragma once

namespace nuvo {

inline constexpr int kHelpFilePathSize = 1024;

// The program file's path with its last three characters replaced by "HLP", worked out at
// start-up; empty until then.
extern char HelpFilePath[kHelpFilePathSize];

}  // namespace nuvo
