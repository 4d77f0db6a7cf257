/*
 * Renders the period figures as three independent CSV tables: discount plans, the series of
 * periods, and days by selected host. Each function starts with a header row and appends rows
 * ending in CR LF, so the order of the columns is stated twice and both places must change
 * together. A value that does not apply is left as an empty field with its commas kept, which
 * holds the later columns in place.
 */
#include "report/csv_report.h"

#include "tariffs/discount.h"

namespace nuvo::report {
namespace {

// Blanks separate the slots so that the list stays inside one CSV field: slots 3, 5 and 12 give "3
// 5 12", and a count of 0 gives an empty field.
std::string slotList(const std::int16_t* slots, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i > 0 ? " " : "") + std::to_string(slots[i]);
    return out;
}

// Four fields without a comma at either end; the caller adds the separators. Used for the marked
// targets and for the best choice, so both groups keep the same order.
std::string figuresCsv(const ServiceFigures& f) {
    return std::to_string(f.balance) + ',' + std::to_string(f.bill) + ',' +
           std::to_string(f.forecastBalance) + ',' + std::to_string(f.forecastBill);
}

}  // namespace

std::string plansCsv(const PeriodFigures& figures) {
    std::string out =
        "service,name,targetHosts,balance,bill,forecastBalance,forecastBill,bestTargetHosts,"
        "bestBalance,bestBill,bestForecastBalance,bestForecastBill,twelvePeriodBalance,"
        "twelvePeriodBill\r\n";
    const HostTable& table = figures.hosts;
    std::int16_t marked[kHostCapacity];
    int markedCount = 0;
    // The target hosts are worked out once for all plans: a host must be both selected and marked
    // as a discount target. usedSlots holds the loop to kHostCapacity, so marked cannot overflow.
    for (int slot = 0; slot < usedSlots(table); ++slot) {
        if (table.hosts[slot].selected != 0 && table.hosts[slot].discountTarget != 0)
            marked[markedCount++] = static_cast<std::int16_t>(slot);
    }
    // The twelve-period columns need a series that was read and that covers at least one period;
    // otherwise both are left empty.
    const bool series = figures.seriesRead && figures.plans.yearPeriods > 0;
    for (const PlanFigures& plan : figures.plans.plans) {
        out += std::to_string(plan.service) + ',' +
               csvField(utf8Of(discountServiceListName(plan.service).view())) + ',' +
               (plan.usesTargets ? slotList(marked, markedCount) : "") + ',' +
               figuresCsv(plan.marked) + ',';
        // The best choice takes five columns, the slot list and four figures. Four commas stand
        // for the same five columns, all empty, when the plan does not use targets.
        out += plan.usesTargets
                   ? slotList(plan.best.slots, plan.best.count) + ',' + figuresCsv(plan.best.figures)
                   : std::string(",,,,");
        out += ',' + (series ? std::to_string(plan.year.balance) + ',' + std::to_string(plan.year.bill)
                             : std::string(","));
        out += "\r\n";
    }
    return out;
}

std::string yearCsv(const PeriodFigures& figures) {
    std::string out =
        "periodStart,noData,charge,accessCharge,fixedFees,seconds,calls,bill,accessBill\r\n";
    const PeriodSeries& s = figures.series;
    // Bounded by the count and by the size of the arrays. A period without data still gets its
    // row, with 1 in the noData column.
    for (int k = 0; k < s.count && k < kSeriesPeriods; ++k) {
        const PeriodTotals& t = s.totals[k];
        const Date first{s.periodStart[k].year, s.periodStart[k].month, s.periodStart[k].day};
        out += isoDate(first) + ',' + (s.noData[k] != 0 ? "1" : "0") + ',' +
               std::to_string(t.chargeTotal) + ',' + std::to_string(t.accessChargeTotal) + ',' +
               std::to_string(t.fixedFeeTotal) + ',' + std::to_string(t.secondsTotal) + ',' +
               std::to_string(t.countTotal) + ',' + std::to_string(s.figures[k].service.bill) +
               ',' + std::to_string(s.figures[k].accessBill) + "\r\n";
    }
    return out;
}

std::string csvReport(const PeriodFigures& figures) {
    // A day type is left empty where the day is not in that calendar.
    std::string out =
        "date,periodDayType,accessDayType,slot,host,charge,accessCharge,seconds,calls\r\n";
    const std::vector<ReportDay> days = reportDays(figures);
    for (const ReportDay& day : days) {
        for (int slot = 0; slot < figures.hosts.NumofNet; ++slot) {
            const HostEntry& host = figures.hosts.hosts[slot];
            // A selected host without calls keeps its rows, with zeros.
            if (host.selected == 0) continue;
            const HostTally& tally = figures.tallies[slot];
            const int p = day.periodIndex;
            const int a = day.accessIndex;
            // Charge, seconds and calls are read at the period index, the access charge at the
            // access index, because the two calendars may start on different days. With a period
            // from 21 April and April as the access month, 25 April is period index 4 and access
            // index 24. A negative index means the day is outside that calendar, and its figures
            // are written as 0 without touching the array.
            out += isoDate(day.date) + ',' + (p >= 0 ? dayTypeName(day.periodType) : "") + ',' +
                   (a >= 0 ? dayTypeName(day.accessType) : "") + ',' + std::to_string(slot) +
                   ',' + csvField(hostNameOf(host)) + ',' +
                   std::to_string(p >= 0 ? tally.chargeByDay[p] : 0) + ',' +
                   std::to_string(a >= 0 ? tally.accessChargeByDay[a] : 0) + ',' +
                   std::to_string(p >= 0 ? tally.secondsByDay[p] : 0) + ',' +
                   std::to_string(p >= 0 ? tally.countByDay[p] : 0) + "\r\n";
        }
    }
    return out;
}

}  // namespace nuvo::report
