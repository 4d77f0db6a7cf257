// The texts of a comparison of the discount services, as the comparison dialog shows them and a
// report gives them: the period with its call charges, the ranking as lines of fixed-width
// columns (a fixed-pitch font lines them up), what each line chose, and the cheapest service
// with its saving and over the series. Code page 932 bytes, NUL-terminated.
#pragma once

#include <cstdint>

#include "core/period_series.h"
#include "core/plan_comparison.h"
#include "records/records.h"

namespace nuvo {

struct PlanTexts {
    static constexpr int kLineBytes = 96;  // a row of the ranking
    static constexpr int kTextBytes = 400;
    static constexpr int kColumns = 4;

    char title[kTextBytes];  // the period, its call charges and, while current, their forecast
    // The heads of the ranking's columns: the service, the bill, the balance, and over a series
    // the sums (empty without one).
    char head[kColumns][24];
    int rowCount;
    char row[kMaxPlanRows][kLineBytes + 1];   // by rank
    char detail[kMaxPlanRows][kTextBytes];    // the targets of row i, or its service's description
    char summary[kTextBytes];  // the cheapest with its saving; over the series, the cheapest and
                               // the month from which it paid
};

// The bytes of a row as planTexts writes it (a figure of more than ten digits makes its row
// longer), where the service's name begins in it and where its three value columns end.
inline constexpr int kPlanRowBytes = 78;
inline constexpr int kPlanNameColumn = 2;
inline constexpr int kPlanColumnEnds[PlanTexts::kColumns - 1] = {55, 66, kPlanRowBytes};

// The texts of `comparison` for the period of `totals` that begins at `periodStart` (named by
// the graph's rule for StartDay `startDay`), the host names from `table`, and the months of
// `series` when the comparison was made over one.
void planTexts(const PlanComparison& comparison, const PeriodTotals& totals,
               const CalendarDate& periodStart, std::int16_t startDay, const HostTable& table,
               const PeriodSeries* series, PlanTexts& texts) noexcept;

// A whole number of yen with a comma every three digits: "-1,240".
int formatYen(char* out, std::size_t size, std::int64_t yen) noexcept;

}  // namespace nuvo
