#include "shell/recalculate.h"

#include <cstdint>

#include "core/calendar.h"
#include "core/period.h"
#include "core/run_state.h"
#include "tariffs/access_period.h"
#include "views/daily_graph.h"
#include "views/summary_panel.h"

namespace nuvo {
namespace {

// In the order of the pass: the graph, then the panel; the first failure ends it.
int drawViews(platform::HWND mainWindow, platform::HDC surface, const CalendarDate& periodStart,
              const PeriodTotals& totals, const FontSet& fonts, std::uint32_t accessForecast) {
    if (drawDailyGraph(mainWindow, surface, totals, periodStart, fonts, accessForecast) == 0)
        return 0;
    return drawSummaryPanel(mainWindow, surface, totals, periodStart, fonts, accessForecast);
}

// The forecast as the last reading left the access usage; the same figure computePeriod gave.
std::uint32_t lastAccessForecast(const CalendarDate& periodStart, const PeriodTotals& totals) {
    const Settings& settings = state::settings;
    return forecastAccessCharges(totals, periodStart, state::hostTable, state::hostTallies,
                                 state::accessUsage,
                                 accessMonthSeparate(settings.StartDay, settings.BillStart != 0));
}

}  // namespace

int recalculate(platform::HWND mainWindow, platform::HDC surface, const CalendarDate& periodStart,
                PeriodTotals& totals, const FontSet& fonts) {
    std::uint32_t accessForecast = 0;
    if (computePeriod(mainWindow, periodStart, totals, accessForecast) == 0) return 0;
    return drawViews(mainWindow, surface, periodStart, totals, fonts, accessForecast);
}

int redrawFromTotals(platform::HWND mainWindow, platform::HDC surface,
                     const CalendarDate& periodStart, const PeriodTotals& totals,
                     const FontSet& fonts) {
    return drawViews(mainWindow, surface, periodStart, totals, fonts,
                     lastAccessForecast(periodStart, totals));
}

int redrawSummaryPanel(platform::HWND mainWindow, platform::HDC surface,
                       const CalendarDate& periodStart, const PeriodTotals& totals,
                       const FontSet& fonts) {
    return drawSummaryPanel(mainWindow, surface, totals, periodStart, fonts,
                            lastAccessForecast(periodStart, totals));
}

}  // namespace nuvo
