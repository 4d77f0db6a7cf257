// The lines of a call-history log as the reader meets them: large reads from a file, where
// each line begins (a damaged line is passed over up to the next line end), which lines are
// well-formed, and the numbers of their fields. Shared by the reading of a period, the reading
// of twelve periods at once and the index of where the months of a log begin.
//
// Where the next line begins depends only on the bytes from the current one on, so a walk
// that starts at a line start found by an earlier walk meets the same lines after it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/registration.h"
#include "platform/types.h"
#include "records/log_line.h"
#include "records/records.h"

namespace nuvo::loglines {

using logline::kCrAt;
using logline::kLineBytes;
inline constexpr std::size_t kShortestLine = 56;  // a shorter read is the end of the file

// One file read from a given offset in large reads. A window [begin, end) of the buffer holds
// the bytes not yet consumed. The reading of a period and the index share one buffer, as only
// one file is read at a time by them; the threads that read parts of a period at once have a
// buffer each, and read at offsets, leaving the file's read position alone.
class LogStream {
  public:
    static constexpr std::size_t kBufferBytes = 128 * 1024;

    // Reads `file` from `offset`, where its read position is now.
    explicit LogStream(platform::HFILE file, std::uint64_t offset = 0)
        : file_(file), base_(offset), buffer_(sharedBuffer_) {}

    // Reads `file` from `offset` into `buffer` (kBufferBytes), by reads at offsets; at most up
    // to `readTo` but for the bytes a line needs, so that the part read is what its lines are.
    LogStream(platform::HFILE file, std::uint64_t offset, unsigned char* buffer,
              std::uint64_t readTo)
        : file_(file), base_(offset), buffer_(buffer), positioned_(true), readTo_(readTo) {}

    // At least `want` bytes from the current position, fewer only at the end of the file. A
    // failed read ends the file like its end does.
    std::size_t fill(std::size_t want) {
        if (end_ - begin_ >= want || atEnd_) return end_ - begin_;
        return refill(want);
    }

    const unsigned char* data() const { return buffer_ + begin_; }
    void skip(std::size_t count) { begin_ += count; }
    // The file offset of data().
    std::uint64_t position() const { return base_ + begin_; }

    // Moves to `offset` of the file; false when the file cannot be positioned there.
    bool seek(std::uint64_t offset);

    // Moves to the byte after the next LF; to the end of the file when there is none, and then
    // returns false.
    bool skipPastNextLf() { return skipPastNextLfBefore(~std::uint64_t{0}); }
    // The same for an LF before the file offset `limit`; false, the position left anywhere
    // before `limit`, when there is none.
    bool skipPastNextLfBefore(std::uint64_t limit);

  private:
    std::size_t refill(std::size_t want);

    static unsigned char sharedBuffer_[kBufferBytes];
    platform::HFILE file_;
    std::uint64_t base_;  // file offset of buffer_[0]
    unsigned char* buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool positioned_ = false;
    std::uint64_t readTo_ = 0;
};

// The bytes of the well-formed line at `line`, of which `size` (at most kLineBytes) are there:
// 63 characters and CR LF (or CR alone at the end of the file), or 63 characters and LF alone,
// as after a copy through tools of another system; the next line begins right after. 0 for a
// damaged line: among them the 62 characters and CR LF, whose LF is at byte 63 too. Bytes the
// file does not have count as nothing: a last line without its line end is damaged.
inline std::size_t wellFormedLength(const unsigned char* line, std::size_t size) {
    if (size <= kCrAt || nuvo::hasControlByteInHostName(reinterpret_cast<const char*>(line)))
        return 0;
    if (line[kCrAt] == '\r') return size;
    return line[kCrAt] == '\n' && line[kCrAt - 1] != '\r' ? kCrAt + 1 : 0;
}

// Moves past the damaged line of `size` bytes at the stream's position. An LF near the end of
// the 63 characters (a 62-character line) is the line's end, as the log's writers have always
// been read; otherwise the next LF, wherever it is, so that the line after the damaged one is
// always read from its first byte. False when no LF was left: the walk is at the end.
inline bool resynchronise(LogStream& stream, const unsigned char* line, std::size_t size) {
    for (std::size_t k = (size - 1 < kCrAt ? size - 1 : kCrAt); k >= kShortestLine; --k) {
        if (line[k] == '\n') {
            stream.skip(k + 1);
            return true;
        }
    }
    return stream.skipPastNextLf();
}

enum class LineResult : std::uint8_t { Next, Stop, Failed };

// Where a walk left the file: the first line start whose line was read with fewer than
// kLineBytes bytes after it, or whose resynchronisation met the end of the file. Up to there
// the line starts and lengths stay what they are when the file grows: a walk of the grown file
// may take over from there.
struct WalkEnd {
    bool reached = false;
    std::uint64_t stableEnd = 0;
};

// Calls `onLine(line, length, offset, stable)` for each well-formed line from the stream's
// position (`length` bytes, at file `offset`) until it returns anything but Next or the file
// ends; returns that result, Next at the end. `end` learns where the walk became unstable;
// `stable` tells whether the line lies before that place (std::true_type in the loop over
// whole lines, a bool for the lines at the end of the file).
template <typename OnLine>
LineResult walkLines(LogStream& stream, WalkEnd& end, OnLine&& onLine) {
    for (;;) {
        const std::size_t available = stream.fill(kLineBytes);
        const std::uint64_t at = stream.position();
        if (available < kShortestLine) {
            if (!end.reached) end = {true, at};
            return LineResult::Next;
        }
        const unsigned char* line = stream.data();

        // The whole well-formed lines in the buffer, one after another.
        std::size_t used = 0;
        while (available - used >= kLineBytes) {
            const std::size_t length = wellFormedLength(line + used, kLineBytes);
            if (length == 0) break;
            const LineResult result = onLine(line + used, length, at + used, std::true_type{});
            if (result != LineResult::Next) {
                stream.skip(used + length);
                return result;
            }
            used += length;
        }
        if (used != 0) {
            stream.skip(used);
            continue;
        }

        // A damaged line, or the last bytes of the file.
        const std::size_t size = available < kLineBytes ? available : kLineBytes;
        if (size < kLineBytes && !end.reached) end = {true, at};
        const std::size_t length = wellFormedLength(line, size);
        if (length == 0) {
            if (!resynchronise(stream, line, size) && !end.reached) end = {true, at};
            continue;
        }
        stream.skip(length);
        const LineResult result = onLine(line, length, at, !end.reached);
        if (result != LineResult::Next) return result;
    }
}

inline bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// A decimal field as the old runtime read one: white space, one sign, digits up to the first
// other byte, no digits giving 0; kept to the line's own bytes and wrapped to 16 bits.
std::int16_t anyFieldAt(const unsigned char* line, std::size_t at, std::size_t size);

// The usual field of `digits` digits and a separator takes the short way; any other the rule
// above. Every field ends before byte 63, so the separator is always one of the line's bytes.
template <std::size_t digits>
std::int16_t fieldAt(const unsigned char* line, std::size_t at, std::size_t size) {
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (!isDigit(line[at + i])) return anyFieldAt(line, at, size);
        value = value * 10 + (line[at + i] - '0');
    }
    if (isDigit(line[at + digits])) return anyFieldAt(line, at, size);
    return static_cast<std::int16_t>(value);
}

// Seconds after midnight of the hh:mm:ss at byte `at`. The usual hh:mm:ss, each pair of
// digits followed by a byte that is not one, is read in one go, its eight bytes as one word;
// the three numbers then are exactly those of the rule of anyFieldAt. Inline: every booked line
// reads two.
inline std::int32_t secondsAt(const unsigned char* line, std::size_t at, std::size_t size) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kDigitBytes = 0xFFFF00FFFF00FFFFu;  // hh mm ss, not the colons
        constexpr std::uint64_t kHighNibbles = 0xF0F000F0F000F0F0u;
        constexpr std::uint64_t kZeros = 0x3030003030003030u;
        constexpr std::uint64_t kToNines = 0x0606000606000606u;  // a digit stays below 0x40
        const unsigned char* c = line + at;
        std::uint64_t word;
        std::memcpy(&word, c, sizeof word);
        if ((word & kHighNibbles) == kZeros && ((word + kToNines) & kHighNibbles) == kZeros &&
            !isDigit(c[2]) && !isDigit(c[5]) && !isDigit(c[8])) {
            const std::uint64_t digits = (word & kDigitBytes) - kZeros;  // 0..9 a byte
            const std::uint64_t pairs = digits * 10 + (digits >> 8);     // tens and units
            return static_cast<std::int32_t>(pairs & 0xFF) * 3600 +
                   static_cast<std::int32_t>((pairs >> 24) & 0xFF) * 60 +
                   static_cast<std::int32_t>((pairs >> 48) & 0xFF);
        }
    }
    return fieldAt<2>(line, at, size) * 3600 + fieldAt<2>(line, at + 3, size) * 60 +
           fieldAt<2>(line, at + 6, size);
}

// Both times of a line, start and end, as secondsAt reads each: the usual pair of hh:mm:ss is
// checked and converted as one, anything else field by field.
inline void callTimesAt(const unsigned char* line, std::size_t size, std::int32_t& start,
                        std::int32_t& end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kDigitBytes = 0xFFFF00FFFF00FFFFu;
        constexpr std::uint64_t kHighNibbles = 0xF0F000F0F000F0F0u;
        constexpr std::uint64_t kZeros = 0x3030003030003030u;
        constexpr std::uint64_t kToNines = 0x0606000606000606u;
        constexpr std::size_t kStart = logline::kStartAt;
        constexpr std::size_t kEnd = logline::kEndAt;
        std::uint64_t first, second;
        std::memcpy(&first, line + kStart, sizeof first);
        std::memcpy(&second, line + kEnd, sizeof second);
        // Digits where the digits are, the usual colons between them (any other separator is
        // looked at in the fallback): the high nibbles of the digits and the whole colons at
        // once, and the digits below 0x3A.
        constexpr std::uint64_t kColonBytes = 0x0000FF0000FF0000u;
        constexpr std::uint64_t kColons = 0x00003A00003A0000u;
        constexpr std::uint64_t kFieldBits = kHighNibbles | kColonBytes;
        constexpr std::uint64_t kFieldPattern = kZeros | kColons;
        const std::uint64_t odd = ((first & kFieldBits) ^ kFieldPattern) |
                                  (((first + kToNines) & kHighNibbles) ^ kZeros) |
                                  ((second & kFieldBits) ^ kFieldPattern) |
                                  (((second + kToNines) & kHighNibbles) ^ kZeros);
        if (odd == 0 && !isDigit(line[kStart + 8]) && !isDigit(line[kEnd + 8])) {
            // The hours, minutes and seconds in bytes 0, 3 and 6; one multiplication moves the
            // minutes times 60 onto the seconds in the top 16 bits (at most 6039, nothing
            // carried into them from below).
            constexpr std::uint64_t kNumbers = 0x00FF0000FF0000FFu;
            constexpr std::uint64_t kMinutesOntoSeconds = (std::uint64_t{60} << 24) + 1;
            auto seconds = [](std::uint64_t word) {
                const std::uint64_t pairs =
                    ((word & kDigitBytes) - kZeros) * 10 + (((word & kDigitBytes) - kZeros) >> 8);
                const std::uint64_t numbers = pairs & kNumbers;
                return static_cast<std::int32_t>(numbers & 0xFF) * 3600 +
                       static_cast<std::int32_t>((numbers * kMinutesOntoSeconds) >> 48);
            };
            start = seconds(first);
            end = seconds(second);
            return;
        }
    }
    start = secondsAt(line, logline::kStartAt, size);
    end = secondsAt(line, logline::kEndAt, size);
}

// A date as the reader reads a line's: its three numbers, and whether they name a day of the
// calendar.
struct LineDate {
    std::int16_t year;
    std::int16_t month;
    std::int16_t day;
    bool real;
};

LineDate dateOf(const unsigned char* line, std::size_t size);

// A real date as one number that sorts as the dates do, years before 0 included; 0 is no date.
using DateKey = std::uint32_t;
constexpr DateKey dateKey(std::int16_t year, std::int16_t month, std::int16_t day) noexcept {
    return (static_cast<DateKey>(year + 32768) << 9) | (static_cast<DateKey>(month) << 5) |
           static_cast<DateKey>(day);
}
inline constexpr DateKey kNoDate = 0;
// The year, month and day of a key that is not kNoDate.
constexpr LineDate dateOfKey(DateKey key) noexcept {
    return {static_cast<std::int16_t>(static_cast<int>(key >> 9) - 32768),
            static_cast<std::int16_t>((key >> 5) & 15), static_cast<std::int16_t>(key & 31), true};
}
static_assert(dateOfKey(dateKey(1996, 2, 29)).year == 1996 &&
              dateOfKey(dateKey(-1, 12, 31)).day == 31);

// The bytes a line's three date numbers depend on, from the year to the byte after the day,
// when they are plain digits (only then do they depend on these bytes alone): lines of one
// day have the same, so that what a date means is worked out once for all of them.
struct DateBytes {
    std::uint64_t low;
    std::uint32_t high;
    friend bool operator==(const DateBytes&, const DateBytes&) = default;
};

inline DateBytes dateBytesOf(const unsigned char* line) {
    constexpr std::size_t kFirst = logline::kYearAt;
    constexpr std::size_t kLast = logline::kDayAt + 2;
    static_assert(kLast + 1 - kFirst <= sizeof(std::uint64_t) + sizeof(std::uint32_t));
    DateBytes bytes;
    std::memcpy(&bytes.low, line + kFirst, sizeof bytes.low);
    std::memcpy(&bytes.high, line + kLast + 1 - sizeof bytes.high, sizeof bytes.high);
    return bytes;
}

// Digits where the year, the month and the day are, and none right after each.
bool isPlainDate(const unsigned char* line);

// The key of the last date read (kNoDate for a date that is none), worked out again only when
// the date's bytes change.
class DateKeyCache {
  public:
    DateKey keyOf(const unsigned char* line, std::size_t size) {
        const DateBytes bytes = dateBytesOf(line);
        if (valid_ && bytes == bytes_) return key_;
        return refresh(line, size, bytes);
    }

  private:
    DateKey refresh(const unsigned char* line, std::size_t size, const DateBytes& bytes);

    DateBytes bytes_{};
    DateKey key_ = kNoDate;
    bool valid_ = false;
};

}  // namespace nuvo::loglines
