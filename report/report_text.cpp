/*
 * Helpers that put stored names, dates and day types into the text the outputs carry: Shift-JIS
 * becomes UTF-8, dates become YYYY-MM-DD, and CSV fields are quoted where needed.
 */
#include "report/report_text.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/sjis.h"

namespace nuvo::report {

std::string utf8Of(std::string_view sjis) {
    std::string out;
    if (platform::sjisToUtf8(sjis, out)) return out;
    // Character by character, so that one damaged byte does not lose the whole text.
    out.clear();
    for (std::size_t i = 0; i < sjis.size();) {
        const auto c = static_cast<unsigned char>(sjis[i]);
        // A lead byte at the very end has no partner and is taken alone, so substr and the step
        // never pass the end.
        const std::size_t length = platform::isSjisLeadByte(c) && i + 1 < sjis.size() ? 2 : 1;
        std::string one;
        // What cannot be converted becomes the Unicode replacement character.
        out += platform::sjisToUtf8(sjis.substr(i, length), one) ? one : "\xEF\xBF\xBD";
        i += length;
    }
    return out;
}

std::string hostNameOf(const HostEntry& host) {
    std::size_t length = kHostNameLength;
    while (length > 0 && (host.name[length - 1] == ' ' || host.name[length - 1] == '\0')) --length;
    return utf8Of(std::string_view(host.name, length));
}

// Carries forward only, so `days` must not be negative. January 30 plus 3 is day 33, less 31 gives
// February 2.
Date dateAfter(Date date, int days) noexcept {
    date.day += days;
    for (;;) {
        const int length = platform::daysInMonth(date.year, date.month);
        if (date.day <= length) return date;
        date.day -= length;
        if (++date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
}

std::string isoDate(Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string csvField(const std::string& text) {
    // Quotes inside a quoted field are doubled: a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

const char* dayTypeName(DayType type) noexcept {
    switch (type) {
        case DayType::Weekday:
            return "weekday";
        case DayType::Saturday:
            return "saturday";
        case DayType::Holiday:
            return "holiday";
    }
    // Reached only by a value outside the three listed.
    return "weekday";
}

}  // namespace nuvo::report
