#include "core/today.h"

#include <stdlib.h>

#include "platform/clock.h"

namespace nuvo {

int readToday(CalendarDate& today, std::string* error) {
    platform::SystemDate date{};
    if (!platform::GetSystemDate(date, error)) return 0;
    today = {date.year, date.month, date.day, 1};
    return 1;
}

int takeTodayOption(const std::string& text, std::string* error) {
    // The clock takes its override from the environment, where the day then stays for
    // everything the run reads it.
    ::setenv("NUVO_TODAY", text.c_str(), 1);
    CalendarDate today{};
    if (readToday(today)) return 1;
    if (error != nullptr)
        *error = "--today: a date in the form YYYY-MM-DD from 1900-01-01 to 2099-12-31 is "
                 "expected, not \"" + text + "\"";
    return 0;
}

}  // namespace nuvo
