#include "report/csv_report.h"

namespace nuvo::report {
namespace {

// A field within quotes when it holds a comma, a quote or a line break (quotes doubled).
std::string field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string csvReport(const PeriodFigures& figures) {
    // A day type is left empty where the day is not in that calendar.
    std::string out =
        "date,periodDayType,accessDayType,slot,host,charge,accessCharge,seconds,calls\r\n";
    const std::vector<ReportDay> days = reportDays(figures);
    for (const ReportDay& day : days) {
        for (int slot = 0; slot < figures.hosts.NumofNet; ++slot) {
            const HostEntry& host = figures.hosts.hosts[slot];
            if (host.selected == 0) continue;
            const HostTally& tally = figures.tallies[slot];
            const int p = day.periodIndex;
            const int a = day.accessIndex;
            out += isoDate(day.date) + ',' + (p >= 0 ? dayTypeName(day.periodType) : "") + ',' +
                   (a >= 0 ? dayTypeName(day.accessType) : "") + ',' + std::to_string(slot) +
                   ',' + field(hostNameOf(host)) + ',' +
                   std::to_string(p >= 0 ? tally.chargeByDay[p] : 0) + ',' +
                   std::to_string(a >= 0 ? tally.accessChargeByDay[a] : 0) + ',' +
                   std::to_string(p >= 0 ? tally.secondsByDay[p] : 0) + ',' +
                   std::to_string(p >= 0 ? tally.countByDay[p] : 0) + "\r\n";
        }
    }
    return out;
}

}  // namespace nuvo::report
