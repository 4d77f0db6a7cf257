#include "core/today.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
}  // namespace nuvo
