// What the accounting pass works out of a period's totals besides the sums themselves: the day
// ratios by which the days so far are projected, the total of every view mode expected at the
// period's end, and the bills, each so far and forecast: the call charges with the balance of
// the discount service in force, the access charges with the fixed fees.
//
// Plain values, computed once a pass (and again when only the settings they depend on change),
// and handed with the totals to the views and the report, which show them and compute nothing
// of a tariff themselves. A figure of another discount service, or of another period, is the
// same functions over its totals: serviceFigures(service, totals, periodRatio).
#pragma once

#include <cstdint>

#include "core/view_mode.h"
#include "records/records.h"
#include "settings/settings.h"
#include "tariffs/day_ratio.h"
#include "tariffs/discount.h"

namespace nuvo {

struct PeriodForecast {
    DayRatio periodRatio;  // the period's days over its days shown
    // What the access charges scale by: the access month's days over its days so far when the
    // access charges are counted by calendar month apart from the period, else periodRatio.
    DayRatio accessRatio;
    std::uint32_t chargeForecast;     // yen, rounded up to whole 10 yen
    std::uint32_t accessForecast;     // yen, rounded up to whole 10 yen, fixed fees not included
    std::uint32_t minutesForecast;    // every begun minute of the projected seconds
    std::uint32_t countForecast;      // calls
    std::int32_t accessBill;          // the fixed fees with the access charges so far
    std::int32_t accessBillForecast;  // the fixed fees with accessForecast
    ServiceFigures service;           // of Service; all 0 for "(なし)"

    // The day ratio the figures of `mode` are projected by.
    constexpr const DayRatio& ratioOf(ViewMode mode) const noexcept {
        return mode == ViewMode::AccessCharges ? accessRatio : periodRatio;
    }
    // The total of `mode` expected at the period's end, in the mode's unit.
    constexpr std::uint32_t forecastOf(ViewMode mode) const noexcept {
        return byViewMode(mode, chargeForecast, accessForecast, minutesForecast, countForecast);
    }
};

// The figures of the period that begins at `periodStart` from its `totals` (with their calendar
// built), StartDay, BillStart and Service of `settings`, and `accessForecast`, the forecast of
// the access charges (forecastAccessCharges) that only the reading's usage can give.
PeriodForecast forecastPeriod(const PeriodTotals& totals, const CalendarDate& periodStart,
                              const Settings& settings, std::uint32_t accessForecast) noexcept;

}  // namespace nuvo
