#include "core/log_lines.h"

#include <bit>

#include "core/calendar.h"
#include "platform/file.h"

namespace nuvo::loglines {

// The buffer is the reader's: one file at a time.
unsigned char LogStream::buffer_[kBufferBytes];

std::size_t LogStream::refill(std::size_t want) {
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    base_ += begin_;
    end_ -= begin_;
    begin_ = 0;
    while (end_ < want && !atEnd_) {
        const platform::UINT got = platform::_lread(
            file_, buffer_ + end_, static_cast<platform::UINT>(kBufferBytes - end_));
        if (got == 0 || got == static_cast<platform::UINT>(platform::HFILE_ERROR)) {
            atEnd_ = true;
        } else {
            end_ += got;
        }
    }
    return end_ - begin_;
}

bool LogStream::seek(std::uint64_t offset) {
    if (offset >= base_ && offset <= base_ + end_) {
        begin_ = static_cast<std::size_t>(offset - base_);
        return true;
    }
    if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
        platform::_llseeki64(file_, static_cast<std::int64_t>(offset), platform::FILE_BEGIN) < 0)
        return false;
    base_ = offset;
    begin_ = end_ = 0;
    atEnd_ = false;
    return true;
}

bool LogStream::skipPastNextLf() {
    for (;;) {
        const std::size_t available = fill(1);
        if (available == 0) return false;
        const void* lf = std::memchr(data(), '\n', available);
        if (lf != nullptr) {
            skip(static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - data()) + 1);
            return true;
        }
        skip(available);
    }
}

std::int16_t anyFieldAt(const unsigned char* line, std::size_t at, std::size_t size) {
    while (at < size && (line[at] == ' ' || (line[at] >= '\t' && line[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < size && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    std::uint32_t value = 0;
    for (; at < size && isDigit(line[at]); ++at) value = value * 10 + (line[at] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::int32_t secondsAt(const unsigned char* line, std::size_t at, std::size_t size) {
    // The usual hh:mm:ss, each pair of digits followed by a byte that is not one, is read in
    // one go, its eight bytes as one word; the three numbers then are exactly those of the rule
    // of anyFieldAt.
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

LineDate dateOf(const unsigned char* line, std::size_t size) {
    LineDate date;
    date.year = fieldAt<4>(line, logline::kYearAt, size);
    date.month = fieldAt<2>(line, logline::kMonthAt, size);
    date.day = fieldAt<2>(line, logline::kDayAt, size);
    date.real = isRealDate(date.year, date.month, date.day);
    return date;
}

namespace {

bool digitsAt(const unsigned char* line, std::size_t at, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!isDigit(line[at + i])) return false;
    return !isDigit(line[at + count]);
}

}  // namespace

bool isPlainDate(const unsigned char* line) {
    return digitsAt(line, logline::kYearAt, 4) && digitsAt(line, logline::kMonthAt, 2) &&
           digitsAt(line, logline::kDayAt, 2);
}

DateKey DateKeyCache::refresh(const unsigned char* line, std::size_t size, const DateBytes& bytes) {
    const LineDate date = dateOf(line, size);
    key_ = date.real ? dateKey(date.year, date.month, date.day) : kNoDate;
    valid_ = isPlainDate(line);
    bytes_ = bytes;
    return key_;
}

}  // namespace nuvo::loglines
