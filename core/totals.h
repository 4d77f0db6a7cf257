// The totals of the displayed period: the tallies of the selected hosts summed day by day, the
// largest daily values, the category sums of the discount services, the summary of the host
// selection and the fixed monthly fees.
#pragma once

#include "core/run_state.h"
#include "records/records.h"
#include "settings/settings.h"

namespace nuvo {

// aggregatedHost, which every totals pass writes, is in core/run_state.h.

// Sums the selected hosts' tallies into `totals` (every field but the calendar is rebuilt),
// sets aggregatedHost and the fixed fees for the period that begins at `periodStart` (by the
// StartDay and BillStart of `settings`), and returns 1.
int computePeriodTotals(const Settings& settings, const CalendarDate& periodStart,
                        PeriodTotals& totals);

// The same sums from `table` and its 64 `tallies`, the summary of the selection going to
// `aggregated` instead of aggregatedHost: for periods other than the displayed one.
void sumPeriodTotals(const Settings& settings, const CalendarDate& periodStart,
                     const HostTable& table, const HostTally (&tallies)[kHostCapacity],
                     PeriodTotals& totals, AggregatedHost& aggregated);

// Sums the six discount-target fields of `totals` anew from the tallies, for a change of the
// targets that needs no new reading; the other fields stay as they are.
void sumDiscountTargets(PeriodTotals& totals);

// The same for any choice of targets: the selected hosts of `table` whose flag in `targets` is
// set count, with their tallies in `tallies`, by the rule of the totals pass. What another
// choice of target hosts would make of the period is worked out on a copy of its totals so.
void sumDiscountTargets(PeriodTotals& totals, const HostTable& table,
                        const HostTally (&tallies)[kHostCapacity],
                        const std::int16_t (&targets)[kHostCapacity]);

}  // namespace nuvo
