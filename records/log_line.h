// One line of the call-history log phone.txt as the terminal program writes it: 63 characters
// and CR LF, each field at a fixed byte (a copy with LF alone keeps the same columns). The
// reader takes the fields from these bytes and the log generator puts them there.
//
//   byte  0                             30   35 38     45        55      63
//         HOST NAME, 29 bytes padded    1996/04/30     21:00:00  21:10:00CR LF
#pragma once

#include <cstddef>

namespace nuvo::logline {

inline constexpr std::size_t kHostNameAt = 0;  // kHostNameLength bytes, blank-padded
inline constexpr std::size_t kYearAt = 30;     // four digits, then "/"
inline constexpr std::size_t kMonthAt = 35;    // two digits, then "/"
inline constexpr std::size_t kDayAt = 38;      // two digits
inline constexpr std::size_t kStartAt = 45;    // hh:mm:ss
inline constexpr std::size_t kEndAt = 55;      // hh:mm:ss; an end below the start is the next day
inline constexpr std::size_t kCrAt = 63;       // then LF
inline constexpr std::size_t kLineBytes = kCrAt + 2;

}  // namespace nuvo::logline
