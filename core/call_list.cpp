/*
 * Lists the calls of one period by listening in on the reading that computes its totals. An
 * observer copies each booked call into the list and splits its connect time into stretches of one
 * rate. Once the reading is done, a second pass over the list names the days, works out which part
 * of each call the period takes and what falls in the discount service's base, drops the calls
 * that gave nothing, and keeps a running total. That pass needs the calendar the reading leaves
 * behind, so the two cannot be merged.
 */
#include "core/call_list.h"

#include <algorithm>

#include "core/line_booking.h"
#include "core/period_series.h"
#include "tariffs/access_period.h"
#include "tariffs/discount.h"

namespace nuvo {

namespace {

constexpr std::int32_t kHourSeconds = 3600;

// The stretches of the call's connect time on each of its two days, hour by hour: the rate of
// an hour is the one its units are priced by, the units those the walk of the charge counted.
std::uint8_t stretchesOf(const CallEntry& e, const CallUnits& units,
                         RateStretch (&out)[kMostRateStretches]) {
    int n = 0;
    for (std::uint8_t day = 0; day < 2; ++day) {
        const std::uint32_t seconds = day == 0 ? e.split.startDaySeconds : e.split.nextDaySeconds;
        // Without this a day with no seconds would still visit hour 0, as (0 - 1) / 3600 truncates
        // to 0, and add an empty stretch.
        if (seconds == 0) continue;
        const std::int32_t from = day == 0 ? e.startSeconds : 0;
        const std::int32_t to = from + static_cast<std::int32_t>(seconds);
        const DayType type = day == 0 ? e.startDayType : e.nextDayType;
        // The end is exclusive: a call that stops at 10:00:00 sharp does not touch hour 10.
        for (int hour = from / kHourSeconds; hour <= (to - 1) / kHourSeconds && hour < 24; ++hour) {
            const RatePeriod period = ratePeriod(hour, type);
            // The overlap of call and hour: from 9:50 to 10:05 (35400 to 36300) gives 600 seconds
            // in hour 9 and 300 in hour 10.
            const std::int32_t inHour =
                std::min(to, (hour + 1) * kHourSeconds) - std::max(from, hour * kHourSeconds);
            // Only adjoining hours of the same day and rate are merged; a rate that comes back
            // after another one, or after midnight, opens a new stretch.
            const bool goesOn = n > 0 && out[n - 1].day == day && out[n - 1].period == period &&
                                out[n - 1].toHour + 1 == hour;
            if (!goesOn) {
                if (n == kMostRateStretches) return static_cast<std::uint8_t>(n);
                out[n++] = RateStretch{day, period, static_cast<std::uint8_t>(hour),
                                       static_cast<std::uint8_t>(hour),
                                       unitHalfSeconds(e.distanceBand, e.era, period), 0, 0};
            }
            RateStretch& s = out[n - 1];
            s.toHour = static_cast<std::uint8_t>(hour);
            s.units = static_cast<std::uint16_t>(s.units + units.begun[day][hour]);
            s.seconds += static_cast<std::uint32_t>(inHour);
        }
    }
    return static_cast<std::uint8_t>(n);
}

// Takes each call as it is booked.
void collect(const BookedCall& call, void* context) {
    CallList& list = *static_cast<CallList*>(context);
    // A full list drops the call but lets the reading run on, so the period's calendar and totals
    // still come out whole.
    if (list.count >= kCallListCapacity) {
        list.truncated = true;
        return;
    }
    CallEntry& e = list.calls[list.count++];
    // The list may hold an earlier period's calls; clearing the entry also leaves the parts not
    // charged at zero, which the later sums rely on.
    e = CallEntry{};
    const DateFacts& date = *call.date;
    e.slot = static_cast<std::int16_t>(call.slot);
    e.year = date.year;
    e.month = date.month;
    e.day = date.day;
    e.startSeconds = call.startSeconds;
    e.endSeconds = call.endSeconds;
    e.distanceBand = call.host->distanceBand;
    e.billingType = call.host->billingType;
    e.era = date.era;
    e.inPeriod = call.telephoneCharged;
    e.dayIndex = date.dayIndex;
    e.accessCharged = call.accessCharged;
    e.accessIndex = date.accessIndex;
    if (call.telephoneCharged) {
        e.startDayType = date.startDayType;
        e.nextDayType = date.nextDayType;
        e.split = call.split;
        e.charge = call.charge;
        // Has to come last: the stretches are worked out from the split, day types, start, band
        // and era already set in the entry.
        e.stretchCount = stretchesOf(e, *call.units, e.stretches);
    }
    if (call.accessCharged) {
        e.accessYen = call.accessYen;
        e.access = *call.access;
    }
}

// The part of the call's booked charge and seconds in the service's base.
void takeServiceBase(ServiceBase base, const HostEntry& host, CallEntry& e) {
    // Reads the booked flags and booked sums, so the caller settles those first. A day outside the
    // period adds nothing to either part.
    const std::uint32_t nightWeekendYen =
        (e.booked[0] ? e.charge.startDayNightWeekendCharge : 0) +
        (e.booked[1] ? e.charge.nextDayNightWeekendCharge : 0);
    const std::uint32_t nightWeekendSeconds =
        (e.booked[0] ? e.split.startDayNightWeekendSeconds : 0) +
        (e.booked[1] ? e.split.nextDayNightWeekendSeconds : 0);
    const std::uint32_t lateNightYen = (e.booked[0] ? e.charge.startDayLateNightCharge : 0) +
                                       (e.booked[1] ? e.charge.nextDayLateNightCharge : 0);
    const std::uint32_t lateNightSeconds = (e.booked[0] ? e.split.startDayLateNightSeconds : 0) +
                                           (e.booked[1] ? e.split.nextDayLateNightSeconds : 0);
    switch (base) {
        case ServiceBase::None:
            break;
        case ServiceBase::NonLocalCalls:
            if (host.distanceBand != 0) {
                e.serviceYen = e.bookedCharge;
                e.serviceSeconds = e.bookedSeconds;
            }
            break;
        case ServiceBase::NightWeekendPart:
            e.serviceYen = nightWeekendYen;
            e.serviceSeconds = nightWeekendSeconds;
            break;
        case ServiceBase::TargetCalls:
            if (host.discountTarget != 0) {
                e.serviceYen = e.bookedCharge;
                e.serviceSeconds = e.bookedSeconds;
            }
            break;
        case ServiceBase::TargetLateNightPart:
            if (host.discountTarget != 0) {
                e.serviceYen = lateNightYen;
                e.serviceSeconds = lateNightSeconds;
            }
            break;
    }
}

// An index of -1 or one past the last day lies outside the names that were filled in, and is
// answered without reading the array.
DayName nameAt(const DayName (&names)[kDaySlots], int index, int days) {
    return index >= 0 && index < days ? names[index] : DayName::OutsideCalendar;
}

}  // namespace

int listPeriodCalls(const Settings& settings, const HostTable& table, const CalendarDate& today,
                    int monthOffset, CallList& out) {
    static PeriodSeries series;
    // The count is reset before the observer is set, since the observer appends at it.
    out.count = 0;
    out.truncated = false;
    out.service = settings.Service;
    setCallObserver(collect, &out);
    computePeriodSeries(settings, table, today, -monthOffset, 1, series);
    // The observer holds a pointer to the caller's list, so it is removed as soon as the reading
    // ends.
    setCallObserver(nullptr, nullptr);
    out.periodStart = series.periodStart[0];
    out.calendar = series.totals[0].calendar;

    // The names of the days, by the calendars the reading charged with; February as it was.
    const PeriodCalendar& c = out.calendar;
    const bool separate = accessMonthSeparate(settings.StartDay, settings.BillStart != 0);
    // February's length is shared by the whole process, and naming the days depends on it. It is
    // set for each calendar's own year in turn and put back afterwards.
    const std::int16_t february = monthLength[1];
    DayName names[kDaySlots];
    DayName accessNames[kDaySlots];
    setFebruaryFor(out.periodStart.year);
    markDayNames(settings.StartDay, out.periodStart.year, out.periodStart.month, names);
    if (separate) {
        setFebruaryFor(c.accessYear);
        markDayNames(1, c.accessYear, c.accessMonth, accessNames);
    }
    monthLength[1] = february;

    const std::int16_t refYear = separate ? c.accessYear : out.periodStart.year;
    const std::int16_t refMonth = separate ? c.accessMonth : out.periodStart.month;
    const bool from1996 =
        accessTariffEra(refYear, refMonth, out.periodStart.day) == AccessTariffEra::From1996;
    const ServiceBase base = serviceBase(settings.Service);
    std::uint32_t running = 0;
    int kept = 0;
    for (int i = 0; i < out.count; ++i) {
        CallEntry& e = out.calls[i];
        if (e.inPeriod) {
            // In a period of 31 days, a call with index -1 books only its next day, and one with
            // index 30 only its start day.
            e.booked[0] = e.dayIndex >= 0;
            e.booked[1] = e.dayIndex < c.periodDays - 1;
            e.startDayName = nameAt(names, e.dayIndex, c.periodDays);
            e.nextDayName = nameAt(names, e.dayIndex + 1, c.periodDays);
            // A call begun on the day before brings its seconds and charge after midnight, but is
            // not counted as a call.
            e.counted = e.booked[0];
            e.bookedSeconds = (e.booked[0] ? e.split.startDaySeconds : 0) +
                              (e.booked[1] ? e.split.nextDaySeconds : 0);
            e.bookedCharge = (e.booked[0] ? e.charge.startDayCharge : 0) +
                             (e.booked[1] ? e.charge.nextDayCharge : 0);
        }
        if (e.accessCharged) {
            // The access index counts from the 1st when the access month is separate, and
            // otherwise from the period's start, so it needs the matching names.
            e.accessDayName = separate ? nameAt(accessNames, e.accessIndex, c.accessMonthDays)
                                       : nameAt(names, e.accessIndex, c.periodDays);
        }
        // A call the period took nothing of is not one of its calls.
        if (!e.counted && e.bookedSeconds == 0 && e.bookedCharge == 0 && !e.accessCharged)
            continue;
        e.monthlyFee = monthlyFeeOf(e.billingType, from1996);
        takeServiceBase(base, table.hosts[e.slot], e);
        // Calls skipped above carry no charge, so leaving them out does not disturb the total. In
        // a truncated list it covers the listed calls only.
        running += e.bookedCharge + e.accessYen;
        e.runningTotal = running;
        // Closes the gaps in place and keeps the order; kept never runs ahead of i, so no entry is
        // overwritten before it is read.
        if (kept != i) out.calls[kept] = e;
        ++kept;
    }
    out.count = kept;
    return 1;
}

}  // namespace nuvo
