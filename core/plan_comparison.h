// Which discount service pays: every service of the table worked out for the displayed period
// with the same functions the summary panel uses, ranked from the cheapest bill; for the
// services that apply to chosen numbers also with the best choice of target hosts the service
// allows; and each service summed over the last periods, with the month from which the
// cheapest of them would have paid for itself.
//
// Plain values computed from the totals and tallies a recalculation left and from a period
// series; nothing here reads the log, and the window's dialog and `nuvo report` show the same.
#pragma once

#include <cstdint>

#include "core/period_forecast.h"
#include "core/period_series.h"
#include "records/records.h"
#include "tariffs/discount.h"

namespace nuvo {

inline constexpr int kMaxBestTargets = 5;

// The hosts a service that applies to chosen numbers may take: at most `count` of them, whose
// distance band lies in nearestBand..farthestBand. テレホーダイ and its INS plans take two
// numbers of the local band (同一区域内) or of the local and adjacent bands (隣接区域内);
// テレチョイス takes two or five area codes of calls beyond the local band, and as the register
// knows no telephone numbers, each host counts as an area code of its own (two hosts that share
// one would only make the real choice cheaper). count 0: the service takes no targets.
struct TargetRule {
    int count;
    std::int16_t nearestBand;
    std::int16_t farthestBand;
};
TargetRule targetRule(std::int16_t service) noexcept;

// A choice of target hosts and what the service makes of the period with it.
struct TargetChoice {
    int count;
    std::int16_t slots[kMaxBestTargets];  // the largest part of the base first
    ServiceFigures figures;
};

// The figures of `service` for the period of `totals` with the selected hosts of `table` whose
// flag in `targets` is set as its target hosts, their tallies in `tallies`.
ServiceFigures figuresWithTargets(std::int16_t service, const PeriodTotals& totals,
                                  const DayRatio& periodRatio, const HostTable& table,
                                  const HostTally (&tallies)[kHostCapacity],
                                  const std::int16_t (&targets)[kHostCapacity]) noexcept;

// The best choice of targets for `service` among the selected hosts of `table` that its rule
// allows: the hosts with the largest part of the service's base (the late-night charges for
// テレホーダイ, the call charges for テレチョイス), a host without any left out, ties to the
// lower slot. The bill falls as the base grows, so no other choice gives a lower one.
TargetChoice bestTargets(std::int16_t service, const PeriodTotals& totals,
                         const DayRatio& periodRatio, const HostTable& table,
                         const HostTally (&tallies)[kHostCapacity]) noexcept;

// A service over the periods of a series that hold data.
struct PlanYear {
    std::int32_t balance;  // the balances summed
    std::int32_t bill;     // the bills summed
};

struct PlanFigures {
    std::int16_t service;
    bool usesTargets;
    ServiceFigures marked;  // with the hosts marked as targets: what the summary panel shows
    TargetChoice best;      // services that apply to chosen numbers only; else count 0
    PlanYear year;          // with the targets marked, as each period's own figures have it
};

// One line of the ranking: a service with its marked targets or with its best choice.
enum class PlanTargets : std::uint8_t { Marked, Best };
struct PlanRow {
    std::int16_t service;
    PlanTargets targets;
    std::int32_t bill;  // rankedBill
};

inline constexpr int kMaxPlanRows = 2 * kDiscountServiceCount;

struct PlanComparison {
    std::int16_t inForce;  // Service
    bool current;          // the displayed period is the current one
    PlanFigures plans[kDiscountServiceCount];  // by value
    // Cheapest first: every service with its marked targets, and its best choice where that
    // gives a lower bill than them. Among equal bills the service in force comes first, then a marked
    // choice before a best one, then the lower value.
    int rowCount;
    PlanRow rows[kMaxPlanRows];
    std::int32_t saving;  // what the first row saves against the service in force, >= 0

    // Over the series (none: yearPeriods 0).
    int yearPeriods;          // periods in the series, the displayed one last
    int yearPeriodsWithData;  // of them; only these are summed
    std::int16_t yearCheapest;  // the lowest summed bill, ties to the lower value
    // The first period (index into the series) from which the cheapest service, taken at the
    // start of the series, had saved more than its fees cost and stayed so: its balances summed
    // from the first period with data are below 0 from there to the displayed period. -1 when
    // the cheapest is "(なし)" or there is no series.
    int paysFrom;
};

// The bill a ranking goes by, as the summary panel shows it: the forecast bill of the current
// period, the bill of a past one. The balance likewise.
constexpr std::int32_t rankedBill(const ServiceFigures& figures, bool current) noexcept {
    return current ? figures.forecastBill : figures.bill;
}
constexpr std::int32_t rankedBalance(const ServiceFigures& figures, bool current) noexcept {
    return current ? figures.forecastBalance : figures.balance;
}

// The figures of one row of a comparison.
const ServiceFigures& rowFigures(const PlanComparison& comparison, const PlanRow& row) noexcept;

// Compares every service for the displayed period of `totals` (with `forecast`, as the
// recalculation computed them, and the tallies and register it read), and, given a `series`
// whose last period is the displayed one, over its periods. `inForce` is the Service setting.
void comparePlans(const PeriodTotals& totals, const PeriodForecast& forecast,
                  const CalendarDate& periodStart, std::int16_t inForce, const HostTable& table,
                  const HostTally (&tallies)[kHostCapacity], const PeriodSeries* series,
                  PlanComparison& out) noexcept;

}  // namespace nuvo
