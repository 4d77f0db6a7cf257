// Today's date, read once when the main window is created.
#pragma once

#include <string>

#include "records/records.h"

namespace nuvo {

// Fills `today` from the system's local date with isCurrent = 1 and returns 1. Returns 0 when
// the date override is malformed; `error` then tells the user what to correct.
int readToday(CalendarDate& today, std::string* error = nullptr);

}  // namespace nuvo
