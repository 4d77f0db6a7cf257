#include "core/calendar.h"

#include <cassert>
#include <iterator>

#include "platform/clock.h"
#include "platform/sjis.h"

namespace nuvo {

std::int16_t monthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

struct Holiday {
    std::int16_t month;
    std::int16_t day;
};

// Searched in this order; the first entry that matches a date decides.
constexpr Holiday holidayTable[] = {
    {1, 1},  {1, 15}, {2, 11}, {3, 21},  {4, 29}, {5, 3},   {5, 4},   {5, 5},
    {7, 20}, {9, 15}, {9, 23}, {10, 10}, {11, 3}, {11, 23}, {12, 23},
};
// Days of rest of one year only, each by a law of its own, and charged as holidays.
struct OneOffHoliday {
    std::int16_t year;
    std::int16_t month;
    std::int16_t day;
};
constexpr OneOffHoliday oneOffHolidays[] = {
    {1989, 2, 24},
    {1990, 11, 12},
    {1993, 6, 9},
};

constexpr int kEquinoxEntry = 3;
constexpr int kMarineDayEntry = 8;  // a holiday only from 1996 on

// The spring equinox alternates in pairs of years between the 21st and the 20th from 1990 to
// 2011; outside those years the table's 21st stands.
std::int16_t springEquinoxDay(int year) noexcept {
    if (year < 1990 || year > 2011) return 21;
    return ((year - 1990) / 2) % 2 == 0 ? 21 : 20;
}

// The names of the holidays, by the entries of holidayTable and then of oneOffHolidays.
// clang-format off
constexpr DayName kHolidayNames[] = {
    DayName::NewYear, DayName::ComingOfAge, DayName::NationalFoundation, DayName::SpringEquinox,
    DayName::Greenery, DayName::Constitution, DayName::NationsHoliday, DayName::Children,
    DayName::Marine, DayName::RespectForTheAged, DayName::AutumnEquinox, DayName::Sports,
    DayName::Culture, DayName::Labour, DayName::EmperorsBirthday,
    DayName::StateFuneral, DayName::Enthronement, DayName::RoyalWedding,
};
// clang-format on
static_assert(std::size(kHolidayNames) == std::size(holidayTable) + std::size(oneOffHolidays));
constexpr int kGreeneryEntry = 4;  // the Emperor's birthday until 1988

// The holiday a date is, or DayName::Weekday for none.
DayName holidayOn(int year, std::int16_t month, std::int16_t day) noexcept {
    for (int e = 0; e < static_cast<int>(std::size(holidayTable)); ++e) {
        if (e == kMarineDayEntry && year < 1996) continue;
        std::int16_t holidayDay = e == kEquinoxEntry ? springEquinoxDay(year) : holidayTable[e].day;
        if (holidayTable[e].month == month && holidayDay == day) {
            if (e == kGreeneryEntry && year < 1989) return DayName::EmperorsBirthday;
            return kHolidayNames[e];
        }
    }
    for (std::size_t h = 0; h < std::size(oneOffHolidays); ++h) {
        const OneOffHoliday& o = oneOffHolidays[h];
        if (o.year == year && o.month == month && o.day == day)
            return kHolidayNames[std::size(holidayTable) + h];
    }
    return DayName::Weekday;
}

// Days since the start of the Gregorian calendar, 1 January of year 1 being day 1; a multiple
// of 7 is a Sunday.
std::int32_t dayNumber(int year, int month, int day) noexcept {
    std::int32_t y = year - 1;
    std::int32_t n = 365 * y + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) n += monthLength[m - 1];
    return n + day;
}

}  // namespace

bool isLeapYear(int year) noexcept { return platform::isLeapYear(year); }

bool isRealDate(int year, int month, int day) noexcept {
    return month >= 1 && month <= 12 && day >= 1 && day <= platform::daysInMonth(year, month);
}

void setFebruaryFor(int year) noexcept {
    monthLength[1] = isLeapYear(year) ? 29 : 28;
}

void periodStartFor(const CalendarDate& date, std::int16_t startDay,
                    CalendarDate& periodStart) noexcept {
    periodStart = {date.year, date.month, startDay, 1};
    if (date.day < startDay) {
        if (--periodStart.month == 0) {
            periodStart.month = 12;
            --periodStart.year;
        }
    }
}

void buildPeriodCalendar(const CalendarDate& periodStart, std::int16_t startDay, bool billStart,
                         PeriodCalendar& calendar) noexcept {
    assert(periodStart.month >= 1 && periodStart.month <= 12);
    setFebruaryFor(periodStart.year);
    calendar.periodDays = monthLength[periodStart.month - 1];

    calendar.shownDays = calendar.periodDays;
    if (periodStart.isCurrent == 1) {
        std::int16_t today = calendar.todayDay;
        calendar.shownDays = static_cast<std::int16_t>(
            today >= startDay ? today - startDay + 1
                              : calendar.periodDays - (startDay - today) + 1);
        if (calendar.shownDays == 0) calendar.shownDays = calendar.periodDays;
    }

    markDayTypes(startDay, periodStart.year, periodStart.month, calendar.dayType);

    if (accessMonthSeparate(startDay, billStart)) {
        assert(calendar.accessMonth >= 1 && calendar.accessMonth <= 12);
        // Leaves February at the access year's length, which the access mapping then uses.
        setFebruaryFor(calendar.accessYear);
        calendar.accessMonthDays = monthLength[calendar.accessMonth - 1];
        markDayTypes(1, calendar.accessYear, calendar.accessMonth, calendar.accessDayType);
    }
}

namespace {

// The days of markDayTypes with the name each is charged by.
void markDays(std::int16_t firstDay, std::int16_t year, std::int16_t month, DayType (&types)[kDaySlots],
              DayName (&names)[kDaySlots]) noexcept {
    assert(month >= 1 && month <= 12);
    const int n = monthLength[month - 1];

    const int firstSunday = (7 - dayNumber(year, month, firstDay) % 7) % 7;
    const int saturday = (firstSunday + 6) % 7;
    for (int i = 0; i < n; ++i) {
        types[i] = i % 7 == firstSunday ? DayType::Holiday
                   : i % 7 == saturday  ? DayType::Saturday
                                        : DayType::Weekday;
        names[i] = i % 7 == firstSunday ? DayName::Sunday
                   : i % 7 == saturday  ? DayName::Saturday
                                        : DayName::Weekday;
    }

    // The days run on from the first day into the next month; a holiday on a day that is
    // already a Sunday moves to the following day, which is never examined itself.
    std::int16_t m = month;
    int d = firstDay;
    for (int i = 0; i < n; ++i, ++d) {
        if (d > n) {
            d -= n;
            m = m == 12 ? 1 : static_cast<std::int16_t>(m + 1);
        }
        DayName holiday = holidayOn(year, m, static_cast<std::int16_t>(d));
        if (holiday == DayName::Weekday) continue;
        if (types[i] == DayType::Holiday) {
            ++i;
            ++d;
            holiday = DayName::Substitute;
        }
        if (i < n) {
            types[i] = DayType::Holiday;
            names[i] = holiday;
        }
    }
}

}  // namespace

void markDayTypes(std::int16_t firstDay, std::int16_t year, std::int16_t month,
                  DayType (&target)[kDaySlots]) noexcept {
    DayType types[kDaySlots];
    DayName names[kDaySlots];
    markDays(firstDay, year, month, types, names);
    const int n = monthLength[month - 1];
    for (int i = 0; i < n; ++i) target[i] = types[i];
}

void markDayNames(std::int16_t firstDay, std::int16_t year, std::int16_t month,
                  DayName (&target)[kDaySlots]) noexcept {
    DayType types[kDaySlots];
    DayName names[kDaySlots];
    markDays(firstDay, year, month, types, names);
    const int n = monthLength[month - 1];
    for (int i = 0; i < n; ++i) target[i] = names[i];
}

const platform::SjisText& dayNameText(DayName name) noexcept {
    // clang-format off
    static const platform::SjisText kTexts[] = {
        platform::SjisText(u8"平日"), platform::SjisText(u8"土曜日"), platform::SjisText(u8"日曜日"),
        platform::SjisText(u8"振替休日"), platform::SjisText(u8"元日"), platform::SjisText(u8"成人の日"),
        platform::SjisText(u8"建国記念の日"), platform::SjisText(u8"春分の日"),
        platform::SjisText(u8"みどりの日"), platform::SjisText(u8"憲法記念日"),
        platform::SjisText(u8"国民の休日"), platform::SjisText(u8"こどもの日"),
        platform::SjisText(u8"海の日"), platform::SjisText(u8"敬老の日"),
        platform::SjisText(u8"秋分の日"), platform::SjisText(u8"体育の日"),
        platform::SjisText(u8"文化の日"), platform::SjisText(u8"勤労感謝の日"),
        platform::SjisText(u8"天皇誕生日"), platform::SjisText(u8"大喪の礼"),
        platform::SjisText(u8"即位礼正殿の儀"), platform::SjisText(u8"結婚の儀"),
        platform::SjisText(u8"期間外 (平日扱い)"),
    };
    // clang-format on
    static_assert(std::size(kTexts) == static_cast<std::size_t>(DayName::OutsideCalendar) + 1);
    const auto i = static_cast<std::size_t>(name);
    return kTexts[i < std::size(kTexts) ? i : 0];
}

std::int16_t dayOfCalendarMonth(std::int16_t rangeYear, std::int16_t rangeMonth, std::int16_t y,
                                std::int16_t m, std::int16_t d) noexcept {
    return dayOfCalendarMonth(rangeYear, rangeMonth, y, m, d, monthLength[1]);
}

std::int16_t dayOfCalendarMonth(std::int16_t rangeYear, std::int16_t rangeMonth, std::int16_t y,
                                std::int16_t m, std::int16_t d,
                                std::int16_t februaryDays) noexcept {
    if (y == rangeYear && m == rangeMonth) return d;
    if (y > rangeYear || (y == rangeYear && m > rangeMonth)) return kAfterRange;
    if (rangeMonth == 1)
        return (y == rangeYear - 1 && m == 12 && d == 31) ? kDayBeforeRange : kBeforeRange;
    const std::int16_t lastDay = rangeMonth == 3 ? februaryDays : monthLength[rangeMonth - 2];
    return (y == rangeYear && m == rangeMonth - 1 && d == lastDay) ? kDayBeforeRange
                                                                   : kBeforeRange;
}

std::int16_t dayOfStartDayPeriod(std::int16_t rangeYear, std::int16_t rangeMonth, std::int16_t y,
                                 std::int16_t m, std::int16_t d, std::int16_t startDay) noexcept {
    // The part in the start month: from the day before the start day on.
    auto inStartMonth = [&]() -> std::int16_t {
        if (d < startDay - 1) return kBeforeRange;
        return d == startDay - 1 ? kDayBeforeRange : d;
    };
    // The part in the following month: up to the day before the start day.
    auto inNextMonth = [&]() -> std::int16_t { return d >= startDay ? kAfterRange : d; };

    if (rangeMonth == 12) {
        if (y > rangeYear + 1) return kAfterRange;
        if (y == rangeYear + 1) return m == 1 ? inNextMonth() : kAfterRange;
        if (y == rangeYear) return m == 12 ? inStartMonth() : kBeforeRange;
        return kBeforeRange;
    }
    if (y > rangeYear) return kAfterRange;
    if (y < rangeYear) return kBeforeRange;
    if (m < rangeMonth) return kBeforeRange;
    if (m > rangeMonth + 1) return kAfterRange;
    return m == rangeMonth ? inStartMonth() : inNextMonth();
}

std::int16_t periodDayIndex(std::int16_t mapped, std::int16_t startDay,
                            std::int16_t periodDays) noexcept {
    if (mapped == kDayBeforeRange) return kDayBeforeRange;
    // A day below the start day belongs to the following month.
    return static_cast<std::int16_t>(mapped >= startDay ? mapped - startDay
                                                        : mapped + periodDays - startDay);
}

std::int16_t accessDayIndex(std::int16_t mapped) noexcept {
    return mapped == kDayBeforeRange ? kDayBeforeRange : static_cast<std::int16_t>(mapped - 1);
}

}  // namespace nuvo
