#include "core/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

namespace nuvo {
namespace {

struct Date {
    int year, month, day;
};

// Type of one date, taken from the calendar of its calendar month.
DayType typeOf(Date date) {
    PeriodCalendar calendar{};
    CalendarDate start{static_cast<std::int16_t>(date.year), static_cast<std::int16_t>(date.month),
                       1, 0};
    buildPeriodCalendar(start, 1, false, calendar);
    return calendar.dayType[date.day - 1];
}

TEST(PeriodStart, FallsInThePreviousMonthBeforeTheStartDay) {
    struct Case {
        std::int16_t startDay;
        CalendarDate date;
        CalendarDate expected;
    } cases[] = {
        {25, {1995, 3, 10, 1}, {1995, 2, 25, 1}},
        {5, {1996, 1, 3, 1}, {1995, 12, 5, 1}},  // the year goes back too
        {20, {1996, 1, 20, 1}, {1996, 1, 20, 1}},  // the start day itself
        {1, {1996, 2, 29, 1}, {1996, 2, 1, 1}},
        {28, {1996, 3, 27, 1}, {1996, 2, 28, 1}},
    };
    for (const Case& c : cases) {
        CalendarDate start{};
        periodStartFor(c.date, c.startDay, start);
        EXPECT_EQ(start.year, c.expected.year) << c.date.month << "/" << c.date.day;
        EXPECT_EQ(start.month, c.expected.month) << c.date.month << "/" << c.date.day;
        EXPECT_EQ(start.day, c.startDay);
        EXPECT_EQ(start.isCurrent, 1);
    }
}

TEST(PeriodCalendar, LastsAsLongAsTheMonthItStartsIn) {
    struct Case {
        std::int16_t year, month, startDay, days;
    } cases[] = {
        {1996, 2, 1, 29}, {1900, 2, 1, 28}, {2000, 2, 1, 29}, {1995, 2, 25, 28},
        {1995, 4, 10, 30}, {1995, 12, 10, 31}, {2100, 2, 1, 28},
    };
    for (const Case& c : cases) {
        PeriodCalendar calendar{};
        buildPeriodCalendar({c.year, c.month, c.startDay, 0}, c.startDay, false, calendar);
        EXPECT_EQ(calendar.periodDays, c.days) << c.year << "/" << c.month;
        EXPECT_EQ(calendar.shownDays, c.days) << "a past period is shown whole";
    }
}

TEST(PeriodCalendar, ShowsTheDaysUpToTodayInTheCurrentPeriod) {
    struct Case {
        CalendarDate start;
        std::int16_t todayDay, shown;
    } cases[] = {
        {{1995, 2, 25, 1}, 10, 14},  // 25 Feb .. 10 Mar of a 28-day period
        {{1995, 2, 25, 1}, 25, 1},
        {{1996, 1, 1, 1}, 31, 31},
        {{1996, 1, 20, 1}, 19, 31},  // the period's last day
    };
    for (const Case& c : cases) {
        PeriodCalendar calendar{};
        calendar.todayDay = c.todayDay;
        buildPeriodCalendar(c.start, c.start.day, false, calendar);
        EXPECT_EQ(calendar.shownDays, c.shown) << "today " << c.todayDay;
    }
}

TEST(DayTypes, MarkHolidaysSubstitutesAndWeekends) {
    struct Case {
        Date date;
        DayType type;
        const char* why;
    } cases[] = {
        {{1995, 7, 1}, DayType::Saturday, "a Saturday"},
        {{1995, 7, 2}, DayType::Holiday, "a Sunday"},
        {{1995, 7, 3}, DayType::Weekday, "a Monday"},
        {{1995, 7, 20}, DayType::Weekday, "20 July is a holiday only from 1996"},
        {{1996, 7, 20}, DayType::Holiday, "20 July 1996, a Saturday made a holiday"},
        {{1995, 1, 15}, DayType::Holiday, "a holiday on a Sunday"},
        {{1995, 1, 16}, DayType::Holiday, "its substitute on Monday"},
        {{1995, 1, 17}, DayType::Weekday, "only one substitute"},
        {{1992, 5, 3}, DayType::Holiday, "3 May on a Sunday"},
        {{1992, 5, 4}, DayType::Holiday, "4 May as the substitute"},
        {{1992, 5, 5}, DayType::Holiday, "5 May by its own entry"},
        {{1992, 5, 6}, DayType::Weekday, "no second substitute after 5 May"},
        {{1998, 5, 4}, DayType::Holiday, "4 May on a Monday"},
        {{1993, 5, 4}, DayType::Holiday, "4 May on a Tuesday"},
        {{1995, 9, 23}, DayType::Holiday, "23 September on a Saturday"},
        {{1995, 9, 25}, DayType::Weekday, "a Saturday holiday has no substitute"},
        {{1996, 2, 11}, DayType::Holiday, "11 February on a Sunday"},
        {{1996, 2, 12}, DayType::Holiday, "substitute for 11 February"},
        {{1996, 1, 1}, DayType::Holiday, "New Year's Day, a Monday"},
        {{1996, 10, 10}, DayType::Holiday, "10 October, a Thursday"},
        {{1996, 11, 3}, DayType::Holiday, "3 November on a Sunday"},
        {{1996, 11, 4}, DayType::Holiday, "its substitute"},
        {{1996, 12, 23}, DayType::Holiday, "23 December, a Monday"},
        {{1996, 4, 29}, DayType::Holiday, "29 April, a Monday"},
        {{1996, 9, 15}, DayType::Holiday, "15 September on a Sunday"},
        {{1996, 9, 16}, DayType::Holiday, "its substitute"},
        {{1996, 11, 23}, DayType::Holiday, "23 November on a Saturday"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typeOf(c.date), c.type)
            << c.date.year << "-" << c.date.month << "-" << c.date.day << ": " << c.why;
}

// The names the call list shows come from the same walk as the day types: every named
// holiday is a holiday, every day of a month gets the name of what it is charged as.
TEST(DayNames, NameEachHolidayItsSubstituteAndTheKindOfDay) {
    struct Case {
        Date date;
        const char8_t* name;
    } cases[] = {
        {{1996, 1, 1}, u8"元日"},
        {{1996, 1, 15}, u8"成人の日"},
        {{1996, 2, 11}, u8"日曜日"},  // a holiday on a Sunday stays a Sunday,
        {{1996, 2, 12}, u8"振替休日"},  // and the Monday after is its substitute
        {{1996, 3, 20}, u8"春分の日"},
        {{1996, 4, 29}, u8"みどりの日"},
        {{1988, 4, 29}, u8"天皇誕生日"},
        {{1992, 5, 4}, u8"振替休日"},  // 3 May on a Sunday
        {{1993, 5, 4}, u8"国民の休日"},
        {{1996, 7, 20}, u8"海の日"},
        {{1995, 7, 20}, u8"平日"},
        {{1996, 9, 15}, u8"日曜日"},
        {{1996, 9, 16}, u8"振替休日"},
        {{1996, 11, 23}, u8"勤労感謝の日"},  // on a Saturday: no substitute
        {{1996, 11, 30}, u8"土曜日"},
        {{1996, 12, 23}, u8"天皇誕生日"},
        {{1989, 2, 24}, u8"大喪の礼"},
        {{1990, 11, 12}, u8"即位礼正殿の儀"},
        {{1993, 6, 9}, u8"結婚の儀"},
    };
    for (const Case& c : cases) {
        setFebruaryFor(c.date.year);
        DayName names[kDaySlots];
        markDayNames(1, static_cast<std::int16_t>(c.date.year),
                     static_cast<std::int16_t>(c.date.month), names);
        EXPECT_EQ(dayNameText(names[c.date.day - 1]).view(), platform::SjisText(c.name).view())
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
    // Over years of months, a name of a holiday and a holiday go together.
    for (int year = 1989; year <= 2000; ++year) {
        for (int month = 1; month <= 12; ++month) {
            setFebruaryFor(year);
            DayName names[kDaySlots];
            DayType types[kDaySlots];
            markDayNames(10, static_cast<std::int16_t>(year), static_cast<std::int16_t>(month), names);
            markDayTypes(10, static_cast<std::int16_t>(year), static_cast<std::int16_t>(month), types);
            for (int i = 0; i < monthLength[month - 1]; ++i) {
                const bool holidayName = names[i] != DayName::Weekday && names[i] != DayName::Saturday;
                EXPECT_EQ(holidayName, types[i] == DayType::Holiday) << year << "-" << month << " " << i;
                EXPECT_EQ(names[i] == DayName::Saturday, types[i] == DayType::Saturday);
            }
        }
    }
}

TEST(DayTypes, SpringEquinoxAlternatesInPairsOfYearsUntil2011) {
    struct Case {
        int year, holiday, ordinary;  // the equinox day and the other candidate
    } cases[] = {
        {1989, 21, 20}, {1990, 21, 20}, {1991, 21, 20}, {1992, 20, 21}, {1993, 20, 21},
        {1994, 21, 20}, {1995, 21, 20}, {1998, 21, 20}, {2000, 20, 21}, {2009, 20, 21},
        {2010, 21, 20}, {2011, 21, 20}, {2012, 21, 20}, {2020, 21, 20},
    };
    namespace chr = std::chrono;
    for (const Case& c : cases) {
        EXPECT_EQ(typeOf({c.year, 3, c.holiday}), DayType::Holiday) << c.year;
        // The other day is a holiday only as a Sunday or a substitute.
        chr::weekday wd{chr::sys_days{chr::year{c.year} / 3 / c.ordinary}};
        bool sunday = wd == chr::Sunday;
        bool substitute = c.ordinary == c.holiday + 1 &&
                          chr::weekday{chr::sys_days{chr::year{c.year} / 3 / c.holiday}} == chr::Sunday;
        if (!sunday && !substitute) {
            EXPECT_NE(typeOf({c.year, 3, c.ordinary}), DayType::Holiday) << c.year;
        }
    }
}

// Two centuries of calendar months against the standard library's calendar: every Sunday is 2,
// every Saturday 1 unless it is a holiday, every listed holiday 2, and a weekday is 2 only as a
// holiday or as the substitute for a holiday that fell on a Sunday.
bool listedHoliday(int year, unsigned month, unsigned day) {
    static constexpr std::pair<unsigned, unsigned> fixed[] = {
        {1, 1}, {1, 15}, {2, 11}, {4, 29}, {5, 3}, {5, 4}, {5, 5}, {9, 15},
        {9, 23}, {10, 10}, {11, 3}, {11, 23}, {12, 23},
    };
    for (auto [m, d] : fixed)
        if (m == month && d == day) return true;
    if ((year == 1989 && month == 2 && day == 24) || (year == 1990 && month == 11 && day == 12) ||
        (year == 1993 && month == 6 && day == 9))
        return true;
    if (month == 7 && day == 20) return year >= 1996;
    unsigned equinox = (year >= 1990 && year <= 2011 && ((year - 1990) / 2) % 2 == 1) ? 20 : 21;
    return month == 3 && day == equinox;
}

TEST(DayTypes, AgreeWithTheCivilCalendarOnEveryDay) {
    namespace chr = std::chrono;
    for (int year = 1901; year <= 2099; ++year) {
        for (unsigned month = 1; month <= 12; ++month) {
            PeriodCalendar calendar{};
            buildPeriodCalendar(
                {static_cast<std::int16_t>(year), static_cast<std::int16_t>(month), 1, 0}, 1, false,
                calendar);
            unsigned last = static_cast<unsigned>(
                chr::year_month_day_last{chr::year{year} / chr::month{month} / chr::last}.day());
            ASSERT_EQ(calendar.periodDays, static_cast<std::int16_t>(last)) << year << "/" << month;
            for (unsigned d = 1; d <= last; ++d) {
                chr::weekday wd{chr::sys_days{chr::year{year} / chr::month{month} / chr::day{d}}};
                DayType type = calendar.dayType[d - 1];
                bool listed = listedHoliday(year, month, d);
                // A substitute follows a listed Sunday, or a listed day that was itself a
                // substitute (4 May after 3 May on a Sunday).
                bool substitute = false;
                for (unsigned back = 1; back < d && listedHoliday(year, month, d - back); ++back) {
                    chr::weekday prior{chr::sys_days{chr::year{year} / chr::month{month} /
                                                     chr::day{d - back}}};
                    if (prior == chr::Sunday) substitute = true;
                }
                if (wd == chr::Sunday || listed) {
                    ASSERT_EQ(type, DayType::Holiday) << year << "/" << month << "/" << d;
                } else if (wd == chr::Saturday) {
                    ASSERT_EQ(type, DayType::Saturday) << year << "/" << month << "/" << d;
                } else if (!substitute) {
                    ASSERT_EQ(type, DayType::Weekday) << year << "/" << month << "/" << d;
                }
            }
        }
    }
}

// Three days of rest of one year each: holidays in their year only, in a period of any start
// day, and the days around them keep their types.
TEST(DayTypes, TheOneOffHolidaysCountInTheirYearOnly) {
    namespace chr = std::chrono;
    auto sunday = [](Date d) {
        return chr::weekday{chr::sys_days{chr::year{d.year} / chr::month{unsigned(d.month)} /
                                          chr::day{unsigned(d.day)}}} == chr::Sunday;
    };
    const Date oneOffs[] = {{1989, 2, 24}, {1990, 11, 12}, {1993, 6, 9}};
    for (const Date& d : oneOffs) {
        SCOPED_TRACE(std::to_string(d.year) + "/" + std::to_string(d.month) + "/" +
                     std::to_string(d.day));
        EXPECT_EQ(typeOf(d), DayType::Holiday);
        EXPECT_NE(typeOf({d.year, d.month, d.day + 1}), DayType::Holiday) << "the next day";
        for (const Date other : {Date{d.year - 1, d.month, d.day}, Date{d.year + 1, d.month, d.day}})
            EXPECT_EQ(typeOf(other) == DayType::Holiday, sunday(other)) << other.year;

        // The same day in a period that starts three days before it.
        PeriodCalendar calendar{};
        const auto startDay = static_cast<std::int16_t>(d.day - 3);
        buildPeriodCalendar(
            {static_cast<std::int16_t>(d.year), static_cast<std::int16_t>(d.month), startDay, 0},
            startDay, false, calendar);
        EXPECT_EQ(calendar.dayType[3], DayType::Holiday);
        EXPECT_NE(calendar.dayType[4], DayType::Holiday);
    }
}

TEST(DayTypes, PeriodAcrossTheYearEndUsesTheNewYearsHolidays) {
    PeriodCalendar calendar{};
    buildPeriodCalendar({1995, 12, 10, 0}, 10, false, calendar);
    ASSERT_EQ(calendar.periodDays, 31);
    EXPECT_EQ(calendar.dayType[13], DayType::Holiday);  // 23 December 1995, a Saturday
    EXPECT_EQ(calendar.dayType[22], DayType::Holiday);  // 1 January 1996, a Monday
    EXPECT_EQ(calendar.dayType[27], DayType::Saturday);  // 6 January 1996
    EXPECT_EQ(calendar.dayType[29], DayType::Weekday);  // 8 January 1996, a Monday
    EXPECT_EQ(calendar.dayType[30], DayType::Weekday);  // 9 January 1996, a Tuesday
}

TEST(DayTypes, LastDayOfThePeriodKeepsItsSaturday) {
    // 26 February .. 25 March 1995 ends on a Saturday.
    PeriodCalendar calendar{};
    buildPeriodCalendar({1995, 2, 26, 0}, 26, false, calendar);
    ASSERT_EQ(calendar.periodDays, 28);
    EXPECT_EQ(calendar.dayType[27], DayType::Saturday);
    EXPECT_EQ(calendar.dayType[26], DayType::Weekday);
}

TEST(DayTypes, SubstituteBeyondThePeriodIsDroppedAndTheTableEndKeptIntact) {
    // 24 Nov .. 23 Dec 2001: 23 December 2001 is a Sunday and the period's last day.
    PeriodCalendar calendar{};
    calendar.dayType[30] = DayType::Saturday;  // beyond the 30 days: must stay as it was
    buildPeriodCalendar({2001, 11, 24, 0}, 24, false, calendar);
    ASSERT_EQ(calendar.periodDays, 30);
    EXPECT_EQ(calendar.dayType[29], DayType::Holiday);
    EXPECT_EQ(calendar.dayType[30], DayType::Saturday);
}

TEST(AccessCalendar, IsBuiltForTheCalendarMonthWhenCountedSeparately) {
    PeriodCalendar calendar{};
    calendar.accessYear = 1996;
    calendar.accessMonth = 2;
    buildPeriodCalendar({1996, 1, 20, 0}, 20, true, calendar);
    EXPECT_EQ(calendar.periodDays, 31);
    EXPECT_EQ(calendar.accessMonthDays, 29);
    EXPECT_EQ(calendar.accessDayType[0], DayType::Weekday);  // 1 February 1996, a Thursday
    EXPECT_EQ(calendar.accessDayType[2], DayType::Saturday);  // 3 February
    EXPECT_EQ(calendar.accessDayType[10], DayType::Holiday);  // 11 February, a Sunday
    EXPECT_EQ(calendar.accessDayType[11], DayType::Holiday);  // its substitute
    EXPECT_EQ(calendar.accessDayType[28], DayType::Weekday);  // 29 February
    EXPECT_EQ(monthLength[1], 29) << "February is left at the access year's length";
}

TEST(AccessCalendar, IsNotBuiltWhenThePeriodStartsOnTheFirst) {
    PeriodCalendar calendar{};
    calendar.accessYear = 1996;
    calendar.accessMonth = 2;
    buildPeriodCalendar({1995, 2, 1, 0}, 1, true, calendar);
    EXPECT_EQ(calendar.accessMonthDays, 0);
    EXPECT_EQ(monthLength[1], 28);
}

TEST(AccessCalendar, LeavesFebruaryAtTheAccessYearsLength) {
    PeriodCalendar calendar{};
    calendar.accessYear = 1996;
    calendar.accessMonth = 1;
    buildPeriodCalendar({1995, 12, 20, 0}, 20, true, calendar);
    EXPECT_EQ(monthLength[1], 29);
    buildPeriodCalendar({1996, 1, 20, 0}, 20, false, calendar);
    EXPECT_EQ(monthLength[1], 29);
    buildPeriodCalendar({1997, 1, 20, 0}, 20, false, calendar);
    EXPECT_EQ(monthLength[1], 28);
}

}  // namespace
}  // namespace nuvo
