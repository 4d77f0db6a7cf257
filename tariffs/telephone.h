// The national telephone tariff: how long a call lasted on its start day and on the next day,
// how much of that fell in the two discount bands, and what it cost in 10-yen units.
//
// Pure functions of their arguments: a call's charge never depends on the calls before it.
// Nothing allocates.
#pragma once

#include <cstdint>

#include "platform/sjis.h"
#include "records/records.h"
#include "tariffs/unit_division.h"

namespace nuvo {

// Stored per host as `HostEntry::distanceBand` (settings key NetArea).
enum class DistanceBand : std::int16_t {
    Local = 0,  // same charging area
    Adjacent20km = 1,
    Upto30km = 2,
    Upto40km = 3,
    Upto60km = 4,
    Upto80km = 5,
    Upto100km = 6,
    Upto160km = 7,
    Beyond160km = 8,
    Free = 9,  // connect time is counted, nothing is charged
};
inline constexpr int kDistanceBandCount = 10;

// The caption of a band as the host dialogs show it; empty outside 0..9.
const platform::SjisText& distanceBandName(int band) noexcept;

// Generation of the tariff in force on the call's start date; it only changes bands 3 to 8.
enum class TariffEra : std::int16_t {
    Before1993 = -1,  // up to 18 October 1993
    From1993 = 0,     // 19 October 1993 to 18 March 1996
    From1996 = 1,     // from 19 March 1996
};

TariffEra telephoneTariffEra(std::int16_t year, std::int16_t month, std::int16_t day) noexcept;

// Which column of the unit table a unit is priced by: fixed by the hour in which it begins.
enum class RatePeriod : std::uint8_t { Night = 0, Evening = 1, Day = 2 };

RatePeriod ratePeriod(int hour, DayType dayType) noexcept;

// Length of one 10-yen unit in half-seconds; 0 for a band without units (9, or any value
// outside 0..8) and for an era outside -1..+1.
std::uint16_t unitHalfSeconds(std::int16_t distanceBand, TariffEra era, RatePeriod period) noexcept;

struct CallTimeSplit {
    std::uint32_t startDaySeconds;
    std::uint32_t nextDaySeconds;  // 0 unless the call ran past midnight
    std::uint32_t startDayNightWeekendSeconds;
    std::uint32_t nextDayNightWeekendSeconds;
    std::uint32_t startDayLateNightSeconds;
    std::uint32_t nextDayLateNightSeconds;
};

// Start and end are seconds after midnight; an end below the start is on the next day.
// Night-and-weekend band: 22:00-08:00 on weekdays, the whole of other days. Late-night band:
// 23:00-08:00 every day. A free call (band 9) has connect time but no band seconds.
// A time outside 0..86399 (only a damaged log line has one) gives a call of no connect time.
CallTimeSplit splitCallTime(std::int32_t startSeconds, std::int32_t endSeconds,
                            DayType startDayType, DayType nextDayType,
                            std::int16_t distanceBand) noexcept;
inline CallTimeSplit splitCallTime(std::int32_t startSeconds, std::int32_t endSeconds,
                                   DayType startDayType, DayType nextDayType,
                                   DistanceBand band) noexcept {
    return splitCallTime(startSeconds, endSeconds, startDayType, nextDayType,
                         static_cast<std::int16_t>(band));
}

struct CallCharge {
    std::uint32_t startDayCharge;  // yen of the units that began on the start day
    std::uint32_t nextDayCharge;
    std::uint32_t startDayNightWeekendCharge;
    std::uint32_t nextDayNightWeekendCharge;
    std::uint32_t startDayLateNightCharge;
    std::uint32_t nextDayLateNightCharge;
    std::int16_t touchesNightWeekend;  // 1 when a start-day unit began in that band
    std::int16_t touchesLateNight;     // 1 when a start-day unit began in that band
};

// Counts the call's units from its start; every begun unit costs 10 yen at the rate of
// the hour and day type in which it begins. The last start-day unit may run past midnight and
// then pays for the first part of the next day. `startDaySeconds` and `nextDaySeconds` are
// those of the call's split. Arguments no split of a call within 0..86399 can produce (a
// start outside 0..86399, a start day running past midnight, a next day of 86400 seconds or
// more) give a charge of 0.
CallCharge computeCallCharge(std::int32_t startSeconds, std::uint32_t startDaySeconds,
                             std::uint32_t nextDaySeconds, std::int16_t distanceBand, TariffEra era,
                             DayType startDayType, DayType nextDayType) noexcept;
// The units of a call by the hour in which they began, on the start day (0) and the next day
// (1): the rate of each is the one of its hour (ratePeriod), its length unitHalfSeconds.
struct CallUnits {
    std::uint16_t begun[2][24];
};

// The same charge, by the same walk, with the units it counted in each hour.
CallCharge computeCallCharge(std::int32_t startSeconds, std::uint32_t startDaySeconds,
                             std::uint32_t nextDaySeconds, std::int16_t distanceBand, TariffEra era,
                             DayType startDayType, DayType nextDayType, CallUnits& units) noexcept;

inline CallCharge computeCallCharge(std::int32_t startSeconds, std::uint32_t startDaySeconds,
                                    std::uint32_t nextDaySeconds, DistanceBand band, TariffEra era,
                                    DayType startDayType, DayType nextDayType) noexcept {
    return computeCallCharge(startSeconds, startDaySeconds, nextDaySeconds,
                             static_cast<std::int16_t>(band), era, startDayType, nextDayType);
}

// The hours of a day in stretches alike, for a band, an era and a kind of day: each stretch the
// consecutive hours with the same unit length and the same bands, in half-seconds from
// midnight. A stretch is at most 15 hours long (the late-night band changes at 8:00 and 23:00),
// so that the reciprocal of its unit divides any part of it (detail::quotientBy).
inline constexpr std::uint8_t kRunNightWeekend = 4;  // the stretch lies in the band
inline constexpr std::uint8_t kRunLateNight = 8;
struct DayRun {
    std::int32_t to;  // end, exclusive
    std::int32_t unit;
    std::uint64_t reciprocal;
    std::uint8_t bands;  // kRunNightWeekend, kRunLateNight
};
struct DayRuns {
    std::uint8_t count;
    std::uint8_t runOfHour[24];
    DayRun runs[24];
};

// What the calls of one band on one day share: the stretches of hours alike of the start day
// and the next day, for a band, an era and the two day types. Looked up once per day and band
// by the reader, which charges hundreds of calls a day.
struct CallDays {
    const DayRuns* startDay;
    const DayRuns* nextDay;
    bool free;     // band 9: connect time only
    bool charged;  // a band and era with units
};
CallDays callDaysOf(std::int16_t distanceBand, TariffEra era, DayType startDayType,
                    DayType nextDayType) noexcept;

// A call that ends on its start day within the stretch of hours its start lies in, as most
// calls do: every second of it and every unit it begins are in the same bands.
struct CallInOneRun {
    std::uint32_t seconds;  // connect time, all on the start day
    std::uint32_t yen;      // 0 for a free band, a band without units, a call of no seconds
    bool nightWeekend;      // its seconds and units are in the band; never for a free band
    bool lateNight;
};

// The figures of the call from `startSeconds` to `endSeconds`, both within 0..86399, when it is
// such a call: the split and the charge of splitAndChargeCall are then its seconds on the start
// day, those seconds in the bands the run lies in, its yen on the start day and in those bands,
// and a touch of each of those bands when it costs anything. False for any other call, which
// needs the whole walk.
inline bool chargeInOneRun(const CallDays& days, std::int32_t startSeconds, std::int32_t endSeconds,
                           CallInOneRun& call) noexcept {
    if (startSeconds > endSeconds) return false;
    call.seconds = static_cast<std::uint32_t>(endSeconds - startSeconds);
    if (days.free) {
        call.yen = 0;
        call.nightWeekend = call.lateNight = false;
        return true;
    }
    const DayRun& run =
        days.startDay
            ->runs[days.startDay->runOfHour[static_cast<std::uint32_t>(startSeconds) / 3600]];
    if (endSeconds * 2 > run.to) return false;
    call.nightWeekend = (run.bands & kRunNightWeekend) != 0;
    call.lateNight = (run.bands & kRunLateNight) != 0;
    call.yen =
        days.charged && call.seconds != 0
            ? (detail::quotientBy(std::uint64_t{call.seconds} * 2 - 1, run.reciprocal) + 1) * 10
            : 0;
    return true;
}

// The split of a call (splitCallTime) and its charge (computeCallCharge of that split), as the
// reader needs both for every call: the same figures, in one walk over the stretches of hours
// alike of the call's days (as the hour walk of computeCallCharge, a stretch at a time), with
// the days of its band looked up once (callDaysOf).
void splitAndChargeCall(const CallDays& days, std::int32_t startSeconds, std::int32_t endSeconds,
                        CallTimeSplit& split, CallCharge& charge) noexcept;
// A call that ends on its start day, across the end of the stretch of hours its start lies in
// and within the next stretch: its seconds and yen, and those of them in each band (a band is
// touched when its yen are not 0).
struct CallOnStartDay {
    std::uint32_t seconds;
    std::uint32_t nightWeekendSeconds;
    std::uint32_t lateNightSeconds;
    std::uint32_t yen;
    std::uint32_t nightWeekendYen;
    std::uint32_t lateNightYen;
};

// The figures of the call from `startSeconds` to `endSeconds`, both within 0..86399, when it is
// such a call and no call within one stretch (chargeInOneRun gives false): splitAndChargeCall's
// start-day figures, the next day's all 0. False for any other call, which needs the walk.
bool chargeInTwoRuns(const CallDays& days, std::int32_t startSeconds, std::int32_t endSeconds,
                     CallOnStartDay& call) noexcept;

namespace detail {
// splitAndChargeCall of a call of two times of day that is no call within one stretch
// (chargeInOneRun gives false), into `split` and `charge` that are all 0: the walk alone.
void walkCall(const CallDays& days, std::int32_t startSeconds, std::int32_t endSeconds,
              CallTimeSplit& split, CallCharge& charge) noexcept;
}  // namespace detail
inline void splitAndChargeCall(std::int32_t startSeconds, std::int32_t endSeconds,
                               DayType startDayType, DayType nextDayType, std::int16_t distanceBand,
                               TariffEra era, CallTimeSplit& split, CallCharge& charge) noexcept {
    splitAndChargeCall(callDaysOf(distanceBand, era, startDayType, nextDayType), startSeconds,
                       endSeconds, split, charge);
}

}  // namespace nuvo
