#include "core/help_file.h"

namespace nuvo {

char HelpFilePath[kHelpFilePathSize];

}  // namespace nuvo
