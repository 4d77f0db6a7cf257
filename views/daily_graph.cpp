/*
 * Draws a period's graph by day: a bar for each day's value, a line for the running total and an
 * asterisk at the projected total, with one axis for daily values and one for totals.
 * drawDailyGraph reduces the settings to GraphSettings, layOutDailyGraph turns the totals and the
 * forecast into positions and texts, and paintDailyGraph puts these on the surface without further
 * calculation. The layout has to settle the mode, the shift and the day counts first, then the
 * steps of both axes, because labels, bars, marker and line are all computed from them.
 */
#include "views/daily_graph.h"

#include <algorithm>

#include "core/view_mode.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/select_guard.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/paint.h"
#include "views/graph_scale.h"
#include "views/regions.h"

namespace nuvo {

using namespace platform;

namespace {

// The plot, before the shift of ChangeScale.
constexpr int kBaseY = 250;       // the zero line
constexpr int kFrameLeft = 53;
constexpr int kFrameRight = 309;
constexpr int kFrameTop = 70;
constexpr int kGridLeft = 55;
constexpr int kGridRight = 308;
constexpr int kDayLineTop = 75;
constexpr int kDayLineBottom = 248;
constexpr int kBarBottom = 249;
// Day i, counted from 0, stands at 61 + 8 * i, so a 31st day falls at 301, still inside the right
// frame line at 309.
constexpr int kFirstDayX = 61;
constexpr int kDayWidth = 8;
constexpr int kLeftLabelX = 7;
constexpr int kRightLabelX = 313;
constexpr int kLabelRise = 6;  // half the label font, so a label sits on its line
constexpr int kFixedFeeLabelY = 244;
constexpr int kDayNumberY = 254;
constexpr int kHeaderY = 51;
constexpr int kLegendY = 64;
constexpr int kDailyLegendLength = 60;
constexpr int kTotalLegendLength = 72;
// Moves the plot this far left when the two axes are exchanged. The title box stays where it is.
constexpr int kChangeScaleShift = 6;
constexpr int kLabelPhaseDays = 5;

constexpr RECT kTitleBox{95, 43, 266, 65};
constexpr RECT kTitleTextRect{95, 47, 266, 63};

constexpr COLORREF kGridColour = RGB(0, 255, 255);
constexpr COLORREF kHolidayColour = RGB(255, 116, 255);
constexpr COLORREF kBarColour = RGB(0, 255, 0);
constexpr int kBarWidth = 3;

// One row of kModes. The table is indexed by the numeric value of ViewMode, so rows and
// enumerators must keep the same order. The colour serves the running total, its legend line and
// the marker; bars have the same colour in every mode.
struct ModeRow {
    SjisText totalHeader;
    SjisText dailyHeader;
    COLORREF colour;
    bool money;  // yen: both steps are at least 10
};

// By ViewMode.
// clang-format off
const ModeRow kModes[] = {
    {SjisText(u8"合計料金(円)"), SjisText(u8"一日間(円)"), RGB(255, 0, 0), true},
    {SjisText(u8"合計料金(円)"), SjisText(u8"一日間(円)"), RGB(63, 63, 63), true},
    {SjisText(u8"合計時間(分)"), SjisText(u8"一日間(分)"), RGB(0, 0, 255), false},
    {SjisText(u8"合計回数(回)"), SjisText(u8"一日間(回)"), RGB(128, 0, 0), false},
};
// clang-format on
constexpr std::uint32_t kMinimumMoneyStep = 10;

const SjisText kDayUnit(u8"(日)");
// The number and order of the %d fields must match the arguments in layOutTitle. December has its
// own text because the second month lies in the next year.
const SjisText kTitleOneMonth(u8"%d年 %d月");
const SjisText kTitleDecember(u8"%d年12月 ～ %d年1月");
const SjisText kTitleTwoMonths(u8"%d年 %d月 ～ %d月");

// A number in its field: a formatted text longer than `width` keeps its first characters.
void placeNumber(PlacedText& out, int x, int y, const char* format, std::uint32_t value,
                 int width) noexcept {
    out.x = x;
    out.y = y;
    const int written = wsprintfN(out.bytes, format, static_cast<DWORD>(value));
    out.count = std::min(written, width);
}

// `day` counts from 0 at the start of the period and is not a day of the month. Connect time is
// converted to minutes for each day separately, which is why the running total does not use this
// function in that mode.
std::uint32_t dailyValue(const PeriodTotals& t, ViewMode mode, int day) noexcept {
    return byViewMode<std::uint32_t>(mode, t.chargeByDay[day], t.accessChargeByDay[day],
                                     minutesOf(t.secondsByDay[day]), t.countByDay[day]);
}

// A largest day of connect time is taken as at least one second: the daily axis of minutes then
// has a step of at least 1.
std::uint32_t largestDailyValue(const PeriodTotals& t, ViewMode mode) noexcept {
    return byViewMode<std::uint32_t>(mode, t.maxChargeByDay, t.maxAccessChargeByDay,
                                     minutesOf(std::max<std::uint32_t>(t.maxSecondsByDay, 1)),
                                     t.maxCountByDay);
}

// Names one month if the period starts on the 1st or the access month is shown, otherwise the two
// months it touches. Reads g.accessMonthView, so that must be set before the call.
void layOutTitle(DailyGraphLayout& g, const PeriodTotals& t, const CalendarDate& start,
                 const GraphSettings& settings) noexcept {
    g.title.x = kTitleTextRect.left;
    g.title.y = kTitleTextRect.top;
    if (settings.startDay == 1 || g.accessMonthView) {
        // If the period starts on the 1st, billStart alone decides which month is named, in every
        // mode. Otherwise this branch is reached only through accessMonthView, which already
        // implies billStart.
        const bool accessMonth = settings.billStart;
        g.title.count = wsprintfN(g.title.bytes, kTitleOneMonth.c_str(),
                                  accessMonth ? t.calendar.accessYear : start.year,
                                  accessMonth ? t.calendar.accessMonth : start.month);
    } else if (start.month == 12) {
        g.title.count =
            wsprintfN(g.title.bytes, kTitleDecember.c_str(), start.year, start.year + 1);
    } else {
        g.title.count = wsprintfN(g.title.bytes, kTitleTwoMonths.c_str(), start.year, start.month,
                                  start.month + 1);
    }
}

// Fills the position, holiday flag and label of each day. Needs g.days, g.shift and
// g.accessMonthView to be set.
void layOutDays(DailyGraphLayout& g, const PeriodTotals& t,
                const GraphSettings& settings) noexcept {
    const DayType* types = g.accessMonthView ? t.calendar.accessDayType : t.calendar.dayType;
    int number = 1;
    int phase = 0;
    if (settings.startDay != 1 && !g.accessMonthView) {
        // For a start on the 16th in a 31-day month the phase is (31 - 16 + 1) % 5 = 1, so labels
        // fall on i = 1, 6, 11 and 16, which are the days 17, 22, 27 and 1. The second remainder
        // keeps the phase from going negative when g.days is small, as with 0 days.
        number = settings.startDay;
        // The 1st of the following month is always labelled, and every fifth day around it.
        phase = ((g.days - settings.startDay + 1) % kLabelPhaseDays + kLabelPhaseDays) %
                kLabelPhaseDays;
    }
    g.dayLabelCount = 0;
    for (int i = 0; i < g.days; ++i) {
        // The shift is already taken off here, so whoever uses dayX must not subtract it again.
        g.dayX[i] = kFirstDayX + kDayWidth * i - g.shift;
        g.dayIsHoliday[i] = types[i] == DayType::Holiday;
        // A period from one month's day to the day before it in the next is as long as its first
        // month, so g.days is also the last number before the 1st: from the 21st of a 29-day
        // month, 29 days run 21 to 29 and then 1 to 20.
        if (number > g.days) number = 1;
        if (i % kLabelPhaseDays == phase && g.dayLabelCount < kGraphMaxDayLabels) {
            PlacedText& label = g.dayLabels[g.dayLabelCount++];
            // One digit starts 3 pixels left of the day's line and two digits start 6 left, which
            // centres both for digits 6 pixels wide.
            if (number <= 9) {
                placeNumber(label, 58 + kDayWidth * i - g.shift, kDayNumberY, "%1d",
                            static_cast<std::uint32_t>(number), 1);
            } else {
                placeNumber(label, 55 + kDayWidth * i - g.shift, kDayNumberY, "%2d",
                            static_cast<std::uint32_t>(number), 2);
            }
        }
        ++number;
    }
}

}  // namespace

// Cuts the text to one byte less than the capacity, leaving room for the terminating null. `count`
// is in bytes and leaves the null out.
void placeText(PlacedText& out, int x, int y, std::string_view text) noexcept {
    out.x = x;
    out.y = y;
    out.count = static_cast<int>(std::min<std::size_t>(text.size(), PlacedText::kCapacity - 1));
    std::copy_n(text.data(), out.count, out.bytes);
    out.bytes[out.count] = '\0';
}

GraphSettings GraphSettings::from(const Settings& s) noexcept {
    return GraphSettings{s.viewMode, s.ChangeScale != 0, s.AddKotei != 0, s.BillStart != 0,
                         s.StartDay};
}

DailyGraphLayout layOutDailyGraph(const PeriodTotals& t, const CalendarDate& start,
                                  const GraphSettings& settings,
                                  const PeriodForecast& forecast) noexcept {
    // Starts with everything zero; days without a value, and days not yet shown, rely on this for
    // a bar height of 0.
    DailyGraphLayout g{};
    const int modeIndex = static_cast<int>(settings.mode);
    // A mode outside the table falls back to call charges, which keeps the index into kModes in
    // range. Use g.mode from here on, not settings.mode.
    g.mode = modeIndex >= 0 && modeIndex < static_cast<int>(std::size(kModes))
                 ? settings.mode
                 : ViewMode::CallCharges;
    const ModeRow& mode = kModes[static_cast<int>(g.mode)];
    const bool access = g.mode == ViewMode::AccessCharges;
    const bool current = start.isCurrent != 0;
    const bool fixedFeesOnAxis = settings.addFixedFees && access;
    const std::uint32_t fixedFees = static_cast<std::uint16_t>(t.fixedFeeTotal);
    const int s = settings.changeScale ? kChangeScaleShift : 0;
    g.shift = s;
    g.modeColour = mode.colour;

    g.accessMonthView = settings.billStart && access && settings.startDay != 1;
    // The days the mode's forecast scales by, the access month's in its own view.
    const DayRatio& ratio = forecast.ratioOf(g.mode);
    // The days are limited to the slots of the per-day arrays, and the shown days to the days. The
    // order matters, as the second limit uses the first result.
    g.days = std::clamp<int>(ratio.days, 0, kDaySlots);
    g.shown = std::clamp<int>(ratio.shown, 0, g.days);

    placeText(g.totalHeader, settings.changeScale ? 272 : 15, kHeaderY, mode.totalHeader.view());
    placeText(g.dailyHeader, settings.changeScale ? 21 : 275, kHeaderY, mode.dailyHeader.view());
    // With both options in the access-charge mode the right axis carries the fees instead.
    g.dayUnitShown = !(settings.addFixedFees && settings.changeScale && access);
    placeText(g.dayUnit, 310 - s, 255, kDayUnit.view());

    // The current period is scaled to its forecast and any other to its actual total, so the total
    // axis is chosen for the value the marker shows.
    g.projected = current ? forecast.forecastOf(g.mode) : modeTotal(t, g.mode);
    const TotalScale total = chooseTotalScale(g.projected);
    g.divisions = total.divisions;
    g.totalStep = total.step;
    g.largest = largestDailyValue(t, g.mode);
    // Takes the number of divisions chosen for the totals, so that one set of grid lines serves
    // both axes.
    g.dailyStep = chooseDailyStep(g.divisions, g.largest);
    // Has to come before labels and heights are computed, as both use these steps. A step of 2 yen
    // becomes 10; minutes and calls keep small steps.
    if (mode.money) {
        g.totalStep = std::max(g.totalStep, kMinimumMoneyStep);
        g.dailyStep = std::max(g.dailyStep, kMinimumMoneyStep);
    }

    for (int i = 1; i <= g.divisions; ++i) {
        // Multiplying before dividing keeps rounding from adding up, and the last line lies
        // exactly kPlotHeight above the base line.
        const int y = kBaseY - (kPlotHeight * i) / g.divisions;
        g.gridY[i - 1] = y;
        // The fees change only the printed numbers, not the heights: with a step of 100 and fees
        // of 2000 the labels read 2100, 2200 and so on, and the base line is labelled 2000.
        const std::uint32_t totalValue =
            static_cast<std::uint32_t>(i) * g.totalStep + (fixedFeesOnAxis ? fixedFees : 0);
        const std::uint32_t dailyValueAt = static_cast<std::uint32_t>(i) * g.dailyStep;
        if (settings.changeScale) {
            placeNumber(g.leftLabels[i - 1], kLeftLabelX - s, y - kLabelRise, "%7lu", dailyValueAt,
                        7);
            placeNumber(g.rightLabels[i - 1], kRightLabelX - s, y - kLabelRise, "%-7lu", totalValue,
                        7);
        } else {
            placeNumber(g.leftLabels[i - 1], kLeftLabelX - s, y - kLabelRise, "%7lu", totalValue,
                        7);
            // The shift is 0 in this branch, so leaving it out here makes no difference.
            placeNumber(g.rightLabels[i - 1], kRightLabelX, y - kLabelRise, "%-6lu", dailyValueAt,
                        6);
        }
    }
    g.fixedFeeLabelShown = fixedFeesOnAxis;
    if (fixedFeesOnAxis) {
        if (settings.changeScale) {
            placeNumber(g.fixedFeeLabel, kRightLabelX - s, kFixedFeeLabelY, "%-7u", fixedFees, 7);
        } else {
            placeNumber(g.fixedFeeLabel, kLeftLabelX - s, kFixedFeeLabelY, "%7u", fixedFees, 7);
        }
    }

    layOutDays(g, t, settings);

    for (int i = 0; i < g.shown; ++i) {
        const std::uint32_t v = dailyValue(t, g.mode, i);
        if (v == 0) continue;
        const int q = plotHeightOf(v, g.divisions, g.dailyStep);
        // Even the smallest value shows as a dot on the base line.
        g.barHeight[i] = q >= 3 ? q - 1 : 1;
    }

    // The last day's line is at 53 + 8 * days, so the asterisk begins 3 pixels left of it: with 30
    // days the line is at 293 and the marker at 290. The 5 raises the character so that its
    // middle, not its top, is near the projected value.
    g.marker = POINT{50 + kDayWidth * g.days - s,
                     kBaseY - plotHeightOf(g.projected, g.divisions, g.totalStep) - 5};

    // The line starts at the foot of the left axis, so it has one point more than there are days
    // shown.
    g.runningTotal[0] = POINT{kFrameLeft - s, kBaseY};
    g.runningTotalPoints = 1;
    std::uint64_t running = 0;
    std::uint64_t runningSeconds = 0;
    for (int i = 0; i < g.shown; ++i) {
        if (g.mode == ViewMode::ConnectTime) {
            // Minutes of the summed seconds, not a sum of each day's rounded minutes.
            runningSeconds += t.secondsByDay[i];
            // The sum is capped before it is narrowed to 32 bits, since a larger one would wrap
            // and make the line drop.
            if (runningSeconds != 0) {
                running = minutesOf(static_cast<std::uint32_t>(
                    std::min<std::uint64_t>(runningSeconds, UINT32_MAX)));
            }
        } else {
            running += dailyValue(t, g.mode, i);
        }
        g.runningTotal[g.runningTotalPoints++] =
            POINT{g.dayX[i], kBaseY - plotHeightOf(running, g.divisions, g.totalStep)};
    }

    layOutTitle(g, t, start, settings);
    return g;
}

// Passes the stored count instead of looking for a null, because placeNumber may set a count
// shorter than the text in the buffer.
void drawText(HDC surface, const PlacedText& t) {
    TextOut(surface, t.x, t.y, t.bytes, t.count);
}

// LineTo leaves out the end point and moves the current position, so this must not be called in
// the middle of a line drawn point by point.
void drawLine(HDC surface, int x0, int y0, int x1, int y1) {
    MoveTo(surface, x0, y0);
    LineTo(surface, x1, y1);
}

namespace {

// Selects `next` in place of the pen selected now, which is deleted.
void replacePen(HDC surface, HPEN next) {
    // GDI objects must not be deleted while selected, so the new pen goes in first and the one
    // SelectObject hands back is deleted. Use it only while a pen made for this drawing is
    // selected, or the caller's own pen is lost.
    DeleteObject(SelectObject(surface, next));
}

// Later steps draw over earlier ones: grid and day lines lie under the bars, and the running total
// lies on top.
void paintDailyGraph(HDC surface, const DailyGraphLayout& g, const FontSet& fonts) {
    const int s = g.shift;
    SelectedObject useLabelFont(surface, fonts.gothic12);
    drawText(surface, g.totalHeader);
    drawText(surface, g.dailyHeader);
    if (g.dayUnitShown) drawText(surface, g.dayUnit);

    // Declared outside the block because this last pen is still selected when the block ends; it
    // can be deleted only after useGridPen has gone out of scope.
    HPEN totalPen = nullptr;
    {
        SelectedObject useGridPen(surface, CreatePen(PS_DOT, 1, kGridColour));
        for (int i = 0; i < g.divisions; ++i) {
            drawLine(surface, kGridLeft - s, g.gridY[i], kGridRight - s, g.gridY[i]);
            drawText(surface, g.leftLabels[i]);
            drawText(surface, g.rightLabels[i]);
        }
        if (g.fixedFeeLabelShown) drawText(surface, g.fixedFeeLabel);
        for (int i = 0; i < g.days; ++i) {
            if (!g.dayIsHoliday[i])
                drawLine(surface, g.dayX[i], kDayLineBottom, g.dayX[i], kDayLineTop);
        }
        for (int i = 0; i < g.dayLabelCount; ++i) drawText(surface, g.dayLabels[i]);

        replacePen(surface, CreatePen(PS_DOT, 1, kHolidayColour));
        for (int i = 0; i < g.days; ++i) {
            if (g.dayIsHoliday[i]) drawLine(surface, g.dayX[i], kDayLineBottom, g.dayX[i], kDayLineTop);
        }

        replacePen(surface, CreatePen(PS_SOLID, kBarWidth, kBarColour));
        for (int i = 0; i < g.shown; ++i) {
            // A height of 1 ends at 249, exactly where the bar begins, so only the width of the
            // pen makes the dot.
            if (g.barHeight[i] != 0)
                drawLine(surface, g.dayX[i], kBarBottom, g.dayX[i], kBaseY - g.barHeight[i]);
        }

        replacePen(surface, CreatePen(PS_SOLID, 1, kBarColour));
        drawLine(surface, g.dailyHeader.x, kLegendY, g.dailyHeader.x + kDailyLegendLength, kLegendY);

        // The transparent mode keeps the asterisk's background from covering grid and bars. Colour
        // and mode are put back because the surface belongs to the caller.
        const COLORREF entryColour = SetTextColor(surface, g.modeColour);
        const int entryMode = SetBkMode(surface, TRANSPARENT);
        TextOut(surface, g.marker.x, g.marker.y, "*", 1);
        SetBkMode(surface, entryMode);
        SetTextColor(surface, entryColour);

        totalPen = CreatePen(PS_SOLID, 1, g.modeColour);
        replacePen(surface, totalPen);
        MoveTo(surface, g.runningTotal[0].x, g.runningTotal[0].y);
        for (int i = 1; i < g.runningTotalPoints; ++i)
            LineTo(surface, g.runningTotal[i].x, g.runningTotal[i].y);
        drawLine(surface, g.totalHeader.x, kLegendY, g.totalHeader.x + kTotalLegendLength, kLegendY);
    }
    DeleteObject(totalPen);

    {
        SelectedObject useTitleFont(surface, fonts.gothic14);
        // Drawn after the graph's own pens are gone, with the pen and brush the surface came with.
        // Rectangle also fills the box, so the title gets a fresh background.
        Rectangle(surface, kTitleBox.left, kTitleBox.top, kTitleBox.right, kTitleBox.bottom);
        DrawText(surface, g.title.bytes, g.title.count, &kTitleTextRect, DT_CENTER);
    }
    // Left axis, base line, right axis; the top stays open.
    MoveTo(surface, kFrameLeft - s, kFrameTop);
    LineTo(surface, kFrameLeft - s, kBaseY);
    LineTo(surface, kFrameRight - s, kBaseY);
    LineTo(surface, kFrameRight - s, kFrameTop);
}

}  // namespace

void drawDailyGraph(HWND window, HDC surface, const PeriodTotals& totals,
                    const CalendarDate& periodStart, const Settings& settings,
                    const PeriodForecast& forecast, const FontSet& fonts) {
    const DailyGraphLayout layout =
        layOutDailyGraph(totals, periodStart, GraphSettings::from(settings), forecast);
    paintDailyGraph(surface, layout, fonts);
    // FALSE asks for a repaint of the graph's area without erasing the background first.
    InvalidateRect(window, &kGraphInvalidRect, FALSE);
}

}  // namespace nuvo
