// Today's date, read once when the main window is created (or the report sets up its period).
#pragma once

#include <string>

#include "records/records.h"

namespace nuvo {

// Fills `today` from the system's local date with isCurrent = 1 and returns 1. Returns 0 when
// the date override is malformed; `error` then tells the user what to correct.
int readToday(CalendarDate& today, std::string* error = nullptr);

// Makes `text`, the argument of the option --today, today's date for the rest of the run, in
// place of NUVO_TODAY. Returns 0 when it is no date YYYY-MM-DD from 1900-01-01 to 2099-12-31;
// `error` then says so, naming the option.
int takeTodayOption(const std::string& text, std::string* error = nullptr);

}  // namespace nuvo
