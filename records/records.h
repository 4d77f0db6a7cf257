// The records every part of NUVO reads or writes: the host register, the per-host tallies of
// the displayed period, the period totals with their calendar, dates and parsed log lines.
//
// Plain fixed-size structures of integers and characters; one instance of each (two dates) is
// owned by the shell for the life of the main window and passed by reference.
#pragma once

#include <cstdint>

namespace nuvo {

inline constexpr int kHostCapacity = 64;  // hard limit of the register
inline constexpr int kHostNameLength = 29;  // blank-padded, as written in the log
inline constexpr int kDaySlots = 31;  // per-day arrays, indexed by day of the period

enum class DayType : std::uint8_t {
    Weekday = 0,
    Saturday = 1,  // a Saturday that is not a holiday
    Holiday = 2,  // Sunday, national holiday or substitute holiday
};

struct HostEntry {
    char name[kHostNameLength + 1];  // 29 characters padded with blanks, then NUL
    std::int16_t distanceBand;  // 0..9, settings key NetArea
    std::int16_t billingType;  // 0..26, settings key NetType
    std::int16_t discountTarget;  // 1 when a target of the discount service, key NetServ
    std::int16_t selected;  // takes part in aggregation; not stored in the settings
};

struct HostTable {
    HostEntry hosts[kHostCapacity];
    std::int16_t NumofNet;  // used slots are 0..NumofNet-1
};

// The slots in use for a host count (NumofNet or a copy of it) held within 0..kHostCapacity, so
// that no loop over the register runs past its slots whatever a damaged count says.
constexpr int usedSlots(int count) noexcept {
    return count < 0 ? 0 : (count > kHostCapacity ? kHostCapacity : count);
}
constexpr int usedSlots(const HostTable& table) noexcept { return usedSlots(table.NumofNet); }

struct HostTally {
    std::uint32_t chargeByDay[kDaySlots];  // telephone charges, yen
    std::uint32_t accessChargeByDay[kDaySlots];  // by day of the access calendar
    std::uint32_t secondsByDay[kDaySlots];
    std::uint16_t countByDay[kDaySlots];  // calls that started on the day
    std::uint32_t chargeTotal;
    std::uint32_t accessChargeTotal;
    std::uint32_t secondsTotal;
    std::uint16_t countTotal;
    std::uint32_t nightWeekendCharge;  // 22:00-08:00, and all day on Saturdays and holidays
    std::uint32_t nightWeekendSeconds;
    std::uint16_t nightWeekendCount;
    std::uint32_t lateNightCharge;  // 23:00-08:00 every day
    std::uint32_t lateNightSeconds;
    std::uint16_t lateNightCount;
};

struct PeriodCalendar {
    DayType dayType[kDaySlots];  // by day index of the displayed period
    DayType accessDayType[kDaySlots];  // by day of the access month, from its 1st
    std::int16_t periodDays;  // length of the month in which the period starts
    std::int16_t accessMonthDays;
    std::int16_t shownDays;  // current period: days up to today; else periodDays
    std::int16_t accessYear;  // owned by the shell
    std::int16_t accessMonth;  // owned by the shell
    std::int16_t todayDay;  // owned by the shell
};

struct PeriodTotals {
    std::uint32_t chargeByDay[kDaySlots];
    std::uint32_t accessChargeByDay[kDaySlots];
    std::uint32_t secondsByDay[kDaySlots];
    std::uint16_t countByDay[kDaySlots];
    PeriodCalendar calendar;
    std::uint32_t chargeTotal;
    std::uint32_t accessChargeTotal;
    std::uint32_t secondsTotal;
    std::uint16_t countTotal;
    std::uint32_t maxChargeByDay;
    std::uint32_t maxAccessChargeByDay;
    std::uint32_t maxSecondsByDay;
    std::uint16_t maxCountByDay;
    std::uint32_t nightWeekendCharge;
    std::uint32_t nonLocalCharge;
    std::uint32_t discountTargetCharge;
    std::uint32_t discountTargetLateNightCharge;
    std::uint32_t nightWeekendSeconds;
    std::uint32_t nonLocalSeconds;
    std::uint32_t discountTargetSeconds;
    std::uint32_t discountTargetLateNightSeconds;
    std::uint16_t nightWeekendCount;
    std::uint16_t nonLocalCount;
    std::uint16_t discountTargetCount;
    std::uint16_t discountTargetLateNightCount;
    std::int16_t fixedFeeTotal;  // fixed monthly fees of the online services, yen
};

struct CalendarDate {
    std::int16_t year;
    std::int16_t month;  // 1..12
    std::int16_t day;  // 1..31
    std::int16_t isCurrent;  // 1 for the period that contains today
};

struct CallRecord {
    char hostName[kHostNameLength + 1];
    std::int16_t year;
    std::int16_t month;
    std::int16_t day;  // the date on which the call started
    std::int32_t startSeconds;  // seconds after midnight; an end below the start is the next day
    std::int32_t endSeconds;
    std::int16_t dayIndex;  // -1..30; -1 is the day before the period
    std::int16_t accessDayIndex;  // likewise in the access calendar
};

// Summary of the host selection: a slot 0..63 when exactly one host is selected, or one of these.
using AggregatedHost = std::int16_t;
inline constexpr AggregatedHost kAllHostsSelected = 64;  // also when no host is registered
inline constexpr AggregatedHost kSeveralHostsSelected = -1;
inline constexpr AggregatedHost kNoHostSelected = -2;

enum class ViewMode : std::int16_t {
    CallCharges = 0,
    AccessCharges = 1,
    ConnectTime = 2,
    ConnectCount = 3,
};

inline constexpr std::int32_t kSecondsPerDay = 86400;

// A time of day in seconds after midnight: 0..86399. The log's times outside it come only
// from damaged lines.
constexpr bool isTimeOfDay(std::int32_t seconds) noexcept {
    return seconds >= 0 && seconds < kSecondsPerDay;
}

// ceil(x / n), as (x - 1) / n + 1 for x >= 1; 0 for x = 0.
constexpr std::uint32_t ceilDiv(std::uint32_t x, std::uint32_t n) noexcept {
    return x == 0 ? 0 : (x - 1) / n + 1;
}

// A wider intermediate result held at the limits of the 32 bits in which figures are kept:
// yen, seconds and calls unsigned, balances and bills signed.
constexpr std::uint32_t heldToUint32(std::uint64_t v) noexcept {
    return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}
constexpr std::int32_t heldToInt32(std::int64_t v) noexcept {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
}

// A date as one ordered number, year * 10000 + month * 100 + day.
constexpr std::int32_t dateKey(std::int32_t year, std::int32_t month, std::int32_t day) noexcept {
    return year * 10000 + month * 100 + day;
}

// Whole minutes of a number of seconds, as the views show time: every begun minute counts.
constexpr std::uint32_t minutesOf(std::uint32_t seconds) noexcept {
    return ceilDiv(seconds, 60);
}

}  // namespace nuvo
