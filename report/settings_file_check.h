// A look at a settings file before a report loads it, so that a file that cannot be read or
// is no settings file at all is an error and not silently the defaults.
#pragma once

#include <string>

namespace nuvo::report {

// 1 when `bytes` look like a profile file: no NUL, every line blank, a comment (";"), a
// section ("[name]") or a key ("key=value"). Otherwise 0 with the first fault in `error`
// ("line 3: ...").
int checkSettingsText(const std::string& bytes, std::string& error);

}  // namespace nuvo::report
