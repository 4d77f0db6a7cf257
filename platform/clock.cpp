#include "platform/clock.h"

#include <cstdlib>
#include <ctime>
#include <string_view>
#include <utility>

namespace platform {

bool isLeapYear(int year) noexcept {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int daysInMonth(int year, int month) noexcept {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

namespace {

// The digits of text[from, from + count), or -1 when one of them is not a digit.
int digits(std::string_view text, std::size_t from, std::size_t count) noexcept {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Exactly YYYY-MM-DD and a day of the calendar; the years are those the tariffs and the
// holiday calendar can meet.
bool parseDate(std::string_view text, SystemDate& date) noexcept {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 1900 || year > 2099 || month < 1 || month > 12) return false;
    if (day < 1 || day > daysInMonth(year, month)) return false;
    date = {static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
            static_cast<std::int16_t>(day)};
    return true;
}

void setError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

}  // namespace

int GetSystemDate(SystemDate& date, std::string* error) {
    try {
        // A wrong override is reported rather than ignored: a test or a user asking for a
        // given day must not silently get today.
        if (const char* today = std::getenv("NUVO_TODAY"); today != nullptr) {
            if (parseDate(today, date)) return 1;
            setError(error,
                     std::string("NUVO_TODAY must be a date in the form YYYY-MM-DD, not \"") +
                         today + "\"");
            return 0;
        }
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
            setError(error, "the system clock cannot be read");
            return 0;
        }
        date = {static_cast<std::int16_t>(local.tm_year + 1900),
                static_cast<std::int16_t>(local.tm_mon + 1),
                static_cast<std::int16_t>(local.tm_mday)};
        return 1;
    } catch (...) {
        // Only the error message can fail to allocate; the date was not taken.
        return 0;
    }
}

}  // namespace platform
