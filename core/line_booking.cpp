#include "core/line_booking.h"

#include <bit>

#include "core/calendar.h"

namespace nuvo {

using loglines::DateKey;
using loglines::LineResult;

ReadingPeriod readingPeriodOf(const Settings& settings, const CalendarDate& periodStart,
                              const PeriodCalendar& calendar, std::int16_t februaryDays) noexcept {
    ReadingPeriod p{};
    p.startDay = settings.StartDay;
    p.separateAccess = accessMonthSeparate(p.startDay, settings.BillStart != 0);
    p.noOldTariff = settings.NoUseOldNTT != 0;
    p.year = periodStart.year;
    p.month = periodStart.month;
    p.accessYear = calendar.accessYear;
    p.accessMonth = calendar.accessMonth;
    p.periodDays = calendar.periodDays;
    p.accessDays = p.separateAccess ? calendar.accessMonthDays : calendar.periodDays;
    p.februaryDays = februaryDays;
    p.dayType = calendar.dayType;
    p.accessDayType = p.separateAccess ? calendar.accessDayType : calendar.dayType;
    return p;
}

namespace {

// The day before the calendar month `month` of `year` (the mapping's -1), February as the
// reading has it.
DateKey dayBeforeMonth(std::int16_t year, std::int16_t month, std::int16_t februaryDays) {
    if (month == 1) return loglines::dateKey(static_cast<std::int16_t>(year - 1), 12, 31);
    const std::int16_t before = static_cast<std::int16_t>(month - 1);
    return loglines::dateKey(year, before, before == 2 ? februaryDays : monthLength[before - 1]);
}

}  // namespace

DateKey firstDateRead(const ReadingPeriod& p) noexcept {
    const DateKey period =
        p.startDay == 1
            ? dayBeforeMonth(p.year, p.month, p.februaryDays)
            : loglines::dateKey(p.year, p.month, static_cast<std::int16_t>(p.startDay - 1));
    if (!p.separateAccess) return period;
    const DateKey access = dayBeforeMonth(p.accessYear, p.accessMonth, p.februaryDays);
    return access < period ? access : period;
}

DateFacts factsOfDate(const loglines::LineDate& date, const ReadingPeriod& p) noexcept {
    DateFacts f{};
    f.mapped = LineResult::Next;
    f.year = date.year;
    f.month = date.month;
    f.day = date.day;
    // A date that no calendar has (month 13, day 0, 30 February, 31 April) is read and booked
    // nowhere: the mappings would take it for one of their codes (day -2 ends the reading) or
    // for a day nearby (30 February as 1 March), so it neither stops the reading nor tells
    // whether the log goes back beyond the period.
    if (!date.real) return f;
    f.exists = true;
    f.key = loglines::dateKey(date.year, date.month, date.day);

    const std::int16_t year = date.year, month = date.month, day = date.day;
    std::int16_t periodResult = kBeforeRange;
    std::int16_t accessResult = kBeforeRange;
    bool inPeriod = true;
    bool inAccess = true;
    if (p.separateAccess) {
        accessResult =
            dayOfCalendarMonth(p.accessYear, p.accessMonth, year, month, day, p.februaryDays);
        periodResult = dayOfStartDayPeriod(p.year, p.month, year, month, day, p.startDay);
        inAccess = accessResult >= kDayBeforeRange;
        inPeriod = periodResult >= kDayBeforeRange;
        if (!inAccess && !inPeriod) {
            if (periodResult == kAfterRange) f.mapped = LineResult::Stop;
            return f;
        }
    } else {
        periodResult = p.startDay == 1
                           ? dayOfCalendarMonth(p.year, p.month, year, month, day, p.februaryDays)
                           : dayOfStartDayPeriod(p.year, p.month, year, month, day, p.startDay);
        if (periodResult == kAfterRange) f.mapped = LineResult::Stop;
        if (periodResult == kAfterRange || periodResult == kBeforeRange) return f;
    }
    f.booked = true;
    f.mappedInPeriod = inPeriod;
    f.mappedInAccess = inAccess;

    const std::int16_t dayIndex =
        inPeriod ? periodDayIndex(periodResult, p.startDay, p.periodDays) : kBeforeRange;
    const std::int16_t accessIndex = !p.separateAccess ? dayIndex
                                     : inAccess        ? nuvo::accessDayIndex(accessResult)
                                                       : kBeforeRange;
    // Only the period's own days (and the day before) have a day type and a slot.
    f.inPeriod = inPeriod && isDayIndexInside(dayIndex, p.periodDays);
    f.inAccess = inAccess && isDayIndexInside(accessIndex, p.accessDays);
    f.dayIndex = dayIndex;
    f.accessIndex = accessIndex;
    if (f.inAccess && accessIndex != kDayBeforeRange) {
        f.accessCharged = true;
        f.accessDayType = p.accessDayType[accessIndex];
        f.accessDay = accessDayOf(year, month, day, f.accessDayType);
    }
    if (f.inPeriod) {
        // The day before the period counts as a weekday, and so does the day after it.
        f.startDayType = dayIndex >= 0 ? p.dayType[dayIndex] : DayType::Weekday;
        f.nextDayType = dayIndex < p.periodDays - 1 ? p.dayType[dayIndex + 1] : DayType::Weekday;
        f.era = p.noOldTariff ? TariffEra::From1993 : telephoneTariffEra(year, month, day);
        for (std::int16_t band = 0; band < kDistanceBandCount; ++band)
            f.callDays[band] = callDaysOf(band, f.era, f.startDayType, f.nextDayType);
    }
    return f;
}

std::int16_t noOlderDataAfter(const ReadingPeriod& p, const DateFacts& date) noexcept {
    if (!date.booked) return -1;
    // Older data exists only when the line lies in the access month alone and that month is
    // the older one (it is the period's own month), or in the period alone and the access
    // month is the later one.
    if (!p.separateAccess || (date.mappedInPeriod && date.mappedInAccess)) return 1;
    if (p.accessMonth == p.month) return date.mappedInAccess ? 0 : 1;
    return date.mappedInAccess ? 1 : 0;
}

const DateFacts& DateCache::refresh(const unsigned char* line, std::size_t size,
                                    const ReadingPeriod& p, const loglines::DateBytes& bytes) {
    facts_ = factsOfDate(loglines::dateOf(line, size), p);
    // Only a date of plain digits is remembered: its three numbers then depend on its bytes alone.
    valid_ = loglines::isPlainDate(line);
    bytes_ = bytes;
    return facts_;
}

void HostIndex::rebuild(const HostTable& table) {
    std::memset(slots_, -1, sizeof slots_);
    const int used = usedSlots(table);
    for (int slot = 0; slot < used; ++slot) {
        const char* name = table.hosts[slot].name;
        const std::uint64_t key = keyOf(name);
        std::size_t at = bucketOf(key);
        while (slots_[at] >= 0 && !sameName(table.hosts[slots_[at]].name, name))
            at = (at + 1) % kBuckets;
        if (slots_[at] < 0) {
            slots_[at] = static_cast<std::int8_t>(slot);
            keys_[at] = key;
        }
    }
}

namespace {

void addSeconds(HostTally& tally, int day, std::uint32_t seconds, std::uint32_t nightWeekend,
                std::uint32_t lateNight) {
    tally.secondsByDay[day] += seconds;
    tally.secondsTotal += seconds;
    tally.nightWeekendSeconds += nightWeekend;
    tally.lateNightSeconds += lateNight;
}

void addCharge(HostTally& tally, int day, std::uint32_t yen, std::uint32_t nightWeekend,
               std::uint32_t lateNight) {
    tally.chargeByDay[day] += yen;
    tally.chargeTotal += yen;
    tally.nightWeekendCharge += nightWeekend;
    tally.lateNightCharge += lateNight;
}

// The call's split and charge into the tally: the start day's part when it is the period's,
// the next day's when that is the period's.
void addTelephone(HostTally& tally, std::int16_t dayIndex, const ReadingPeriod& p,
                  const CallTimeSplit& split, const CallCharge& charge) {
    using detail::plusOne;
    if (dayIndex >= 0) {
        tally.countByDay[dayIndex] = plusOne(tally.countByDay[dayIndex]);
        tally.countTotal = plusOne(tally.countTotal);
        addSeconds(tally, dayIndex, split.startDaySeconds, split.startDayNightWeekendSeconds,
                   split.startDayLateNightSeconds);
        if (charge.touchesNightWeekend != 0)
            tally.nightWeekendCount = plusOne(tally.nightWeekendCount);
        if (charge.touchesLateNight != 0) tally.lateNightCount = plusOne(tally.lateNightCount);
        addCharge(tally, dayIndex, charge.startDayCharge, charge.startDayNightWeekendCharge,
                  charge.startDayLateNightCharge);
    }
    // A call that ends on its start day has nothing on the next (its last unit's run past
    // midnight is paid on the start day).
    if (dayIndex < p.periodDays - 1 && split.nextDaySeconds != 0) {
        addSeconds(tally, dayIndex + 1, split.nextDaySeconds, split.nextDayNightWeekendSeconds,
                   split.nextDayLateNightSeconds);
        addCharge(tally, dayIndex + 1, charge.nextDayCharge, charge.nextDayNightWeekendCharge,
                  charge.nextDayLateNightCharge);
    }
}

}  // namespace

void setCallObserver(CallObserver observer, void* context) noexcept {
    detail::callObserver = observer;
    detail::callObserverContext = context;
}

namespace detail {

void bookTelephoneWalked(std::int32_t startSeconds, std::int32_t endSeconds, const DateFacts& date,
                         std::int16_t band, const ReadingPeriod& p, HostTally& tally) {
    CallOnStartDay two;
    if (date.dayIndex >= 0 && band >= 0 && band < kDistanceBandCount &&
        chargeInTwoRuns(date.callDays[band], startSeconds, endSeconds, two)) {
        const int day = date.dayIndex;
        tally.countByDay[day] = plusOne(tally.countByDay[day]);
        tally.countTotal = plusOne(tally.countTotal);
        addSeconds(tally, day, two.seconds, two.nightWeekendSeconds, two.lateNightSeconds);
        if (two.nightWeekendYen != 0) tally.nightWeekendCount = plusOne(tally.nightWeekendCount);
        if (two.lateNightYen != 0) tally.lateNightCount = plusOne(tally.lateNightCount);
        addCharge(tally, day, two.yen, two.nightWeekendYen, two.lateNightYen);
        return;
    }
    CallTimeSplit split{};
    CallCharge charge{};
    if (band >= 0 && band < kDistanceBandCount)
        walkCall(date.callDays[band], startSeconds, endSeconds, split, charge);
    else
        splitAndChargeCall(callDaysOf(band, date.era, date.startDayType, date.nextDayType),
                           startSeconds, endSeconds, split, charge);
    addTelephone(tally, date.dayIndex, p, split, charge);
}

void bookCallTold(std::int32_t startSeconds, std::int32_t endSeconds, const DateFacts& date,
                  const HostEntry& host, int slot, const ReadingPeriod& p, BookingTarget& target) {
    HostTally& tally = target.tallies[slot];
    const bool observed = callObserver != nullptr;
    AccessChargeNote access{};
    CallUnits units{};

    const std::int16_t accessIndex = date.accessIndex;
    const bool accessCharged =
        date.inAccess && host.billingType != 0 && accessIndex != kDayBeforeRange;
    std::uint32_t accessYen = 0;
    if (accessCharged && target.deferred != nullptr) {
        // Unobserved, a part of the log: charged in order with the usage before it.
        target.deferred[target.deferredCount++] =
            DeferredAccessCall{startSeconds, endSeconds, host.billingType,
                               static_cast<std::int8_t>(slot), static_cast<std::int8_t>(accessIndex)};
    } else if (accessCharged) {
        accessYen =
            computeAccessCharge(startSeconds, endSeconds, host.billingType, date.year, date.month,
                                date.day, date.accessDayType, *target.usage, access);
        tally.accessChargeByDay[accessIndex] += accessYen;
        tally.accessChargeTotal += accessYen;
    }
    CallTimeSplit split{};
    CallCharge charge{};
    if (date.inPeriod) {
        // The observer is told the units of every hour: the two functions themselves.
        const std::int16_t band = host.distanceBand;
        split = splitCallTime(startSeconds, endSeconds, date.startDayType, date.nextDayType, band);
        charge = computeCallCharge(startSeconds, split.startDaySeconds, split.nextDaySeconds, band,
                                   date.era, date.startDayType, date.nextDayType, units);
        addTelephone(tally, date.dayIndex, p, split, charge);
    }
    if (observed) {
        const BookedCall call{slot,       &host,         &date,     startSeconds,
                              endSeconds, accessCharged, accessYen, date.inPeriod,
                              split,      charge,        &access,   &units};
        callObserver(call, callObserverContext);
    }
}

}  // namespace detail

}  // namespace nuvo
