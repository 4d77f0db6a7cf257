/*
 * Assembles the whole report as one JSON document, each section built by its own function from the
 * same PeriodFigures. Settings, calendar, hosts and totals are copied from stored figures, while
 * the graph, the panel and the ranking are produced by calling the layout and ranking code again,
 * so these sections follow any change made there. jsonReport joins the sections, adds the optional
 * ones and turns the result into text. The ordered JSON type keeps keys in the order they are
 * inserted, so the order of the lists below is the order in the output.
 */
#include "report/json_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/budget.h"
#include "core/ranking.h"
#include "report/calls_report.h"
#include "report/series_json.h"
#include "tariffs/billing_types.h"
#include "tariffs/discount.h"
#include "views/daily_graph.h"
#include "views/summary_panel.h"

namespace nuvo::report {
namespace {

using Json = nlohmann::ordered_json;

// N is deduced from the array itself, so a per-day array is written with all its 31 elements even
// for a month of 30 days; readers take the valid length from the calendar. A plain pointer does
// not match this template.
template <typename T, std::size_t N>
Json arrayOf(const T (&values)[N]) {
    // Json::array() matters for a list that may stay empty: a default Json is null, and would be
    // written as null instead of an empty array.
    Json out = Json::array();
    for (const T& v : values) out.push_back(v);
    return out;
}

// The library turns a braced list of pairs that each begin with a string into an object, which is
// how the sections below are written too. isCurrent stays a number, not a JSON boolean.
Json dateJson(const CalendarDate& date) {
    return {{"year", date.year}, {"month", date.month}, {"day", date.day},
            {"isCurrent", date.isCurrent}};
}

// The keys repeat the spelling of the Settings members. The view mode is not among them;
// jsonReport writes it at the top level with its name.
Json settingsJson(const Settings& s) {
    return {{"PhoneTxt", utf8Of(s.PhoneTxt)},
            {"GraphMode", static_cast<int>(s.GraphMode)},
            {"StartDay", s.StartDay},
            {"ReadBak", s.ReadBak},
            {"ChangeScale", s.ChangeScale},
            {"AddKotei", s.AddKotei},
            {"NoUseOldNTT", s.NoUseOldNTT},
            {"BillStart", s.BillStart},
            {"Service", s.Service},
            {"Budget", s.Budget}};
}

// Describes the two calendars a report runs on, the displayed period and the access month, and
// lists their days in one array where each day carries its index in both.
Json calendarJson(const PeriodFigures& figures) {
    const PeriodCalendar& c = figures.totals.calendar;
    Json days = Json::array();
    // Each calendar's type of the day, null where the day is not in that calendar.
    auto type = [](int index, DayType t) { return index < 0 ? Json() : Json(static_cast<int>(t)); };
    // Json() is null. The return type is Json in both branches, which lets one lambda give either
    // null or a name.
    auto name = [](int index, DayType t) { return index < 0 ? Json() : Json(dayTypeName(t)); };
    // The indexes are written as they are, so a negative one goes together with the null type and
    // name of the same calendar.
    for (const ReportDay& day : reportDays(figures)) {
        days.push_back({{"date", isoDate(day.date)},
                        {"periodDayType", type(day.periodIndex, day.periodType)},
                        {"periodDayTypeName", name(day.periodIndex, day.periodType)},
                        {"accessDayType", type(day.accessIndex, day.accessType)},
                        {"accessDayTypeName", name(day.accessIndex, day.accessType)},
                        {"periodIndex", day.periodIndex},
                        {"accessIndex", day.accessIndex}});
    }
    const bool separate = accessMonthSeparate(figures);
    const Date first{figures.periodStart.year, figures.periodStart.month, figures.periodStart.day};
    // The last day is the first plus periodDays - 1, because the first day counts: from 21 April
    // with 30 days it is 20 May. accessMonthDays is written as 0 when the access month is not
    // separate from the period.
    return {{"firstDay", isoDate(first)},
            {"lastDay", isoDate(dateAfter(first, c.periodDays - 1))},
            {"periodDays", c.periodDays},
            {"shownDays", c.shownDays},
            {"accessMonthSeparate", separate},
            {"accessYear", c.accessYear},
            {"accessMonth", c.accessMonth},
            {"accessMonthDays", separate ? c.accessMonthDays : 0},
            {"todayDay", c.todayDay},
            {"days", days}};
}

// The per-day figures and their sums, which a host's tally and the period totals both keep.
template <typename Figures>
Json dailyFiguresJson(const Figures& f) {
    // HostTally and PeriodTotals have no common base; the template works because both use these
    // eight member names. Renaming one in either structure stops the build here.
    return {{"chargeByDay", arrayOf(f.chargeByDay)},
            {"accessChargeByDay", arrayOf(f.accessChargeByDay)},
            {"secondsByDay", arrayOf(f.secondsByDay)},
            {"countByDay", arrayOf(f.countByDay)},
            {"chargeTotal", f.chargeTotal},
            {"accessChargeTotal", f.accessChargeTotal},
            {"secondsTotal", f.secondsTotal},
            {"countTotal", f.countTotal}};
}

Json tallyJson(const HostTally& t) {
    Json out = dailyFiguresJson(t);
    // update adds these keys after the daily ones and would replace a key of the same name, so the
    // names must differ from those in dailyFiguresJson.
    out.update(Json{{"nightWeekendCharge", t.nightWeekendCharge},
                    {"nightWeekendSeconds", t.nightWeekendSeconds},
                    {"nightWeekendCount", t.nightWeekendCount},
                    {"lateNightCharge", t.lateNightCharge},
                    {"lateNightSeconds", t.lateNightSeconds},
                    {"lateNightCount", t.lateNightCount}});
    return out;
}

// One object per slot in slot order, unselected hosts included, so that the position in the array
// equals the slot that other sections refer to.
Json hostsJson(const PeriodFigures& figures) {
    Json hosts = Json::array();
    for (int slot = 0; slot < figures.hosts.NumofNet; ++slot) {
        const HostEntry& h = figures.hosts.hosts[slot];
        // Slots from registeredHosts upward are hosts the register did not hold: with 3 registered
        // and 5 in the table, slots 3 and 4 have "registered" false. jsonReport lists the same
        // slots under "newHosts".
        hosts.push_back({{"slot", slot},
                         {"name", hostNameOf(h)},
                         {"registered", slot < figures.registeredHosts},
                         {"distanceBand", h.distanceBand},
                         {"billingType", h.billingType},
                         {"billingTypeName", utf8Of(billingTypeName(h.billingType).view())},
                         {"discountTarget", h.discountTarget},
                         {"selected", h.selected},
                         {"tally", tallyJson(figures.tallies[slot])}});
    }
    return hosts;
}

// The calendar inside PeriodTotals is left out here, since calendarJson writes it as a section of
// its own.
Json totalsJson(const PeriodTotals& t) {
    Json out = dailyFiguresJson(t);
    out.update(Json{{"maxChargeByDay", t.maxChargeByDay},
                    {"maxAccessChargeByDay", t.maxAccessChargeByDay},
                    {"maxSecondsByDay", t.maxSecondsByDay},
                    {"maxCountByDay", t.maxCountByDay},
                    {"nightWeekendCharge", t.nightWeekendCharge},
                    {"nonLocalCharge", t.nonLocalCharge},
                    {"discountTargetCharge", t.discountTargetCharge},
                    {"discountTargetLateNightCharge", t.discountTargetLateNightCharge},
                    {"nightWeekendSeconds", t.nightWeekendSeconds},
                    {"nonLocalSeconds", t.nonLocalSeconds},
                    {"discountTargetSeconds", t.discountTargetSeconds},
                    {"discountTargetLateNightSeconds", t.discountTargetLateNightSeconds},
                    {"nightWeekendCount", t.nightWeekendCount},
                    {"nonLocalCount", t.nonLocalCount},
                    {"discountTargetCount", t.discountTargetCount},
                    {"discountTargetLateNightCount", t.discountTargetLateNightCount},
                    {"fixedFeeTotal", t.fixedFeeTotal}});
    return out;
}

// Gives the selection twice: the summary value with a word for its kind, and the slots read from
// the selected flags of the hosts.
Json selectionJson(const PeriodFigures& figures) {
    const AggregatedHost a = figures.aggregatedHost;
    Json slots = Json::array();
    for (int slot = 0; slot < figures.hosts.NumofNet; ++slot)
        if (figures.hosts.hosts[slot].selected != 0) slots.push_back(slot);
    // The three constants lie outside the slots 0..63, so whatever is left is a single slot: 5
    // gives "one". As kAllHostsSelected also stands for a register without hosts, "all" can come
    // with an empty selectedSlots.
    const char* kind = a == kAllHostsSelected       ? "all"
                       : a == kSeveralHostsSelected ? "several"
                       : a == kNoHostSelected       ? "none"
                                                    : "one";
    return {{"aggregatedHost", a}, {"kind", kind}, {"selectedSlots", slots}};
}

// The figures of the panel's service, as the panel shows them.
Json discountJson(const PeriodFigures& figures) {
    const std::int16_t service = figures.settings.Service;
    // Taken from the forecast already worked out for the service in the settings; nothing is
    // recalculated here.
    const ServiceFigures& f = figures.forecast.service;
    // The period forecast: the period's days over the days shown.
    const auto n = static_cast<std::uint32_t>(figures.totals.calendar.periodDays);
    // The ratio is given as two numbers and not divided here, so no rounding enters and a count of
    // 0 shown days does no harm at this point. A period of 30 days with 10 shown gives 30 and 10,
    // a factor of 3.
    const auto d = static_cast<std::uint32_t>(figures.totals.calendar.shownDays);
    return {{"Service", service},
            {"listName", utf8Of(discountServiceListName(service).view())},
            {"caption", utf8Of(discountServiceCaption(service).view())},
            {"balance", f.balance},
            {"forecastBalance", f.forecastBalance},
            {"forecastNumerator", n},
            {"forecastDenominator", d},
            {"baseSeconds", f.baseSeconds},
            {"baseCount", f.baseCount}};
}

// The forecast bill against the budget, as the window's title and warnings take it, for a
// job that warns (--alert).
Json budgetJson(const PeriodFigures& figures) {
    const Settings& s = figures.settings;
    // budgetedBill is given the service because the figure held against the budget depends on it;
    // the key "bill" below names the one used, "forecastBill" with a service and "chargeForecast"
    // when Service is 0.
    const BudgetShare share = budgetShare(s.Budget, budgetedBill(figures.forecast, s.Service));
    Json thresholds = Json::array(), passed = Json::array();
    // Each threshold is listed, and again under thresholdsPassed when it is passed.
    // BudgetShare::passes makes the decision, so the report keeps no comparison of its own.
    for (const std::int16_t t : kBudgetThresholds) {
        thresholds.push_back(t);
        if (share.passes(t)) passed.push_back(t);
    }
    // passesBudget asks for 100 directly and therefore does not depend on 100 being one of the
    // thresholds.
    return {{"yen", share.budget},
            {"bill", s.Service != 0 ? "forecastBill" : "chargeForecast"},
            {"forecastBill", share.forecastBill},
            {"shareTenths", share.tenths},
            {"thresholds", thresholds},
            {"thresholdsPassed", passed},
            {"passesBudget", share.passes(100)}};
}

// A COLORREF holds red in its lowest byte, the reverse of the written order: 0x000080FF becomes
// #ff8000. The eight bytes are exactly the sign, six digits and the NUL.
std::string colourOf(platform::COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", platform::GetRValue(c),
                  platform::GetGValue(c), platform::GetBValue(c));
    return text;
}

Json placedJson(const PlacedText& t) {
    return {{"x", t.x}, {"y", t.y}, {"text", utf8Of(t.text())}};
}

Json pointJson(const platform::POINT& p) {
    return {{"x", p.x}, {"y", p.y}};
}

// The figures of the daily graph exactly as the window lays them out, coordinates in pixels
// of the 540 x 340 picture.
Json graphJson(const PeriodFigures& figures) {
    // Lays the graph out afresh from the totals, the settings and the forecast; the rest of the
    // function just copies the layout.
    const DailyGraphLayout g =
        layOutDailyGraph(figures.totals, figures.periodStart, GraphSettings::from(figures.settings),
                         figures.forecast);
    Json gridY = Json::array(), left = Json::array(), right = Json::array();
    // The loops over the layout stop at its own count and also at the capacity of the array.
    // gridY, leftLabels and rightLabels share one index, so element i of each belongs to the same
    // grid line.
    for (int i = 0; i < g.divisions && i < kGraphMaxDivisions; ++i) {
        gridY.push_back(g.gridY[i]);
        left.push_back(placedJson(g.leftLabels[i]));
        right.push_back(placedJson(g.rightLabels[i]));
    }
    Json dayX = Json::array(), holiday = Json::array(), bars = Json::array();
    // These three arrays are parallel as well, one element per day of the graph.
    for (int i = 0; i < g.days && i < kDaySlots; ++i) {
        dayX.push_back(g.dayX[i]);
        holiday.push_back(g.dayIsHoliday[i]);
        bars.push_back(g.barHeight[i]);
    }
    Json dayLabels = Json::array();
    for (int i = 0; i < g.dayLabelCount && i < kGraphMaxDayLabels; ++i)
        dayLabels.push_back(placedJson(g.dayLabels[i]));
    Json points = Json::array();
    // The comparison is <= because the running total may have one point more than there are day
    // slots, 32 at most.
    for (int i = 0; i < g.runningTotalPoints && i <= kDaySlots; ++i)
        points.push_back(pointJson(g.runningTotal[i]));
    // The day unit and the fixed fee label are null when the layout does not show them, so their
    // positions are not mistaken for drawn text.
    return {{"mode", static_cast<int>(g.mode)},
            {"shift", g.shift},
            {"accessMonthView", g.accessMonthView},
            {"days", g.days},
            {"shown", g.shown},
            {"projected", g.projected},
            {"divisions", g.divisions},
            {"totalStep", g.totalStep},
            {"dailyStep", g.dailyStep},
            {"largest", g.largest},
            {"modeColour", colourOf(g.modeColour)},
            {"totalHeader", placedJson(g.totalHeader)},
            {"dailyHeader", placedJson(g.dailyHeader)},
            {"dayUnit", g.dayUnitShown ? placedJson(g.dayUnit) : Json(nullptr)},
            {"gridY", gridY},
            {"leftLabels", left},
            {"rightLabels", right},
            {"fixedFeeLabel", g.fixedFeeLabelShown ? placedJson(g.fixedFeeLabel) : Json(nullptr)},
            {"dayX", dayX},
            {"dayIsHoliday", holiday},
            {"dayLabels", dayLabels},
            {"barHeight", bars},
            {"marker", pointJson(g.marker)},
            {"runningTotal", points},
            {"title", placedJson(g.title)}};
}

// Keyword for the font of a panel text. A value outside the enumerators is reported as gothic14.
const char* fontName(PanelFont font) noexcept {
    switch (font) {
        case PanelFont::Gothic16:
            return "gothic16";
        case PanelFont::Gothic14:
            return "gothic14";
        case PanelFont::Mincho16Bold:
            return "mincho16Bold";
    }
    return "gothic14";
}

// The panel's texts in drawing order, each with the bytes the window draws.
Json panelJson(const PeriodFigures& figures) {
    // Takes the same inputs as the graph but the full settings. The order of p.texts is kept,
    // since it is the drawing order.
    const SummaryPanelLayout p = layOutSummaryPanel(figures.totals, figures.periodStart,
                                                    figures.settings, figures.forecast);
    Json texts = Json::array();
    for (int i = 0; i < p.count && i < SummaryPanelLayout::kMaxTexts; ++i) {
        const PanelText& t = p.texts[i];
        texts.push_back({{"x", t.x},
                         {"y", t.y},
                         {"color", colourOf(t.color)},
                         {"font", fontName(t.font)},
                         {"text", utf8Of(t.drawn())}});
    }
    return texts;
}

// The per-host detail of the view mode: the same ranking and texts as the window's dialog.
Json rankingJson(const PeriodFigures& figures) {
    const Settings& s = figures.settings;
    Ranking ranking;
    // The ranking has to be filled first, as rankingTexts builds its rows from it. Both get the
    // same view mode, so values and texts speak of the same figure.
    rankHosts(figures.hosts, figures.tallies, s.viewMode, ranking);
    RankingTexts texts;
    rankingTexts(ranking, figures.hosts, s.viewMode, figures.periodStart, figures.totals.calendar,
                 s.StartDay, s.BillStart != 0, texts);
    Json entries = Json::array();
    for (int i = 0; i < ranking.count; ++i) {
        const RankingEntry& e = ranking.entries[i];
        Json entry = {{"host", e.host},
                      {"name", hostNameOf(figures.hosts.hosts[e.host])},
                      {"value", e.value}};
        // Entry i and text row i belong together. There may be fewer rows than entries: with 12
        // entries and 10 rows, the last two carry their host, name and value but no "texts" key.
        if (i < texts.rows) {
            const RankingTexts::Row& row = texts.row[i];
            entry["texts"] = {{"rank", utf8Of(row.rank)},
                              {"name", utf8Of(row.name)},
                              {"value", utf8Of(row.value)},
                              {"share", utf8Of(row.share)}};
        }
        entries.push_back(entry);
    }
    // The count and total cover the ranking as a whole; the texts for the others are added once,
    // beside the entries.
    return {{"count", ranking.count},
            {"total", ranking.total},
            {"entries", entries},
            {"title", utf8Of(texts.title)},
            {"header", utf8Of(texts.header)},
            {"othersLabel", utf8Of(texts.othersLabel)},
            {"othersValue", utf8Of(texts.othersValue)}};
}

}  // namespace

// The call list is optional: a null pointer leaves the "calls" section out. The sections "plans"
// and "year" depend on the options in the same way.
std::string jsonReport(const PeriodFigures& figures, const ReportOptions& options,
                       const CallList* calls) {
    const Date today{figures.today.year, figures.today.month, figures.today.day};
    // Slots added beyond the registered hosts. The list is empty when registeredHosts equals the
    // count in the table.
    Json newHosts = Json::array();
    for (int slot = figures.registeredHosts; slot < figures.hosts.NumofNet; ++slot)
        newHosts.push_back(slot);
    // The key "NumofNet" holds the number of registered hosts, not the count of the table in use,
    // so "hosts" can be longer than it says. The mode under "newHosts" comes from the options, the
    // slots from the table.
    Json out = {
        {"today", isoDate(today)},
        {"periodStart", dateJson(figures.periodStart)},
        {"monthOffset", figures.monthOffset},
        {"viewMode", static_cast<int>(figures.settings.viewMode)},
        {"viewModeName", modeName(figures.settings.viewMode)},
        {"settings", settingsJson(figures.settings)},
        {"settingsFile", {{"path", figures.settingsPath}, {"found", figures.settingsFound}}},
        {"calendar", calendarJson(figures)},
        {"NumofNet", figures.registeredHosts},
        {"hosts", hostsJson(figures)},
        {"newHosts", {{"mode", options.countNewHosts ? "count" : "skip"}, {"countedSlots", newHosts}}},
        {"totals", totalsJson(figures.totals)},
        {"selection", selectionJson(figures)},
        {"reader",
         {{"log", figures.logPath},
          {"backupRead", figures.backupRead},
          {"linesRead", figures.linesRead},
          {"noOlderData", figures.noOlderData}}},
        {"accessForecast", figures.forecast.accessForecast},
        {"fixedFeeTotal", figures.totals.fixedFeeTotal},
        {"discount", discountJson(figures)},
        {"budget", budgetJson(figures)},
        {"graph", graphJson(figures)},
        {"panel", panelJson(figures)},
        {"ranking", rankingJson(figures)},
    };
    // An optional section that was not asked for has no key at all, rather than a null value.
    // Added after the others, these sections come last in the output.
    if (calls != nullptr) out["calls"] = callsJson(*calls, figures);
    if (options.plans) out["plans"] = plansJson(figures);
    if (options.year) out["year"] = yearJson(figures);
    // Paths are the system's bytes and need not be UTF-8: what JSON cannot carry is replaced.
    return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace nuvo::report
