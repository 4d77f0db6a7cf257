#include "core/today.h"

#include "platform/clock.h"

namespace nuvo {

int readToday(CalendarDate& today, std::string* error) {
    platform::SystemDate date{};
    if (!platform::GetSystemDate(date, error)) return 0;
    today = {date.year, date.month, date.day, 1};
    return 1;
}

}  // namespace nuvo
