// The reader's line loop takes short cuts: large reads, dates worked out once per date, fields
// of plain digits read directly, hosts found by a hash. Here it is held against a literal
// reading of the same bytes, line after line as the format describes them, over generated
// logs with damaged lines and with bytes garbled at random in the fields and the line ends,
// under every way of counting the period. Both must leave every tally, the access usage, the
// register and the reader's flags byte for byte the same.
#include <cstring>
#include <random>
#include <string>

#include "core/log_lines.h"
#include "core/reading_pool.h"
#include "literal_reader.h"
#include "log_fixture.h"
#include "tools/loggen/log_generator.h"

namespace nuvo::test {
namespace {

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

        auto useCase = [&] {
            resetRunState();
            setPhoneTxt(logPath());
            state::settings.StartDay = c.startDay;
            state::settings.BillStart = c.billStart;
            state::settings.NoUseOldNTT = c.noOldTariff;
            state::settings.ReadBak = withBackup ? 1 : 0;
            addGeneratedHosts(options);
            registrationMode = c.registration;
            usePeriod(c.today, c.monthOffset);
        };
        useCase();
        HostTable before;
        std::memcpy(&before, &state::hostTable, sizeof before);
        const Snapshot fast = take(read());
        const Snapshot slow = literalReading(
            before, c.registration, reinterpret_cast<const unsigned char*>(backup.data()),
            backup.size(), withBackup, reinterpret_cast<const unsigned char*>(log.data()),
            log.size(), periodStart_, totals_.calendar);
        expectSameReading(fast, slow);
        EXPECT_GT(slow.lines, 0u);
        // Again with the index the first reading built, in parts read at once that begin
        // inside lines, garbled ones among them: small ones, and the program's own shares of
        // the stretch.
        for (const std::uint64_t bytes : {1000u, 0u}) {
            SCOPED_TRACE(bytes == 0 ? "in shares" : "in parts");
            const ReadingInParts parts(bytes);
            useCase();
            expectSameReading(take(read()), slow);
        }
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

// Both times of a line, read in one go when they are the usual hh:mm:ss, are what the literal
// reading of their six numbers gives: every time of day at each place, and every byte at each
// place of the two times and the bytes between and after them, alone and two at a time.
TEST(CallTimes, BothTimesOfALineReadAsTheLiteralNumbersWhateverTheirBytes) {
    std::string text = "HOST-NAME-OF-TWENTY-NINE-BYTE 1996/04/10     12:34:56  13:45:07\r\n";
    ASSERT_EQ(text.size(), 65u);
    auto* line = reinterpret_cast<unsigned char*>(text.data());
    std::int32_t start = 0, end = 0;
    auto same = [&] {
        loglines::callTimesAt(line, text.size(), start, end);
        return start == clockAt(line, 45, text.size()) && end == clockAt(line, 55, text.size());
    };
    char clock[16];
    for (std::int32_t t = 0; t < kSecondsPerDay; ++t) {
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
        const std::size_t at = t % 2 == 0 ? 45 : 55;
        std::memcpy(line + at, clock, 8);
        ASSERT_TRUE(same()) << clock << " at " << at;
        ASSERT_EQ(at == 45 ? start : end, t);
    }
    const std::string usual = text;
    for (std::size_t at = 45; at < 65; ++at) {
        for (int byte = 0; byte < 256; ++byte) {
            text = usual;
            line = reinterpret_cast<unsigned char*>(text.data());
            line[at] = static_cast<unsigned char>(byte);
            ASSERT_TRUE(same()) << "byte " << byte << " at " << at;
        }
    }
    std::mt19937 random(45);
    static constexpr char kBytes[] = " \t+-0123456789:/9\r\n\x7f\xff";
    for (int i = 0; i < 200000; ++i) {
        text = usual;
        line = reinterpret_cast<unsigned char*>(text.data());
        for (int k = 0; k < 2; ++k)
            line[45 + random() % 19] = kBytes[random() % (sizeof kBytes - 1)];
        ASSERT_TRUE(same()) << text;
    }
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
    const PartCounts partsBefore = partCounts();
    for (const Case& c : cases) {
        const std::uint32_t lines = compare(c, clean, "", options);
        // Damaged lines are passed over; a garbled day may end a reading a little early.
        EXPECT_GT(compare(c, damaged, "", options), lines / 2);
        EXPECT_GT(compare(c, odd, "", options), lines / 2);
        EXPECT_GT(compare(c, mixed, "", options), lines / 2);
    }
    // Some parts began at a line end inside a garbled line, and were read again from where the
    // part before them stopped.
    if (ReadingPool::instance() == nullptr) GTEST_SKIP() << "one core: no reading in parts";
    EXPECT_GT(partCounts().taken, partsBefore.taken + 1000);
    EXPECT_GT(partCounts().readAgain, partsBefore.readAgain);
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
