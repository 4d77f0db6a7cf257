/*
 * Joins the computing functions of the core to the drawing functions of the views, once for the
 * daily picture and once for the year picture. A pass that reads fills the caller's totals or
 * series first and goes on to draw only when the computing returned non-zero. The redraws take the
 * same structures as const, so a pass must have filled them before.
 */
#include "shell/recalculate.h"

#include "core/period.h"
#include "core/run_state.h"
#include "views/daily_graph.h"
#include "views/summary_panel.h"
#include "views/year_graph.h"
#include "views/year_panel.h"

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
    // Lives for this pass only; the redraws therefore get their forecast from lastReadingForecast.
    PeriodForecast forecast{};
    // computePeriod is not given the surface, so on 0 the surface still holds whatever was drawn
    // before.
    if (computePeriod(mainWindow, settings, periodStart, totals, forecast) == 0) return 0;
    drawViews(mainWindow, surface, settings, periodStart, totals, forecast, fonts);
    return 1;
}

void redrawFromTotals(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                      const CalendarDate& periodStart, const PeriodTotals& totals,
                      const FontSet& fonts) {
    // `totals` must belong to `periodStart` and `settings`, because the forecast is derived from
    // the three together.
    drawViews(mainWindow, surface, settings, periodStart, totals,
              lastReadingForecast(settings, periodStart, totals), fonts);
}

void redrawSummaryPanel(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                        const CalendarDate& periodStart, const PeriodTotals& totals,
                        const FontSet& fonts) {
    // The daily graph is left out, so the one already on the surface stays as it is.
    drawSummaryPanel(mainWindow, surface, totals, periodStart, settings,
                     lastReadingForecast(settings, periodStart, totals), fonts);
}

int readYear(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
             const CalendarDate& today, int monthOffset, PeriodSeries& series,
             const FontSet& fonts) {
    // `today` and `monthOffset` fix where the series ends: with an offset of 3 its last period
    // lies three before the current one.
    if (computePeriodSeries(settings, state::hostTable, today, monthOffset, kSeriesPeriods,
                            series) == 0)
        return 0;
    redrawYear(mainWindow, surface, settings, series, fonts);
    return 1;
}

// `periodStart` selects the totals and `monthOffset` the end of the series, so the caller must
// keep both on the same period. A 0 can also come from readYear, and then `totals` has already
// been computed anew.
int recalculateYear(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                    const CalendarDate& today, int monthOffset, const CalendarDate& periodStart,
                    PeriodTotals& totals, PeriodSeries& series, const FontSet& fonts) {
    // computePeriod needs somewhere to put the forecast, but the year view does not draw it.
    PeriodForecast forecast{};
    if (computePeriod(mainWindow, settings, periodStart, totals, forecast) == 0) return 0;
    return readYear(mainWindow, surface, settings, today, monthOffset, series, fonts);
}

void redrawYear(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                const PeriodSeries& series, const FontSet& fonts) {
    drawYearGraph(mainWindow, surface, series, settings, fonts);
    drawYearPanel(mainWindow, surface, series, settings, fonts);
}

}  // namespace nuvo
