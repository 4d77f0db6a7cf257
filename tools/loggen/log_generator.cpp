/*
 * Produces synthetic call logs line by line, and a register that lists the same hosts. A
 * LogGenerator is built from the options; each nextLine call then chooses a day, start, length and
 * host, fills a fixed-width line and may damage it. Lines come strictly in order, because the
 * calendar date, any clock slip and the random state carry over from one to the next. logBytes and
 * writeLog drain a generator until it returns 0, into a string or a stream. The two file writers
 * go through writeReplacing, so the target path changes only after the new content has been
 * written and closed.
 */
#include "tools/loggen/log_generator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/clock.h"
#include "platform/sjis.h"

namespace nuvo::loggen {
namespace {

// Short names of the services, by billing type, and towns by distance band (0 is the local
// area, 9 the farthest).
constexpr const char* kServiceNames[27] = {
    "BBS",          "NIFTY",        "NIFTY-9600",  "PC-VAN",         "PC-VAN-9600",
    "PC-VAN-FLAT",  "ASCII-NET",    "NIKKEI-MIX",  "ASAHI-NET",      "PEOPLE",
    "PEOPLE-9600",  "TOKYO-BBS",    "TOKYO-BBS96", "JRA-VAN",        "COPERNICUS",
    "PC-VAN-HS",    "COPERNICUS-F", "PEOPLE-288",  "MASTER-NET",     "MASTER-NET96",
    "COPERNICUS-H", "COPERNICUS-HF", "JRA-VAN-96", "JRA-VAN-VTX",    "JRA-VAN-VTX96",
    "NIFTY-HS",     "NIFTY-HS96",
};
constexpr const char* kTowns[10] = {
    "TOKYO", "KAWASAKI", "YOKOHAMA", "CHIBA", "MITO", "NAGANO", "NAGOYA", "OSAKA", "FUKUOKA",
    "SAPPORO",
};

// Every twentieth host has a Japanese name, as registers of the time often did.
const platform::SjisText kJapaneseNames[] = {
    platform::SjisText(u8"草の根ネット 東京"),
    platform::SjisText(u8"パソコン通信 大阪"),
    platform::SjisText(u8"ＢＢＳ 札幌"),
};

// Where calls change their price: the access-charge night band, the telephone bands and the
// VTX day band, and midnight.
constexpr std::int32_t kBoundaries[] = {3 * 3600, 8 * 3600, 12 * 3600, 19 * 3600,
                                        22 * 3600, 23 * 3600, 24 * 3600};

// Control bytes that keep a line one line: neither CR nor LF.
constexpr unsigned char kControlBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                           0x09, 0x0B, 0x0C, 0x0E, 0x0F, 0x10, 0x11, 0x12,
                                           0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A,
                                           0x1B, 0x1C, 0x1D, 0x1E, 0x1F};

// Lengths are in bytes. A longer text is cut at kHostNameLength and a shorter one is filled with
// spaces, so the name field has the same width on every line.
void padName(const char* text, std::size_t length, char (&name)[kHostNameLength + 1]) {
    if (length > kHostNameLength) length = kHostNameLength;
    std::memset(name, ' ', kHostNameLength);
    std::memcpy(name, text, length);
    name[kHostNameLength] = '\0';
}

// Writes exactly two digits and no terminator, so the separators around a field survive. Higher
// digits are dropped: 1996 would give 96.
void putTwo(char* at, int value) {
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
}

// Days from 1 March of year 0 to y/m/d, and back: the civil calendar as whole numbers.
std::int64_t daysFromCivil(int y, int m, int d) {
    // Counting years from March puts the leap day at the end of the year, so the month lengths
    // before it follow one formula. January and February therefore belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = static_cast<int>(y - era * 400);
    // March counts as month 0, and (153 * month + 2) / 5 gives the days before it: 0 for March, 31
    // for April, 61 for May.
    const int dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = static_cast<int>(z - era * 146097);
    // The corrections take out the leap days before dividing by 365. The last term matters only on
    // the final day of the 400 years: 146096 - 100 + 4 - 1 = 145999, which gives year 399, where
    // 146000 would give 400.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    d = dayOfYear - (153 * mp + 2) / 5 + 1;
    // Turns the March-based month back: 0 to 9 become March to December, 10 and 11 become January
    // and February, which fall in the next civil year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yearOfEra + era * 400) + (m <= 2 ? 1 : 0);
}

// Expects seconds within one day, 0 to 86399. For example, 3661 becomes 01:01:01.
void putClock(char* at, std::int32_t seconds) {
    putTwo(at, seconds / 3600);
    at[2] = ':';
    putTwo(at + 3, seconds / 60 % 60);
    at[5] = ':';
    putTwo(at + 6, seconds % 60);
}

}  // namespace

// The hosts depend on the number asked for and not on the seed, so the log and the register agree
// when both get the same options. The count is held between 1 and kHostCapacity, and entries
// beyond it are left untouched.
int generatedHosts(const LogOptions& options, GeneratedHost (&hosts)[kHostCapacity]) {
    const int count = options.hosts < 1 ? 1 : options.hosts > kHostCapacity ? kHostCapacity
                                                                            : options.hosts;
    for (int i = 0; i < count; ++i) {
        GeneratedHost& host = hosts[i];
        // Host 0 gets type 0 and band 0; host 27 has type 0 again but band (81 + 1) % 10 = 2.
        host.billingType = static_cast<std::int16_t>(i % 27);
        // Three steps a host, one more every round of the types, so no pair repeats.
        host.distanceBand = static_cast<std::int16_t>((3 * i + i / 27) % 10);
        if (i % 20 == 19) {
            const platform::SjisText& text = kJapaneseNames[(i / 20) % 3];
            padName(text.c_str(), text.size(), host.name);
        } else {
            char text[kHostNameLength + 1];
            // snprintf returns the full length even when it had to cut the text. padName limits
            // that length, so it never reads past the buffer.
            const int n = std::snprintf(text, sizeof text, "%s %s", kServiceNames[host.billingType],
                                        kTowns[host.distanceBand]);
            padName(text, static_cast<std::size_t>(n), host.name);
        }
    }
    return count;
}

// These names are used in log lines but are not written to the register, so a reader meets hosts
// it does not know. Numbers wrap at 100 to stay two digits wide.
void newHostName(int k, char (&name)[kHostNameLength + 1]) {
    char text[kHostNameLength + 1];
    const int n = std::snprintf(text, sizeof text, "NEW HOST %02d", k % 100);
    padName(text, static_cast<std::size_t>(n), name);
}

LogGenerator::LogGenerator(const LogOptions& options)
    : options_(options), state_(options.seed * 0x9E3779B97F4A7C15u + 1) {
    // Later code divides by the number of days, so it must be at least 1. The limit of 99 new
    // hosts keeps their two-digit names distinct.
    if (options_.days < 1) options_.days = 1;
    if (options_.newHosts < 0) options_.newHosts = 0;
    if (options_.newHosts > 99) options_.newHosts = 99;
    hostCount_ = generatedHosts(options_, hosts_);
    year_ = options_.startYear;
    month_ = options_.startMonth;
    dayOfMonth_ = options_.startDay;
}

// splitmix64: fast, and the same numbers on every platform.
std::uint64_t LogGenerator::random() {
    // The state moves on by a constant alone; the mixing works on a copy and never feeds back into
    // it.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// Moves the calendar forward only, stepping over days that have no lines when there are fewer
// lines than days.
void LogGenerator::moveToDay(int dayOfRange) {
    for (; day_ < dayOfRange; ++day_) {
        if (day_ < 0) continue;  // the first day is the start date itself
        if (++dayOfMonth_ > platform::daysInMonth(year_, month_)) {
            dayOfMonth_ = 1;
            if (++month_ > 12) {
                month_ = 1;
                ++year_;
            }
        }
    }
    // The lines of day d are those whose index i has i * days / lines = d.
    const std::int64_t lines = options_.lines;
    const std::int64_t days = options_.days;
    auto firstOf = [&](std::int64_t d) { return (d * lines + days - 1) / days; };
    dayFirstLine_ = firstOf(dayOfRange);
    dayLines_ = firstOf(dayOfRange + 1) - dayFirstLine_;
}

// Draws a percentage first and then a length within that class, so short, ordinary and very long
// calls all occur in fixed shares. The remaining 15 percent run over a price change: a start at
// 28000 has its next boundary at 28800, so the call lasts 801 to 2600 seconds.
std::int32_t LogGenerator::callLength(std::int32_t start) {
    const std::uint32_t kind = below(100);
    if (kind == 0) return below(4) == 0 ? 0 : static_cast<std::int32_t>(1 + below(13));
    if (kind < 8) return static_cast<std::int32_t>(1 + below(13));  // charged as 1 second
    if (kind < 45) return static_cast<std::int32_t>(14 + below(587));
    if (kind < 75) return static_cast<std::int32_t>(600 + below(3001));
    if (kind < 85) return static_cast<std::int32_t>(3600 + below(14401));  // up to five hours
    // Across the next boundary of a rate band, by up to half an hour.
    for (std::int32_t boundary : kBoundaries)
        if (boundary > start) return boundary - start + static_cast<std::int32_t>(1 + below(1800));
    return 60;
}

// Returns the number of bytes written, or 0 once all lines are out. The buffer must hold
// kMaxLineBytes; the line is not terminated with a zero, so callers rely on the returned length.
int LogGenerator::nextLine(char* out) {
    if (next_ >= options_.lines) return 0;
    const std::int64_t i = next_++;
    const int dayOfRange = static_cast<int>(i * options_.days / options_.lines);
    if (dayOfRange != day_) moveToDay(dayOfRange);

    // Start times rise through the day: the k-th of n calls starts in the k-th n-th of it.
    const std::int64_t k = i - dayFirstLine_;
    const std::int64_t n = dayLines_ > 0 ? dayLines_ : 1;
    // With 4 calls in a day each slot is 21600 seconds, and call 1 starts between 21600 and 43199.
    // Once slots shrink to a second or less there is nothing to spread, and the random offset is
    // left out.
    const std::int64_t slot = 86400 / n;
    std::int32_t start = static_cast<std::int32_t>(k * 86400 / n);
    if (slot > 1) start += static_cast<std::int32_t>(below(static_cast<std::uint32_t>(slot)));
    if (start > 86399) start = 86399;
    // A call past midnight wraps: 86000 plus 1000 seconds ends at 600. The line still carries the
    // date of its start.
    const std::int32_t end = (start + callLength(start)) % 86400;

    // Registered and new hosts are equally likely, so 10 hosts and 2 new ones give about one line
    // in six to a new name.
    const int pick = static_cast<int>(below(static_cast<std::uint32_t>(hostCount_ + options_.newHosts)));
    char newName[kHostNameLength + 1];
    const char* name = hosts_[0].name;
    if (pick < hostCount_) {
        name = hosts_[pick].name;
    } else {
        newHostName(pick - hostCount_, newName);
        name = newName;
    }

    Damage damage = Damage::None;
    if (options_.damagedPpm > 0 && below(1000000) < options_.damagedPpm)
        damage = static_cast<Damage>(1 + below(kDamageKinds - 1));

    // The separators and zeros of every field, then the fields at their bytes.
    std::memcpy(out + logline::kHostNameAt, name, kHostNameLength);
    // The literal must be exactly as long as the line after the name, line end included. The
    // digits are overwritten below, while the separators stay.
    std::memcpy(out + kHostNameLength, " 0000/00/00     00:00:00  00:00:00\r\n",
                logline::kLineBytes - kHostNameLength);
    // The line's date: its day, or another for a line out of order or in a clock slip.
    int shift = 0;
    // A slip starts only when none is running. It sets back this line and up to 199 following ones
    // by the same 1 to 60 days.
    if (options_.clockSlipPpm > 0 && slipLines_ == 0 && below(1000000) < options_.clockSlipPpm) {
        slipLines_ = 1 + static_cast<int>(below(200));
        slipDays_ = 1 + static_cast<int>(below(60));
    }
    if (slipLines_ > 0) {
        --slipLines_;
        shift = -slipDays_;
    }
    // Replaces the shift of a slip instead of adding to it, with -40 to 40 days. The slip has
    // already counted this line.
    if (options_.outOfOrderPpm > 0 && below(1000000) < options_.outOfOrderPpm)
        shift = static_cast<int>(below(81)) - 40;
    int year = year_, month = month_, dayOfMonth = dayOfMonth_;
    // Going through day numbers carries the shift across months and years: 10 days before 5
    // January is 26 December of the year before. The members keep the true day, so the next line
    // is not affected.
    if (shift != 0)
        civilFromDays(daysFromCivil(year_, month_, dayOfMonth_) + shift, year, month, dayOfMonth);
    out[logline::kYearAt] = static_cast<char>('0' + year / 1000 % 10);
    out[logline::kYearAt + 1] = static_cast<char>('0' + year / 100 % 10);
    putTwo(out + logline::kYearAt + 2, year % 100);
    putTwo(out + logline::kMonthAt, month);
    putTwo(out + logline::kDayAt, dayOfMonth);
    putClock(out + logline::kStartAt, start);
    putClock(out + logline::kEndAt, end);
    constexpr int kCrAt = static_cast<int>(logline::kCrAt);
    const bool lfAlone = options_.lineEnds == LineEnds::Lf ||
                         (options_.lineEnds == LineEnds::Mixed && below(2) == 0);
    // The line end after `characters` characters; the line's length.
    auto endAfter = [&](int characters) {
        if (lfAlone) {
            out[characters] = '\n';
            return characters + 1;
        }
        out[characters] = '\r';
        out[characters + 1] = '\n';
        return characters + 2;
    };
    // Sets the normal end of the line. A damage case below may call endAfter again at another
    // place; bytes left beyond the returned length do not count.
    int length = endAfter(kCrAt);

    switch (damage) {
        case Damage::None:
            break;
        case Damage::Short:
            length = endAfter(10 + static_cast<int>(below(kCrAt - 10)));
            break;
        case Damage::Long: {
            // Adds 1 to 16 filler characters from where the CR stood, so the line end has to be
            // written again after them.
            const int characters = kCrAt + 1 + static_cast<int>(below(16));
            std::memset(out + kCrAt, '#', static_cast<std::size_t>(characters - kCrAt));
            length = endAfter(characters);
            break;
        }
        case Damage::ControlByte:
            out[below(kHostNameLength)] =
                static_cast<char>(kControlBytes[below(sizeof kControlBytes)]);
            break;
        case Damage::GarbledDate:
            // Hits the tens digit of the year, so 1996 becomes 19?6 and the line keeps its length.
            out[logline::kYearAt + 2] = '?';
            break;
        case Damage::NoSuchDate:
            switch (below(4)) {
                case 0:
                    putTwo(out + logline::kDayAt, 0);
                    break;
                case 1:
                    // Uses the shifted year and month actually on the line, so the day really is
                    // missing from that month: 31 for April, for example.
                    putTwo(out + logline::kDayAt, platform::daysInMonth(year, month) + 1);
                    break;
                // Half of these lines have an impossible month instead, 0 or 13.
                default:
                    putTwo(out + logline::kMonthAt, below(2) == 0 ? 0 : 13);
                    break;
            }
            break;
    }
    ++summary_.lines;
    summary_.bytes += length;
    ++summary_.byDamage[static_cast<int>(damage)];
    return length;
}

std::string logBytes(const LogOptions& options) {
    LogGenerator generator(options);
    std::string all;
    char line[kMaxLineBytes];
    for (int n; (n = generator.nextLine(line)) > 0;) all.append(line, static_cast<std::size_t>(n));
    return all;
}

int writeLog(const LogOptions& options, std::FILE* out, LogSummary& summary) {
    LogGenerator generator(options);
    constexpr std::size_t kChunk = 1 << 20;
    // The extra kMaxLineBytes lets a line that begins just below the chunk size fit whole, so the
    // size need be checked only after each line.
    std::unique_ptr<char[]> buffer(new char[kChunk + kMaxLineBytes]);
    std::size_t used = 0;
    for (int n; (n = generator.nextLine(buffer.get() + used)) > 0;) {
        used += static_cast<std::size_t>(n);
        if (used >= kChunk) {
            if (std::fwrite(buffer.get(), 1, used, out) != used) return 0;
            used = 0;
        }
    }
    if (used > 0 && std::fwrite(buffer.get(), 1, used, out) != used) return 0;
    // Set once all chunks are handed over, but the flush can still fail, so the summary counts
    // only if 1 is returned.
    summary = generator.summary();
    return std::fflush(out) == 0 ? 1 : 0;
}

namespace {

// Writes through `write` into a temporary file beside `path`, then renames it into place.
template <typename Write>
int writeReplacing(const std::string& path, std::string& error, Write write) {
    // mkstemp replaces the X's in place with a unique ending. Staying in the same directory keeps
    // both names on one file system, which rename needs.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return 0;
    }
    // From here the stream owns the descriptor, and fclose closes both. If fdopen fails, the
    // descriptor must be closed by hand.
    std::FILE* out = ::fdopen(fd, "wb");
    if (out == nullptr) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return 0;
    }
    int ok = write(out);
    const int savedErrno = errno;
    // Closing comes before the rename because it writes out what is still buffered and may fail.
    // It also runs after a failed write, to release the stream.
    if (std::fclose(out) != 0) ok = 0;
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = 0;
    if (!ok) {
        error = path + ": " + std::strerror(savedErrno != 0 ? savedErrno : errno);
        ::unlink(temporary.c_str());
    }
    return ok;
}

}  // namespace

int writeLogFile(const LogOptions& options, const std::string& path, LogSummary& summary,
                 std::string& error) {
    return writeReplacing(path, error, [&](std::FILE* out) {
        // mkstemp makes the file private; a log is an ordinary file.
        ::fchmod(::fileno(out), 0644);
        return writeLog(options, out, summary);
    });
}

// Builds the hosts from the options again, so pass the ones used for the log to have its
// registered names match.
int writeRegisterFile(const LogOptions& options, const std::string& path, const char* phoneTxt,
                      std::string& error) {
    GeneratedHost hosts[kHostCapacity];
    const int count = generatedHosts(options, hosts);
    return writeReplacing(path, error, [&](std::FILE* out) {
        // Every key present, so that loading the file has no default to write back.
        std::fprintf(out,
                     "[NUVO Env]\r\nVersion=1710\r\nPhoneTxt=%s\r\nGraphMode=0\r\nStartDay=1\r\n"
                     "ReadBak=0\r\nChangeScale=0\r\nAddKotei=0\r\nNoUseOldNTT=0\r\nExecOne=0\r\n"
                     "StopBeep=0\r\nBillStart=0\r\nService=0\r\nWinPosX=30\r\nWinPosY=30\r\n",
                     phoneTxt);
        std::fprintf(out, "[NUVO]\r\nNumofNet=%d\r\n", count);
        for (int slot = 0; slot < count; ++slot) {
            // Strips the padding but keeps at least one character. No second byte of a Shift-JIS
            // character is a space, so a Japanese name is not split.
            std::size_t length = kHostNameLength;
            while (length > 1 && hosts[slot].name[length - 1] == ' ') --length;
            std::fprintf(out, "NetName%02d=%.*s\r\nNetArea%02d=%d\r\nNetType%02d=%d\r\nNetServ%02d=0\r\n",
                         slot, static_cast<int>(length), hosts[slot].name, slot,
                         hosts[slot].distanceBand, slot, hosts[slot].billingType, slot);
        }
        // The stream remembers any failed fprintf, so one check covers them all; data still
        // buffered is checked when writeReplacing closes it.
        return std::ferror(out) == 0 ? 1 : 0;
    });
}

}  // namespace nuvo::loggen
