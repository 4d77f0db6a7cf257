/*
 * Turns a period's sums into forecasts and bills, changing nothing but the record it returns.
 */
#include "core/period_forecast.h"

#include "core/calendar.h"

namespace nuvo {

PeriodForecast forecastPeriod(const PeriodTotals& totals, const CalendarDate& periodStart,
                              const Settings& settings, std::uint32_t accessForecast) noexcept {
    const PeriodCalendar& calendar = totals.calendar;
    const bool separate = accessMonthSeparate(settings.StartDay, settings.BillStart != 0);
    PeriodForecast f{};
    f.periodRatio = dayRatio(calendar, periodStart, false);
    // With no separate access month both calls get the same arguments, so the two ratios agree.
    f.accessRatio = dayRatio(calendar, periodStart, separate);
    f.chargeForecast = forecastCallCharges(totals.chargeTotal, f.periodRatio);
    f.accessForecast = accessForecast;
    f.minutesForecast = forecastMinutes(totals.secondsTotal, f.periodRatio);
    f.countForecast = forecastCalls(totals.countTotal, f.periodRatio);
    // Widened to 64 bits before adding, so a fee of 2,000 and charges of 3,000,000,000 reach
    // heldToInt32 as 3,000,002,000.
    f.accessBill = heldToInt32(std::int64_t{totals.fixedFeeTotal} + totals.accessChargeTotal);
    f.accessBillForecast = heldToInt32(std::int64_t{totals.fixedFeeTotal} + accessForecast);
    f.service = serviceFigures(settings.Service, totals, f.periodRatio);
    return f;
}

}  // namespace nuvo
