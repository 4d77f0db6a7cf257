#include "shell/recalculate.h"

#include "core/period.h"
#include "views/daily_graph.h"
#include "views/summary_panel.h"

namespace nuvo {
namespace {

// In the order of the pass: the graph, then the panel.
void drawViews(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
               const CalendarDate& periodStart, const PeriodTotals& totals,
               const PeriodForecast& forecast, const FontSet& fonts) {
    drawDailyGraph(mainWindow, surface, totals, periodStart, settings, forecast, fonts);
    drawSummaryPanel(mainWindow, surface, totals, periodStart, settings, forecast, fonts);
}

}  // namespace

int recalculate(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                const CalendarDate& periodStart, PeriodTotals& totals, const FontSet& fonts) {
    PeriodForecast forecast{};
    if (computePeriod(mainWindow, settings, periodStart, totals, forecast) == 0) return 0;
    drawViews(mainWindow, surface, settings, periodStart, totals, forecast, fonts);
    return 1;
}

void redrawFromTotals(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                      const CalendarDate& periodStart, const PeriodTotals& totals,
                      const FontSet& fonts) {
    drawViews(mainWindow, surface, settings, periodStart, totals,
              lastReadingForecast(settings, periodStart, totals), fonts);
}

void redrawSummaryPanel(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                        const CalendarDate& periodStart, const PeriodTotals& totals,
                        const FontSet& fonts) {
    drawSummaryPanel(mainWindow, surface, totals, periodStart, settings,
                     lastReadingForecast(settings, periodStart, totals), fonts);
}

}  // namespace nuvo
