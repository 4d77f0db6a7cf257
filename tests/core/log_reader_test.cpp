/*
 * Checks how read() turns a telephone log into per-host tallies, and how backupPathOf and
 * newestLineDate find the backup file and the latest date. A typical test adds hosts or sets
 * registrationMode, writes lines built by logLine to a temporary log, calls read() and compares
 * tally(slot) with figures worked out by hand. Settings, host table, tallies and the result flags
 * linesRead, noOlderData and logPathCancelled are globals, so settings and usePeriod must be in
 * place before read(). Tallies start afresh at each reading, while the host table carries over
 * unless a test resets it. Day indexes count from 0 at the first day of the period.
 */
#include "core/log_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "log_fixture.h"
#include "platform/sjis.h"
#include "tariffs/access.h"
#include "tariffs/telephone.h"

namespace nuvo {
namespace {

using test::Clock;
using test::logLine;
namespace fs = std::filesystem;

// Gives the fixture the name that the tests are grouped under; the folder, the host helpers and
// the reset of state come from the base class.
class LogReader : public test::LogFolder {};

// Year, month and day in the order logLine takes them, kept as plain numbers so that a case can
// hold a day such as 30 February or month 13.
struct LogDate {
    int y, m, d;
};

// --- Days of the period -------------------------------------------------------------------

TEST_F(LogReader, CallFromTheDayBeforeCountsOnlyItsPartAfterMidnightOnTheFirstDay) {
    // The call starts on 31 December, outside the period, and ends ten minutes into 1 January.
    // Only the 600 seconds after midnight belong to day 0, and the count stays 0 because a call is
    // counted on the day it starts.
    const int host = addHost("LOCAL");
    writeLog(logLine("LOCAL", 1995, 12, 31, {23, 50, 0}, {0, 10, 0}));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(tally(host).secondsByDay[0], 600u);
    EXPECT_EQ(tally(host).secondsTotal, 600u);
    // Three night units from 23:50 cover the call to 00:02; two more follow on 1 January.
    EXPECT_EQ(tally(host).chargeByDay[0], 20u);
    // Units run on across midnight instead of restarting there: 240-second units from 23:50 end at
    // 23:54, 23:58 and 00:02. The two that begin at 00:02 and 00:06 reach 00:10 and cost 10 each,
    // hence 20.
    EXPECT_EQ(tally(host).chargeTotal, 20u);
    EXPECT_EQ(tally(host).countByDay[0], 0u);
    EXPECT_EQ(tally(host).countTotal, 0u);
}

TEST_F(LogReader, CallOnThePeriodsFirstDayCountsEverythingOnDayZero) {
    // The last argument picks the access service whose charge is checked below; hosts added
    // without it are used here for telephone figures alone.
    const int host = addHost("PCVAN", 0, 4);
    writeLog(logLine("PCVAN", 1996, 1, 1, {10, 0, 0}, {10, 10, 0}));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(tally(host).countByDay[0], 1u);
    EXPECT_EQ(tally(host).countTotal, 1u);
    EXPECT_EQ(tally(host).secondsByDay[0], 600u);
    EXPECT_EQ(tally(host).chargeByDay[0], tally(host).chargeTotal);
    EXPECT_GT(tally(host).chargeTotal, 0u);
    // Twelve seconds of the 600 are not billed for access, and 588 / 3 gives 196 units at 1 each.
    // The telephone side still books the full 600 seconds.
    EXPECT_EQ(tally(host).accessChargeByDay[0], 196u);  // 588 billable seconds in 3-s units
    EXPECT_EQ(tally(host).accessChargeTotal, 196u);
}

TEST_F(LogReader, CallOnTheLastDayLosesItsPartAfterMidnight) {
    const int host = addHost("LOCAL");
    writeLog(logLine("LOCAL", 1996, 1, 31, {23, 30, 0}, {0, 30, 0}));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(tally(host).secondsByDay[30], 1800u);
    EXPECT_EQ(tally(host).secondsTotal, 1800u);
    // Seven units end at 23:58, and the eighth begins before midnight and runs to 00:02, so it is
    // charged whole to 31 January. The units that start in February fall outside the period and
    // are dropped from the total too.
    EXPECT_EQ(tally(host).chargeByDay[30], 80u);  // eight 240-second units from 23:30
    EXPECT_EQ(tally(host).chargeTotal, 80u);
    EXPECT_EQ(tally(host).countByDay[30], 1u);
}

TEST_F(LogReader, CallPastMidnightIsSplitBetweenItsTwoDaysAndCountedOnItsFirst) {
    const int host = addHost("LOCAL");
    writeLog(logLine("LOCAL", 1996, 1, 5, {22, 0, 0}, {1, 0, 0}));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(tally(host).secondsByDay[4], 7200u);
    EXPECT_EQ(tally(host).secondsByDay[5], 3600u);
    EXPECT_EQ(tally(host).secondsTotal, 10800u);
    EXPECT_EQ(tally(host).countByDay[4], 1u);
    EXPECT_EQ(tally(host).countByDay[5], 0u);
    EXPECT_EQ(tally(host).countTotal, 1u);
    // Late night begins at 23:00, so one hour falls before midnight and one after it. The wider
    // night and weekend band covers all three hours from 22:00, which is why its figure is 10800.
    EXPECT_EQ(tally(host).lateNightSeconds, 3600u + 3600u);
    EXPECT_EQ(tally(host).nightWeekendSeconds, 10800u);
    // The band counters go up once per call, even though the call lies in the band on both of its
    // days.
    EXPECT_EQ(tally(host).nightWeekendCount, 1u);
    EXPECT_EQ(tally(host).lateNightCount, 1u);
    // The split must neither lose nor double a unit: the two day charges have to add up to the
    // total exactly.
    EXPECT_EQ(tally(host).chargeByDay[4] + tally(host).chargeByDay[5], tally(host).chargeTotal);
    EXPECT_GT(tally(host).chargeByDay[5], 0u);
}

TEST_F(LogReader, StopsAtTheFirstLineAfterThePeriodAndSkipsOlderLines) {
    const int host = addHost("LOCAL");
    // Lines are expected in date order, so the first one after the period ends the reading. The 20
    // January line behind it is left unread although it lies in the period.
    writeLog(logLine("LOCAL", 1995, 12, 20, {10, 0, 0}, {10, 1, 0}) +
             logLine("LOCAL", 1996, 1, 10, {10, 0, 0}, {10, 1, 0}) +
             logLine("LOCAL", 1996, 2, 1, {10, 0, 0}, {10, 1, 0}) +
             logLine("LOCAL", 1996, 1, 20, {10, 0, 0}, {10, 1, 0}));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(tally(host).countTotal, 1u);
    EXPECT_EQ(tally(host).countByDay[9], 1u);
    // The older line and the February line that ends the reading are both included in the count;
    // only the fourth line is not.
    EXPECT_EQ(linesRead, 3u);
}

TEST_F(LogReader, DateOutsideThePeriodsOwnDaysAddsNothingAndRegistersNoHost) {
    // February 1996 has 29 days: the 30th is index 29, beyond the period; day 0 is no day.
    usePeriod({1996, 3, 10, 1}, -1);  // February 1996
    registrationMode = AutoRegister;
    // Each rejected line carries a host name of its own, so a wrongly accepted date would show up
    // as an extra entry in the host table as well as in the tallies.
    writeLog(logLine("THIRTIETH", 1996, 2, 30, {10, 0, 0}, {10, 5, 0}) +
             logLine("ZEROTH", 1996, 2, 0, {10, 0, 0}, {10, 5, 0}) +
             logLine("NEGATIVE", 1996, 2, -2, {10, 0, 0}, {10, 5, 0}) +
             logLine("LAST", 1996, 2, 29, {10, 0, 0}, {10, 5, 0}));
    ASSERT_EQ(read(), 1);
    ASSERT_EQ(state::hostTable.NumofNet, 1);
    EXPECT_EQ(std::string(state::hostTable.hosts[0].name, 4), "LAST");
    // 29 February is index 28, the last valid one in this period. The neighbouring index 29 is
    // what 30 February would have reached.
    EXPECT_EQ(tally(0).countByDay[28], 1u);
    EXPECT_EQ(tally(0).secondsTotal, 300u);
}

// A date that no calendar has is counted as read and booked nowhere: not in the period, not in
// the access month; it neither ends the reading nor decides noOlderData, which the next line
// (in the period) decides.
TEST_F(LogReader, ADateThatDoesNotExistIsReadAndBookedNowhere) {
    // Each case pairs an impossible date with a real one that must be booked. Several impossible
    // dates would land inside the period if rolled forward: with start day 10 and today 5 March
    // 1995, the period runs from 10 February to 9 March, and 30 February would become 2 March.
    struct Case {
        const char* what;
        std::int16_t startDay, billStart;
        CalendarDate today;  // the current period is read
        LogDate date;        // of the line that is no day of the calendar
        LogDate later;       // of a line in the period and in the access month
    } cases[] = {
        {"30 February, start day 10 (was 2 March)", 10, 0, {1995, 3, 5, 1}, {1995, 2, 30},
         {1995, 3, 1}},
        {"31 April, BillStart and start day 9 (was its telephone part)", 9, 1, {1996, 4, 20, 1},
         {1996, 4, 31}, {1996, 4, 20}},
        {"31 June, start day 20 (was 1 July)", 20, 0, {1996, 6, 25, 1}, {1996, 6, 31},
         {1996, 7, 2}},
        {"29 February of a common year, the day before March", 1, 0, {1995, 3, 10, 1},
         {1995, 2, 29}, {1995, 3, 2}},
        {"29 February of a common year in February", 1, 0, {1995, 2, 10, 1}, {1995, 2, 29},
         {1995, 2, 2}},
        {"30 February after a January period (ended the reading)", 1, 0, {1996, 1, 20, 1},
         {1996, 2, 30}, {1996, 1, 20}},
        {"31 September after the period, access by month", 20, 1, {1996, 8, 25, 1},
         {1996, 9, 31}, {1996, 8, 21}},
        {"day 0", 1, 0, {1996, 5, 10, 1}, {1996, 5, 0}, {1996, 5, 3}},
        {"month 13 of the year before", 1, 0, {1996, 1, 10, 1}, {1995, 13, 5}, {1996, 1, 3}},
        {"month 0", 5, 1, {1996, 1, 10, 1}, {1996, 0, 7}, {1996, 1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases differ in start day and billing mode and register hosts afresh, so state is reset
        // first. The log path and settings are then set again, before usePeriod works out the
        // period from them.
        resetRunState();
        setPhoneTxt(logPath());
        state::settings.StartDay = c.startDay;
        state::settings.BillStart = c.billStart;
        registrationMode = RegisterInMemory;
        usePeriod(c.today);
        // The impossible date comes first on purpose. Had it ended the reading, as a date after
        // the period does, REAL DAY would never be reached and both the line count and the tallies
        // would be wrong.
        writeLog(logLine("NO SUCH DAY", c.date.y, c.date.m, c.date.d, {10, 0, 0}, {10, 10, 0}) +
                 logLine("REAL DAY", c.later.y, c.later.m, c.later.d, {10, 0, 0}, {10, 10, 0}));
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(linesRead, 2u);
        ASSERT_EQ(state::hostTable.NumofNet, 1);  // nothing registered for the first line
        EXPECT_EQ(std::string(state::hostTable.hosts[0].name, 8), "REAL DAY");
        EXPECT_EQ(tally(0).countTotal, 1u);
        EXPECT_EQ(tally(0).secondsTotal, 600u);
        // Slot 1 would be the place of a second host; it has to stay empty on the telephone side
        // and on the access side.
        EXPECT_EQ(tally(1).secondsTotal, 0u);
        EXPECT_EQ(tally(1).accessChargeTotal, 0u);
        // REAL DAY is in the period, so the flag is 1. If the impossible date had been taken as
        // the first line, an earlier one such as month 13 of 1995 could have turned it to 0.
        EXPECT_EQ(noOlderData, 1);
    }
}

TEST_F(LogReader, FirstMatchingSlotTakesTheLineAndUnselectedHostsAddNothing) {
    // Two slots share a name, and the search stops at the lower one, so the line is booked once
    // and not in both.
    const int first = addHost("TWICE");
    const int second = addHost("TWICE");
    const int idle = addHost("IDLE", 0, 1);
    // An unselected host still matches its name. Its line adds nothing, but it does not get a
    // second slot either, which the unchanged host count of 3 confirms.
    state::hostTable.hosts[idle].selected = 0;
    writeLog(logLine("TWICE", 1996, 1, 3, {10, 0, 0}, {10, 5, 0}) +
             logLine("IDLE", 1996, 1, 3, {10, 0, 0}, {10, 5, 0}));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(tally(first).countTotal, 1u);
    EXPECT_EQ(tally(second).countTotal, 0u);
    EXPECT_EQ(tally(idle).countTotal, 0u);
    EXPECT_EQ(tally(idle).accessChargeTotal, 0u);
    EXPECT_EQ(state::hostTable.NumofNet, 3);
}

TEST_F(LogReader, ClearsEveryTallyBeforeReading) {
    const int host = addHost("LOCAL");
    // Slot 63 has no host, so clearing only the slots in use would leave 999 behind. The 7 on day
    // 0 checks the same for a slot that is in use.
    state::hostTallies[63].chargeTotal = 999;
    state::hostTallies[host].countByDay[0] = 7;
    writeLog(logLine("LOCAL", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(state::hostTallies[63].chargeTotal, 0u);
    EXPECT_EQ(tally(host).countByDay[0], 0u);
    EXPECT_EQ(tally(host).countByDay[1], 1u);
}

// --- Damaged lines -------------------------------------------------------------------------

TEST_F(LogReader, LineAfterAShortLongOrEmptyLineIsReadFromItsFirstByte) {
    registrationMode = AutoRegister;
    const std::string short62 = logLine("BROKEN62", 1996, 1, 2, {10, 0, 0}, {10, 1, 0});
    const std::string long64 = logLine("BROKEN64", 1996, 1, 2, {10, 0, 0}, {10, 1, 0});
    // Good and damaged lines alternate: one character too few, one too many, then an empty line.
    // If the reader skipped a fixed number of bytes after a bad line, the next host name would
    // begin at the wrong column.
    writeLog(logLine("A", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}) + short62.substr(0, 62) + "\r\n" +
             logLine("B", 1996, 1, 3, {10, 0, 0}, {10, 1, 0}) + long64.substr(0, 63) + "Z\r\n" +
             logLine("C", 1996, 1, 4, {10, 0, 0}, {10, 1, 0}) + "\r\n" +
             logLine("D", 1996, 1, 5, {10, 0, 0}, {10, 1, 0}));
    ASSERT_EQ(read(), 1);
    // Damaged lines are left out of linesRead, so only A, B, C and D are counted.
    EXPECT_EQ(linesRead, 4u);
    ASSERT_EQ(state::hostTable.NumofNet, 4);
    for (int slot = 0; slot < 4; ++slot) {
        // Slots are handed out in order of first appearance. Slot 0 is A with its call on 2
        // January (index 1), and slot 3 is D on 5 January (index 4).
        EXPECT_EQ(state::hostTable.hosts[slot].name[0], "ABCD"[slot]);
        EXPECT_EQ(tally(slot).countByDay[slot + 1], 1u) << "slot " << slot;
    }
}

// The same lines with LF alone, and mixed with CR LF line by line, give every figure of the
// CR LF log: the columns are those of the CR LF line.
TEST_F(LogReader, LinesEndedByLfAloneAreReadWithTheSameColumnsAlsoMixedWithCrLf) {
    registrationMode = RegisterInMemory;
    const std::string lines[] = {
        logLine("UNIX", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}),
        logLine("DOS", 1996, 1, 3, {23, 50, 0}, {0, 20, 9}),
        logLine("UNIX", 1996, 1, 9, {8, 0, 0}, {9, 1, 7}),
        logLine("DOS", 1996, 1, 31, {22, 0, 0}, {1, 0, 0}),
    };
    // Reads one log into an empty host table and returns the raw bytes of the tallies and the
    // table, so one comparison covers every figure at once. Emptying the table first makes
    // registration give the same slots each time.
    auto snapshot = [&](const std::string& log) {
        state::hostTable = HostTable{};
        writeLog(log);
        EXPECT_EQ(read(), 1);
        EXPECT_EQ(linesRead, 4u);
        std::string bytes(reinterpret_cast<const char*>(state::hostTallies),
                          sizeof state::hostTallies);
        return bytes + std::string(reinterpret_cast<const char*>(&state::hostTable),
                                   sizeof state::hostTable);
    };
    std::string crlf, lf, mixed;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        crlf += lines[i];
        // A line has 63 characters before its ending, so cutting there removes CR LF and the added
        // LF takes the place of the CR.
        lf += lines[i].substr(0, 63) + "\n";
        mixed += i % 2 == 0 ? lines[i].substr(0, 63) + "\n" : lines[i];
    }
    const std::string expected = snapshot(crlf);
    // Guards against an empty match: if no line were booked at all, the three snapshots would
    // still be equal.
    EXPECT_EQ(tally(0).countTotal, 2u);
    EXPECT_EQ(snapshot(lf), expected) << "LF alone";
    EXPECT_EQ(snapshot(mixed), expected) << "mixed";
    // The last line of a file: its LF is the line end; without one it is cut short.
    EXPECT_EQ(snapshot(lf.substr(0, lf.size() - 1) + "\n"), expected);
    // Without its LF the last line has 63 characters and no ending at all, so it cannot be told
    // from one cut off while being written. The three lines before it are still read.
    writeLog(lf.substr(0, lf.size() - 1));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(linesRead, 3u);
}

TEST_F(LogReader, ASixtyTwoCharacterLineWithCrLfIsStillPassedOverAmongLfLines) {
    registrationMode = AutoRegister;
    // Dropping the first character leaves 62 characters plus CR LF, 64 bytes in all. That is
    // exactly the length of a good line ended by LF alone, with the LF at the same offset 63, so
    // the CR at offset 62 is what shows the line to be damaged.
    const std::string short62 = logLine("SHORT", 1996, 1, 4, {10, 0, 0}, {10, 1, 0}).substr(1);
    ASSERT_EQ(short62.size(), 64u);
    ASSERT_EQ(short62.substr(62), "\r\n");
    const std::string lf = logLine("UNIX", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}).substr(0, 63) + "\n";
    writeLog(lf + short62 + lf + logLine("DOS", 1996, 1, 5, {10, 0, 0}, {10, 1, 0}));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(linesRead, 3u);
    ASSERT_EQ(state::hostTable.NumofNet, 2);
    EXPECT_EQ(std::string(state::hostTable.hosts[0].name, 4), "UNIX");
    // Both UNIX lines are booked, so the damaged line between them did not shift the one that
    // follows it.
    EXPECT_EQ(tally(0).countByDay[1], 2u);
    EXPECT_EQ(tally(1).countByDay[4], 1u);
}

TEST_F(LogReader, LastLineCountsOnlyWhenItsCarriageReturnIsReallyThere) {
    const int host = addHost("LOCAL");
    const std::string good = logLine("LOCAL", 1996, 1, 2, {10, 0, 0}, {10, 1, 0});
    const std::string last = logLine("LOCAL", 1996, 1, 3, {10, 0, 0}, {10, 1, 0});
    // The good line in front is booked in each case, so a count of 1 means the tail was rejected
    // and 2 means it was accepted. The CR at offset 63 is enough to prove the line complete, even
    // at the end of the file with no LF after it.
    struct Case {
        const char* ending;
        std::string tail;
        std::uint16_t count;
    } cases[] = {
        {"complete", last, 2},
        {"without LF", last.substr(0, 64), 2},
        {"without CR and LF", last.substr(0, 63), 1},
        {"cut in the end time", last.substr(0, 58), 1},
    };
    for (const Case& c : cases) {
        writeLog(good + c.tail);
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(tally(host).countTotal, c.count) << c.ending;
    }
}

TEST_F(LogReader, HostNameWithAControlByteIsNoLineAndIsNeverRegistered) {
    registrationMode = AutoRegister;
    std::string tab = logLine("TAB\tHOST", 1996, 1, 2, {10, 0, 0}, {10, 1, 0});
    std::string nul = logLine("NULHOST", 1996, 1, 2, {10, 0, 0}, {10, 1, 0});
    // The name starts at column 0, so this puts the zero byte inside it. A name treated as a C
    // string would end there and pass as a shorter one.
    nul[3] = '\0';
    writeLog(tab + nul + logLine("GOOD", 1996, 1, 3, {10, 0, 0}, {10, 1, 0}));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(linesRead, 1u);
    ASSERT_EQ(state::hostTable.NumofNet, 1);
    EXPECT_EQ(std::string(state::hostTable.hosts[0].name, 4), "GOOD");
    // AutoRegister writes the new name to the stored settings too, and the first slot taken is 00.
    // A damaged line that had been registered would hold that key instead.
    EXPECT_EQ(stored(kHostSection, "NetName00"), "GOOD");
}

TEST_F(LogReader, ControlByteAnywhereInTheNameMakesTheLineDamaged) {
    registrationMode = AutoRegister;
    // The name fills columns 0 to 28, and bytes below 0x20 are refused in all of it, CR and LF
    // included. The bytes 0x80 and 0xFF must pass: where char is signed they are negative, so a
    // plain signed comparison with 0x20 would reject them.
    struct Case {
        std::size_t at;
        unsigned char byte;
        bool wellFormed;
    } cases[] = {
        {0, 0x1F, false},  {7, 0x00, false}, {8, 0x0D, false}, {20, 0x0A, false}, {21, 0x09, false},
        {28, 0x01, false}, {0, 0x20, true},  {15, 0x7F, true}, {16, 0x80, true},  {28, 0xFF, true},
    };
    for (const Case& c : cases) {
        // An empty table for each case makes the host count 1 or 0 depend on this line alone.
        state::hostTable = HostTable{};
        std::string line =
            logLine("HOST NAME WITH A BYTE IN IT", 1996, 1, 2, {10, 0, 0}, {10, 1, 0});
        line[c.at] = static_cast<char>(c.byte);
        writeLog(line);
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(linesRead, c.wellFormed ? 1u : 0u) << "byte " << int(c.byte) << " at " << c.at;
        EXPECT_EQ(state::hostTable.NumofNet, c.wellFormed ? 1 : 0);
    }
}

TEST_F(LogReader, NumbersAreReadLikeTheOldRuntimeWithBlanksAndSigns) {
    const int host = addHost("LOCAL");
    // "1996/ 1/ 5", " 9: 5: 0" to "+9:15:0 ": blanks before a number, a sign, a short field.
    std::string line = logLine("LOCAL", 1996, 1, 5, {9, 5, 0}, {9, 15, 0});
    // Fields sit at fixed columns: month at 35, day at 38, start time at 45 and end time at 55.
    // Each replacement keeps its length, so that the line ending stays at its offset and the line
    // remains well formed.
    line.replace(35, 2, " 1");
    line.replace(38, 2, " 5");
    line.replace(45, 8, " 9: 5: 0");
    line.replace(55, 8, "+9:15:0 ");
    writeLog(line);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(tally(host).countByDay[4], 1u);
    // 9:05:00 to 9:15:00 is 600 seconds, so the signed hour and the short seconds field were both
    // read at their full value.
    EXPECT_EQ(tally(host).secondsByDay[4], 600u);
}

TEST_F(LogReader, EveryWhiteSpaceByteBeforeANumberIsSkipped) {
    const int host = addHost("LOCAL");
    // LF and CR are among the blanks, which shows that a line is framed by its fixed length: an
    // ending byte at column 38 is data and does not cut the line in two.
    for (char blank : {'\t', '\n', '\v', '\f', '\r'}) {
        std::string line = logLine("LOCAL", 1996, 1, 5, {9, 5, 0}, {9, 15, 0});
        line[38] = blank;  // the day "05" becomes "<blank>5"
        writeLog(line);
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(tally(host).countByDay[4], 1u) << int(blank);
        EXPECT_EQ(tally(host).secondsByDay[4], 600u) << int(blank);
    }
}

TEST_F(LogReader, WithNoUseOldNttTheEraIsAlwaysThatOf1993) {
    // Band 8 is priced differently from 19 March 1996 on; the option keeps the earlier prices.
    const DayType monday = DayType::Weekday;  // 1 April 1996
    // 36000 and 36600 are seconds since midnight, 10:00:00 and 10:10:00. The call stays within one
    // day, so the charges below pass 0 seconds for the following day.
    const CallTimeSplit split = splitCallTime(36000, 36600, monday, monday, 8);
    const std::uint32_t from1993 =
        computeCallCharge(36000, split.startDaySeconds, 0, 8, TariffEra::From1993, monday, monday)
            .startDayCharge;
    const std::uint32_t from1996 =
        computeCallCharge(36000, split.startDaySeconds, 0, 8, TariffEra::From1996, monday, monday)
            .startDayCharge;
    // If both eras gave the same price for this call, the loop below could not tell which one the
    // reader used.
    ASSERT_NE(from1993, from1996);

    const int host = addHost("FAR", 8);
    writeLog(logLine("FAR", 1996, 4, 1, {10, 0, 0}, {10, 10, 0}));
    // The same log is read with the option off and then on. Off lets the call date choose the 1996
    // prices, while on holds it to those of 1993.
    for (std::int16_t noOld : {0, 1}) {
        state::settings.NoUseOldNTT = noOld;
        usePeriod({1996, 5, 10, 1}, -1);  // April 1996
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(tally(host).chargeTotal, noOld != 0 ? from1993 : from1996) << noOld;
    }
}

// --- Older data ------------------------------------------------------------------------------

TEST_F(LogReader, NoOlderDataFollowsTheFirstLineOfARealDateInTheReading) {
    addHost("LOCAL");
    // The flag is decided by the first well-formed line with a real date. It is 1 when that line
    // lies in the period or on the day before it, whose calls can reach past midnight into day 0,
    // and 0 when it is older, later or absent.
    struct Case {
        const char* what;
        std::string log;
        std::int16_t noOlder;
    } cases[] = {
        {"older first line", logLine("LOCAL", 1995, 12, 20, {10, 0, 0}, {10, 1, 0}), 0},
        {"first line in the period", logLine("LOCAL", 1996, 1, 5, {10, 0, 0}, {10, 1, 0}), 1},
        {"first line the day before", logLine("LOCAL", 1995, 12, 31, {10, 0, 0}, {10, 1, 0}), 1},
        {"damaged line before one in the period",
         logLine("LOCAL", 1996, 1, 5, {10, 0, 0}, {10, 1, 0}).substr(1) +
             logLine("LOCAL", 1996, 1, 5, {10, 0, 0}, {10, 1, 0}),
         1},
        {"first line after the period", logLine("LOCAL", 1996, 2, 5, {10, 0, 0}, {10, 1, 0}), 0},
        {"no such day before a line in the period",
         logLine("LOCAL", 1995, 11, 31, {10, 0, 0}, {10, 1, 0}) +
             logLine("LOCAL", 1996, 1, 5, {10, 0, 0}, {10, 1, 0}),
         1},
        {"empty log", "", 0},
    };
    // Expected values switch between 0 and 1 in the course of the table, so a flag carried over
    // from the previous reading would be noticed.
    for (const Case& c : cases) {
        writeLog(c.log);
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(noOlderData, c.noOlder) << c.what;
    }
}

TEST_F(LogReader, NoOlderDataWhenTheAccessMonthIsThePeriodsOwnMonth) {
    // The period from 20 March, access charges by calendar month: March.
    state::settings.StartDay = 20;
    state::settings.BillStart = 1;
    usePeriod({1996, 4, 25, 1}, -1);  // from 20 March, access month March
    addHost("LOCAL");
    // Here the access month begins before the period does. A first line on 5 March is booked for
    // access charges yet still precedes 20 March, so it does not make the flag 1; being in the
    // period decides.
    struct Case {
        const char* what;
        std::string log;
        std::int16_t noOlder;
    } cases[] = {
        {"first line in the access month only", logLine("LOCAL", 1996, 3, 5, {10, 0, 0}, {10, 1, 0}),
         0},
        {"first line in the period only", logLine("LOCAL", 1996, 4, 5, {10, 0, 0}, {10, 1, 0}), 1},
        {"first line in both", logLine("LOCAL", 1996, 3, 25, {10, 0, 0}, {10, 1, 0}), 1},
    };
    for (const Case& c : cases) {
        writeLog(c.log);
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(noOlderData, c.noOlder) << c.what;
    }
}

TEST_F(LogReader, LineCountDoesNotWrapAtSixteenBits) {
    // 65,537 lines older than the period, then one inside it: the last is not "the first".
    addHost("LOCAL");
    const std::string older = logLine("LOCAL", 1995, 11, 1, {10, 0, 0}, {10, 1, 0});
    std::string log;
    log.reserve(older.size() * 65537 + older.size());
    // After 65,536 older lines a 16-bit counter would be back at 0. The January line would then
    // pass for the first of the log and set noOlderData to 1.
    for (int i = 0; i < 65536; ++i) log += older;
    log += logLine("LOCAL", 1996, 1, 5, {10, 0, 0}, {10, 1, 0});
    writeLog(log);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(linesRead, 65537u);
    EXPECT_EQ(noOlderData, 0);
    EXPECT_EQ(tally(0).countTotal, 1u);
}

// --- Access month apart from the period -----------------------------------------------------

TEST_F(LogReader, AccessMonthApartSplitsAccessChargesFromTelephoneDays) {
    state::settings.StartDay = 20;
    state::settings.BillStart = 1;
    usePeriod({1996, 3, 10, 1}, -1);  // from 20 January, access month February
    const int host = addHost("NIFTY", 0, 1);
    // The period runs from 20 January to 19 February and the access month is February. The lines
    // lie in the period only, in the access month only, after both, and in both but behind the
    // line that ends the reading.
    writeLog(logLine("NIFTY", 1996, 1, 25, {10, 0, 0}, {10, 10, 0}) +
             logLine("NIFTY", 1996, 2, 25, {10, 0, 0}, {10, 10, 0}) +
             logLine("NIFTY", 1996, 3, 1, {10, 0, 0}, {10, 10, 0}) +
             logLine("NIFTY", 1996, 2, 10, {10, 0, 0}, {10, 10, 0}));
    ASSERT_EQ(read(), 1);

    // 25 January: telephone, time and count only (index 5 of the period).
    EXPECT_EQ(tally(host).countByDay[5], 1u);
    EXPECT_EQ(tally(host).secondsByDay[5], 600u);
    // Still 1 after the 25 February line, which is past the period and so adds no telephone count,
    // time or charge.
    EXPECT_EQ(tally(host).countTotal, 1u);
    EXPECT_EQ(tally(host).secondsTotal, 600u);
    EXPECT_GT(tally(host).chargeTotal, 0u);
    EXPECT_EQ(tally(host).chargeByDay[5], tally(host).chargeTotal);

    // 25 February: access charge only, on day 25 of the access month (a Sunday).
    AccessUsage usage{};
    // The expected charge starts from an empty usage record, because earlier use in the month can
    // change what a call costs.
    const std::uint32_t yen =
        computeAccessCharge(36000, 36600, 1, 1996, 2, 25, DayType::Holiday, usage);
    ASSERT_GT(yen, 0u);
    // Access days are indexed from the first of the access month and not from the start of the
    // period, so the 25th is index 24.
    EXPECT_EQ(tally(host).accessChargeByDay[24], yen);
    EXPECT_EQ(tally(host).accessChargeTotal, yen);
    // 1 March ended the reading: 10 February was never looked at.
    EXPECT_EQ(tally(host).accessChargeByDay[9], 0u);
    EXPECT_EQ(linesRead, 3u);
    // The first line is in the period but not in the access month, which is not the
    // period's month: older data exists.
    EXPECT_EQ(noOlderData, 0);
}

TEST_F(LogReader, ReadingTwiceGivesTheSameAccessCharges) {
    // ASCII-net: 17400 billable seconds fill most of the free 18000; the next call has 588 s
    // beyond them. A reading that kept the last one's usage would charge all 1188 s.
    const int host = addHost("ASCII", 0, 6);
    // 10:00:00 to 14:50:12 is 17412 seconds and the second call lasts 1200; each loses 12 unbilled
    // seconds, leaving 17400 and 1188. Their sum of 18588 exceeds the free 18000 by 588, and only
    // those are charged.
    writeLog(logLine("ASCII", 1996, 1, 5, {10, 0, 0}, {14, 50, 12}) +
             logLine("ASCII", 1996, 1, 6, {10, 0, 0}, {10, 20, 0}));
    for (int reading = 1; reading <= 2; ++reading) {
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(tally(host).accessChargeTotal, 66u) << reading;
        // Usage is rebuilt from zero by each reading; if it were kept, the second pass would show
        // twice this sum.
        EXPECT_EQ(state::accessUsage.usageSeconds[6], 17400u + 1188u) << reading;
    }
}

// --- The backup --------------------------------------------------------------------------

TEST(BackupName, ReplacesTheExtensionWithinTheLastThreeCharacters) {
    // Only the last three characters are searched for a dot. When one is there, the name is kept
    // up to it and "bak" is added, so "phone.t" gives "phone.bak". Otherwise those three
    // characters are replaced: "phone.txt" gives "phone.bak" and "phone" gives "phbak". A dot in a
    // folder name is too far back to matter, and names shorter than three characters give no
    // backup.
    struct Case {
        const char* log;
        const char* backup;  // nullptr: no backup name
    } cases[] = {
        {"phone.txt", "phone.bak"},
        {"phone.tx", "phone.bak"},
        {"phone.t", "phone.bak"},
        {"phone.", "phone.bak"},
        {"phone", "phbak"},
        {"/log/v1.2/phone", "/log/v1.2/phbak"},
        {"PHONE.TXT", "PHONE.bak"},
        {"a.b.txt", "a.b.bak"},
        {"ab", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        char backup[32];
        const int made = backupPathOf(c.log, backup, sizeof backup);
        if (c.backup == nullptr) {
            EXPECT_EQ(made, 0) << c.log;
        } else {
            ASSERT_EQ(made, 1) << c.log;
            EXPECT_STREQ(backup, c.backup) << c.log;
        }
    }
    // "phone.bak" is nine characters and needs a tenth byte for its terminator, so a buffer of
    // nine is refused and not filled with a cut name.
    char tooSmall[9];
    EXPECT_EQ(backupPathOf("phone.txt", tooSmall, sizeof tooSmall), 0);
}

TEST_F(LogReader, BackupIsReadFirstAndALineInBothFilesCountsTwice) {
    state::settings.ReadBak = 1;
    registrationMode = AutoRegister;
    // The February line ends the backup only; the log is then read from its own start. BAKHOST
    // gets slot 0 although LOGHOST heads the log, which shows the order of the two files.
    writeLog(logLine("OLD", 1995, 12, 20, {10, 0, 0}, {10, 1, 0}) +
                 logLine("BAKHOST", 1996, 1, 3, {10, 0, 0}, {10, 1, 0}) +
                 logLine("BAKHOST", 1996, 2, 2, {10, 0, 0}, {10, 1, 0}),
             "phone.bak");
    writeLog(logLine("LOGHOST", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}) +
             logLine("BAKHOST", 1996, 1, 3, {10, 0, 0}, {10, 1, 0}) +
             logLine("BAKHOST", 1996, 1, 4, {10, 0, 0}, {10, 1, 0}));
    ASSERT_EQ(read(), 1);
    ASSERT_EQ(state::hostTable.NumofNet, 2);
    EXPECT_EQ(std::string(state::hostTable.hosts[0].name, 7), "BAKHOST");
    EXPECT_EQ(std::string(state::hostTable.hosts[1].name, 7), "LOGHOST");
    EXPECT_EQ(tally(0).countByDay[2], 2u);  // 3 January, from both files
    // Two calls on 3 January, one from each file, plus the one on 4 January. Lines are not
    // compared between the files, so a copied line is booked again.
    EXPECT_EQ(tally(0).countTotal, 3u);
    EXPECT_EQ(tally(1).countTotal, 1u);
    EXPECT_EQ(linesRead, 6u);   // the backup stopped at its February line, the log went on
    EXPECT_EQ(noOlderData, 0);  // the backup's first line is older than the period
}

TEST_F(LogReader, BackupIsLeftAloneWhenReadBakIsOff) {
    registrationMode = AutoRegister;
    writeLog(logLine("BAKHOST", 1996, 1, 3, {10, 0, 0}, {10, 1, 0}), "phone.bak");
    writeLog(logLine("LOGHOST", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}));
    ASSERT_EQ(read(), 1);
    ASSERT_EQ(state::hostTable.NumofNet, 1);
    EXPECT_EQ(std::string(state::hostTable.hosts[0].name, 7), "LOGHOST");
    // With the setting off, the flag depends on the log alone, whose first line lies in the
    // period.
    EXPECT_EQ(noOlderData, 1);
}

TEST_F(LogReader, BackupOfALogWithATwoLetterOrNoExtensionIsFound) {
    state::settings.ReadBak = 1;
    const int host = addHost("LOCAL");
    const std::string line = logLine("LOCAL", 1996, 1, 3, {10, 0, 0}, {10, 1, 0});
    struct Case {
        const char* log;
        const char* backup;
    } cases[] = {{"calls.tx", "calls.bak"}, {"calls", "cabak"}, {"calls.txt", "calls.bak"}};
    for (const Case& c : cases) {
        writeLog(line, c.log);
        writeLog(line, c.backup);
        setPhoneTxt(logPath(c.log));
        ASSERT_EQ(read(), 1);
        // The same line stands in the log and in its backup, so 2 shows that the backup was found
        // and 1 would mean that it was missed.
        EXPECT_EQ(tally(host).countTotal, 2u) << c.log;
        // Two of the cases share the name calls.bak, so each case removes its backup and the next
        // one starts without it.
        fs::remove(folder_ / c.backup);
    }
}

// --- The log's path ------------------------------------------------------------------------

struct ScriptedPrompt {
    static inline std::vector<std::string> answers;  // paths given with OK, then Cancel
    static inline std::vector<std::string> shown;    // the path in the buffer at each call
    static inline std::string prompt;
    static inline int calls = 0;

    static void reset(std::vector<std::string> paths) {
        answers = std::move(paths);
        shown.clear();
        prompt.clear();
        calls = 0;
        setLogPathPrompt(&ask);
    }
    static int ask(platform::HWND, const char* text, char* path, int size) {
        prompt = text;
        // Recorded before the answer overwrites the buffer, so a test can see which path the
        // reader offered to the user.
        shown.emplace_back(path);
        // Once the answers run out, the call is still counted but the buffer is left untouched. An
        // empty script therefore cancels at the first question, with calls at 1.
        if (calls >= static_cast<int>(answers.size())) {
            ++calls;
            return 303;
        }
        std::snprintf(path, static_cast<std::size_t>(size), "%s", answers[calls++].c_str());
        return kPathDialogOk;
    }
};

TEST_F(LogReader, AsksForThePathUntilAFileOpensAndKeepsTheNewPath) {
    const int host = addHost("LOCAL");
    writeLog(logLine("LOCAL", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}), "calls.log");
    setPhoneTxt(logPath("missing.txt"));
    // A missing file, a folder, then the log.
    ScriptedPrompt::reset({logPath("nope.txt"), folder_.string(), logPath("calls.log")});
    ASSERT_EQ(read(), 1);

    EXPECT_EQ(ScriptedPrompt::calls, 3);
    ASSERT_EQ(ScriptedPrompt::shown.size(), 3u);
    // Each question shows the path that has just failed: first the configured one, then the user's
    // previous answer. The folder is refused in the same way, which leads to the third question.
    EXPECT_EQ(ScriptedPrompt::shown[0], logPath("missing.txt"));
    EXPECT_EQ(ScriptedPrompt::shown[1], logPath("nope.txt"));
    std::string expectedPrompt;
    // The reader passes its message in Shift-JIS, so the UTF-8 literal is converted before the two
    // are compared.
    ASSERT_TRUE(platform::utf8ToSjis(
        "以下の通話履歴ファイルが見つかりません。\n正しいパスを指定して下さい。", expectedPrompt));
    EXPECT_EQ(ScriptedPrompt::prompt, expectedPrompt);
    // The path that opened replaces the setting in memory and the stored one. The answers that
    // failed leave no trace in either.
    EXPECT_STREQ(state::settings.PhoneTxt, logPath("calls.log").c_str());
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), logPath("calls.log"));
    EXPECT_EQ(logPathCancelled, 0);
    EXPECT_EQ(tally(host).countTotal, 1u);
}

TEST_F(LogReader, PathIsStoredOnlyWhenTheUserGaveOne) {
    addHost("LOCAL");
    writeLog(logLine("LOCAL", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}));
    // With no answers scripted, a needless question would count as a cancel; zero calls show that
    // the path opened straight away.
    ScriptedPrompt::reset({});
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ScriptedPrompt::calls, 0);
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), "<missing>");
}

TEST_F(LogReader, CancelledPathReadsNothingAndIsNotAskedForAgain) {
    const int host = addHost("LOCAL");
    setPhoneTxt(logPath("missing.txt"));
    ScriptedPrompt::reset({});
    // A value left from earlier must be cleared even though no file is opened, or the totals of a
    // former reading would remain on display.
    state::hostTallies[host].countTotal = 5;
    // Cancelling is not an error: read() still returns 1, and the outcome is reported by
    // logPathCancelled, with noOlderData set to 1 as well.
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ScriptedPrompt::calls, 1);
    EXPECT_EQ(logPathCancelled, 1);
    EXPECT_EQ(noOlderData, 1);
    EXPECT_EQ(tally(host).countTotal, 0u);
    EXPECT_STREQ(state::settings.PhoneTxt, logPath("missing.txt").c_str());

    // Even once the file exists, nothing opens it until the shell clears the flag.
    writeLog(logLine("LOCAL", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}), "missing.txt");
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ScriptedPrompt::calls, 1);
    EXPECT_EQ(tally(host).countTotal, 0u);
}

TEST_F(LogReader, WithoutAPathPromptAMissingLogCountsAsCancelled) {
    setPhoneTxt(logPath("missing.txt"));
    // A log that cannot be opened, with nobody to ask for another path, ends like a cancelled
    // dialog: success is returned and both flags are set.
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(logPathCancelled, 1);
    EXPECT_EQ(noOlderData, 1);
}

// A FIFO or a device typed as the log is no log: it is asked for again like a missing file,
// and as a backup it is passed over, without ever waiting on it (the alarm ends the program
// instead).
TEST_F(LogReader, AFifoOrADeviceIsNoLogAndIsAskedForAgainAtOnce) {
    const int host = addHost("LOCAL");
    writeLog(logLine("LOCAL", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}), "calls.log");
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does. A reader that opened it without checking the kind of file would hang.
    ASSERT_EQ(::mkfifo(logPath("fifo.txt").c_str(), 0600), 0);
    setPhoneTxt(logPath("fifo.txt"));
    // The two devices can be opened but never reach an end of file, so reading them as logs would
    // not finish. The alarm of 20 seconds turns such a wait into a failure, and alarm(0) cancels
    // it afterwards.
    ScriptedPrompt::reset({"/dev/zero", "/dev/urandom", logPath("calls.log")});
    ::alarm(20);
    ASSERT_EQ(read(), 1);
    ::alarm(0);
    // The FIFO brings the first question and the two devices one more each; the third answer is a
    // regular file and opens.
    EXPECT_EQ(ScriptedPrompt::calls, 3);
    EXPECT_STREQ(state::settings.PhoneTxt, logPath("calls.log").c_str());
    EXPECT_EQ(tally(host).countTotal, 1u);
}

TEST_F(LogReader, ABackupThatIsAFifoIsPassedOver) {
    state::settings.ReadBak = 1;
    const int host = addHost("LOCAL");
    writeLog(logLine("LOCAL", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}));
    ASSERT_EQ(::mkfifo(logPath("phone.bak").c_str(), 0600), 0);
    ::alarm(20);
    ASSERT_EQ(read(), 1);
    ::alarm(0);
    // The log itself is still booked. A backup that cannot be used causes no question and does not
    // stop the reading.
    EXPECT_EQ(tally(host).countTotal, 1u);
}

TEST_F(LogReader, PathsDifferingOnlyInCaseAreDifferentFiles) {
    addHost("LOCAL");
    // This relies on a file system that tells upper from lower case, where phone.txt does not
    // exist and the reader has to ask once. The path is then kept exactly as typed.
    writeLog(logLine("LOCAL", 1996, 1, 2, {10, 0, 0}, {10, 1, 0}), "Phone.txt");
    setPhoneTxt(logPath("phone.txt"));
    ScriptedPrompt::reset({logPath("Phone.txt")});
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ScriptedPrompt::calls, 1);
    EXPECT_STREQ(state::settings.PhoneTxt, logPath("Phone.txt").c_str());
    EXPECT_EQ(tally(0).countTotal, 1u);
}

}  // namespace
}  // namespace nuvo

namespace nuvo {
namespace {

using test::logLine;

// The date the jump to the newest line goes by: the latest date of any line, in file order or
// not, framed as the reading frames lines.
TEST_F(LogReader, TheNewestLineIsTheLatestRealDateOfEitherFile) {
    // Each case gives the contents of the log and of the backup, and the date expected from
    // newestLineDate packed into one number: 9 February 1996 is 19960209.
    struct Case {
        const char* what;
        std::string log;
        std::string backup;
        bool readBak;
        int newest;  // year * 10000 + month * 100 + day; 0: none
    };
    // Offset 63 holds the CR, so erasing it leaves a line of 63 characters ended by LF alone.
    const std::string lfOnly = std::string(logLine("X", 1996, 7, 1)).erase(63, 1);
    const Case cases[] = {
        {"in order", logLine("A", 1996, 1, 3) + logLine("B", 1996, 2, 9), "", false, 19960209},
        {"out of order", logLine("A", 1996, 3, 3) + logLine("B", 1996, 2, 9), "", false, 19960303},
        {"a date no calendar has is none", logLine("A", 1996, 2, 9) + logLine("A", 1996, 2, 30) +
             logLine("A", 1996, 13, 1) + logLine("A", 1995, 2, 29), "", false, 19960209},
        {"the 29th of a leap February", logLine("A", 1996, 2, 29), "", false, 19960229},
        {"a damaged line is passed over", logLine("A", 1996, 2, 9) + std::string(62, 'x') + "\n" +
             logLine("A", 1996, 4, 1), "", false, 19960401},
        {"a line ended by LF alone is read", logLine("A", 1996, 2, 9) + lfOnly, "", false, 19960701},
        {"the backup with ReadBak", logLine("A", 1996, 2, 9), logLine("A", 1996, 6, 1), true,
         19960601},
        {"the backup without ReadBak", logLine("A", 1996, 2, 9), logLine("A", 1996, 6, 1), false,
         19960209},
        {"no well-formed line", std::string(62, 'x') + "\n", "", false, 0},
        {"an empty log", "", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeLog(c.log);
        // Written in every case, even when empty, so that a backup from an earlier case cannot
        // supply the date. Two cases use the same files and differ only in ReadBak.
        writeLog(c.backup, "phone.bak");
        state::settings.ReadBak = c.readBak ? 1 : 0;
        // Starts at a recognisable date so that a result of 0 can be shown to leave the caller's
        // value alone.
        CalendarDate newest{1, 1, 1, 1};
        ASSERT_EQ(newestLineDate(newest), c.newest != 0 ? 1 : 0);
        if (c.newest == 0) {
            EXPECT_EQ(newest.year, 1);  // left as it was
            continue;
        }
        EXPECT_EQ(newest.year * 10000 + newest.month * 100 + newest.day, c.newest);
    }
    // After the last case ReadBak is off, so with the log gone there is no file left to search.
    // Unlike read(), this function does not ask for another path and simply returns 0.
    std::filesystem::remove(logPath());
    CalendarDate none{};
    EXPECT_EQ(newestLineDate(none), 0);  // no log: nothing asked, nothing found
}

}  // namespace
}  // namespace nuvo
