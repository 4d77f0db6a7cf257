#include "core/plan_comparison.h"

#include <algorithm>

#include "core/totals.h"
#include "tariffs/telephone.h"

namespace nuvo {
namespace {

constexpr std::int16_t kLocal = static_cast<std::int16_t>(DistanceBand::Local);
constexpr std::int16_t kAdjacent = static_cast<std::int16_t>(DistanceBand::Adjacent20km);
// The free band (9) has no charges to discount.
constexpr std::int16_t kFarthest = static_cast<std::int16_t>(DistanceBand::Beyond160km);

// By DiscountService.
// clang-format off
constexpr TargetRule kTargetRules[kDiscountServiceCount] = {
    /*  0 (none)            */ {0, 0, 0},
    /*  1 テレワイズ 10      */ {0, 0, 0},
    /*  2 テレワイズ 15      */ {0, 0, 0},
    /*  3 テレジョーズ 2000  */ {0, 0, 0},
    /*  4 テレジョーズ 3000  */ {0, 0, 0},
    /*  5 テレジョーズ 5000  */ {0, 0, 0},
    /*  6 テレジョーズ 8000  */ {0, 0, 0},
    /*  7 テレチョイス 10    */ {2, kAdjacent, kFarthest},  // two area codes of calls beyond the local band
    /*  8 テレチョイス 15    */ {5, kAdjacent, kFarthest},  // five
    /*  9 テレホーダイ 1800  */ {2, kLocal, kLocal},        // two numbers, 同一区域内
    /* 10 テレホーダイ 3600  */ {2, kLocal, kAdjacent},     // 隣接区域内, which takes the local band too
    /* 11 INS ホーム・市内   */ {2, kLocal, kLocal},
    /* 12 INS ホーム・隣接   */ {2, kLocal, kAdjacent},
    /* 13 INS ビジネス・市内 */ {2, kLocal, kLocal},
    /* 14 INS ビジネス・隣接 */ {2, kLocal, kAdjacent},
};
// clang-format on

bool qualifies(const TargetRule& rule, const HostEntry& host) {
    return host.selected != 0 && host.distanceBand >= rule.nearestBand &&
           host.distanceBand <= rule.farthestBand;
}

// Orders the rows: the lower bill first; among equal bills the service in force, then a
// marked choice before a best one, then the lower value.
struct RowOrder {
    std::int16_t inForce;
    bool operator()(const PlanRow& a, const PlanRow& b) const {
        if (a.bill != b.bill) return a.bill < b.bill;
        const bool aInForce = a.service == inForce && a.targets == PlanTargets::Marked;
        const bool bInForce = b.service == inForce && b.targets == PlanTargets::Marked;
        if (aInForce != bInForce) return aInForce;
        if (a.targets != b.targets) return a.targets == PlanTargets::Marked;
        return a.service < b.service;
    }
};

void rankRows(PlanComparison& out) {
    out.rowCount = 0;
    for (const PlanFigures& plan : out.plans) {
        out.rows[out.rowCount++] = {plan.service, PlanTargets::Marked,
                                    rankedBill(plan.marked, out.current)};
        // The marked hosts may be ones the service would not take; a best choice that does
        // not beat them is no row of its own.
        const std::int32_t best = rankedBill(plan.best.figures, out.current);
        if (plan.usesTargets && best < rankedBill(plan.marked, out.current))
            out.rows[out.rowCount++] = {plan.service, PlanTargets::Best, best};
    }
    std::stable_sort(out.rows, out.rows + out.rowCount, RowOrder{out.inForce});
    const std::int16_t inForce =
        out.inForce >= 0 && out.inForce < kDiscountServiceCount ? out.inForce : 0;
    const std::int64_t saving =
        std::int64_t{rankedBill(out.plans[inForce].marked, out.current)} - out.rows[0].bill;
    out.saving = heldToInt32(std::max<std::int64_t>(saving, 0));
}

void compareOverSeries(const PeriodSeries& series, PlanComparison& out) {
    out.yearPeriods = std::clamp(series.count, 0, kSeriesPeriods);
    out.yearPeriodsWithData = 0;
    std::int64_t balance[kDiscountServiceCount] = {};
    std::int64_t bill[kDiscountServiceCount] = {};
    for (int k = 0; k < out.yearPeriods; ++k) {
        if (series.noData[k] != 0) continue;
        ++out.yearPeriodsWithData;
        for (int v = 0; v < kDiscountServiceCount; ++v) {
            const ServiceFigures f = serviceFigures(static_cast<std::int16_t>(v), series.totals[k],
                                                    series.figures[k].periodRatio);
            balance[v] += f.balance;
            bill[v] += f.bill;
        }
    }
    out.yearCheapest = 0;
    for (int v = 0; v < kDiscountServiceCount; ++v) {
        out.plans[v].year = {heldToInt32(balance[v]), heldToInt32(bill[v])};
        if (bill[v] < bill[out.yearCheapest]) out.yearCheapest = static_cast<std::int16_t>(v);
    }

    // Taken at the first period, the service has paid from the period after the last one whose
    // running balance was not yet a saving.
    out.paysFrom = -1;
    if (out.yearCheapest == 0 || out.yearPeriodsWithData == 0) return;
    std::int64_t running = 0;
    for (int k = 0; k < out.yearPeriods; ++k) {
        if (series.noData[k] != 0) continue;
        running += serviceFigures(out.yearCheapest, series.totals[k],
                                  series.figures[k].periodRatio)
                       .balance;
        if (running >= 0) {
            out.paysFrom = -1;
        } else if (out.paysFrom < 0) {
            out.paysFrom = k;
        }
    }
}

}  // namespace

TargetRule targetRule(std::int16_t service) noexcept {
    if (service < 0 || service >= kDiscountServiceCount) return {0, 0, 0};
    return kTargetRules[service];
}

ServiceFigures figuresWithTargets(std::int16_t service, const PeriodTotals& totals,
                                  const DayRatio& periodRatio, const HostTable& table,
                                  const HostTally (&tallies)[kHostCapacity],
                                  const std::int16_t (&targets)[kHostCapacity]) noexcept {
    PeriodTotals chosen = totals;
    sumDiscountTargets(chosen, table, tallies, targets);
    return serviceFigures(service, chosen, periodRatio);
}

TargetChoice bestTargets(std::int16_t service, const PeriodTotals& totals,
                         const DayRatio& periodRatio, const HostTable& table,
                         const HostTally (&tallies)[kHostCapacity]) noexcept {
    const TargetRule rule = targetRule(service);
    TargetChoice choice{};
    // Each host's part of the base, as the totals pass would sum it for that host alone.
    std::uint32_t base[kHostCapacity] = {};
    std::int16_t candidates[kHostCapacity];
    int candidateCount = 0;
    for (int slot = 0; slot < usedSlots(table); ++slot) {
        if (rule.count == 0 || !qualifies(rule, table.hosts[slot])) continue;
        std::int16_t alone[kHostCapacity] = {};
        alone[slot] = 1;
        PeriodTotals one = totals;
        sumDiscountTargets(one, table, tallies, alone);
        base[slot] = serviceBaseCharge(service, one);
        if (base[slot] != 0) candidates[candidateCount++] = static_cast<std::int16_t>(slot);
    }
    std::stable_sort(candidates, candidates + candidateCount,
                     [&](std::int16_t a, std::int16_t b) { return base[a] > base[b]; });
    choice.count = std::min(candidateCount, rule.count);
    std::int16_t targets[kHostCapacity] = {};
    for (int i = 0; i < choice.count; ++i) {
        choice.slots[i] = candidates[i];
        targets[candidates[i]] = 1;
    }
    choice.figures = figuresWithTargets(service, totals, periodRatio, table, tallies, targets);
    return choice;
}

const ServiceFigures& rowFigures(const PlanComparison& comparison, const PlanRow& row) noexcept {
    const PlanFigures& plan = comparison.plans[row.service];
    return row.targets == PlanTargets::Best ? plan.best.figures : plan.marked;
}

void comparePlans(const PeriodTotals& totals, const PeriodForecast& forecast,
                  const CalendarDate& periodStart, std::int16_t inForce, const HostTable& table,
                  const HostTally (&tallies)[kHostCapacity], const PeriodSeries* series,
                  PlanComparison& out) noexcept {
    out = PlanComparison{};
    out.inForce = inForce;
    out.current = periodStart.isCurrent != 0;
    for (int v = 0; v < kDiscountServiceCount; ++v) {
        PlanFigures& plan = out.plans[v];
        plan.service = static_cast<std::int16_t>(v);
        plan.usesTargets = serviceUsesTargetHosts(plan.service);
        // The summary panel's own figures for the service.
        plan.marked = serviceFigures(plan.service, totals, forecast.periodRatio);
        if (plan.usesTargets)
            plan.best = bestTargets(plan.service, totals, forecast.periodRatio, table, tallies);
    }
    rankRows(out);
    out.paysFrom = -1;
    if (series != nullptr) compareOverSeries(*series, out);
}

}  // namespace nuvo
