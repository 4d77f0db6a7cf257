#include "core/log_reader.h"

#include <bit>
#include <cstring>

#include "core/calendar.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/sjis.h"
#include "records/log_line.h"
#include "settings/settings.h"
#include "tariffs/access.h"
#include "tariffs/telephone.h"

namespace nuvo {

namespace {

using platform::HFILE;
using platform::HFILE_ERROR;
using platform::HWND;

using logline::kCrAt;
using logline::kLineBytes;
constexpr std::size_t kShortestLine = 56;  // a shorter read is the end of the file
constexpr std::size_t kBufferBytes = 128 * 1024;

const platform::SjisText kLogNotFoundPrompt(
    u8"以下の通話履歴ファイルが見つかりません。\n正しいパスを指定して下さい。");

LogPathPrompt logPathPromptHook = nullptr;  // none: every question counts as Cancel

// One sequential pass through a file in large reads. A window [begin, end) of the buffer holds
// the bytes not yet consumed; the buffer is shared, as only one file is read at a time.
class LogStream {
  public:
    explicit LogStream(HFILE file) : file_(file) {}

    // At least `want` bytes from the current position, fewer only at the end of the file. A
    // failed read ends the file like its end does.
    std::size_t fill(std::size_t want) {
        if (end_ - begin_ >= want || atEnd_) return end_ - begin_;
        return refill(want);
    }

    const unsigned char* data() const { return buffer_ + begin_; }
    void skip(std::size_t count) { begin_ += count; }

    // Moves to the byte after the next LF; to the end of the file when there is none.
    void skipPastNextLf() {
        for (;;) {
            const std::size_t available = fill(1);
            if (available == 0) return;
            const void* lf = std::memchr(data(), '\n', available);
            if (lf != nullptr) {
                skip(static_cast<const unsigned char*>(lf) - data() + 1);
                return;
            }
            skip(available);
        }
    }

  private:
    [[gnu::noinline]] std::size_t refill(std::size_t want) {
        std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        while (end_ < want && !atEnd_) {
            const platform::UINT got = platform::_lread(
                file_, buffer_ + end_, static_cast<platform::UINT>(kBufferBytes - end_));
            if (got == 0 || got == static_cast<platform::UINT>(HFILE_ERROR)) {
                atEnd_ = true;
            } else {
                end_ += got;
            }
        }
        return end_ - begin_;
    }

    static unsigned char buffer_[kBufferBytes];
    HFILE file_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
};

unsigned char LogStream::buffer_[kBufferBytes];

// Registered host names by a hash of their 29 bytes, so that a line finds its host in one or
// two comparisons. Of two equal names the lower slot is kept: the first match wins.
class HostIndex {
  public:
    void rebuild(const HostTable& table) {
        std::memset(slots_, -1, sizeof slots_);
        const int used = usedSlots(table);
        for (int slot = 0; slot < used; ++slot) {
            const char* name = table.hosts[slot].name;
            const std::uint64_t key = keyOf(name);
            std::size_t at = bucketOf(key);
            while (slots_[at] >= 0 && !sameName(table.hosts[slots_[at]].name, name))
                at = (at + 1) % kBuckets;
            if (slots_[at] < 0) {
                slots_[at] = static_cast<std::int8_t>(slot);
                keys_[at] = key;
            }
        }
    }

    // The slot of the host named by the 29 bytes at `name`, or -1. The whole key is compared
    // first, so that the names are compared only once for a line of a known host.
    int find(const HostTable& table, const char* name) const {
        const std::uint64_t key = keyOf(name);
        for (std::size_t at = bucketOf(key);; at = (at + 1) % kBuckets) {
            const int slot = slots_[at];
            if (slot < 0 || (keys_[at] == key && sameName(table.hosts[slot].name, name)))
                return slot;
        }
    }

  private:
    static constexpr std::size_t kBuckets = 2 * kHostCapacity;  // never more than half full

    static bool sameName(const char* a, const char* b) {
        const std::uint64_t differ = (word(a, 0) ^ word(b, 0)) | (word(a, 8) ^ word(b, 8)) |
                                     (word(a, 16) ^ word(b, 16)) |
                                     (word(a, kHostNameLength - 8) ^ word(b, kHostNameLength - 8));
        return differ == 0;
    }

    static std::uint64_t word(const char* name, std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, name + at, sizeof w);
        return w;
    }

    // Every byte of the name moves the top bits, where the bucket is taken from; one
    // multiplication, as it is worked out for every line of the period.
    static std::uint64_t keyOf(const char* name) {
        const std::uint64_t h =
            (word(name, 0) + std::rotl(word(name, 8), 17) + std::rotl(word(name, 16), 31) +
             std::rotl(word(name, kHostNameLength - 8), 47)) *
            0x9E3779B97F4A7C15u;
        return h ^ (h >> 29);
    }

    static std::size_t bucketOf(std::uint64_t key) {
        return static_cast<std::size_t>(key >> 57);  // 7 bits: 0..127
    }

    std::int8_t slots_[kBuckets];
    std::uint64_t keys_[kBuckets];
};

HostIndex hostIndex;

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// A decimal field as the old runtime read one: white space, one sign, digits up to the first
// other byte, no digits giving 0; kept to the line's own bytes and wrapped to 16 bits.
[[gnu::noinline]] std::int16_t anyFieldAt(const unsigned char* line, std::size_t at,
                                          std::size_t size) {
    while (at < size && (line[at] == ' ' || (line[at] >= '\t' && line[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < size && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    std::uint32_t value = 0;
    for (; at < size && isDigit(line[at]); ++at) value = value * 10 + (line[at] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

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

std::int32_t secondsAt(const unsigned char* line, std::size_t at, std::size_t size) {
    // The usual hh:mm:ss, each pair of digits followed by a byte that is not one, is read in
    // one go, its eight bytes as one word; the three numbers then are exactly those of the rule
    // above.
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

// Where the next line begins after a damaged one of `size` bytes. An LF near the end of the
// 63 characters (a 62-character line, lines ended by LF only) is the line's end, as the log's
// writers have always been read; otherwise the next LF, wherever it is, so that the line
// after the damaged one is always read from its first byte.
void resynchronise(LogStream& stream, const unsigned char* line, std::size_t size) {
    for (std::size_t k = (size - 1 < kCrAt ? size - 1 : kCrAt); k >= kShortestLine; --k) {
        if (line[k] == '\n') {
            stream.skip(k + 1);
            return;
        }
    }
    stream.skipPastNextLf();
}

// Bytes the file does not have count as nothing: a last line without its CR is not
// well-formed.
bool isWellFormed(const unsigned char* line, std::size_t size) {
    return size > kCrAt && line[kCrAt] == '\r' &&
           !hasControlByteInHostName(reinterpret_cast<const char*>(line));
}

// What every line of one reading needs from the settings and the calendar.
struct Period {
    std::int16_t startDay;
    bool billStart;
    bool separateAccess;  // access charges by calendar month
    bool noOldTariff;
    std::int16_t year;
    std::int16_t month;
    std::int16_t accessYear;
    std::int16_t accessMonth;
    std::int16_t periodDays;
    std::int16_t accessDays;
    const DayType* dayType;
    const DayType* accessDayType;
};

Period periodOf(const CalendarDate& periodStart, const PeriodTotals& totals) {
    const Settings& settings = state::settings;
    const PeriodCalendar& calendar = totals.calendar;
    Period p{};
    p.startDay = settings.StartDay;
    p.billStart = settings.BillStart != 0;
    p.separateAccess = accessMonthSeparate(p.startDay, p.billStart);
    p.noOldTariff = settings.NoUseOldNTT != 0;
    p.year = periodStart.year;
    p.month = periodStart.month;
    p.accessYear = calendar.accessYear;
    p.accessMonth = calendar.accessMonth;
    p.periodDays = calendar.periodDays;
    p.accessDays = p.separateAccess ? calendar.accessMonthDays : calendar.periodDays;
    p.dayType = calendar.dayType;
    p.accessDayType = p.separateAccess ? calendar.accessDayType : calendar.dayType;
    return p;
}

enum class LineResult : std::uint8_t { Next, Stop, Failed };

// What a line's date means for the reading: where it falls in the period and in the access
// calendar, and the day types and tariff era its charges need.
struct DateFacts {
    LineResult mapped;    // Stop: after the period; Next with !booked: passed over
    bool booked;          // neither Stop nor passed over: the line counts for noOlderData
    bool mappedInPeriod;  // the flags of the mapping, before the day index is checked
    bool mappedInAccess;
    bool inPeriod;
    bool inAccess;
    std::int16_t year;
    std::int16_t month;
    std::int16_t day;
    std::int16_t dayIndex;
    std::int16_t accessIndex;
    DayType startDayType;   // with inPeriod
    DayType nextDayType;    // with inPeriod
    DayType accessDayType;  // with inAccess and an access index other than the day before
    TariffEra era;
};

DateFacts factsOfDate(std::int16_t year, std::int16_t month, std::int16_t day, const Period& p) {
    DateFacts f{};
    f.mapped = LineResult::Next;
    f.year = year;
    f.month = month;
    f.day = day;
    // A month or day that no date has could pass for one of the mappings' codes (day -2 would
    // end the reading) or land on a wrong day (day 0 on the last one): such a line is passed
    // over.
    if (month < 1 || month > 12 || day < 1 || day > 31) return f;

    std::int16_t periodResult = kBeforeRange;
    std::int16_t accessResult = kBeforeRange;
    bool inPeriod = true;
    bool inAccess = true;
    if (p.separateAccess) {
        accessResult = dayOfCalendarMonth(p.accessYear, p.accessMonth, year, month, day);
        periodResult = dayOfStartDayPeriod(p.year, p.month, year, month, day, p.startDay);
        inAccess = accessResult >= kDayBeforeRange;
        inPeriod = periodResult >= kDayBeforeRange;
        if (!inAccess && !inPeriod) {
            if (periodResult == kAfterRange) f.mapped = LineResult::Stop;
            return f;
        }
    } else {
        periodResult = p.startDay == 1
                           ? dayOfCalendarMonth(p.year, p.month, year, month, day)
                           : dayOfStartDayPeriod(p.year, p.month, year, month, day, p.startDay);
        if (periodResult == kAfterRange) f.mapped = LineResult::Stop;
        if (periodResult == kAfterRange || periodResult == kBeforeRange) return f;
    }
    f.booked = true;
    f.mappedInPeriod = inPeriod;
    f.mappedInAccess = inAccess;

    const std::int16_t dayIndex =
        inPeriod ? periodDayIndex(periodResult, p.startDay, p.periodDays) : kBeforeRange;
    const std::int16_t accessIndex = !p.separateAccess ? dayIndex
                                     : inAccess        ? nuvo::accessDayIndex(accessResult)
                                                       : kBeforeRange;
    // Only the period's own days (and the day before) have a day type and a slot.
    f.inPeriod = inPeriod && isDayIndexInside(dayIndex, p.periodDays);
    f.inAccess = inAccess && isDayIndexInside(accessIndex, p.accessDays);
    f.dayIndex = dayIndex;
    f.accessIndex = accessIndex;
    if (f.inAccess && accessIndex != kDayBeforeRange)
        f.accessDayType = p.accessDayType[accessIndex];
    if (f.inPeriod) {
        // The day before the period counts as a weekday, and so does the day after it.
        f.startDayType = dayIndex >= 0 ? p.dayType[dayIndex] : DayType::Weekday;
        f.nextDayType = dayIndex < p.periodDays - 1 ? p.dayType[dayIndex + 1] : DayType::Weekday;
        f.era = p.noOldTariff ? TariffEra::From1993 : telephoneTariffEra(year, month, day);
    }
    return f;
}

// The facts of the last date read. A log has hundreds of lines a day, so they are worked out
// again only when the date's bytes change. Only a date of plain digits is remembered: its
// three numbers then depend on bytes 30 to 40 alone (kDateFirst to kDateLast), which are the
// key.
class DateCache {
  public:
    const DateFacts& factsOf(const unsigned char* line, std::size_t size, const Period& p) {
        std::uint64_t low;
        std::uint32_t high;
        std::memcpy(&low, line + kDateFirst, sizeof low);
        std::memcpy(&high, line + kDateLast + 1 - sizeof high, sizeof high);
        if (valid_ && low == low_ && high == high_) return facts_;
        return refresh(line, size, p, low, high);
    }

  private:
    [[gnu::noinline]] const DateFacts& refresh(const unsigned char* line, std::size_t size,
                                               const Period& p, std::uint64_t low,
                                               std::uint32_t high) {
        facts_ = factsOfDate(fieldAt<4>(line, logline::kYearAt, size),
                             fieldAt<2>(line, logline::kMonthAt, size),
                             fieldAt<2>(line, logline::kDayAt, size), p);
        valid_ = isPlainDate(line);
        low_ = low;
        high_ = high;
        return facts_;
    }

    // Digits where the year, the month and the day are, and none right after each.
    static bool isPlainDate(const unsigned char* line) {
        return digitsAt(line, logline::kYearAt, 4) && digitsAt(line, logline::kMonthAt, 2) &&
               digitsAt(line, logline::kDayAt, 2);
    }
    static bool digitsAt(const unsigned char* line, std::size_t at, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!isDigit(line[at + i])) return false;
        return !isDigit(line[at + count]);
    }

    // The bytes the date's three numbers depend on: from the year to the byte after the day.
    static constexpr std::size_t kDateFirst = logline::kYearAt;
    static constexpr std::size_t kDateLast = logline::kDayAt + 2;
    static_assert(kDateLast + 1 - kDateFirst <= sizeof(std::uint64_t) + sizeof(std::uint32_t));

    DateFacts facts_{};
    std::uint64_t low_ = 0;
    std::uint32_t high_ = 0;
    bool valid_ = false;
};

void addSeconds(HostTally& tally, int day, std::uint32_t seconds, std::uint32_t nightWeekend,
                std::uint32_t lateNight) {
    tally.secondsByDay[day] += seconds;
    tally.secondsTotal += seconds;
    tally.nightWeekendSeconds += nightWeekend;
    tally.lateNightSeconds += lateNight;
}

void addCharge(HostTally& tally, int day, std::uint32_t yen, std::uint32_t nightWeekend,
               std::uint32_t lateNight) {
    tally.chargeByDay[day] += yen;
    tally.chargeTotal += yen;
    tally.nightWeekendCharge += nightWeekend;
    tally.lateNightCharge += lateNight;
}

std::uint16_t plusOne(std::uint16_t count) {
    return static_cast<std::uint16_t>(count + 1);
}

// One well-formed line of a booked date (linesRead already counts it).
[[gnu::noinline]] LineResult bookLine(HWND owner, const unsigned char* line, std::size_t size,
                                      const Period& p, const CalendarDate& periodStart,
                                      const DateFacts& date) {
    // The first line of the whole reading tells whether the log goes back beyond the period.
    if (linesRead == 1) {
        if (!p.separateAccess || (date.mappedInPeriod && date.mappedInAccess)) {
            noOlderData = 1;
        } else if (p.accessMonth == periodStart.month) {
            noOlderData = date.mappedInAccess ? 0 : 1;
        } else {
            noOlderData = date.mappedInAccess ? 1 : 0;
        }
    }
    const bool inPeriod = date.inPeriod;
    const bool inAccess = date.inAccess;
    if (!inPeriod && !inAccess) return LineResult::Next;
    const std::int16_t dayIndex = date.dayIndex;
    const std::int16_t accessIndex = date.accessIndex;

    HostTable& table = state::hostTable;
    const char* name = reinterpret_cast<const char*>(line);
    int slot = hostIndex.find(table, name);
    if (slot < 0) {
        char hostName[kHostNameLength + 1];
        std::memcpy(hostName, name, kHostNameLength);
        hostName[kHostNameLength] = '\0';
        switch (registerNewHost(owner, table.NumofNet, hostName)) {
            case kHostRegistered:
                slot = table.NumofNet - 1;
                hostIndex.rebuild(table);
                break;
            case kHostWriteFailed:
                return LineResult::Failed;
            default:
                return LineResult::Next;
        }
    }
    const HostEntry& host = table.hosts[slot];
    if (host.selected == 0) return LineResult::Next;
    HostTally& tally = state::hostTallies[slot];

    const std::int32_t startSeconds = secondsAt(line, logline::kStartAt, size);
    const std::int32_t endSeconds = secondsAt(line, logline::kEndAt, size);

    // Access charges belong to the start day only, never split at midnight.
    if (inAccess && host.billingType != 0 && accessIndex != kDayBeforeRange) {
        const std::uint32_t yen =
            computeAccessCharge(startSeconds, endSeconds, host.billingType, date.year, date.month,
                                date.day, date.accessDayType, state::accessUsage);
        tally.accessChargeByDay[accessIndex] += yen;
        tally.accessChargeTotal += yen;
    }
    if (!inPeriod) return LineResult::Next;

    const bool startsInPeriod = dayIndex >= 0;
    const bool nextDayInPeriod = dayIndex < p.periodDays - 1;
    if (startsInPeriod) {
        tally.countByDay[dayIndex] = plusOne(tally.countByDay[dayIndex]);
        tally.countTotal = plusOne(tally.countTotal);
    }

    const DayType startDayType = date.startDayType;
    const DayType nextDayType = date.nextDayType;

    const CallTimeSplit split =
        splitCallTime(startSeconds, endSeconds, startDayType, nextDayType, host.distanceBand);
    if (startsInPeriod)
        addSeconds(tally, dayIndex, split.startDaySeconds, split.startDayNightWeekendSeconds,
                   split.startDayLateNightSeconds);
    if (nextDayInPeriod)
        addSeconds(tally, dayIndex + 1, split.nextDaySeconds, split.nextDayNightWeekendSeconds,
                   split.nextDayLateNightSeconds);

    const CallCharge charge =
        computeCallCharge(startSeconds, split.startDaySeconds, split.nextDaySeconds,
                          host.distanceBand, date.era, startDayType, nextDayType);
    if (startsInPeriod) {
        if (charge.touchesNightWeekend != 0)
            tally.nightWeekendCount = plusOne(tally.nightWeekendCount);
        if (charge.touchesLateNight != 0) tally.lateNightCount = plusOne(tally.lateNightCount);
        addCharge(tally, dayIndex, charge.startDayCharge, charge.startDayNightWeekendCharge,
                  charge.startDayLateNightCharge);
    }
    if (nextDayInPeriod)
        addCharge(tally, dayIndex + 1, charge.nextDayCharge, charge.nextDayNightWeekendCharge,
                  charge.nextDayLateNightCharge);
    return LineResult::Next;
}

// Opens the log, asking for its path for as long as it cannot be opened and the user does not
// cancel. `pathChanged` tells whether PhoneTxt now holds a path the user gave.
HFILE openLog(HWND owner, bool& pathChanged) {
    pathChanged = false;
    if (logPathCancelled != 0) return HFILE_ERROR;
    Settings& settings = state::settings;
    HFILE log = platform::_lopen(settings.PhoneTxt, platform::OF_READ);
    while (log == HFILE_ERROR) {
        char path[sizeof settings.PhoneTxt];
        std::memcpy(path, settings.PhoneTxt, sizeof path);
        const int button = logPathPromptHook == nullptr
                               ? 0
                               : logPathPromptHook(owner, kLogNotFoundPrompt.c_str(), path,
                                                   static_cast<int>(sizeof path));
        if (button != kPathDialogOk) {
            logPathCancelled = 1;
            return HFILE_ERROR;
        }
        path[sizeof path - 1] = '\0';
        std::memcpy(settings.PhoneTxt, path, sizeof path);
        pathChanged = true;
        log = platform::_lopen(settings.PhoneTxt, platform::OF_READ);
    }
    return log;
}

// The latest date of the file's well-formed lines as year * 10000 + month * 100 + day, read
// from its current position on; 0 when it has none. Lines are framed as the reading frames them.
std::int32_t newestDateOf(HFILE file) {
    LogStream stream(file);
    std::int32_t newest = 0;
    for (;;) {
        const std::size_t available = stream.fill(kLineBytes);
        if (available < kShortestLine) return newest;
        const unsigned char* line = stream.data();
        const std::size_t size = available < kLineBytes ? available : kLineBytes;
        if (!isWellFormed(line, size)) {
            resynchronise(stream, line, size);
            continue;
        }
        const std::int16_t year = fieldAt<4>(line, logline::kYearAt, size);
        const std::int16_t month = fieldAt<2>(line, logline::kMonthAt, size);
        const std::int16_t day = fieldAt<2>(line, logline::kDayAt, size);
        if (year > 0 && month >= 1 && month <= 12 && day >= 1) {
            // February's length for this year without touching the table the mappings read.
            const int length = month == 2 ? (isLeapYear(year) ? 29 : 28) : monthLength[month - 1];
            const std::int32_t key = year * 10000 + month * 100 + day;
            if (day <= length && key > newest) newest = key;
        }
        stream.skip(size);
    }
}

}  // namespace

void setLogPathPrompt(LogPathPrompt prompt) noexcept {
    logPathPromptHook = prompt;
}

int backupPathOf(const char* logPath, char* backup, std::size_t size) noexcept {
    const std::size_t length = std::strlen(logPath);
    if (length < 3) return 0;
    std::size_t keep = length - 3;  // no dot: the last three characters give way
    for (std::size_t i = length; i > length - 3; --i) {
        if (logPath[i - 1] == '.') {
            keep = i;
            break;
        }
    }
    if (keep + 4 > size) return 0;
    std::memcpy(backup, logPath, keep);
    std::memcpy(backup + keep, "bak", 4);
    return 1;
}

int readLogFile(HWND owner, HFILE file, const CalendarDate& periodStart,
                const PeriodTotals& totals) {
    const Period p = periodOf(periodStart, totals);
    hostIndex.rebuild(state::hostTable);
    LogStream stream(file);
    DateCache dates;
    // One well-formed line of `size` bytes (64 or 65). Most lines of a long log lie before the
    // period and end at their date.
    auto readLine = [&](const unsigned char* line, std::size_t size)
        __attribute__((always_inline)) {
        ++linesRead;
        const DateFacts& date = dates.factsOf(line, size, p);
        if (!date.booked) return date.mapped;
        return bookLine(owner, line, size, p, periodStart, date);
    };
    for (;;) {
        const std::size_t available = stream.fill(kLineBytes);
        if (available < kShortestLine) return 1;
        const unsigned char* line = stream.data();

        // The whole well-formed lines in the buffer, one after another.
        std::size_t used = 0;
        while (available - used >= kLineBytes && isWellFormed(line + used, kLineBytes)) {
            const LineResult result = readLine(line + used, kLineBytes);
            if (result != LineResult::Next) return result == LineResult::Stop ? 1 : 0;
            used += kLineBytes;
        }
        if (used != 0) {
            stream.skip(used);
            continue;
        }

        // A damaged line, or the last bytes of the file.
        const std::size_t size = available < kLineBytes ? available : kLineBytes;
        if (!isWellFormed(line, size)) {
            resynchronise(stream, line, size);
            continue;
        }
        const LineResult result = readLine(line, size);
        if (result != LineResult::Next) return result == LineResult::Stop ? 1 : 0;
        stream.skip(size);
    }
}

int newestLineDate(CalendarDate& newest) {
    const Settings& settings = state::settings;
    std::int32_t key = 0;
    char backupPath[kPhoneTxtLength + 4];
    if (settings.ReadBak != 0 && backupPathOf(settings.PhoneTxt, backupPath, sizeof backupPath)) {
        const HFILE backup = platform::_lopen(backupPath, platform::OF_READ);
        if (backup != HFILE_ERROR) {
            key = newestDateOf(backup);
            platform::_lclose(backup);
        }
    }
    const HFILE log = platform::_lopen(settings.PhoneTxt, platform::OF_READ);
    if (log != HFILE_ERROR) {
        const std::int32_t inLog = newestDateOf(log);
        if (inLog > key) key = inLog;
        platform::_lclose(log);
    }
    if (key == 0) return 0;
    newest = CalendarDate{static_cast<std::int16_t>(key / 10000),
                          static_cast<std::int16_t>(key / 100 % 100),
                          static_cast<std::int16_t>(key % 100), 0};
    return 1;
}

int readCallLog(HWND owner, const CalendarDate& periodStart, const PeriodTotals& totals) {
    bool pathChanged = false;
    const HFILE log = openLog(owner, pathChanged);
    HFILE backup = HFILE_ERROR;
    if (log != HFILE_ERROR) {
        char backupPath[kPhoneTxtLength + 4];
        if (state::settings.ReadBak != 0 &&
            backupPathOf(state::settings.PhoneTxt, backupPath, sizeof backupPath))
            backup = platform::_lopen(backupPath, platform::OF_READ);
        // The path is only remembered for the next start; the reading does not depend on it.
        if (pathChanged) saveLogPath(state::settings);
    }

    std::memset(state::hostTallies, 0, sizeof state::hostTallies);
    state::accessUsage = AccessUsage{};
    noOlderData = log == HFILE_ERROR ? 1 : 0;
    linesRead = 0;

    // The backup holds the older lines, so it is read first; a call listed in both files is
    // counted twice, as the two are simply added.
    int result = 1;
    if (backup != HFILE_ERROR) result = readLogFile(owner, backup, periodStart, totals);
    if (log != HFILE_ERROR && result == 1) result = readLogFile(owner, log, periodStart, totals);

    if (backup != HFILE_ERROR) platform::_lclose(backup);
    if (log != HFILE_ERROR) platform::_lclose(log);
    return result;
}

}  // namespace nuvo
