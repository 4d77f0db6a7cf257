// Large, realistic call-history logs for benchmarks and tests: the 65-byte lines a terminal
// program writes (or, when asked, the 64-byte lines of a copy with LF ends), dated in order, for a register of hosts of every distance band and billing
// type, with calls of seconds to hours, calls that cross midnight and the rate boundaries, a
// few hosts that are not registered and, when asked, a share of damaged lines.
//
// The same options and seed always give the same bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "records/log_line.h"
#include "records/records.h"

namespace nuvo::loggen {

inline constexpr int kLineBytes = static_cast<int>(logline::kLineBytes);  // 63 characters, CR, LF
inline constexpr int kMaxLineBytes = 96;  // the longest damaged line

// How the lines end: CR LF as the terminal program writes them, LF alone as after a copy
// through tools of another system, or either at random, line by line.
enum class LineEnds : std::uint8_t { CrLf, Lf, Mixed };

struct LogOptions {
    std::int64_t lines = 1000000;
    int hosts = 40;  // registered hosts, 1..64
    int newHosts = 2;  // further names in the log that the register does not hold, 0..99
    std::uint32_t damagedPpm = 0;  // damaged lines, in millionths of all lines
    std::uint64_t seed = 1996;
    std::int16_t startYear = 1996;  // date of the first line
    std::int16_t startMonth = 2;
    std::int16_t startDay = 1;
    int days = 90;  // the lines are spread evenly over this many days
    LineEnds lineEnds = LineEnds::CrLf;
    // Lines out of date order, in millionths of all lines: dated up to 40 days before or after
    // their place, as in a backup merged by hand.
    std::uint32_t outOfOrderPpm = 0;
    // Clock slips, in millionths of all lines: from such a line on, up to 200 lines are dated
    // up to 60 days back, as after a clock set wrong for a while.
    std::uint32_t clockSlipPpm = 0;
};

// What can be wrong with a line. The reader counts the first kind and the last two as
// well-formed lines (a garbled date reads as a year long past, a date that no calendar has is
// booked nowhere) and passes over the others.
enum class Damage : std::uint8_t {
    None = 0,
    Short,  // 10 to 62 characters and the line end
    Long,  // 64 to 79 characters and the line end
    ControlByte,  // a control byte inside the host name
    GarbledDate,  // a letter inside the year
    NoSuchDate,  // day 00, the day after the month's last, month 00 or month 13
};
inline constexpr int kDamageKinds = 6;

struct LogSummary {
    std::int64_t lines = 0;  // written
    std::int64_t bytes = 0;
    std::int64_t byDamage[kDamageKinds] = {};  // lines of each kind, intact ones at 0
    // The lines the reader counts as well-formed.
    std::int64_t wellFormed() const {
        return byDamage[static_cast<int>(Damage::None)] +
               byDamage[static_cast<int>(Damage::GarbledDate)] +
               byDamage[static_cast<int>(Damage::NoSuchDate)];
    }
};

struct GeneratedHost {
    char name[kHostNameLength + 1];  // blank-padded to 29 characters, code page 932
    std::int16_t distanceBand;
    std::int16_t billingType;
};

// The register the log is written for: min(hosts, 64) hosts, every billing type and band met
// before any repeats. A few names are Japanese (code page 932 bytes). Returns the count.
int generatedHosts(const LogOptions& options, GeneratedHost (&hosts)[kHostCapacity]);

// The k-th name (0-based) that is not in the register, blank-padded.
void newHostName(int k, char (&name)[kHostNameLength + 1]);

// The lines one after another, without any allocation after construction.
class LogGenerator {
  public:
    explicit LogGenerator(const LogOptions& options);

    // Writes the next line into `out` (room for kMaxLineBytes) and returns its length; 0 once
    // every line has been written.
    int nextLine(char* out);

    const LogSummary& summary() const { return summary_; }

  private:
    std::uint64_t random();
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(random() % bound); }
    void moveToDay(int dayOfRange);
    std::int32_t callLength(std::int32_t start);

    LogOptions options_;
    GeneratedHost hosts_[kHostCapacity];
    int hostCount_;
    std::uint64_t state_;
    std::int64_t next_ = 0;
    int day_ = -1;  // day of the range of the last line
    std::int16_t year_ = 0, month_ = 0, dayOfMonth_ = 0;
    std::int64_t dayFirstLine_ = 0;  // first line of day_, and the count of its lines
    std::int64_t dayLines_ = 0;
    int slipLines_ = 0;  // lines still dated back by slipDays_
    int slipDays_ = 0;
    LogSummary summary_;
};

// The whole log as bytes in memory, for tests of logs of a few megabytes.
std::string logBytes(const LogOptions& options);

// Writes the whole log to `out`; 1, or 0 when a write failed.
int writeLog(const LogOptions& options, std::FILE* out, LogSummary& summary);

// Writes the whole log to `path` through a temporary file beside it, so that a failure leaves
// no partial log. 1, or 0 with the reason in `error`.
int writeLogFile(const LogOptions& options, const std::string& path, LogSummary& summary,
                 std::string& error);

// Writes a settings file that registers the hosts of generatedHosts (every one selected when
// loaded) and names `phoneTxt` as the log; the other options are left to their defaults.
// 1, or 0 with the reason in `error`.
int writeRegisterFile(const LogOptions& options, const std::string& path, const char* phoneTxt,
                      std::string& error);

}  // namespace nuvo::loggen
