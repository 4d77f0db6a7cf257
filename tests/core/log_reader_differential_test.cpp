// The reader's line loop takes short cuts: large reads, dates worked out once per date, fields
// of plain digits read directly, hosts found by a hash. Here it is held against a literal
// reading of the same bytes, line after line as the format describes them, over generated
// logs with damaged lines and with bytes garbled at random in the fields and the line ends,
// under every way of counting the period. Both must leave every tally, the access usage, the
// register and the reader's flags byte for byte the same.
#include <cstring>
#include <random>
#include <string>

#include "core/calendar.h"
#include "core/registration.h"
#include "log_fixture.h"
#include "tariffs/access.h"
#include "tariffs/telephone.h"
#include "tools/loggen/log_generator.h"

namespace nuvo::test {
namespace {

// --- The literal reading --------------------------------------------------------------------

// A decimal number as the old runtime read one: white space, one sign, the digits up to the
// first other byte (none: 0), kept to the line's bytes and wrapped to 16 bits.
std::int16_t numberAt(const unsigned char* line, std::size_t at, std::size_t size) {
    while (at < size && (line[at] == ' ' || (line[at] >= '\t' && line[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < size && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    std::uint32_t value = 0;
    for (; at < size && line[at] >= '0' && line[at] <= '9'; ++at)
        value = value * 10 + (line[at] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::int32_t clockAt(const unsigned char* line, std::size_t at, std::size_t size) {
    return numberAt(line, at, size) * 3600 + numberAt(line, at + 3, size) * 60 +
           numberAt(line, at + 6, size);
}

struct Literal {
    std::uint32_t lines = 0;
    std::int16_t noOlder = 0;
    bool realDateMet = false;  // the first line of a real date decides noOlder
};

bool realDate(int y, int m, int d) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    const bool leap = y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
    return d <= (m == 2 && leap ? 29 : kDays[m - 1]);
}

enum class Outcome { Next, Stop, Failed };

Outcome literalLine(const unsigned char* line, std::size_t size, const CalendarDate& start,
                    const PeriodCalendar& calendar, Literal& r) {
    const Settings& s = state::settings;
    ++r.lines;
    const std::int16_t year = numberAt(line, 30, size);
    const std::int16_t month = numberAt(line, 35, size);
    const std::int16_t day = numberAt(line, 38, size);
    if (!realDate(year, month, day)) return Outcome::Next;
    const bool first = !r.realDateMet;
    r.realDateMet = true;

    const bool separate = s.BillStart != 0 && s.StartDay != 1;
    std::int16_t period = 0, access = 0;
    bool inPeriod = true, inAccess = true;
    if (separate) {
        access = dayOfCalendarMonth(calendar.accessYear, calendar.accessMonth, year, month, day);
        period = dayOfStartDayPeriod(start.year, start.month, year, month, day, s.StartDay);
        inAccess = access >= kDayBeforeRange;
        inPeriod = period >= kDayBeforeRange;
        if (!inAccess && !inPeriod) return period == kAfterRange ? Outcome::Stop : Outcome::Next;
    } else {
        period = s.StartDay == 1
                     ? dayOfCalendarMonth(start.year, start.month, year, month, day)
                     : dayOfStartDayPeriod(start.year, start.month, year, month, day, s.StartDay);
        if (period == kAfterRange) return Outcome::Stop;
        if (period == kBeforeRange) return Outcome::Next;
    }
    if (first) {
        if (!separate || (inPeriod && inAccess))
            r.noOlder = 1;
        else if (calendar.accessMonth == start.month)
            r.noOlder = inAccess ? 0 : 1;
        else
            r.noOlder = inAccess ? 1 : 0;
    }

    const std::int16_t days = calendar.periodDays;
    const std::int16_t dayIndex =
        inPeriod ? periodDayIndex(period, s.StartDay, days) : kBeforeRange;
    const std::int16_t accessIndex = !separate  ? dayIndex
                                     : inAccess ? accessDayIndex(access)
                                                : kBeforeRange;
    const std::int16_t accessDays = separate ? calendar.accessMonthDays : days;
    inPeriod = inPeriod && isDayIndexInside(dayIndex, days);
    inAccess = inAccess && isDayIndexInside(accessIndex, accessDays);
    if (!inPeriod && !inAccess) return Outcome::Next;

    // The registered hosts in slot order; the first equal name is the host.
    HostTable& table = state::hostTable;
    int slot = -1;
    for (int i = 0; i < table.NumofNet && slot < 0; ++i)
        if (std::memcmp(table.hosts[i].name, line, kHostNameLength) == 0) slot = i;
    if (slot < 0) {
        char name[kHostNameLength + 1];
        std::memcpy(name, line, kHostNameLength);
        name[kHostNameLength] = '\0';
        const int result = registerNewHost(nullptr, table.NumofNet, name);
        if (result == kHostWriteFailed) return Outcome::Failed;
        if (result != kHostRegistered) return Outcome::Next;
        slot = table.NumofNet - 1;
    }
    const HostEntry& host = table.hosts[slot];
    if (host.selected == 0) return Outcome::Next;
    HostTally& t = state::hostTallies[slot];

    const std::int32_t from = clockAt(line, 45, size);
    const std::int32_t to = clockAt(line, 55, size);
    if (inAccess && host.billingType != 0 && accessIndex != kDayBeforeRange) {
        const DayType type =
            separate ? calendar.accessDayType[accessIndex] : calendar.dayType[accessIndex];
        const std::uint32_t yen = computeAccessCharge(from, to, host.billingType, year, month, day,
                                                      type, state::accessUsage);
        t.accessChargeByDay[accessIndex] += yen;
        t.accessChargeTotal += yen;
    }
    if (!inPeriod) return Outcome::Next;

    const bool startDay = dayIndex >= 0;
    const bool second = dayIndex < days - 1;
    if (startDay) {
        ++t.countByDay[dayIndex];
        ++t.countTotal;
    }
    const DayType type0 = startDay ? calendar.dayType[dayIndex] : DayType::Weekday;
    const DayType type1 = second ? calendar.dayType[dayIndex + 1] : DayType::Weekday;
    const CallTimeSplit split = splitCallTime(from, to, type0, type1, host.distanceBand);
    const TariffEra era =
        s.NoUseOldNTT != 0 ? TariffEra::From1993 : telephoneTariffEra(year, month, day);
    const CallCharge c = computeCallCharge(from, split.startDaySeconds, split.nextDaySeconds,
                                           host.distanceBand, era, type0, type1);
    if (startDay) {
        t.secondsByDay[dayIndex] += split.startDaySeconds;
        t.secondsTotal += split.startDaySeconds;
        t.nightWeekendSeconds += split.startDayNightWeekendSeconds;
        t.lateNightSeconds += split.startDayLateNightSeconds;
        if (c.touchesNightWeekend != 0) ++t.nightWeekendCount;
        if (c.touchesLateNight != 0) ++t.lateNightCount;
        t.chargeByDay[dayIndex] += c.startDayCharge;
        t.chargeTotal += c.startDayCharge;
        t.nightWeekendCharge += c.startDayNightWeekendCharge;
        t.lateNightCharge += c.startDayLateNightCharge;
    }
    if (second) {
        t.secondsByDay[dayIndex + 1] += split.nextDaySeconds;
        t.secondsTotal += split.nextDaySeconds;
        t.nightWeekendSeconds += split.nextDayNightWeekendSeconds;
        t.lateNightSeconds += split.nextDayLateNightSeconds;
        t.chargeByDay[dayIndex + 1] += c.nextDayCharge;
        t.chargeTotal += c.nextDayCharge;
        t.nightWeekendCharge += c.nextDayNightWeekendCharge;
        t.lateNightCharge += c.nextDayLateNightCharge;
    }
    return Outcome::Next;
}

// One file from its first byte: 65 bytes at a time; a line with CR at byte 63, or with LF
// there and no CR at byte 62 (64 bytes then), is a line unless its host name holds a control
// byte; any other resumes after an LF at bytes 63 down to 56, else after the next LF from the
// line's start, else at the end.
int literalFile(const std::string& bytes, const CalendarDate& start, const PeriodCalendar& calendar,
                Literal& r) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 0;
    while (bytes.size() - at >= 56) {
        const unsigned char* line = data + at;
        std::size_t size = std::min<std::size_t>(65, bytes.size() - at);
        bool control = false;
        for (int i = 0; i < kHostNameLength; ++i) control |= line[i] < 0x20;
        const bool lfAlone = size > 63 && line[63] == '\n' && line[62] != '\r';
        if (lfAlone) size = 64;
        if (size <= 63 || (line[63] != '\r' && !lfAlone) || control) {
            std::size_t next = 0;
            for (std::size_t k = std::min<std::size_t>(size - 1, 63); k >= 56 && next == 0; --k)
                if (line[k] == '\n') next = at + k + 1;
            if (next == 0) {
                const std::size_t lf = bytes.find('\n', at);
                next = lf == std::string::npos ? bytes.size() : lf + 1;
            }
            at = next;
            continue;
        }
        const Outcome o = literalLine(line, size, start, calendar, r);
        if (o == Outcome::Stop) return 1;
        if (o == Outcome::Failed) return 0;
        at += size;
    }
    return 1;
}

// --- The comparison -------------------------------------------------------------------------

struct Snapshot {
    HostTable table;
    HostTally tallies[kHostCapacity];
    AccessUsage usage;
    std::uint32_t lines;
    std::int16_t noOlder;
    std::int16_t mode;
    int result;
};

Snapshot take(int result) {
    Snapshot s;
    std::memcpy(&s.table, &state::hostTable, sizeof s.table);
    std::memcpy(s.tallies, state::hostTallies, sizeof s.tallies);
    std::memcpy(&s.usage, &state::accessUsage, sizeof s.usage);
    s.lines = linesRead;
    s.noOlder = noOlderData;
    s.mode = registrationMode;
    s.result = result;
    return s;
}

// A byte to put at `where` in a line: no digit in the year, its separator or the month, so
// that a garbled date never reads as one of a later month, which would end the reading. A
// digit in the day or after the month or the day reads as a day of the month or as none.
char garbleByte(std::mt19937& random, std::size_t where, const char* bytes, std::size_t count) {
    for (;;) {
        const char byte = bytes[random() % count];
        if (where > 36 || byte < '0' || byte > '9') return byte;
    }
}

// Garbles bytes of the fields, the separators and the line ends at random: white space and
// signs in numbers, digits running on, CR and LF in the wrong places, lost and extra bytes.
std::string garble(const std::string& log, std::uint32_t seed, int perThousandLines) {
    std::mt19937 random(seed);
    static constexpr char kBytes[] = " \t+-0123456789/:A\r\n\x01";
    std::string out;
    out.reserve(log.size() + log.size() / 50);
    for (std::size_t at = 0; at < log.size();) {
        const std::size_t lf = log.find('\n', at);
        const std::size_t next = lf == std::string::npos ? log.size() : lf + 1;
        std::string line = log.substr(at, next - at);
        at = next;
        if (static_cast<int>(random() % 1000) < perThousandLines) {
            const int edits = 1 + static_cast<int>(random() % 3);
            for (int e = 0; e < edits && !line.empty(); ++e) {
                // After the date: a garbled date is garbleFields' part.
                const std::size_t span = line.size() > 41 ? line.size() - 41 : 1;
                const std::size_t where = 41 + random() % span;
                const char byte = garbleByte(random, where, kBytes, sizeof kBytes - 1);
                switch (random() % 4) {
                    case 0:
                        line.erase(std::min(where, line.size() - 1), 1);
                        break;
                    case 1:
                        line.insert(std::min(where, line.size()), 1, byte);
                        break;
                    default:
                        line[std::min(where, line.size() - 1)] = byte;
                }
            }
        }
        out += line;
    }
    return out;
}

// Replaces bytes of the date and the clocks of whole lines, keeping their length: white space
// and signs inside the numbers, digits running on into the separators, other separators.
std::string garbleFields(std::string log, std::uint32_t seed, int perThousandLines) {
    std::mt19937 random(seed);
    static constexpr char kBytes[] = " \t+-0123456789/:A";
    for (std::size_t at = 0; (at = log.find("\r\n", at)) != std::string::npos; at += 2) {
        if (at < 63 || static_cast<int>(random() % 1000) >= perThousandLines) continue;
        const std::size_t line = at - 63;
        const int edits = 1 + static_cast<int>(random() % 2);
        for (int e = 0; e < edits; ++e) {
            const std::size_t where = 30 + random() % 33;
            log[line + where] = garbleByte(random, where, kBytes, sizeof kBytes - 1);
        }
    }
    return log;
}

class LogReaderDifferential : public LogFolder {
  protected:
    struct Case {
        const char* what;
        std::int16_t startDay;
        std::int16_t billStart;
        std::int16_t noOldTariff;
        std::int16_t registration;  // mode for the hosts the register does not hold
        CalendarDate today;
        int monthOffset;
    };

    void registerHosts(const loggen::LogOptions& options) {
        loggen::GeneratedHost hosts[kHostCapacity];
        const int count = loggen::generatedHosts(options, hosts);
        for (int slot = 0; slot < count; ++slot) {
            const int at =
                addHost(hosts[slot].name, hosts[slot].distanceBand, hosts[slot].billingType);
            state::hostTable.hosts[at].selected = slot % 7 == 3 ? 0 : 1;
        }
    }

    // Reads the log (and the backup when there is one) both ways from the same state.
    std::uint32_t compare(const Case& c, const std::string& log, const std::string& backup,
                          const loggen::LogOptions& options) {
        SCOPED_TRACE(c.what);
        writeLog(log);
        const bool withBackup = !backup.empty();
        if (withBackup)
            writeLog(backup, "phone.bak");
        else
            fs::remove(folder_ / "phone.bak");

        resetRunState();
        setPhoneTxt(logPath());
        state::settings.StartDay = c.startDay;
        state::settings.BillStart = c.billStart;
        state::settings.NoUseOldNTT = c.noOldTariff;
        state::settings.ReadBak = withBackup ? 1 : 0;
        registerHosts(options);
        registrationMode = c.registration;
        usePeriod(c.today, c.monthOffset);

        HostTable before;
        std::memcpy(&before, &state::hostTable, sizeof before);
        const Snapshot fast = take(read());

        std::memcpy(&state::hostTable, &before, sizeof before);
        std::memset(state::hostTallies, 0, sizeof state::hostTallies);
        state::accessUsage = AccessUsage{};
        registrationMode = c.registration;
        Literal literal;
        int result = 1;
        if (withBackup) result = literalFile(backup, periodStart_, totals_.calendar, literal);
        if (result == 1) result = literalFile(log, periodStart_, totals_.calendar, literal);
        linesRead = literal.lines;
        noOlderData = literal.noOlder;
        const Snapshot slow = take(result);

        EXPECT_EQ(fast.result, slow.result);
        EXPECT_EQ(fast.lines, slow.lines);
        EXPECT_EQ(fast.noOlder, slow.noOlder);
        EXPECT_EQ(fast.mode, slow.mode);
        EXPECT_EQ(fast.table.NumofNet, slow.table.NumofNet);
        EXPECT_EQ(std::memcmp(&fast.table, &slow.table, sizeof fast.table), 0);
        EXPECT_EQ(std::memcmp(&fast.usage, &slow.usage, sizeof fast.usage), 0);
        for (int slot = 0; slot < kHostCapacity; ++slot) {
            EXPECT_EQ(std::memcmp(&fast.tallies[slot], &slow.tallies[slot], sizeof(HostTally)), 0)
                << "slot " << slot;
        }
        EXPECT_GT(slow.lines, 0u);
        return slow.lines;
    }
};

loggen::LogOptions generated(std::int16_t year, std::int16_t month, int days,
                             std::uint32_t damagedPpm, std::uint64_t seed) {
    loggen::LogOptions options;
    options.lines = 30000;
    options.hosts = 48;
    options.newHosts = 4;
    options.damagedPpm = damagedPpm;
    options.seed = seed;
    options.startYear = year;
    options.startMonth = month;
    options.startDay = 1;
    options.days = days;
    return options;
}

// February to April 1996: both tariff changes of that spring, every way of counting the
// period, periods before, inside and after the log, hosts passed over or registered; lines
// ended by CR LF, and by either CR LF or LF alone.
TEST_F(LogReaderDifferential, GeneratedLogsWithDamagedLinesReadAsTheLiteralReading) {
    const Case cases[] = {
        {"calendar month, April", 1, 0, 0, SkipAll, {1996, 4, 30, 1}, 0},
        {"calendar month, March", 1, 0, 0, SkipAll, {1996, 4, 30, 1}, -1},
        {"calendar month, new hosts kept", 1, 0, 0, RegisterInMemory, {1996, 4, 12, 1}, 0},
        {"old tariff off", 1, 0, 1, SkipAll, {1996, 3, 30, 1}, 0},
        {"start day 20", 20, 0, 0, SkipAll, {1996, 3, 25, 1}, 0},
        {"start day 20, access by month", 20, 1, 0, SkipAll, {1996, 3, 25, 1}, 0},
        {"start day 20, access by month, earlier", 20, 1, 0, RegisterInMemory, {1996, 3, 5, 1}, 0},
        {"start day 28, access by month, first period", 28, 1, 0, SkipAll, {1996, 2, 10, 1}, 0},
        {"before the log", 1, 0, 0, SkipAll, {1996, 1, 15, 1}, 0},
        {"after the log", 5, 1, 0, SkipAll, {1996, 6, 15, 1}, 0},
    };
    const loggen::LogOptions options = generated(1996, 2, 29 + 31 + 30, 20000, 11);
    const std::string clean = loggen::logBytes(options);
    const std::string damaged = garble(clean, 5, 60);
    const std::string odd = garbleFields(clean, 9, 300);
    loggen::LogOptions mixedEnds = options;
    mixedEnds.lineEnds = loggen::LineEnds::Mixed;
    const std::string mixed = garble(loggen::logBytes(mixedEnds), 12, 60);
    for (const Case& c : cases) {
        const std::uint32_t lines = compare(c, clean, "", options);
        // Damaged lines are passed over; a garbled day may end a reading a little early.
        EXPECT_GT(compare(c, damaged, "", options), lines / 2);
        EXPECT_GT(compare(c, odd, "", options), lines / 2);
        EXPECT_GT(compare(c, mixed, "", options), lines / 2);
    }
}

// December 1995 into January 1996 (the day before a January period is in another year), with a
// backup before the log and a last line cut short.
TEST_F(LogReaderDifferential, AcrossTheYearWithABackupAndACutLastLine) {
    const Case cases[] = {
        {"January", 1, 0, 0, SkipAll, {1996, 1, 20, 1}, 0},
        {"December", 1, 0, 0, RegisterInMemory, {1996, 1, 20, 1}, -1},
        {"start day 15, access by month", 15, 1, 0, SkipAll, {1996, 1, 20, 1}, 0},
        {"start day 15", 15, 0, 1, SkipAll, {1995, 12, 20, 1}, 0},
    };
    const loggen::LogOptions older = generated(1995, 11, 30 + 16, 50000, 21);
    const loggen::LogOptions newer = generated(1995, 12, 31 + 31, 50000, 22);
    const std::string backup = garble(loggen::logBytes(older), 6, 30);
    std::string log = garble(loggen::logBytes(newer), 7, 30);
    for (const Case& c : cases) {
        compare(c, log, backup, newer);
        for (const std::size_t cut : {1u, 2u, 5u, 9u, 12u}) {
            compare(c, log.substr(0, log.size() - cut), backup.substr(0, backup.size() - cut),
                    newer);
        }
    }
    // Heavily damaged: one line in four garbled.
    log = garble(loggen::logBytes(newer), 8, 250);
    for (const Case& c : cases) compare(c, log, "", newer);
}

}  // namespace
}  // namespace nuvo::test
