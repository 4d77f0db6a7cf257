/*
 * Turns period figures that are already computed into ordered JSON values, one for the comparison
 * of services and one for the twelve periods. Small builders in the unnamed namespace make the
 * pieces, and the two public functions put them together. Window texts and host names pass through
 * utf8Of or hostNameOf first, because the JSON library takes strings to be UTF-8 and by default
 * throws on other bytes when it writes them out. Keys come out in the order they are inserted
 * here, so moving a line changes the output.
 */
#include "report/series_json.h"

#include <cstdio>

#include "core/plan_texts.h"
#include "report/report_text.h"
#include "tariffs/discount.h"
#include "views/year_graph.h"
#include "views/year_panel.h"

namespace nuvo::report {
namespace {

using Json = nlohmann::ordered_json;

// Year 2024 and month 3 give "2024-03"; the day is dropped.
Json monthJson(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", date.year, date.month);
    return text;
}

// Returned as an object so that plansJson can merge its four keys into another object with
// update().
Json figuresJson(const ServiceFigures& f) {
    return {{"balance", f.balance},
            {"bill", f.bill},
            {"forecastBalance", f.forecastBalance},
            {"forecastBill", f.forecastBill}};
}

// Each of the first `count` slots must be a valid index into table.hosts. A count of 0 gives []
// and not null.
Json slotsJson(const std::int16_t* slots, int count, const HostTable& table) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back({{"slot", slots[i]}, {"name", hostNameOf(table.hosts[slots[i]])}});
    return out;
}

// The hosts the marked figures count: selected and marked.
Json markedJson(const HostTable& table) {
    std::int16_t slots[kHostCapacity];
    int count = 0;
    for (int slot = 0; slot < usedSlots(table); ++slot) {
        if (table.hosts[slot].selected != 0 && table.hosts[slot].discountTarget != 0)
            slots[count++] = static_cast<std::int16_t>(slot);
    }
    return slotsJson(slots, count, table);
}

const char* targetsName(PlanTargets targets) {
    return targets == PlanTargets::Best ? "best" : "marked";
}

Json pointJson(const platform::POINT& p) {
    return {{"x", p.x}, {"y", p.y}};
}

Json placedJson(const PlacedText& t) {
    return {{"x", t.x}, {"y", t.y}, {"text", utf8Of(t.text())}};
}

}  // namespace

Json plansJson(const PeriodFigures& figures) {
    const PlanComparison& c = figures.plans;
    const HostTable& table = figures.hosts;
    // A series that was read but counts no periods is treated like no series at all, which also
    // keeps yearPeriods - 1 below from becoming -1.
    const bool series = figures.seriesRead && c.yearPeriods > 0;
    Json services = Json::array();
    for (const PlanFigures& plan : c.plans) {
        Json service = {{"service", plan.service},
                        {"name", utf8Of(discountServiceListName(plan.service).view())},
                        {"usesTargets", plan.usesTargets}};
        // Merged, not nested: the marked figures sit beside "service" and "name", while those of
        // the best choice keep the same four key names inside "best".
        service.update(figuresJson(plan.marked));
        service["targetHosts"] = plan.usesTargets ? markedJson(table) : Json::array();
        if (plan.usesTargets) {
            Json best = {{"targetHosts", slotsJson(plan.best.slots, plan.best.count, table)}};
            best.update(figuresJson(plan.best.figures));
            service["best"] = best;
        } else {
            service["best"] = nullptr;
        }
        service["twelvePeriods"] =
            series ? Json{{"balance", plan.year.balance}, {"bill", plan.year.bill}} : Json(nullptr);
        services.push_back(service);
    }
    Json ranking = Json::array();
    for (int i = 0; i < c.rowCount; ++i) {
        const PlanRow& r = c.rows[i];
        // The same c.current goes to both ranking calls and picks "rankedBy" below; change them
        // together.
        const ServiceFigures& f = rowFigures(c, r);
        ranking.push_back({{"service", r.service},
                           {"targets", targetsName(r.targets)},
                           {"bill", rankedBill(f, c.current)},
                           {"balance", rankedBalance(f, c.current)}});
    }
    Json twelve = nullptr;
    if (series) {
        // paysFrom is an index into periodStart, and a negative one means no month: with 12
        // periods "last" reads index 11, and a paysFrom of 3 gives the month of the fourth period.
        twelve = {{"first", monthJson(figures.series.periodStart[0])},
                  {"last", monthJson(figures.series.periodStart[c.yearPeriods - 1])},
                  {"periods", c.yearPeriods},
                  {"periodsWithData", c.yearPeriodsWithData},
                  {"cheapest", c.yearCheapest},
                  {"paysFrom", c.paysFrom >= 0 ? monthJson(figures.series.periodStart[c.paysFrom])
                                               : Json(nullptr)}};
    }
    // Static, so successive calls share the buffer and two calls must not overlap. The texts are
    // copied into JSON strings before the function returns.
    static PlanTexts texts;
    planTexts(c, figures.totals, figures.periodStart, figures.settings.StartDay, table,
              series ? &figures.series : nullptr, texts);
    Json rows = Json::array(), details = Json::array(), heads = Json::array();
    for (const char* head : texts.head) heads.push_back(utf8Of(head));
    for (int i = 0; i < texts.rowCount; ++i) {
        rows.push_back(utf8Of(texts.row[i]));
        details.push_back(utf8Of(texts.detail[i]));
    }
    // The cheapest is taken from row 0, so the comparison must hold at least one row.
    // "twelvePeriods" is present even without a series, as null.
    return {{"inForce", c.inForce},
            {"current", c.current},
            {"rankedBy", c.current ? "forecastBill" : "bill"},
            {"cheapest",
             {{"service", c.rows[0].service},
              {"targets", targetsName(c.rows[0].targets)},
              {"saving", c.saving}}},
            {"services", services},
            {"ranking", ranking},
            {"twelvePeriods", twelve},
            {"texts",
             {{"title", utf8Of(texts.title)},
              {"heads", heads},
              {"rows", rows},
              {"details", details},
              {"summary", utf8Of(texts.summary)}}}};
}

// The sums come straight from the series and the positions from the two layout functions, so
// nothing is measured here. seriesRead is not looked at: the series must be filled before the
// call.
Json yearJson(const PeriodFigures& figures) {
    const PeriodSeries& s = figures.series;
    Json periods = Json::array();
    for (int k = 0; k < s.count && k < kSeriesPeriods; ++k) {
        const PeriodTotals& t = s.totals[k];
        const PeriodForecast& f = s.figures[k];
        const Date first{s.periodStart[k].year, s.periodStart[k].month, s.periodStart[k].day};
        periods.push_back({{"periodStart", isoDate(first)},
                           {"isCurrent", s.periodStart[k].isCurrent},
                           {"noData", s.noData[k] != 0},
                           {"chargeTotal", t.chargeTotal},
                           {"accessChargeTotal", t.accessChargeTotal},
                           {"fixedFeeTotal", t.fixedFeeTotal},
                           {"secondsTotal", t.secondsTotal},
                           {"countTotal", t.countTotal},
                           {"bill", f.service.bill},
                           {"accessBill", f.accessBill}});
    }
    const YearGraphLayout g = layOutYearGraph(s, figures.settings);
    Json gridY = Json::array(), labels = Json::array(), bars = Json::array(),
         months = Json::array();
    for (int i = 0; i < g.divisions && i < kGraphMaxDivisions; ++i) {
        gridY.push_back(g.gridY[i]);
        labels.push_back(placedJson(g.labels[i]));
    }
    for (int k = 0; k < g.count; ++k) {
        const YearBar& b = g.bars[k];
        // A period without data gives null instead of being left out, so bars[k] and months[k]
        // stay the same period.
        bars.push_back(b.hasData ? Json{{"left", b.left},
                                        {"right", b.right},
                                        {"chargeTop", b.chargeTop},
                                        {"accessTop", b.accessTop},
                                        {"feeTop", b.feeTop},
                                        {"bill", pointJson(b.bill)}}
                                 : Json(nullptr));
        months.push_back(placedJson(g.months[k]));
    }
    Json panel = Json::array();
    const YearPanelLayout p = layOutYearPanel(s, figures.settings.viewMode);
    for (int i = 0; i < p.count; ++i) panel.push_back(placedJson(p.texts[i].text));
    return {{"periods", periods},
            {"graph",
             {{"largest", g.largest},
              {"divisions", g.divisions},
              {"step", g.step},
              {"feesShown", g.feesShown},
              {"gridY", gridY},
              {"labels", labels},
              {"bars", bars},
              {"months", months},
              {"title", placedJson(g.title)}}},
            {"panel", panel}};
}

}  // namespace nuvo::report
