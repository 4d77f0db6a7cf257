// The system's local date. NUVO_TODAY=YYYY-MM-DD overrides it, so that a given day can be
// reproduced in tests and by users.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct SystemDate {
    std::int16_t year;
    std::int16_t month;
    std::int16_t day;
};

// Fills `date` with today's local date and returns 1. Returns 0 and leaves `date` alone when
// NUVO_TODAY is set (even to an empty string) but is not a real date in the form YYYY-MM-DD,
// from 1900 to 2099, or when the system clock cannot be read; `error` then says why.
int GetSystemDate(SystemDate& date, std::string* error = nullptr);

// The Gregorian calendar: leap years, and the days of month 1..12 of a year.
bool isLeapYear(int year) noexcept;
int daysInMonth(int year, int month) noexcept;

}  // namespace platform
