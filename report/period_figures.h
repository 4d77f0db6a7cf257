// The figures of one period as the program's recalculation leaves them, gathered for the
// outputs of a report: the settings as loaded, the register, the tallies, the totals, the
// reader's flags and the forecasts.
#pragma once

#include <cstdint>
#include <string>

#include "core/period_forecast.h"
#include "core/period_series.h"
#include "core/plan_comparison.h"
#include "records/records.h"
#include "report/report_error.h"
#include "report/report_options.h"
#include "settings/settings.h"

namespace nuvo::report {

struct PeriodFigures {
    Settings settings;
    HostTable hosts;
    int registeredHosts;  // NumofNet of the settings; slots above are new hosts counted
    HostTally tallies[kHostCapacity];
    CalendarDate today;
    CalendarDate periodStart;
    int monthOffset;  // 0 the current period, -1 the one before, ...
    PeriodTotals totals;
    AggregatedHost aggregatedHost;
    PeriodForecast forecast;  // the day ratios, forecasts and bills
    std::uint32_t linesRead;
    std::int16_t noOlderData;
    std::string logPath;  // native
    bool backupRead;
    std::string backupPath;  // native; read only when backupRead
    std::string settingsPath;  // native; the file need not exist
    bool settingsFound;
    // With --plans or --year: the twelve periods ending with this one, read in one pass with
    // the register as this period's reading left it; with --plans the comparison over them.
    bool seriesRead;
    PeriodSeries series;
    PlanComparison plans;
};

// Today (of --today, else the system's date) and the month offset of the period the options
// ask for (0 the current period, -1 the one before), found by the window's own period set-up
// under `settings`. Returns 1, or 0 with `failure` set: a bad --today (BadArguments), a period
// after the current one or before 1970 (UnknownPeriod).
int choosePeriod(const ReportOptions& options, const Settings& settings, CalendarDate& today,
                 int& offset, ReportFailure& failure);

// Loads the settings without writing, sets up the period the options ask for and checks that
// the log can be read: what a report knows before it reads the log. Returns 1, or 0 with
// `failure` set.
int prepareFigures(const ReportOptions& options, PeriodFigures& figures, ReportFailure& failure);

// Then reads the log and sums the totals of the prepared period, with no window and no
// dialog. Returns 1, or 0 with `failure` set.
int computeFigures(const ReportOptions& options, PeriodFigures& figures, ReportFailure& failure);

// Whether access charges are counted by calendar month apart from the period.
bool accessMonthSeparate(const PeriodFigures& figures) noexcept;

}  // namespace nuvo::report

#include <vector>

#include "report/report_text.h"

namespace nuvo::report {

// A day of the report: a day of the period, of the separate access month, or both.
struct ReportDay {
    Date date;
    int periodIndex;  // day index of the period, -1 when the day is not in it
    int accessIndex;  // index of accessChargeByDay, -1 when no access charge is booked there
    // The day's type in the period's calendar (telephone charges) and in the access month's
    // (access charges), each with its index only: a day of both months can differ in them.
    DayType periodType;
    DayType accessType;
};

// The days of the period in order and, when access charges are counted by calendar month,
// the days of that month merged in by date.
std::vector<ReportDay> reportDays(const PeriodFigures& figures);

}  // namespace nuvo::report
