/*
 * Moves a buffered window through a log file and turns the date text of a line into numbers. When
 * fill finds the window too short it calls refill, which shifts the bytes, so a data() pointer
 * taken earlier may then show other bytes. Date fields go through dateOf to a sortable key, which
 * DateKeyCache keeps while the date's bytes stay the same.
 */
#include "core/log_lines.h"


#include "core/calendar.h"
#include "platform/file.h"

namespace nuvo::loglines {

unsigned char LogStream::sharedBuffer_[kBufferBytes];

std::size_t LogStream::refill(std::size_t want) {
    // base_ must grow by the old begin_ before that is zeroed, so that position() stays the same.
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    base_ += begin_;
    end_ -= begin_;
    begin_ = 0;
    while (end_ < want && !atEnd_) {
        std::size_t ask = kBufferBytes - end_;
        const std::uint64_t at = base_ + end_;
        if (positioned_ && at < readTo_) {
            // Up to readTo_, and never less than a line across it needs; past it a damaged
            // stretch goes on, and is read in large reads again.
            const std::uint64_t before = readTo_ - at;
            // With 1000 bytes left before readTo_, the read still asks for more than 4096.
            const std::size_t least = want - end_ + kLineBytes + 4096;
            if (before < ask) ask = before > least ? static_cast<std::size_t>(before) : least;
            if (ask > kBufferBytes - end_) ask = kBufferBytes - end_;
        }
        const platform::UINT got =
            positioned_ ? platform::_lreadAt(file_, base_ + end_, buffer_ + end_,
                                             static_cast<platform::UINT>(ask))
                        : platform::_lread(file_, buffer_ + end_, static_cast<platform::UINT>(ask));
        if (got == 0 || got == static_cast<platform::UINT>(platform::HFILE_ERROR)) {
            atEnd_ = true;
        } else {
            end_ += got;
        }
    }
    return end_ - begin_;
}

bool LogStream::seek(std::uint64_t offset) {
    // Bytes already consumed but still in the buffer count too, so a short step back needs no
    // read.
    if (offset >= base_ && offset <= base_ + end_) {
        begin_ = static_cast<std::size_t>(offset - base_);
        return true;
    }
    if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
        (!positioned_ &&
         platform::_llseeki64(file_, static_cast<std::int64_t>(offset), platform::FILE_BEGIN) < 0))
        return false;
    base_ = offset;
    begin_ = end_ = 0;
    // The end may have been met from the old position; left set, it would keep fill from reading
    // here.
    atEnd_ = false;
    return true;
}

bool LogStream::skipPastNextLfBefore(std::uint64_t limit) {
    while (position() < limit) {
        std::size_t available = fill(1);
        if (available == 0) return false;
        // With 100 bytes buffered and 40 left before the limit, only 40 are searched.
        if (available > limit - position()) available = static_cast<std::size_t>(limit - position());
        const void* lf = std::memchr(data(), '\n', available);
        if (lf != nullptr) {
            skip(static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - data()) + 1);
            return true;
        }
        skip(available);
    }
    return false;
}

std::int16_t anyFieldAt(const unsigned char* line, std::size_t at, std::size_t size) {
    while (at < size && (line[at] == ' ' || (line[at] >= '\t' && line[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < size && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    std::uint32_t value = 0;
    for (; at < size && isDigit(line[at]); ++at) value = value * 10 + (line[at] - '0');
    // Unsigned arithmetic makes the wrap well defined: "-5" becomes 65531 in 16 bits, so -5, and
    // "70000" becomes 4464.
    if (negative) value = 0u - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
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
    // Reads one byte beyond the field; a further digit there means a longer number.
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
    // A blank day field may take its digits from beyond the compared bytes, so equal bytes would
    // not prove equal dates. A plain but impossible date is still cached, as kNoDate.
    valid_ = isPlainDate(line);
    bytes_ = bytes;
    return key_;
}

}  // namespace nuvo::loglines
