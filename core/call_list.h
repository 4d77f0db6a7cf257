// The calls of a period one by one, each with what the tariff functions made of it while the
// period was read: the part of it booked in the period, the rate periods it crossed with
// their units, the access charge and how it came about, and the part the discount service in
// force takes. The reading is the one a period of the year view takes (computePeriodSeries):
// the register's hosts and selection, nothing registered or asked, the run state left alone.
// Summed, the calls give the tallies of that reading exactly.
#pragma once

#include <cstdint>

#include "core/calendar.h"
#include "records/records.h"
#include "settings/settings.h"
#include "tariffs/access.h"
#include "tariffs/telephone.h"

namespace nuvo {

// A month of a heavy user is far below it; a period with more calls lists the first ones.
inline constexpr int kCallListCapacity = 8192;
inline constexpr int kMostRateStretches = 8;  // two days of at most four rate periods each

// The hours of one day of a call that are charged at one rate: the call's connect time in
// them and the units that began in them.
struct RateStretch {
    std::uint8_t day;  // 0 the start day, 1 the next day
    RatePeriod period;
    std::uint8_t fromHour;  // the hours fromHour..toHour, both included
    std::uint8_t toHour;
    std::uint16_t unitHalfSeconds;  // 0 for a band without units
    std::uint16_t units;
    std::uint32_t seconds;
};

struct CallEntry {
    std::int16_t slot;
    std::int16_t year, month, day;  // of the start, as logged
    std::int32_t startSeconds, endSeconds;
    std::int16_t distanceBand;
    std::int16_t billingType;
    TariffEra era;
    // The telephone part: in the period, with the period's day index of the start (-1 the
    // day before the period) and the two days the charge was worked out with.
    bool inPeriod;
    std::int16_t dayIndex;
    DayType startDayType, nextDayType;
    DayName startDayName, nextDayName;
    bool booked[2];  // the start day and the next day are days of the period
    CallTimeSplit split;
    CallCharge charge;
    std::uint8_t stretchCount;
    RateStretch stretches[kMostRateStretches];
    // The access part, booked on the start day in the access calendar.
    bool accessCharged;
    std::int16_t accessIndex;
    DayName accessDayName;
    std::uint32_t accessYen;
    AccessChargeNote access;
    std::int16_t monthlyFee;  // the fixed fee of the host's group, which no call includes
    // What the period's sums take of the call.
    std::uint32_t bookedSeconds;
    std::uint32_t bookedCharge;
    bool counted;                 // a call of the period (it began in it)
    std::uint32_t serviceYen;     // of bookedCharge, in the base of the service in force
    std::uint32_t serviceSeconds;
    std::uint32_t runningTotal;   // bookedCharge and accessYen of the calls so far, in order
};

struct CallList {
    CalendarDate periodStart;
    PeriodCalendar calendar;
    std::int16_t service;  // the discount service whose base serviceYen is
    int count;       // calls listed, in the order they were booked (the log's order)
    bool truncated;  // the period had more calls than the list holds: the first are listed
    CallEntry calls[kCallListCapacity];
};

// The calls of the period `monthOffset` periods before the current one (0: the current one)
// for the selected hosts of `table`, read from the log of `settings`: every call of which the
// period's tallies took something (a call on the day before the period that ends before
// midnight is read but takes nothing). Returns 1.
int listPeriodCalls(const Settings& settings, const HostTable& table, const CalendarDate& today,
                    int monthOffset, CallList& out);

}  // namespace nuvo
