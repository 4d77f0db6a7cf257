#include "tariffs/telephone.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "tariffs/era_start.h"
#include "tariffs/text_column.h"
#include "tariffs/unit_division.h"

namespace nuvo {
namespace {

constexpr std::int32_t kDaySeconds = kSecondsPerDay;
constexpr std::int32_t kHourHalfSeconds = 7200;
constexpr std::uint32_t kYenPerUnit = 10;

struct BandText {
    std::u8string_view name;
};

// clang-format off
constexpr BandText kBandTexts[kDistanceBandCount] = {
    /* 0 */ {u8"区域内"},
    /* 1 */ {u8"隣接～20km"},
    /* 2 */ {u8"～30km"},
    /* 3 */ {u8"～40km"},
    /* 4 */ {u8"～60km"},
    /* 5 */ {u8"～80km"},
    /* 6 */ {u8"～100km"},
    /* 7 */ {u8"～160km"},
    /* 8 */ {u8"それ以上"},
    /* 9 */ {u8"(無料)"},
};
// clang-format on

const detail::TextColumn& bandNames() {
    static const detail::TextColumn column(kBandTexts, &BandText::name);
    return column;
}
[[maybe_unused]] const detail::TextColumn& kBandNamesAtLoad = bandNames();

// First day of each tariff generation, newest first.
// clang-format off
constexpr detail::EraStart<TariffEra> kEraStarts[] = {
    {dateKey(1996, 3, 19), TariffEra::From1996},
    {dateKey(1993, 10, 19), TariffEra::From1993},
};
// clang-format on

// Eras a row of the unit table applies to.
enum EraSet : std::uint8_t {
    kEraBefore1993 = 1,
    kEraFrom1993 = 2,
    kEraFrom1996 = 4,
    kEraSince1993 = kEraFrom1993 | kEraFrom1996,
    kEveryEra = kEraBefore1993 | kEraFrom1993 | kEraFrom1996,
};

// Length of a 10-yen unit in half-seconds (so that 22.5 s stays whole), by rate period in
// the order of `RatePeriod`: night, evening, day. Band 9 has no row: it is never charged.
struct UnitRow {
    std::int16_t band;
    std::uint8_t eras;
    std::uint16_t halfSeconds[3];
};
// clang-format off
constexpr UnitRow kUnitTable[] = {
    {0, kEveryEra, {480, 360, 360}},
    {1, kEveryEra, {240, 180, 180}},
    {2, kEveryEra, {120, 90, 90}},
    {3, kEraSince1993, {120, 72, 72}},
    {3, kEraBefore1993, {80, 60, 60}},
    {4, kEraSince1993, {120, 72, 72}},
    {4, kEraBefore1993, {56, 42, 42}},
    {5, kEraSince1993, {90, 60, 45}},
    {5, kEraBefore1993, {45, 42, 31}},
    {6, kEraSince1993, {90, 60, 45}},
    {6, kEraBefore1993, {45, 42, 27}},
    {7, kEraSince1993, {60, 45, 26}},
    {7, kEraBefore1993, {40, 37, 21}},
    {8, kEraFrom1996, {60, 45, 26}},  // from 1996 charged like band 7
    {8, kEraFrom1993, {45, 36, 20}},
    {8, kEraBefore1993, {34, 31, 18}},
};
// clang-format on

constexpr std::uint8_t eraBit(TariffEra era) {
    switch (era) {
        case TariffEra::Before1993:
            return kEraBefore1993;
        case TariffEra::From1993:
            return kEraFrom1993;
        case TariffEra::From1996:
            return kEraFrom1996;
    }
    return 0;
}

// The first row of the table for every band and era, worked out once at compile time, as every
// call of the log looks its row up; -1 where there is none.
struct RowIndex {
    std::int8_t row[kDistanceBandCount][3];  // by band, era + 1
};

constexpr RowIndex kRowIndex = [] {
    RowIndex index{};
    constexpr TariffEra kEras[] = {TariffEra::Before1993, TariffEra::From1993, TariffEra::From1996};
    for (int band = 0; band < kDistanceBandCount; ++band) {
        for (int e = 0; e < 3; ++e) {
            index.row[band][e] = -1;
            for (std::size_t i = 0; i < std::size(kUnitTable); ++i) {
                if (kUnitTable[i].band == band && (kUnitTable[i].eras & eraBit(kEras[e])) != 0) {
                    index.row[band][e] = static_cast<std::int8_t>(i);
                    break;
                }
            }
        }
    }
    return index;
}();

// Dividing by a unit length, as the walk does once an hour, by a multiplication: for the
// numbers it divides (below the 7200 half-seconds of an hour) this gives exactly the quotient.
using detail::quotientBy;
using detail::reciprocalOf;

struct Reciprocals {
    std::uint64_t of[std::size(kUnitTable)][3];
};

constexpr Reciprocals kReciprocals = [] {
    Reciprocals r{};
    for (std::size_t row = 0; row < std::size(kUnitTable); ++row)
        for (int period = 0; period < 3; ++period)
            r.of[row][period] = reciprocalOf(kUnitTable[row].halfSeconds[period]);
    return r;
}();

// The dividends are the half-seconds before an hour's end, so the bounds of the division's
// argument hold when every unit of the table is below its limit.
constexpr bool unitsAreSmall() {
    for (const UnitRow& row : kUnitTable)
        for (const std::uint16_t unit : row.halfSeconds)
            if (unit >= detail::kUnitLimit) return false;
    return static_cast<std::uint64_t>(kHourHalfSeconds) <= detail::kDividendLimit;
}
static_assert(unitsAreSmall());

// The row of the unit table for a band and an era; -1 where there is none.
int unitRowIndex(std::int16_t band, TariffEra era) {
    const int e = static_cast<int>(era) + 1;
    if (band < 0 || band >= kDistanceBandCount || e < 0 || e > 2) return -1;
    return kRowIndex.row[band][e];
}

const UnitRow* findUnitRow(std::int16_t band, TariffEra era) {
    const int row = unitRowIndex(band, era);
    return row < 0 ? nullptr : &kUnitTable[row];
}

constexpr bool isNightWeekendHour(int hour, DayType dayType) {
    return hour >= 22 || hour <= 7 || dayType != DayType::Weekday;
}

constexpr bool isLateNightHour(int hour) {
    return hour >= 23 || hour <= 7;
}

constexpr RatePeriod periodOfHour(int hour, DayType dayType) {
    // Sundays and holidays are night all day; a Saturday is charged like a weekday.
    if (dayType == DayType::Holiday || hour >= 23 || hour <= 7) return RatePeriod::Night;
    return hour >= 19 ? RatePeriod::Evening : RatePeriod::Day;
}

// What the hour in which a unit begins decides, by kind of day and hour: the column of the
// unit table in the low bits and the two bands, so that the walk looks it up once an hour.
constexpr std::uint8_t kPeriodBits = 3;
constexpr std::uint8_t kNightWeekendBit = kRunNightWeekend;
constexpr std::uint8_t kLateNightBit = kRunLateNight;

struct HourTable {
    std::uint8_t of[3][24];  // weekday, Saturday (and any other day that is no weekday), holiday
};

constexpr HourTable kHours = [] {
    HourTable table{};
    constexpr DayType kKinds[] = {DayType::Weekday, DayType::Saturday, DayType::Holiday};
    for (int kind = 0; kind < 3; ++kind) {
        for (int hour = 0; hour < 24; ++hour) {
            table.of[kind][hour] = static_cast<std::uint8_t>(
                static_cast<int>(periodOfHour(hour, kKinds[kind])) |
                (isNightWeekendHour(hour, kKinds[kind]) ? kNightWeekendBit : 0) |
                (isLateNightHour(hour) ? kLateNightBit : 0));
        }
    }
    return table;
}();

constexpr int hourTableRow(DayType dayType) {
    return dayType == DayType::Weekday ? 0 : dayType == DayType::Holiday ? 2 : 1;
}

// The stretches of hours alike (DayRun) by row of the unit table and kind of day.
struct AllDayRuns {
    DayRuns of[std::size(kUnitTable)][3];
};

constexpr AllDayRuns kDayRuns = [] {
    AllDayRuns all{};
    for (std::size_t row = 0; row < std::size(kUnitTable); ++row) {
        for (int kind = 0; kind < 3; ++kind) {
            DayRuns& day = all.of[row][kind];
            for (int hour = 0; hour < 24; ++hour) {
                const std::uint8_t facts = kHours.of[kind][hour];
                const std::int32_t unit = kUnitTable[row].halfSeconds[facts & kPeriodBits];
                const std::uint8_t bands = facts & (kNightWeekendBit | kLateNightBit);
                DayRun* last = day.count > 0 ? &day.runs[day.count - 1] : nullptr;
                if (last != nullptr && last->unit == unit && last->bands == bands) {
                    last->to += kHourHalfSeconds;
                } else {
                    day.runs[day.count++] =
                        DayRun{(hour + 1) * kHourHalfSeconds, unit,
                               reciprocalOf(static_cast<std::uint32_t>(unit)), bands};
                }
                day.runOfHour[hour] = static_cast<std::uint8_t>(day.count - 1);
            }
        }
    }
    return all;
}();

constexpr bool stretchesAreShort() {
    for (const auto& row : kDayRuns.of) {
        for (const DayRuns& day : row) {
            std::int32_t from = 0;
            for (int i = 0; i < day.count; ++i) {
                if (static_cast<std::uint64_t>(day.runs[i].to - from) > detail::kDividendLimit)
                    return false;
                from = day.runs[i].to;
            }
        }
    }
    return true;
}
static_assert(stretchesAreShort());

// The half-seconds of [from, to) of a day in each band, added as seconds.
void addBandSeconds(const DayRuns& day, std::int32_t from, std::int32_t to,
                    std::uint32_t& nightWeekend, std::uint32_t& lateNight) {
    std::int32_t nightWeekendHalves = 0;
    std::int32_t lateNightHalves = 0;
    for (int i = from < to ? day.runOfHour[from / kHourHalfSeconds] : day.count;
         i < day.count && from < to; ++i) {
        const DayRun& run = day.runs[i];
        const std::int32_t part = std::min(to, run.to) - from;
        if ((run.bands & kNightWeekendBit) != 0) nightWeekendHalves += part;
        if ((run.bands & kLateNightBit) != 0) lateNightHalves += part;
        from = run.to;
    }
    nightWeekend = static_cast<std::uint32_t>(nightWeekendHalves / 2);
    lateNight = static_cast<std::uint32_t>(lateNightHalves / 2);
}

struct UnitCount {
    std::uint32_t units;
    std::uint32_t nightWeekend;
    std::uint32_t lateNight;
    bool touchesNightWeekend;
    bool touchesLateNight;
};

// Counts the units that begin in `run` from `at` (half-seconds into the day, inside the run)
// until `remaining` half-seconds are covered or the run ends; `at` moves to where the next unit
// begins.
inline void countUnitsOf(const DayRun& run, std::int32_t& at, std::int32_t& remaining,
                         UnitCount& count) {
    const std::int32_t stretch = std::min(remaining, run.to - at);
    const std::uint32_t begun =
        quotientBy(static_cast<std::uint64_t>(stretch - 1), run.reciprocal) + 1;
    const std::int32_t covered = static_cast<std::int32_t>(begun) * run.unit;
    remaining -= covered;
    at += covered;
    count.units += begun;
    if ((run.bands & kNightWeekendBit) != 0) {
        count.nightWeekend += begun;
        count.touchesNightWeekend = true;
    }
    if ((run.bands & kLateNightBit) != 0) {
        count.lateNight += begun;
        count.touchesLateNight = true;
    }
}

// Parts of a day, in seconds after midnight, end exclusive.
struct Window {
    std::int32_t from;
    std::int32_t to;
};
constexpr Window kWeekdayNightWeekend[] = {{0, 28800}, {79200, kDaySeconds}};
constexpr Window kLateNight[] = {{0, 28800}, {82800, kDaySeconds}};

template <std::size_t N>
std::uint32_t secondsIn(std::int32_t from, std::int32_t to, const Window (&windows)[N]) {
    std::int32_t seconds = 0;
    for (const Window& w : windows) {
        seconds += std::max(0, std::min(to, w.to) - std::max(from, w.from));
    }
    return static_cast<std::uint32_t>(seconds);
}

}  // namespace

const platform::SjisText& distanceBandName(int band) noexcept {
    return bandNames()[band];
}

TariffEra telephoneTariffEra(std::int16_t year, std::int16_t month, std::int16_t day) noexcept {
    return detail::eraOn(year, month, day, kEraStarts, TariffEra::Before1993);
}

RatePeriod ratePeriod(int hour, DayType dayType) noexcept {
    return periodOfHour(hour, dayType);
}

std::uint16_t unitHalfSeconds(std::int16_t distanceBand, TariffEra era,
                              RatePeriod period) noexcept {
    const UnitRow* row = findUnitRow(distanceBand, era);
    return row == nullptr ? 0 : row->halfSeconds[static_cast<int>(period)];
}

CallTimeSplit splitCallTime(std::int32_t startSeconds, std::int32_t endSeconds,
                            DayType startDayType, DayType nextDayType,
                            std::int16_t distanceBand) noexcept {
    CallTimeSplit split{};
    if (!isTimeOfDay(startSeconds) || !isTimeOfDay(endSeconds)) return split;

    const bool pastMidnight = startSeconds > endSeconds;
    const std::int32_t startDayEnd = pastMidnight ? kDaySeconds : endSeconds;
    split.startDaySeconds = static_cast<std::uint32_t>(startDayEnd - startSeconds);
    split.nextDaySeconds = pastMidnight ? static_cast<std::uint32_t>(endSeconds) : 0;
    if (distanceBand == static_cast<std::int16_t>(DistanceBand::Free)) return split;

    split.startDayNightWeekendSeconds =
        startDayType != DayType::Weekday
            ? split.startDaySeconds
            : secondsIn(startSeconds, startDayEnd, kWeekdayNightWeekend);
    split.startDayLateNightSeconds = secondsIn(startSeconds, startDayEnd, kLateNight);
    if (pastMidnight) {
        split.nextDayNightWeekendSeconds = nextDayType != DayType::Weekday
                                               ? split.nextDaySeconds
                                               : secondsIn(0, endSeconds, kWeekdayNightWeekend);
        split.nextDayLateNightSeconds = secondsIn(0, endSeconds, kLateNight);
    }
    return split;
}

namespace {

// The walk through a call unit by unit, hour by hour: `onHour(nextDay, hour, begun)` learns
// how many units began in each hour, for an explanation of the charge; the charge itself does
// not depend on it.
template <typename OnHour>
CallCharge walkCallUnits(std::int32_t startSeconds, std::uint32_t startDaySeconds,
                         std::uint32_t nextDaySeconds, std::int16_t distanceBand, TariffEra era,
                         DayType startDayType, DayType nextDayType, OnHour&& onHour) {
    CallCharge charge{};
    const UnitRow* row = findUnitRow(distanceBand, era);
    if (row == nullptr) return charge;
    const std::uint64_t* reciprocals = kReciprocals.of[row - kUnitTable];
    if (!isTimeOfDay(startSeconds) ||
        startDaySeconds > static_cast<std::uint32_t>(kDaySeconds - startSeconds) ||
        nextDaySeconds >= static_cast<std::uint32_t>(kDaySeconds)) {
        return charge;
    }

    // Half-seconds throughout; the bounds above keep every value well inside 32 bits.
    int hour = startSeconds / 3600;
    std::int32_t position = (startSeconds % 3600) * 2;  // into the hour
    std::int32_t remaining = static_cast<std::int32_t>(startDaySeconds) * 2;
    const std::uint8_t* hours = kHours.of[hourTableRow(startDayType)];
    bool onNextDay = false;
    std::uint32_t units = 0;
    std::uint32_t nightWeekendUnits = 0;
    std::uint32_t lateNightUnits = 0;
    bool touchesNightWeekend = false;
    bool touchesLateNight = false;

    // One pass per hour: the unit length and both bands are fixed by the hour in which a
    // unit begins, so the units of an hour are counted at once. Within 0..86399 the walk on the
    // next day ends before its own midnight, so `hour` never reaches 24 there while time remains.
    while (remaining > 0 && hour < 24) {
        const std::uint8_t facts = hours[hour];
        const std::int32_t unit = row->halfSeconds[facts & kPeriodBits];
        // Units begin in this hour while time remains and the hour is not over: as many as
        // the shorter of the two stretches needs, each begun unit counted whole. stretch - 1
        // is below an hour, which the reciprocal divides exactly.
        const std::int32_t toHourEnd = kHourHalfSeconds - position;
        const std::int32_t stretch = std::min(remaining, toHourEnd);
        const std::uint64_t below = static_cast<std::uint64_t>(stretch - 1);
        const std::uint32_t begun =
            stretch > 0 ? quotientBy(below, reciprocals[facts & kPeriodBits]) + 1 : 0;
        remaining -= static_cast<std::int32_t>(begun) * unit;
        position += static_cast<std::int32_t>(begun) * unit;
        units += begun;
        if (begun != 0) onHour(onNextDay, hour, begun);
        if ((facts & kNightWeekendBit) != 0) {
            nightWeekendUnits += begun;
            touchesNightWeekend = true;
        }
        if ((facts & kLateNightBit) != 0) {
            lateNightUnits += begun;
            touchesLateNight = true;
        }
        if (position < kHourHalfSeconds) break;
        position -= kHourHalfSeconds;
        ++hour;

        // Only the start day's midnight is carried over; a call is at most one day long.
        if (hour == 24 && !onNextDay) {
            hour = 0;
            charge.startDayCharge = units * kYenPerUnit;
            charge.startDayNightWeekendCharge = nightWeekendUnits * kYenPerUnit;
            charge.startDayLateNightCharge = lateNightUnits * kYenPerUnit;
            charge.touchesNightWeekend = touchesNightWeekend ? 1 : 0;
            charge.touchesLateNight = touchesLateNight ? 1 : 0;
            units = nightWeekendUnits = lateNightUnits = 0;
            hours = kHours.of[hourTableRow(nextDayType)];
            onNextDay = true;
            // The last start-day unit has already paid for `position` of the next day.
            remaining = static_cast<std::int32_t>(nextDaySeconds) * 2 - position;
        }
    }

    if (onNextDay) {
        charge.nextDayCharge = units * kYenPerUnit;
        charge.nextDayNightWeekendCharge = nightWeekendUnits * kYenPerUnit;
        charge.nextDayLateNightCharge = lateNightUnits * kYenPerUnit;
    } else {
        charge.startDayCharge = units * kYenPerUnit;
        charge.startDayNightWeekendCharge = nightWeekendUnits * kYenPerUnit;
        charge.startDayLateNightCharge = lateNightUnits * kYenPerUnit;
        charge.touchesNightWeekend = touchesNightWeekend ? 1 : 0;
        charge.touchesLateNight = touchesLateNight ? 1 : 0;
    }
    return charge;
}

}  // namespace

CallCharge computeCallCharge(std::int32_t startSeconds, std::uint32_t startDaySeconds,
                             std::uint32_t nextDaySeconds, std::int16_t distanceBand, TariffEra era,
                             DayType startDayType, DayType nextDayType) noexcept {
    return walkCallUnits(startSeconds, startDaySeconds, nextDaySeconds, distanceBand, era,
                         startDayType, nextDayType, [](bool, int, std::uint32_t) {});
}

CallCharge computeCallCharge(std::int32_t startSeconds, std::uint32_t startDaySeconds,
                             std::uint32_t nextDaySeconds, std::int16_t distanceBand, TariffEra era,
                             DayType startDayType, DayType nextDayType, CallUnits& units) noexcept {
    units = CallUnits{};
    return walkCallUnits(startSeconds, startDaySeconds, nextDaySeconds, distanceBand, era,
                         startDayType, nextDayType,
                         [&](bool nextDay, int hour, std::uint32_t begun) {
                             std::uint16_t& n = units.begun[nextDay ? 1 : 0][hour];
                             n = static_cast<std::uint16_t>(n + begun);
                         });
}

CallDays callDaysOf(std::int16_t distanceBand, TariffEra era, DayType startDayType,
                    DayType nextDayType) noexcept {
    CallDays days{};
    days.free = distanceBand == static_cast<std::int16_t>(DistanceBand::Free);
    const int row = unitRowIndex(distanceBand, era);
    // A band without units still has band seconds: any row's stretches give them.
    const auto& runs = kDayRuns.of[row < 0 ? 0 : row];
    days.startDay = &runs[hourTableRow(startDayType)];
    days.nextDay = &runs[hourTableRow(nextDayType)];
    days.charged = row >= 0;
    return days;
}

namespace {

// The figures of a call that ends on its start day; a band is touched when its units cost.
void putStartDay(const CallOnStartDay& call, CallTimeSplit& split, CallCharge& charge) {
    split.startDaySeconds = call.seconds;
    split.startDayNightWeekendSeconds = call.nightWeekendSeconds;
    split.startDayLateNightSeconds = call.lateNightSeconds;
    charge.startDayCharge = call.yen;
    charge.startDayNightWeekendCharge = call.nightWeekendYen;
    charge.startDayLateNightCharge = call.lateNightYen;
    charge.touchesNightWeekend = call.nightWeekendYen != 0 ? 1 : 0;
    charge.touchesLateNight = call.lateNightYen != 0 ? 1 : 0;
}

}  // namespace

void splitAndChargeCall(const CallDays& days, std::int32_t startSeconds, std::int32_t endSeconds,
                        CallTimeSplit& split, CallCharge& charge) noexcept {
    split = CallTimeSplit{};
    charge = CallCharge{};
    if (!isTimeOfDay(startSeconds) || !isTimeOfDay(endSeconds)) return;
    // Most calls lie within one stretch: every second of them and every unit in its bands.
    CallInOneRun one;
    if (chargeInOneRun(days, startSeconds, endSeconds, one)) {
        putStartDay(
            {one.seconds, one.nightWeekend ? one.seconds : 0, one.lateNight ? one.seconds : 0,
             one.yen, one.nightWeekend ? one.yen : 0, one.lateNight ? one.yen : 0},
            split, charge);
        return;
    }
    CallOnStartDay two;
    if (chargeInTwoRuns(days, startSeconds, endSeconds, two)) {
        putStartDay(two, split, charge);
        return;
    }
    detail::walkCall(days, startSeconds, endSeconds, split, charge);
}

// The walk below for two stretches, where its loop would end: the seconds of the call in each,
// the units begun in the first up to its end, then those in the second up to the call's end.
bool chargeInTwoRuns(const CallDays& days, std::int32_t startSeconds, std::int32_t endSeconds,
                     CallOnStartDay& call) noexcept {
    if (startSeconds > endSeconds || days.free) return false;
    const DayRuns& day = *days.startDay;
    const int i = day.runOfHour[static_cast<std::uint32_t>(startSeconds) / 3600];
    const std::int32_t from = startSeconds * 2;  // half-seconds of the day
    const std::int32_t to = endSeconds * 2;
    const DayRun& first = day.runs[i];
    if (to <= first.to || i + 1 >= day.count) return false;
    const DayRun& second = day.runs[i + 1];
    if (to > second.to) return false;

    const std::int32_t firstPart = first.to - from;
    const std::int32_t secondPart = to - first.to;
    const bool nightWeekend[] = {(first.bands & kNightWeekendBit) != 0,
                                 (second.bands & kNightWeekendBit) != 0};
    const bool lateNight[] = {(first.bands & kLateNightBit) != 0,
                              (second.bands & kLateNightBit) != 0};
    std::uint32_t begun[] = {0, 0};
    if (days.charged) {
        // What the first stretch's units leave of the call ends in the second, at or before its
        // end. A last unit that runs past midnight is paid on the start day, as the call ends
        // there.
        begun[0] = quotientBy(static_cast<std::uint64_t>(firstPart - 1), first.reciprocal) + 1;
        const std::int32_t remaining = to - from - static_cast<std::int32_t>(begun[0]) * first.unit;
        if (remaining > 0)
            begun[1] = quotientBy(static_cast<std::uint64_t>(remaining - 1), second.reciprocal) + 1;
    }
    call.seconds = static_cast<std::uint32_t>(endSeconds - startSeconds);
    call.nightWeekendSeconds = static_cast<std::uint32_t>(
        ((nightWeekend[0] ? firstPart : 0) + (nightWeekend[1] ? secondPart : 0)) / 2);
    call.lateNightSeconds = static_cast<std::uint32_t>(
        ((lateNight[0] ? firstPart : 0) + (lateNight[1] ? secondPart : 0)) / 2);
    call.yen = (begun[0] + begun[1]) * kYenPerUnit;
    call.nightWeekendYen =
        ((nightWeekend[0] ? begun[0] : 0) + (nightWeekend[1] ? begun[1] : 0)) * kYenPerUnit;
    call.lateNightYen =
        ((lateNight[0] ? begun[0] : 0) + (lateNight[1] ? begun[1] : 0)) * kYenPerUnit;
    return true;
}

void detail::walkCall(const CallDays& days, std::int32_t startSeconds, std::int32_t endSeconds,
                      CallTimeSplit& split, CallCharge& charge) noexcept {
    const bool pastMidnight = startSeconds > endSeconds;
    const std::int32_t startDayEnd = pastMidnight ? kDaySeconds : endSeconds;
    split.startDaySeconds = static_cast<std::uint32_t>(startDayEnd - startSeconds);
    split.nextDaySeconds = pastMidnight ? static_cast<std::uint32_t>(endSeconds) : 0;
    if (days.free) return;
    const DayRuns& startDay = *days.startDay;

    // The start day, stretch by stretch of hours alike: the seconds of the call in each band,
    // and the units that begin in it, each as long and in the same bands, counted at once as
    // the hour walk counts an hour's. The units may run past the call's end, into later
    // stretches, and past midnight.
    std::int32_t from = startSeconds * 2;  // half-seconds of the day
    const std::int32_t to = startDayEnd * 2;
    std::int32_t at = from;  // where the next unit begins
    std::int32_t remaining = days.charged ? to - from : 0;
    std::int32_t nightWeekendHalves = 0;
    std::int32_t lateNightHalves = 0;
    UnitCount day{};
    for (int i = startDay.runOfHour[startSeconds / 3600]; i < startDay.count; ++i) {
        const DayRun& run = startDay.runs[i];
        if (from < to) {
            const std::int32_t part = std::min(to, run.to) - from;
            if ((run.bands & kNightWeekendBit) != 0) nightWeekendHalves += part;
            if ((run.bands & kLateNightBit) != 0) lateNightHalves += part;
            from = run.to;
        }
        if (remaining > 0) countUnitsOf(run, at, remaining, day);
        if (from >= to && (remaining <= 0 || at < run.to)) break;
    }
    split.startDayNightWeekendSeconds = static_cast<std::uint32_t>(nightWeekendHalves / 2);
    split.startDayLateNightSeconds = static_cast<std::uint32_t>(lateNightHalves / 2);
    charge.startDayCharge = day.units * kYenPerUnit;
    charge.startDayNightWeekendCharge = day.nightWeekend * kYenPerUnit;
    charge.startDayLateNightCharge = day.lateNight * kYenPerUnit;
    charge.touchesNightWeekend = day.touchesNightWeekend ? 1 : 0;
    charge.touchesLateNight = day.touchesLateNight ? 1 : 0;
    if (!pastMidnight && at < 2 * kDaySeconds) return;

    // The next day; the last start-day unit has paid for its first `at` half-seconds.
    const DayRuns& nextDay = *days.nextDay;
    if (pastMidnight)
        addBandSeconds(nextDay, 0, endSeconds * 2, split.nextDayNightWeekendSeconds,
                       split.nextDayLateNightSeconds);
    if (!days.charged || at < 2 * kDaySeconds) return;
    at -= 2 * kDaySeconds;
    remaining = static_cast<std::int32_t>(split.nextDaySeconds) * 2 - at;
    UnitCount next{};
    for (int i = nextDay.runOfHour[at / kHourHalfSeconds]; i < nextDay.count && remaining > 0;
         ++i) {
        countUnitsOf(nextDay.runs[i], at, remaining, next);
        if (at < nextDay.runs[i].to) break;
    }
    charge.nextDayCharge = next.units * kYenPerUnit;
    charge.nextDayNightWeekendCharge = next.nightWeekend * kYenPerUnit;
    charge.nextDayLateNightCharge = next.lateNight * kYenPerUnit;
}

}  // namespace nuvo
