// The year view of the main window's left half: the last periods ending with the displayed
// one, each as a bar of its telephone charges with its access charges stacked on them (and the
// fixed fees with AddKotei), the bill of the service in force as a line with a marker, the
// months under the bars and a money axis chosen as the daily graph chooses its total axis.
// Periods without data stand empty and say so.
//
// Laid out first as plain values, then painted into the off-screen bitmap by a short painter,
// as the daily graph is.
#pragma once

#include <cstdint>

#include "core/period_series.h"
#include "platform/types.h"
#include "settings/settings.h"
#include "views/daily_graph.h"
#include "views/fonts.h"

namespace nuvo {

inline constexpr platform::COLORREF kYearChargeColour = platform::RGB(255, 96, 96);
inline constexpr platform::COLORREF kYearAccessColour = platform::RGB(96, 96, 96);
inline constexpr platform::COLORREF kYearFeeColour = platform::RGB(176, 176, 176);
inline constexpr platform::COLORREF kYearBillColour = platform::RGB(0, 0, 255);
inline constexpr platform::COLORREF kYearNoDataColour = platform::RGB(128, 128, 128);

inline constexpr int kNoDataLetters = 4;  // "記録なし", written down the empty bar's place

struct YearBar {
    bool hasData;
    int left, right;  // the bar's columns, right excluded
    // The tops of the three parts from the base line up; a part of 0 yen has its top where
    // the part below ends.
    int chargeTop, accessTop, feeTop;
    platform::POINT bill;  // the bill's marker
    std::uint32_t charge, access, fees;
    std::int32_t billYen;
};

struct YearGraphLayout {
    int count;  // periods, oldest first
    bool feesShown;  // AddKotei: the fixed fees are the top part
    std::uint32_t largest;  // the highest bar or bill, which the scale is chosen for
    int divisions;
    std::uint32_t step;

    PlacedText header;  // the axis's unit
    int gridY[kGraphMaxDivisions];
    PlacedText labels[kGraphMaxDivisions];

    YearBar bars[kSeriesPeriods];
    PlacedText months[kSeriesPeriods];  // the month each period begins in, under its bar
    PlacedText monthUnit;
    int yearLineCount;  // dotted lines before each January but the first period
    int yearLineX[kSeriesPeriods];
    PlacedText noData[kSeriesPeriods][kNoDataLetters];  // count letters for the empty bars only

    // The legend right of the title: a swatch and a word each.
    static constexpr int kLegendEntries = 4;
    int legendCount;
    platform::RECT swatch[kLegendEntries];
    platform::COLORREF swatchColour[kLegendEntries];
    bool swatchIsLine[kLegendEntries];
    PlacedText legend[kLegendEntries];

    PlacedText title;  // the months of the first and the last period, centred in the title box
};

// Lays out `series` with AddKotei of `settings`; the bill is each period's bill of the service in
// force as its figures hold it.
YearGraphLayout layOutYearGraph(const PeriodSeries& series, const Settings& settings) noexcept;

// Paints the year view into the graph region of `surface` (which the caller has whitened) and
// invalidates (0,41)-(349,270) without erasing; the surface's objects are put back.
void drawYearGraph(platform::HWND window, platform::HDC surface, const PeriodSeries& series,
                   const Settings& settings, const FontSet& fonts);

}  // namespace nuvo
