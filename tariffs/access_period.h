// The access charges of a whole period: the fixed monthly fees of the services in use, and
// the forecast of the variable charges at the period's end.
//
// `accessMonthSeparate` is true when access charges are counted by calendar month apart from
// the billing period (BillStart on and StartDay other than 1). The reference month, whose
// price generation decides the NIFTY-Serve fees, is then (accessYear, accessMonth) of the
// calendar, otherwise the month of `periodStart`.
#pragma once

#include <cstdint>
#include <span>

#include "records/records.h"
#include "tariffs/access.h"

namespace nuvo {

// Sets `totals.fixedFeeTotal`: every fee group that one of the selected hosts 0..NumofNet-1
// belongs to adds its fee once, whether or not the host was called.
void computeFixedFees(PeriodTotals& totals, const CalendarDate& periodStart, const HostTable& hosts,
                      bool accessMonthSeparate) noexcept;

// The fixed monthly fee of the group `billingType` belongs to (0: none), which no call's
// charge includes; `from1996`: the reference month is April 1996 or later.
std::int16_t monthlyFeeOf(std::int16_t billingType, bool from1996) noexcept;

// Expected variable access charges at the end of the period in yen, rounded up to ten yen,
// without fixed fees: the linear types scaled by days, the allowance and cap schemes from the
// seconds `usage` holds after the last reading, scaled the same way. `tallies` are the 64
// tallies parallel to `hosts`.
std::uint32_t forecastAccessCharges(const PeriodTotals& totals, const CalendarDate& periodStart,
                                    const HostTable& hosts,
                                    std::span<const HostTally, kHostCapacity> tallies,
                                    const AccessUsage& usage, bool accessMonthSeparate) noexcept;

}  // namespace nuvo
