// Texts and dates of a report: code page 932 bytes as UTF-8, host names without their
// padding, and the dates of the days of a period.
#pragma once

#include <string>
#include <string_view>

#include "records/records.h"

namespace nuvo::report {

// UTF-8 of code page 932 bytes; a byte that stands for no character becomes U+FFFD.
std::string utf8Of(std::string_view sjis);

// A host's name as UTF-8, without the blanks that pad it to 29 characters.
std::string hostNameOf(const HostEntry& host);

struct Date {
    int year;
    int month;
    int day;
};

// The date `days` days after year/month/day.
Date dateAfter(Date date, int days) noexcept;

std::string isoDate(Date date);

// A field of a CSV row: within quotes when it holds a comma, a quote or a line break, its
// quotes doubled.
std::string csvField(const std::string& text);

// The day types as the JSON names them.
const char* dayTypeName(DayType type) noexcept;

}  // namespace nuvo::report
