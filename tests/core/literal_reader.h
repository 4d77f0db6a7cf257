// A literal reading of a call-history log, line after line as the format describes it, with
// none of the reader's short cuts (large reads, dates worked out once a day, fields of plain
// digits read directly, hosts found by a hash, an index of the months): the reference the
// reader's tests hold every reading to. And a snapshot of all that a reading leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/calendar.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "tariffs/access.h"
#include "tariffs/telephone.h"

namespace nuvo::test {

// A decimal number as the old runtime read one: white space, one sign, the digits up to the
// first other byte (none: 0), kept to the line's bytes and wrapped to 16 bits.
inline std::int16_t numberAt(const unsigned char* line, std::size_t at, std::size_t size) {
    while (at < size && (line[at] == ' ' || (line[at] >= '\t' && line[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < size && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    std::uint32_t value = 0;
    for (; at < size && line[at] >= '0' && line[at] <= '9'; ++at)
        value = value * 10 + (line[at] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

inline std::int32_t clockAt(const unsigned char* line, std::size_t at, std::size_t size) {
    return numberAt(line, at, size) * 3600 + numberAt(line, at + 3, size) * 60 +
           numberAt(line, at + 6, size);
}

struct Literal {
    std::uint32_t lines = 0;
    std::int16_t noOlder = 0;
    bool realDateMet = false;  // the first line of a real date decides noOlder
};

inline bool realDate(int y, int m, int d) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    const bool leap = y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
    return d <= (m == 2 && leap ? 29 : kDays[m - 1]);
}

enum class Outcome { Next, Stop, Failed };

inline Outcome literalLine(const unsigned char* line, std::size_t size, const CalendarDate& start,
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
inline int literalFile(const unsigned char* data, std::size_t total, const CalendarDate& start,
                       const PeriodCalendar& calendar, Literal& r) {
    std::size_t at = 0;
    while (total - at >= 56) {
        const unsigned char* line = data + at;
        std::size_t size = std::min<std::size_t>(65, total - at);
        bool control = false;
        for (int i = 0; i < kHostNameLength; ++i) control |= line[i] < 0x20;
        const bool lfAlone = size > 63 && line[63] == '\n' && line[62] != '\r';
        if (lfAlone) size = 64;
        if (size <= 63 || (line[63] != '\r' && !lfAlone) || control) {
            std::size_t next = 0;
            for (std::size_t k = std::min<std::size_t>(size - 1, 63); k >= 56 && next == 0; --k)
                if (line[k] == '\n') next = at + k + 1;
            if (next == 0) {
                const void* lf = std::memchr(data + at, '\n', total - at);
                next =
                    lf == nullptr
                        ? total
                        : static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - data) +
                              1;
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

struct Snapshot {
    HostTable table;
    HostTally tallies[kHostCapacity];
    AccessUsage usage;
    std::uint32_t lines;
    std::int16_t noOlder;
    std::int16_t mode;
    int result;
};

inline Snapshot take(int result) {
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

inline int literalFile(const std::string& bytes, const CalendarDate& start,
                       const PeriodCalendar& calendar, Literal& r) {
    return literalFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), start,
                       calendar, r);
}

// What a reading leaves behind: the run state as readCallLog would, from `register` and the
// registration mode `mode`, for the bytes of the backup (empty: none) and of the log.
inline Snapshot literalReading(const HostTable& registered, std::int16_t mode,
                               const unsigned char* backup, std::size_t backupSize, bool withBackup,
                               const unsigned char* log, std::size_t logSize,
                               const CalendarDate& start, const PeriodCalendar& calendar) {
    std::memcpy(&state::hostTable, &registered, sizeof registered);
    std::memset(state::hostTallies, 0, sizeof state::hostTallies);
    state::accessUsage = AccessUsage{};
    registrationMode = mode;
    Literal literal;
    int result = 1;
    if (withBackup) result = literalFile(backup, backupSize, start, calendar, literal);
    if (result == 1) result = literalFile(log, logSize, start, calendar, literal);
    linesRead = literal.lines;
    noOlderData = literal.noOlder;
    return take(result);
}

inline void expectSameReading(const Snapshot& fast, const Snapshot& slow) {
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
}

}  // namespace nuvo::test
