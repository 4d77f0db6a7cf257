// The billing period: which period contains a date, the calendar of a period (its length, the
// days shown so far, the type of every day with the national holidays), and where a date read
// from the call-history log falls in it.
//
// A period begins on the start day (1..28) of a month and lasts as long as that month. When
// access charges are counted by calendar month, a second calendar covers that month.
#pragma once

#include <cstdint>

#include "platform/sjis.h"
#include "records/records.h"

namespace nuvo {

// Lengths of January..December. The February entry is process-wide state: every calendar build
// sets it for the year built, and the date mappings below read the value the last build left.
extern std::int16_t monthLength[12];

bool isLeapYear(int year) noexcept;

// Whether year/month/day is a day of the calendar: month 1..12 and day 1 to the month's length
// in that year (29 February only in a leap year). The year itself may be any.
bool isRealDate(int year, int month, int day) noexcept;

// Sets the February entry of monthLength for `year`.
void setFebruaryFor(int year) noexcept;

// Fills `periodStart` with the first day of the period that contains `date` (isCurrent = 1).
void periodStartFor(const CalendarDate& date, std::int16_t startDay,
                    CalendarDate& periodStart) noexcept;

// Access charges are counted by calendar month, apart from the telephone period, only when the
// billing start is on and the period does not begin on the 1st anyway.
constexpr bool accessMonthSeparate(std::int16_t startDay, bool billStart) noexcept {
    return billStart && startDay != 1;
}

// Builds the calendar of the period that begins at `periodStart`: periodDays, shownDays and
// dayType; with `billStart` on and a start day other than 1 also accessMonthDays and
// accessDayType for the month accessYear/accessMonth. Reads todayDay, accessYear and
// accessMonth, which the caller owns.
void buildPeriodCalendar(const CalendarDate& periodStart, std::int16_t startDay, bool billStart,
                         PeriodCalendar& calendar) noexcept;

// Day types of the monthLength[month - 1] days that begin on `firstDay` of year/month, with the
// holidays and their substitutes. Entries of `target` beyond those days are left as they were.
void markDayTypes(std::int16_t firstDay, std::int16_t year, std::int16_t month,
                  DayType (&target)[kDaySlots]) noexcept;

// What a day is called as the calendar charges it: the holiday's name (元日, 成人の日, ...),
// 振替休日 for the day a holiday on a Sunday moves to, or the kind of day. A day outside the
// calendar (the day before a period, the day after it) is charged as a weekday.
enum class DayName : std::uint8_t {
    Weekday, Saturday, Sunday, Substitute,
    NewYear, ComingOfAge, NationalFoundation, SpringEquinox, Greenery, Constitution,
    NationsHoliday, Children, Marine, RespectForTheAged, AutumnEquinox, Sports, Culture, Labour,
    EmperorsBirthday, StateFuneral, Enthronement, RoyalWedding,
    OutsideCalendar,
};

// The names of the days markDayTypes marks, by the same walk.
void markDayNames(std::int16_t firstDay, std::int16_t year, std::int16_t month,
                  DayName (&target)[kDaySlots]) noexcept;

// The name as the program shows it (Shift-JIS).
const platform::SjisText& dayNameText(DayName name) noexcept;

// Results of the date mappings besides the day of the month (1..31) of a date inside the range.
inline constexpr std::int16_t kDayBeforeRange = -1;  // only the part after midnight counts
inline constexpr std::int16_t kAfterRange = -2;      // the log is in order: stop reading
inline constexpr std::int16_t kBeforeRange = -3;     // skip the line

// Where the log date y/m/d falls in calendar month `rangeMonth` of `rangeYear`.
std::int16_t dayOfCalendarMonth(std::int16_t rangeYear, std::int16_t rangeMonth, std::int16_t y,
                                std::int16_t m, std::int16_t d) noexcept;
// The same with February `februaryDays` long in place of the entry the last build left, for a
// reading of several periods at once.
std::int16_t dayOfCalendarMonth(std::int16_t rangeYear, std::int16_t rangeMonth, std::int16_t y,
                                std::int16_t m, std::int16_t d, std::int16_t februaryDays) noexcept;

// Where the log date y/m/d falls in the period from day `startDay` of `rangeMonth` to day
// startDay - 1 of the month after.
std::int16_t dayOfStartDayPeriod(std::int16_t rangeYear, std::int16_t rangeMonth, std::int16_t y,
                                 std::int16_t m, std::int16_t d, std::int16_t startDay) noexcept;

// Day index (-1 for the day before) of a period mapping result that is not kAfterRange or
// kBeforeRange.
std::int16_t periodDayIndex(std::int16_t mapped, std::int16_t startDay,
                            std::int16_t periodDays) noexcept;

// Day index of a result of the separate access-month mapping.
std::int16_t accessDayIndex(std::int16_t mapped) noexcept;

// False for an index that a date which is not a real date can produce: only -1 (the day
// before) and 0..days - 1 may be booked.
constexpr bool isDayIndexInside(std::int16_t index, std::int16_t days) noexcept {
    return index >= -1 && index < days && index < kDaySlots;
}

}  // namespace nuvo
