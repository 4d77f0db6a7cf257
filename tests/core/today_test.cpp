/*
 * Checks which day the program takes as today: the one in NUVO_TODAY if that is set, otherwise the
 * system's, with the --today option going before the variable. The variable belongs to the whole
 * process, so a test sets or clears it before reading the date, and the tests that set it clear it
 * at the end.
 */
#include "core/today.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace nuvo {
namespace {

TEST(ReadToday, TakesTheOverriddenDateAsCurrent) {
    setenv("NUVO_TODAY", "1996-02-29", 1);
    CalendarDate today{};
    ASSERT_EQ(readToday(today), 1);
    EXPECT_EQ(today.year, 1996);
    EXPECT_EQ(today.month, 2);
    EXPECT_EQ(today.day, 29);
    EXPECT_EQ(today.isCurrent, 1);
    unsetenv("NUVO_TODAY");
}

TEST(ReadToday, RefusesAMalformedOverrideAndSaysWhy) {
    setenv("NUVO_TODAY", "1995-02-29", 1);
    // 1995 was no leap year, so 29 February is refused. The odd starting values 1, 2, 3 would show
    // a date that was written in spite of the refusal.
    CalendarDate today{1, 2, 3, 0};
    std::string error;
    EXPECT_EQ(readToday(today, &error), 0);
    EXPECT_NE(error.find("NUVO_TODAY"), std::string::npos) << error;
    EXPECT_EQ(today.year, 1) << "left alone";
    unsetenv("NUVO_TODAY");
}

TEST(ReadToday, ReadsTheSystemDateWithoutAnOverride) {
    unsetenv("NUVO_TODAY");
    CalendarDate today{};
    ASSERT_EQ(readToday(today), 1);
    EXPECT_GE(today.year, 2000);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
}

TEST(TodayOption, ReplacesTheEnvironmentsDayOrIsRefusedNamingTheOption) {
    struct Case {
        const char* text;
        bool taken;
    };
    // Both ends of the range are accepted, and the days just outside them, 1899-12-31 and
    // 2100-01-01, are not.
    const Case cases[] = {
        {"1991-05-06", true}, {"1900-01-01", true},  {"2099-12-31", true},
        {"1996-02-30", false}, {"1899-12-31", false}, {"2100-01-01", false},
        {"1996-5-6", false},   {"", false},           {"1996-05-06x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The variable holds another valid day, so reading c.text back proves that the option won.
        setenv("NUVO_TODAY", "1996-11-20", 1);
        std::string error;
        EXPECT_EQ(takeTodayOption(c.text, &error), c.taken ? 1 : 0);
        CalendarDate today{};
        if (c.taken) {
            EXPECT_EQ(error, "");
            ASSERT_EQ(readToday(today), 1);
            char shown[32];
            std::snprintf(shown, sizeof shown, "%04d-%02d-%02d", today.year, today.month,
                          today.day);
            EXPECT_STREQ(shown, c.text);
        } else {
            EXPECT_EQ(error, std::string("--today: a date in the form YYYY-MM-DD from "
                                         "1900-01-01 to 2099-12-31 is expected, not \"") +
                                 c.text + "\"");
        }
    }
    unsetenv("NUVO_TODAY");
}

}  // namespace
}  // namespace nuvo
