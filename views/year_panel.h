// The summary panel of the year view: for each of the last periods the month it begins in and
// its figures of the view mode (the call charges and their bill with the service in force, the
// access charges and their bill with the fixed fees, the connect time, or the calls), the
// numbers of the bars beside it. Laid out as values, then painted.
#pragma once

#include <cstdint>

#include "core/period_series.h"
#include "platform/types.h"
#include "settings/settings.h"
#include "views/daily_graph.h"
#include "views/fonts.h"

namespace nuvo {

struct YearPanelText {
    PlacedText text;
    platform::COLORREF colour;
};

struct YearPanelLayout {
    static constexpr int kMaxTexts = 3 + 3 * kSeriesPeriods;  // the heads, then three a row

    int count;
    YearPanelText texts[kMaxTexts];
};

// The rows of `series` for `mode`, oldest first; a period without data says so.
YearPanelLayout layOutYearPanel(const PeriodSeries& series, ViewMode mode) noexcept;

// Paints the layout with the 12-pixel font into the panel region of `surface` (which the caller
// has whitened) and invalidates it with erasing; the surface's font and colour are put back.
void drawYearPanel(platform::HWND mainWindow, platform::HDC surface, const PeriodSeries& series,
                   const Settings& settings, const FontSet& fonts);

}  // namespace nuvo
