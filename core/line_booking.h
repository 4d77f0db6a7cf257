// What one log line means for one period, and its booking: where its date falls in the period
// and in the access calendar, the host its name names, and the call charged by the tariffs and
// added to that host's tally. Shared by the reading of the displayed period and the reading of
// twelve periods at once, so that both book a line the same way.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/calendar.h"
#include "core/log_lines.h"
#include "records/records.h"
#include "settings/settings.h"
#include "tariffs/access.h"
#include "tariffs/telephone.h"

namespace nuvo {

// What every line of one reading needs from the settings and the calendar.
struct ReadingPeriod {
    std::int16_t startDay;
    bool separateAccess;  // access charges by calendar month
    bool noOldTariff;
    std::int16_t year;
    std::int16_t month;
    std::int16_t accessYear;
    std::int16_t accessMonth;
    std::int16_t periodDays;
    std::int16_t accessDays;
    std::int16_t februaryDays;  // as the calendar build left it, for the day before March
    const DayType* dayType;
    const DayType* accessDayType;
};

// The reading of the period that begins at `periodStart`, with `calendar` built for it and
// February `februaryDays` long (monthLength's entry right after the build).
ReadingPeriod readingPeriodOf(const Settings& settings, const CalendarDate& periodStart,
                              const PeriodCalendar& calendar, std::int16_t februaryDays) noexcept;

// The earliest date a line of this reading may have and not be passed over: the day before the
// period, or before the access month when that is earlier. Every line of an earlier date is
// passed over, and no line of an earlier date ends the reading.
loglines::DateKey firstDateRead(const ReadingPeriod& p) noexcept;

// What a line's date means for the reading: where it falls in the period and in the access
// calendar, and the day types and tariff era its charges need.
struct DateFacts {
    loglines::LineResult mapped;  // Stop: after the period; Next with !booked: passed over
    bool exists;                  // a day of the calendar; any other date is passed over everywhere
    loglines::DateKey key;        // of a date that exists; kNoDate for any other
    bool booked;                  // neither Stop nor passed over
    bool mappedInPeriod;          // the flags of the mapping, before the day index is checked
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
    AccessDay accessDay;    // the same, with the price generation of the date
    bool accessCharged;     // inAccess and an access index other than the day before
    TariffEra era;
    // With inPeriod: the hours of the call's two days by band, which every call of the day
    // shares.
    CallDays callDays[kDistanceBandCount];
};

DateFacts factsOfDate(const loglines::LineDate& date, const ReadingPeriod& p) noexcept;

// noOlderData as the first line of a real date of a reading sets it: -1 when it leaves the
// flag as it was (the line was passed over or ended the reading), else 0 or 1.
std::int16_t noOlderDataAfter(const ReadingPeriod& p, const DateFacts& date) noexcept;

// The facts of the last date read. A log has hundreds of lines a day, so they are worked out
// again only when the date's bytes change.
class DateCache {
  public:
    const DateFacts& factsOf(const unsigned char* line, std::size_t size, const ReadingPeriod& p) {
        const loglines::DateBytes bytes = loglines::dateBytesOf(line);
        if (valid_ && bytes == bytes_) return facts_;
        return refresh(line, size, p, bytes);
    }
    // The same, telling `onNewDate` the facts of a date other than the last line's: what only
    // a new date can change (the first real date of a reading, a larger date) is looked at
    // there alone.
    template <typename OnNewDate>
    const DateFacts& factsOf(const unsigned char* line, std::size_t size, const ReadingPeriod& p,
                             OnNewDate&& onNewDate) {
        const loglines::DateBytes bytes = loglines::dateBytesOf(line);
        if (valid_ && bytes == bytes_) return facts_;
        const DateFacts& facts = refresh(line, size, p, bytes);
        onNewDate(facts);
        return facts;
    }

  private:
    const DateFacts& refresh(const unsigned char* line, std::size_t size, const ReadingPeriod& p,
                             const loglines::DateBytes& bytes);

    DateFacts facts_{};
    loglines::DateBytes bytes_{};
    bool valid_ = false;
};

// Registered host names by a hash of their 29 bytes, so that a line finds its host in one or
// two comparisons. Of two equal names the lower slot is kept: the first match wins.
class HostIndex {
  public:
    void rebuild(const HostTable& table);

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

// A call whose access charge depends on the calls before it (an allowance, a cap), met by a
// reading of one part of the log: charged when the parts are put together in the log's order.
struct DeferredAccessCall {
    std::int32_t startSeconds;
    std::int32_t endSeconds;
    std::int16_t billingType;
    std::int8_t slot;
    std::int8_t accessIndex;
};

// Where a reading books its calls: 64 tallies parallel to the register, and the access usage
// of the reading; or, for a part of the log, the calls whose charge depends on the calls
// before them, left to be charged in order (`deferred`, room for one a line), and a usage that
// no other charge changes.
struct BookingTarget {
    HostTally* tallies;
    AccessUsage* usage;
    DeferredAccessCall* deferred = nullptr;
    std::uint32_t deferredCount = 0;
};

// One call as it was booked: the line's facts, its host, and what the tariff functions gave
// for it. For an explanation of each call; the booking does not depend on who observes it.
struct BookedCall {
    int slot;
    const HostEntry* host;
    const DateFacts* date;
    std::int32_t startSeconds;
    std::int32_t endSeconds;
    bool accessCharged;  // computeAccessCharge was asked; accessYen is its answer
    std::uint32_t accessYen;
    bool telephoneCharged;  // the call is in the telephone period: split and charge hold
    CallTimeSplit split;
    CallCharge charge;
    // With an observer installed, what the two tariff functions told of their work: how the
    // access charge came about (with accessCharged) and the units begun in each hour (with
    // telephoneCharged); the same functions give the same charges with or without.
    const AccessChargeNote* access;  // null without an observer; all 0 unless accessCharged
    const CallUnits* units;          // null without an observer; all 0 unless telephoneCharged
};
using CallObserver = void (*)(const BookedCall& call, void* context);

// Installs `observer` (nullptr: none, the default) to be called with every call booked.
void setCallObserver(CallObserver observer, void* context) noexcept;

namespace detail {

inline CallObserver callObserver = nullptr;
inline void* callObserverContext = nullptr;

// The whole booking of a call of `startSeconds` to `endSeconds`, by the tariff functions that tell
// their work: for an observer, and for times that are none (a damaged line).
void bookCallTold(std::int32_t startSeconds, std::int32_t endSeconds, const DateFacts& date,
                  const HostEntry& host, int slot, const ReadingPeriod& p, BookingTarget& target);

// The telephone charge of a call in the period of two times of day that is no call within one
// stretch of hours (chargeInOneRun), or one on the day before the period: of two stretches at
// once (chargeInTwoRuns), any other split and charged by the walk, booked on its start day and
// the next.
void bookTelephoneWalked(std::int32_t startSeconds, std::int32_t endSeconds, const DateFacts& date,
                         std::int16_t band, const ReadingPeriod& p, HostTally& tally);

inline std::uint16_t plusOne(std::uint16_t count) {
    return static_cast<std::uint16_t>(count + 1);
}

}  // namespace detail

// Books the call of the well-formed `line` (`size` bytes) of a booked date into the tally of
// the selected host at `slot`. Inline, as every call of the period comes here: the access
// charge of the types that need no more than the call at once, and a call within one stretch of
// hours alike (most calls) in one step; the rest by the tariff functions.
[[gnu::always_inline]] inline void bookCall(const unsigned char* line, std::size_t size,
                                            const DateFacts& date, const HostEntry& host, int slot,
                                            const ReadingPeriod& p, BookingTarget& target) {
    std::int32_t startSeconds;
    std::int32_t endSeconds;
    loglines::callTimesAt(line, size, startSeconds, endSeconds);
    if (detail::callObserver != nullptr || !isTimeOfDay(startSeconds) || !isTimeOfDay(endSeconds))
        [[unlikely]] {
        detail::bookCallTold(startSeconds, endSeconds, date, host, slot, p, target);
        return;
    }
    HostTally& tally = target.tallies[slot];
    // Access charges belong to the start day only, never split at midnight.
    if (date.accessCharged && host.billingType != 0) {
        std::uint32_t yen;
        if (ownAccessChargeOfCall(date.accessDay, startSeconds, endSeconds, host.billingType,
                                  yen)) {
            tally.accessChargeByDay[date.accessIndex] += yen;
            tally.accessChargeTotal += yen;
        } else if (target.deferred != nullptr &&
                   accessChargeUsesUsage(date.accessDay, host.billingType)) {
            target.deferred[target.deferredCount++] = DeferredAccessCall{
                startSeconds, endSeconds, host.billingType, static_cast<std::int8_t>(slot),
                static_cast<std::int8_t>(date.accessIndex)};
        } else {
            yen = computeAccessCharge(date.accessDay, startSeconds, endSeconds, host.billingType,
                                      *target.usage);
            tally.accessChargeByDay[date.accessIndex] += yen;
            tally.accessChargeTotal += yen;
        }
    }
    if (!date.inPeriod) return;
    // Of the day before the period only a call's part after midnight is booked.
    if (date.dayIndex < 0 && startSeconds <= endSeconds) return;
    const std::int16_t band = host.distanceBand;
    CallInOneRun call;
    if (date.dayIndex >= 0 && band >= 0 && band < kDistanceBandCount &&
        chargeInOneRun(date.callDays[band], startSeconds, endSeconds, call)) [[likely]] {
        const int day = date.dayIndex;
        tally.countByDay[day] = detail::plusOne(tally.countByDay[day]);
        tally.countTotal = detail::plusOne(tally.countTotal);
        tally.secondsByDay[day] += call.seconds;
        tally.secondsTotal += call.seconds;
        tally.chargeByDay[day] += call.yen;
        tally.chargeTotal += call.yen;
        if (call.nightWeekend) {
            tally.nightWeekendSeconds += call.seconds;
            tally.nightWeekendCharge += call.yen;
            if (call.yen != 0) tally.nightWeekendCount = detail::plusOne(tally.nightWeekendCount);
        }
        if (call.lateNight) {
            tally.lateNightSeconds += call.seconds;
            tally.lateNightCharge += call.yen;
            if (call.yen != 0) tally.lateNightCount = detail::plusOne(tally.lateNightCount);
        }
        return;
    }
    detail::bookTelephoneWalked(startSeconds, endSeconds, date, band, p, tally);
}

}  // namespace nuvo
