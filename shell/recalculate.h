// The one road from the call log to the picture: compute the displayed period (calendar, log
// reading, totals, forecasts), then paint the daily graph and the summary panel from it.
#pragma once

#include "core/period_series.h"
#include "platform/types.h"
#include "records/records.h"
#include "settings/settings.h"
#include "views/fonts.h"

namespace nuvo {

// The recalculation pass with `settings` (the run state's) for the period that begins at
// `periodStart`: computes it into `totals` and the host tallies (dialogs it opens are modal to
// `mainWindow`), then draws the graph and the summary panel into `surface`. Returns 1, or 0
// when the log reading failed (nothing is drawn then); the shell ends the program on 0. A log
// the user declined to name is no failure: the period is shown without data.
int recalculate(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                const CalendarDate& periodStart, PeriodTotals& totals, const FontSet& fonts);

// The graph and the panel again from the totals already computed, for a change of view mode:
// the log is not read. The forecasts are worked out anew from what the last reading left.
void redrawFromTotals(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                      const CalendarDate& periodStart, const PeriodTotals& totals,
                      const FontSet& fonts);

// The summary panel alone, for a change of the discount service (the caller re-sums the
// discount sums and whitens the panel first).
void redrawSummaryPanel(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                        const CalendarDate& periodStart, const PeriodTotals& totals,
                        const FontSet& fonts);

// The year view in place of the daily graph and its panel: the periods of `series`, which ends
// with the displayed one, `monthOffset` periods before the current one.

// Reads the series in one pass (the register's selection; no dialog) and draws the year graph
// and its panel. Returns 1, or 0 when the reading failed (nothing is drawn then).
int readYear(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
             const CalendarDate& today, int monthOffset, PeriodSeries& series,
             const FontSet& fonts);

// The recalculation pass of the displayed period into `totals` (which the per-host detail, the
// comparison and the way back to the daily graph need), then readYear.
int recalculateYear(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                    const CalendarDate& today, int monthOffset, const CalendarDate& periodStart,
                    PeriodTotals& totals, PeriodSeries& series, const FontSet& fonts);

// The year graph and its panel again from the series already read, for a change of view mode.
void redrawYear(platform::HWND mainWindow, platform::HDC surface, const Settings& settings,
                const PeriodSeries& series, const FontSet& fonts);

}  // namespace nuvo
