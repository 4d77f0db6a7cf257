#include "report/json_report.h"

#include <nlohmann/json.hpp>

#include "tariffs/billing_types.h"
#include "tariffs/discount.h"

namespace nuvo::report {
namespace {

using Json = nlohmann::ordered_json;

template <typename T, std::size_t N>
Json arrayOf(const T (&values)[N]) {
    Json out = Json::array();
    for (const T& v : values) out.push_back(v);
    return out;
}

const char* modeName(ViewMode mode) noexcept {
    switch (mode) {
        case ViewMode::CallCharges:
            return "calls";
        case ViewMode::AccessCharges:
            return "access";
        case ViewMode::ConnectTime:
            return "time";
        case ViewMode::ConnectCount:
            return "count";
    }
    return "calls";
}

Json dateJson(const CalendarDate& date) {
    return {{"year", date.year}, {"month", date.month}, {"day", date.day},
            {"isCurrent", date.isCurrent}};
}

Json settingsJson(const Settings& s) {
    return {{"PhoneTxt", utf8Of(s.PhoneTxt)},
            {"GraphMode", static_cast<int>(s.GraphMode)},
            {"StartDay", s.StartDay},
            {"ReadBak", s.ReadBak},
            {"ChangeScale", s.ChangeScale},
            {"AddKotei", s.AddKotei},
            {"NoUseOldNTT", s.NoUseOldNTT},
            {"BillStart", s.BillStart},
            {"Service", s.Service}};
}

Json calendarJson(const PeriodFigures& figures) {
    const PeriodCalendar& c = figures.totals.calendar;
    Json days = Json::array();
    for (const ReportDay& day : reportDays(figures)) {
        days.push_back({{"date", isoDate(day.date)},
                        {"dayType", static_cast<int>(day.type)},
                        {"dayTypeName", dayTypeName(day.type)},
                        {"periodIndex", day.periodIndex},
                        {"accessIndex", day.accessIndex}});
    }
    const bool separate = accessMonthSeparate(figures);
    const Date first{figures.periodStart.year, figures.periodStart.month, figures.periodStart.day};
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

Json tallyJson(const HostTally& t) {
    return {{"chargeByDay", arrayOf(t.chargeByDay)},
            {"accessChargeByDay", arrayOf(t.accessChargeByDay)},
            {"secondsByDay", arrayOf(t.secondsByDay)},
            {"countByDay", arrayOf(t.countByDay)},
            {"chargeTotal", t.chargeTotal},
            {"accessChargeTotal", t.accessChargeTotal},
            {"secondsTotal", t.secondsTotal},
            {"countTotal", t.countTotal},
            {"nightWeekendCharge", t.nightWeekendCharge},
            {"nightWeekendSeconds", t.nightWeekendSeconds},
            {"nightWeekendCount", t.nightWeekendCount},
            {"lateNightCharge", t.lateNightCharge},
            {"lateNightSeconds", t.lateNightSeconds},
            {"lateNightCount", t.lateNightCount}};
}

Json hostsJson(const PeriodFigures& figures) {
    Json hosts = Json::array();
    for (int slot = 0; slot < figures.hosts.NumofNet; ++slot) {
        const HostEntry& h = figures.hosts.hosts[slot];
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

Json totalsJson(const PeriodTotals& t) {
    return {{"chargeByDay", arrayOf(t.chargeByDay)},
            {"accessChargeByDay", arrayOf(t.accessChargeByDay)},
            {"secondsByDay", arrayOf(t.secondsByDay)},
            {"countByDay", arrayOf(t.countByDay)},
            {"chargeTotal", t.chargeTotal},
            {"accessChargeTotal", t.accessChargeTotal},
            {"secondsTotal", t.secondsTotal},
            {"countTotal", t.countTotal},
            {"maxChargeByDay", t.maxChargeByDay},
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
            {"fixedFeeTotal", t.fixedFeeTotal}};
}

Json selectionJson(const PeriodFigures& figures) {
    const AggregatedHost a = figures.aggregatedHost;
    Json slots = Json::array();
    for (int slot = 0; slot < figures.hosts.NumofNet; ++slot)
        if (figures.hosts.hosts[slot].selected != 0) slots.push_back(slot);
    const char* kind = a == kAllHostsSelected       ? "all"
                       : a == kSeveralHostsSelected ? "several"
                       : a == kNoHostSelected       ? "none"
                                                    : "one";
    return {{"aggregatedHost", a}, {"kind", kind}, {"selectedSlots", slots}};
}

Json discountJson(const PeriodFigures& figures) {
    const std::int16_t service = figures.settings.Service;
    const PeriodTotals& t = figures.totals;
    // The period forecast of the panel: the period's days over the days shown.
    const auto n = static_cast<std::uint32_t>(t.calendar.periodDays);
    const auto d = static_cast<std::uint32_t>(t.calendar.shownDays);
    const bool any = service >= 1 && service <= 14;
    return {{"Service", service},
            {"listName", utf8Of(discountServiceListName(service).view())},
            {"caption", utf8Of(discountServiceCaption(service).view())},
            {"balance", any ? serviceBalance(service, t) : 0},
            {"forecastBalance", any ? forecastServiceBalance(service, t, n, d) : 0},
            {"forecastNumerator", n},
            {"forecastDenominator", d},
            {"baseSeconds", serviceBaseSeconds(service, t)},
            {"baseCount", serviceBaseCount(service, t)}};
}

}  // namespace

std::string jsonReport(const PeriodFigures& figures, const ReportOptions& options) {
    const Date today{figures.today.year, figures.today.month, figures.today.day};
    Json newHosts = Json::array();
    for (int slot = figures.registeredHosts; slot < figures.hosts.NumofNet; ++slot)
        newHosts.push_back(slot);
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
        {"accessForecast", figures.accessForecast},
        {"fixedFeeTotal", figures.totals.fixedFeeTotal},
        {"discount", discountJson(figures)},
    };
    return out.dump(2) + "\n";
}

}  // namespace nuvo::report
