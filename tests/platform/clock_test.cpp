/*
 * Checks that GetSystemDate gives the local calendar date, or the day named by NUVO_TODAY when
 * that variable is set. Success is 1; failure is 0, with the caller's date left as it was and the
 * message put in the string if one was passed. The variable belongs to the whole process, so the
 * fixture saves it before a test and puts it back after, and the tests between are free to change
 * it.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace platform {
namespace {

class Today : public ::testing::Test {
  protected:
    void SetUp() override {
        // The text is copied because a later setenv may invalidate the pointer that getenv
        // returned. An unset variable leaves saved_ without a value, which TearDown must tell from
        // one set to the empty string.
        if (const char* value = std::getenv("NUVO_TODAY")) saved_ = value;
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("NUVO_TODAY", saved_->c_str(), 1);
        } else {
            ::unsetenv("NUVO_TODAY");
        }
    }

    std::optional<std::string> saved_;
};

bool operator==(const SystemDate& a, const SystemDate& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

SystemDate localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: a tm_year of 96 and a tm_mon of 2 become 1996
    // and 3.
    return {static_cast<std::int16_t>(local.tm_year + 1900),
            static_cast<std::int16_t>(local.tm_mon + 1), static_cast<std::int16_t>(local.tm_mday)};
}

TEST_F(Today, WithoutAnOverrideIsTheLocalDate) {
    ::unsetenv("NUVO_TODAY");
    SystemDate date{};
    // Read the clock on both sides, so that a test run across midnight cannot fail.
    const SystemDate before = localToday();
    ASSERT_EQ(GetSystemDate(date), 1);
    const SystemDate after = localToday();
    EXPECT_TRUE(date == before || date == after);
}

TEST_F(Today, AnOverrideGivesThatDay) {
    struct Case {
        const char* text;
        SystemDate date;
    };
    // The first and last days accepted are here; the next test refuses the days just outside them.
    // 2000 has a 29 February because it divides by 400.
    const Case cases[] = {
        {"1996-03-15", {1996, 3, 15}},  {"1900-01-01", {1900, 1, 1}},
        {"2099-12-31", {2099, 12, 31}}, {"1996-02-29", {1996, 2, 29}},
        {"2000-02-29", {2000, 2, 29}},  {"1995-04-30", {1995, 4, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ::setenv("NUVO_TODAY", c.text, 1);
        SystemDate date{};
        std::string error;
        EXPECT_EQ(GetSystemDate(date, &error), 1);
        EXPECT_TRUE(date == c.date);
        EXPECT_EQ(error, "");
    }
}

TEST_F(Today, AMalformedOverrideIsAnErrorThatQuotesIt) {
    // An empty value counts as a malformed override, not as none. "+996-03-15" has the right
    // length and would slip through a number parser that accepts a sign; 1900-02-29 falls to the
    // century rule.
    const char* const cases[] = {
        "",
        "1996-3-15",
        "96-03-15",
        "1996/03/15",
        "1996-03-15 ",
        " 1996-03-15",
        "1996-03-1x",
        "+996-03-15",
        "1996-00-10",
        "1996-13-01",
        "1996-01-00",
        "1996-01-32",
        "1996-04-31",
        "1995-02-29",
        "1900-02-29",
        "2100-01-01",
        "1899-12-31",
        "19960315",
        "1996-03-150",
        "today",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        ::setenv("NUVO_TODAY", text, 1);
        // No accepted override lies in the year 1234, so a write to the date before the refusal
        // would show.
        SystemDate date{1234, 5, 6};
        std::string error;
        EXPECT_EQ(GetSystemDate(date, &error), 0);
        EXPECT_TRUE(date == (SystemDate{1234, 5, 6})) << "the date was changed";
        EXPECT_EQ(error, std::string("NUVO_TODAY must be a date in the form YYYY-MM-DD, not \"") +
                             text + "\"");
        EXPECT_EQ(GetSystemDate(date), 0) << "without a place for the message";
    }
}

}  // namespace
}  // namespace platform
