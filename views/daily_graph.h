// The daily graph of the main window's left half: one bar a day of the quantity of the view
// mode, its running total as a polyline, a "*" at the projected total on the last day, two
// value axes, day numbers and the period's title.
//
// The figures are laid out first, as plain values that say where everything goes; a short
// painter then draws them into the off-screen bitmap.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/period_forecast.h"
#include "platform/types.h"
#include "records/records.h"
#include "settings/settings.h"
#include "views/fonts.h"

namespace nuvo {

inline constexpr int kGraphMaxDivisions = 6;
inline constexpr int kGraphMaxDayLabels = 7;  // every fifth of 31 days

// A text at a position (its top-left corner), with the bytes drawn.
struct PlacedText {
    static constexpr int kCapacity = 40;
    int x = 0;
    int y = 0;
    int count = 0;  // bytes drawn; a formatted number longer than the field is cut
    char bytes[kCapacity] = {};

    std::string_view text() const noexcept { return std::string_view(bytes, count); }
};

// `text` at (x, y), cut to the capacity.
void placeText(PlacedText& out, int x, int y, std::string_view text) noexcept;

// The painting both graphs share: a placed text in the surface's font and colours, and a line
// with its pen.
void drawText(platform::HDC surface, const PlacedText& t);
void drawLine(platform::HDC surface, int x0, int y0, int x1, int y1);

struct DailyGraphLayout {
    ViewMode mode;
    int shift;                // 6 when ChangeScale swaps the axes: the plot moves left
    bool accessMonthView;     // access charges by calendar month: that month is shown
    int days;                 // of the period (or access month) shown
    int shown;                // days with data so far
    std::uint32_t projected;  // P: the total expected at the end, on the total axis
    int divisions;            // N
    std::uint32_t totalStep;
    std::uint32_t dailyStep;
    std::uint32_t largest;  // L: the largest daily value
    platform::COLORREF modeColour;

    PlacedText totalHeader;  // whole texts, at y 51
    PlacedText dailyHeader;
    bool dayUnitShown;  // "(日)" under the day numbers
    PlacedText dayUnit;

    int gridY[kGraphMaxDivisions];  // grid line i + 1
    PlacedText leftLabels[kGraphMaxDivisions];
    PlacedText rightLabels[kGraphMaxDivisions];
    bool fixedFeeLabelShown;  // the fixed fees at the base of the total axis
    PlacedText fixedFeeLabel;

    int dayX[kDaySlots];           // the x of each day's line and bar
    bool dayIsHoliday[kDaySlots];  // Sundays and holidays get the pink line
    int dayLabelCount;
    PlacedText dayLabels[kGraphMaxDayLabels];

    int barHeight[kDaySlots];  // 0: no bar; else from y 249 up to 250 - height
    platform::POINT marker;    // where "*" is drawn
    int runningTotalPoints;    // the start on the base line, then one point a shown day
    platform::POINT runningTotal[kDaySlots + 1];

    PlacedText title;  // its text, centred in the title box when painted
};

// What the graph reads of the settings.
struct GraphSettings {
    ViewMode mode;
    bool changeScale;
    bool addFixedFees;  // AddKotei
    bool billStart;
    std::int16_t startDay;

    static GraphSettings from(const Settings& settings) noexcept;
};

// Lays out the graph of `totals` for the period that begins at `periodStart`, with the
// forecast the accounting library computed for this period under the same settings: the days
// of its day ratio are the days shown, and in the current period its forecast of the mode is
// the projected total.
DailyGraphLayout layOutDailyGraph(const PeriodTotals& totals, const CalendarDate& periodStart,
                                  const GraphSettings& settings,
                                  const PeriodForecast& forecast) noexcept;

// Paints the graph for `settings` into the graph region of `surface` (which the caller has
// whitened) and invalidates (0,41)-(349,270) without erasing. Every pen it creates is deleted
// and the surface's pen, font, text colour and background mode are put back.
void drawDailyGraph(platform::HWND window, platform::HDC surface, const PeriodTotals& totals,
                    const CalendarDate& periodStart, const Settings& settings,
                    const PeriodForecast& forecast, const FontSet& fonts);

}  // namespace nuvo
