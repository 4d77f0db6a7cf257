/*
 * Adds the tallies of the selected hosts into one set of period totals, then derives the daily
 * maxima, the selection summary and the fixed fees from them. computePeriodTotals runs this on the
 * process-wide register and tallies, while sumPeriodTotals takes them as arguments. The
 * discount-target sums can also be redone alone by sumDiscountTargets. Both routes add through
 * addDiscountTarget, so they count a host in the same way.
 */
#include "core/totals.h"

#include <algorithm>

#include "core/calendar.h"
#include "core/run_state.h"
#include "tariffs/access_period.h"

namespace nuvo {

namespace {

void addDiscountTarget(PeriodTotals& totals, const HostTally& tally) {
    totals.discountTargetCharge += tally.chargeTotal;
    totals.discountTargetSeconds += tally.secondsTotal;
    // The addition is carried out in int and cut back to 16 bits, so 65535 + 1 would be stored as
    // 0. The other call counts here behave alike.
    totals.discountTargetCount =
        static_cast<std::uint16_t>(totals.discountTargetCount + tally.countTotal);
    totals.discountTargetLateNightCharge += tally.lateNightCharge;
    totals.discountTargetLateNightSeconds += tally.lateNightSeconds;
    totals.discountTargetLateNightCount =
        static_cast<std::uint16_t>(totals.discountTargetLateNightCount + tally.lateNightCount);
}

void addHost(PeriodTotals& totals, const HostEntry& host, const HostTally& tally) {
    for (int day = 0; day < kDaySlots; ++day) {
        totals.chargeByDay[day] += tally.chargeByDay[day];
        totals.accessChargeByDay[day] += tally.accessChargeByDay[day];
        totals.secondsByDay[day] += tally.secondsByDay[day];
        totals.countByDay[day] =
            static_cast<std::uint16_t>(totals.countByDay[day] + tally.countByDay[day]);
    }
    totals.chargeTotal += tally.chargeTotal;
    totals.accessChargeTotal += tally.accessChargeTotal;
    totals.secondsTotal += tally.secondsTotal;
    totals.countTotal = static_cast<std::uint16_t>(totals.countTotal + tally.countTotal);
    totals.nightWeekendCharge += tally.nightWeekendCharge;
    totals.nightWeekendSeconds += tally.nightWeekendSeconds;
    totals.nightWeekendCount =
        static_cast<std::uint16_t>(totals.nightWeekendCount + tally.nightWeekendCount);

    // The categories overlap: a target host with a nonzero distance band is added to the non-local
    // sums and to the discount-target sums as well as to the overall totals.
    if (host.distanceBand != 0) {
        totals.nonLocalCharge += tally.chargeTotal;
        totals.nonLocalSeconds += tally.secondsTotal;
        totals.nonLocalCount = static_cast<std::uint16_t>(totals.nonLocalCount + tally.countTotal);
    }
    if (host.discountTarget != 0) addDiscountTarget(totals, tally);
}

// Every slot takes part, also those beyond the period's last day: they hold 0.
template <typename Value>
Value largestOf(const Value (&byDay)[kDaySlots]) {
    return *std::max_element(std::begin(byDay), std::end(byDay));
}

}  // namespace

int computePeriodTotals(const Settings& settings, const CalendarDate& periodStart,
                        PeriodTotals& totals) {
    sumPeriodTotals(settings, periodStart, state::hostTable, state::hostTallies, totals,
                    aggregatedHost);
    return 1;
}

void sumPeriodTotals(const Settings& settings, const CalendarDate& periodStart,
                     const HostTable& table, const HostTally (&tallies)[kHostCapacity],
                     PeriodTotals& totals, AggregatedHost& aggregated) {
    // The calendar is set aside because the next assignment clears the whole record, and nothing
    // here could rebuild it.
    const PeriodCalendar calendar = totals.calendar;
    totals = PeriodTotals{};
    totals.calendar = calendar;

    const int used = usedSlots(table);
    int selectedCount = 0;
    for (int slot = 0; slot < used; ++slot) {
        const HostEntry& host = table.hosts[slot];
        if (host.selected == 0) continue;
        // Holds the last selected slot seen so far. With five used slots and only slot 3 selected,
        // it ends as 3 with a count of 1, and none of the branches below replaces it.
        aggregated = static_cast<AggregatedHost>(slot);
        ++selectedCount;
        addHost(totals, host, tallies[slot]);
    }

    // The maxima come from the summed days, not from the hosts' own peaks: 100 and 50 yen on one
    // day and 80 on another give 150. They must therefore follow the loop.
    totals.maxChargeByDay = largestOf(totals.chargeByDay);
    totals.maxAccessChargeByDay = largestOf(totals.accessChargeByDay);
    totals.maxSecondsByDay = largestOf(totals.secondsByDay);
    totals.maxCountByDay = largestOf(totals.countByDay);

    // "All" is tested first, so an empty register and a single selected host both give 64.
    if (selectedCount == used) {
        aggregated = kAllHostsSelected;
    } else if (selectedCount > 1) {
        aggregated = kSeveralHostsSelected;
    } else if (selectedCount == 0) {
        aggregated = kNoHostSelected;
    }

    // Must stay after the reset above, which would wipe any fee already written to the totals.
    computeFixedFees(totals, periodStart, table,
                     accessMonthSeparate(settings.StartDay, settings.BillStart != 0));
}

void sumDiscountTargets(PeriodTotals& totals) {
    const HostTable& table = state::hostTable;
    std::int16_t targets[kHostCapacity] = {};
    // Copies the register's own flags, so the overload below serves both the real targets and a
    // trial choice. Slots past the used ones stay 0.
    for (int slot = 0; slot < usedSlots(table); ++slot)
        targets[slot] = table.hosts[slot].discountTarget;
    sumDiscountTargets(totals, table, state::hostTallies, targets);
}

void sumDiscountTargets(PeriodTotals& totals, const HostTable& table,
                        const HostTally (&tallies)[kHostCapacity],
                        const std::int16_t (&targets)[kHostCapacity]) {
    // Clearing first makes the call repeatable; without it a second call would double the sums.
    totals.discountTargetCharge = 0;
    totals.discountTargetSeconds = 0;
    totals.discountTargetCount = 0;
    totals.discountTargetLateNightCharge = 0;
    totals.discountTargetLateNightSeconds = 0;
    totals.discountTargetLateNightCount = 0;
    for (int slot = 0; slot < usedSlots(table); ++slot) {
        if (table.hosts[slot].selected != 0 && targets[slot] != 0)
            addDiscountTarget(totals, tallies[slot]);
    }
}

}  // namespace nuvo
