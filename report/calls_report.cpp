/*
 * Writes out a finished call list in two forms, an ordered JSON object per call or a CSV row per
 * call. callsJson hands each entry to callJson, which uses dayJson for the one or two dates a call
 * touches and the small name functions for fixed keywords. callsCsv walks the same list by itself
 * and shares clock, startDate and accessRuleName with the JSON side, so a change to one of these
 * shows in both forms. Charges and seconds are taken over as the CallEntry holds them. The
 * PeriodFigures serves here just for its host table, which the slot of each entry indexes.
 */
#include "report/calls_report.h"

#include <cstdio>

#include "core/call_texts.h"
#include "report/report_text.h"
#include "tariffs/billing_types.h"
#include "tariffs/discount.h"

namespace nuvo::report {
namespace {

using Json = nlohmann::ordered_json;

// Seconds after midnight as hh:mm:ss: 75600 gives 21:00:00 and 36610 gives 10:10:10. Hours are
// taken modulo 100 and minutes modulo 60, so even a value outside the day fits the 16 bytes.
std::string clock(std::int32_t seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 100, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// Fixed keyword for the JSON key "period"; the display name goes beside it as "periodName". The
// return after the switch answers for a value that is none of the enumerators.
const char* rateName(RatePeriod period) {
    switch (period) {
        case RatePeriod::Night:
            return "night";
        case RatePeriod::Evening:
            return "evening";
        case RatePeriod::Day:
            return "day";
    }
    return "night";
}

// Keyword of the access charging rule, written both as "rule" in the JSON and in the accessRule
// column of the CSV. Changing a word here changes both outputs for their readers.
const char* accessRuleName(AccessCharging how) {
    switch (how) {
        case AccessCharging::None:
            return "none";
        case AccessCharging::PerUnit:
            return "perUnit";
        case AccessCharging::Minutes:
            return "minutes";
        case AccessCharging::Allowance:
            return "allowance";
        case AccessCharging::NikkeiMix:
            return "nikkeiMix";
        case AccessCharging::HighSpeed:
            return "highSpeed";
        case AccessCharging::Vtx:
            return "vtx";
    }
    return "none";
}

Date startDate(const CallEntry& e) {
    return Date{e.year, e.month, e.day};
}

// One calendar day of a call: day 0 is the date it started on, and any other value picks the
// next-day fields. The number also indexes e.booked and is added to the start date, so callers
// must pass 0 or 1. For a call begun on 30 April, day 1 is dated 1 May.
Json dayJson(const CallEntry& e, int day) {
    const bool start = day == 0;
    const CallTimeSplit& s = e.split;
    const CallCharge& c = e.charge;
    const DayType type = start ? e.startDayType : e.nextDayType;
    return {{"date", isoDate(dateAfter(startDate(e), day))},
            {"booked", e.booked[day]},
            {"dayType", static_cast<int>(type)},
            {"dayTypeName", dayTypeName(type)},
            {"name", utf8Of(dayNameText(start ? e.startDayName : e.nextDayName).view())},
            {"seconds", start ? s.startDaySeconds : s.nextDaySeconds},
            {"nightWeekendSeconds",
             start ? s.startDayNightWeekendSeconds : s.nextDayNightWeekendSeconds},
            {"lateNightSeconds", start ? s.startDayLateNightSeconds : s.nextDayLateNightSeconds},
            {"charge", start ? c.startDayCharge : c.nextDayCharge},
            {"nightWeekendCharge",
             start ? c.startDayNightWeekendCharge : c.nextDayNightWeekendCharge},
            {"lateNightCharge", start ? c.startDayLateNightCharge : c.nextDayLateNightCharge}};
}

// The days and rates of a call outside the period stay empty arrays, while its host, times and
// access data are still written.
Json callJson(const CallEntry& e, const CallList& list, const PeriodFigures& figures) {
    Json days = Json::array(), rates = Json::array();
    if (e.inPeriod) {
        days.push_back(dayJson(e, 0));
        // A call that has no seconds after midnight gets a single day object.
        if (e.split.nextDaySeconds != 0) days.push_back(dayJson(e, 1));
        for (int k = 0; k < e.stretchCount; ++k) {
            const RateStretch& r = e.stretches[k];
            // toHour is stored as the last hour included and written as the hour at which the
            // stretch ends, so hours 8 to 18 come out as fromHour 8 and toHour 19. The charge is
            // 10 for each unit: 3 units give 30. "booked" repeats the flag of the day the stretch
            // belongs to.
            rates.push_back({{"day", r.day},
                             {"period", rateName(r.period)},
                             {"periodName", utf8Of(ratePeriodName(r.period).view())},
                             {"fromHour", r.fromHour},
                             {"toHour", r.toHour + 1},
                             {"seconds", r.seconds},
                             {"unitHalfSeconds", r.unitHalfSeconds},
                             {"units", r.units},
                             {"charge", 10u * r.units},
                             {"booked", e.booked[r.day]}});
        }
    }
    // Stays null for a call without an access charge, which a reader can then tell from a charge
    // that came to 0.
    Json access = nullptr;
    if (e.accessCharged) {
        const AccessChargeNote& a = e.access;
        access = {{"charge", e.accessYen},
                  {"accessIndex", e.accessIndex},
                  {"dayName", utf8Of(dayNameText(e.accessDayName).view())},
                  {"rule", accessRuleName(a.how)},
                  {"ruleName", utf8Of(accessChargingName(a.how).view())},
                  {"billableSeconds", a.billableSeconds},
                  {"allowanceSeconds", a.allowanceSeconds},
                  {"chargedMinutes", a.chargedMinutes},
                  {"price", a.price},
                  {"unitSeconds", a.unit},
                  {"capHeld", a.capHeld},
                  {"nightReduced", a.nightReduced}};
    }
    // callLines fills both the texts and their count, so it has to run before the loop below. It
    // gets the whole list as well as the entry.
    CallLines lines;
    callLines(e, list, figures.hosts, lines);
    Json texts = Json::array();
    for (int i = 0; i < lines.count; ++i) texts.push_back(utf8Of(lines.line[i]));
    // e.slot indexes the host table directly, so the list and the figures must come from the same
    // register. "charge" is the booked charge of the whole call, beside the separate charges in
    // "days". Both branches of dayIndex are wrapped in Json because the conditional needs one
    // common type for a number and null.
    return {{"host", e.slot},
            {"name", hostNameOf(figures.hosts.hosts[e.slot])},
            {"date", isoDate(startDate(e))},
            {"start", clock(e.startSeconds)},
            {"end", clock(e.endSeconds)},
            {"connectSeconds", connectSeconds(e)},
            {"distanceBand", e.distanceBand},
            {"distanceBandName", utf8Of(distanceBandName(e.distanceBand).view())},
            {"tariffEra", static_cast<int>(e.era)},
            {"inPeriod", e.inPeriod},
            {"dayIndex", e.inPeriod ? Json(e.dayIndex) : Json(nullptr)},
            {"counted", e.counted},
            {"days", days},
            {"rates", rates},
            {"bookedSeconds", e.bookedSeconds},
            {"charge", e.bookedCharge},
            {"billingType", e.billingType},
            {"billingTypeName", utf8Of(billingTypeName(e.billingType).view())},
            {"access", access},
            {"monthlyFeeNotIncluded", e.monthlyFee},
            {"serviceCharge", e.serviceYen},
            {"serviceSeconds", e.serviceSeconds},
            {"runningTotal", e.runningTotal},
            {"lines", texts}};
}

}  // namespace

// An empty list gives "listed" 0 and an empty "list" array, not null.
Json callsJson(const CallList& list, const PeriodFigures& figures) {
    Json calls = Json::array();
    for (int i = 0; i < list.count; ++i) calls.push_back(callJson(list.calls[i], list, figures));
    return {{"listed", list.count},
            {"truncated", list.truncated},
            {"Service", list.service},
            {"serviceName", utf8Of(discountServiceListName(list.service).view())},
            {"list", calls}};
}

// The header and the row expression below state the same fifteen columns separately; a column
// added to one must be added to the other at the same place.
std::string callsCsv(const CallList& list, const PeriodFigures& figures) {
    std::string out =
        "date,start,end,connectSeconds,bookedSeconds,counted,slot,host,distanceBand,charge,"
        "accessCharge,accessRule,monthlyFeeNotIncluded,serviceCharge,runningTotal\r\n";
    for (int i = 0; i < list.count; ++i) {
        const CallEntry& e = list.calls[i];
        // The conditionals need their parentheses, since + binds tighter than ?:. The host name is
        // free text and goes through csvField for quoting. accessCharge is written as a number
        // even when the call has no access charge; the empty accessRule then marks the case.
        out += isoDate(startDate(e)) + ',' + clock(e.startSeconds) + ',' + clock(e.endSeconds) +
               ',' + std::to_string(connectSeconds(e)) + ',' + std::to_string(e.bookedSeconds) +
               ',' + (e.counted ? "1" : "0") + ',' + std::to_string(e.slot) + ',' +
               csvField(hostNameOf(figures.hosts.hosts[e.slot])) + ',' +
               std::to_string(e.distanceBand) + ',' + std::to_string(e.bookedCharge) + ',' +
               std::to_string(e.accessYen) + ',' +
               (e.accessCharged ? accessRuleName(e.access.how) : "") + ',' +
               std::to_string(e.monthlyFee) + ',' + std::to_string(e.serviceYen) + ',' +
               std::to_string(e.runningTotal) + "\r\n";
    }
    return out;
}

}  // namespace nuvo::report
