/*
 * Turns a series of billing periods into a stacked bar chart in two stages, so that the arithmetic
 * stays apart from the GDI calls. The layout stage first gathers each period's amounts and the
 * largest one, picks the axis from that, and only then converts amounts to pixel rows. The paint
 * stage takes the finished layout, computes no amounts of its own and relies on hasData to skip
 * fields that were left at zero. Drawing order matters there: grid first, then bars, then the bill
 * line and its markers over them, and the title box and frame last.
 */
#include "views/year_graph.h"

#include <algorithm>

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

// The plot and its frame are the daily graph's.
constexpr int kBaseY = 250;
constexpr int kFrameLeft = 53;
constexpr int kFrameRight = 309;
constexpr int kFrameTop = 70;
constexpr int kGridLeft = 55;
constexpr int kGridRight = 308;
constexpr int kLineTop = 75;
constexpr int kLineBottom = 248;
constexpr int kLabelX = 7;
constexpr int kLabelRise = 6;
constexpr int kHeaderX = 15;
constexpr int kHeaderY = 51;
constexpr int kMonthY = 254;
constexpr int kCharWidth = 6;  // a half-width character of the 12-pixel font
constexpr int kLetterHeight = 13;

// Twelve places of 21 pixels across the plot, a bar of 13 in the middle of each.
constexpr int kFirstPlaceX = 55;
constexpr int kPlaceWidth = 21;
// The inset is left free on both sides of a bar: 4 + 13 + 4 = 21. Place 0 starts at 55, so its bar
// covers columns 59 to 71; place 11 starts at 286 and its bar covers 290 to 302, still inside the
// right frame line at 309.
constexpr int kBarInset = 4;
constexpr int kBarWidth = 13;
constexpr int kMarkerRise = 5;  // the "*" sits centred on its point, as the daily graph's

constexpr RECT kTitleBox{95, 43, 266, 65};
constexpr RECT kTitleTextRect{95, 47, 266, 63};
// The legend stands where the daily graph has its right axis, one entry under another.
constexpr int kLegendX = 313;
constexpr int kLegendY = 76;
constexpr int kLegendPitch = 14;

constexpr COLORREF kGridColour = RGB(0, 255, 255);
constexpr COLORREF kYearLineColour = RGB(255, 116, 255);
// Whatever step the scale chooser returns, neighbouring grid lines stand for amounts at least this
// far apart, even when every period is empty.
constexpr std::uint32_t kMinimumStep = 10;

const SjisText kHeader(u8"金額(円)");
const SjisText kMonthUnit(u8"(月)");
const SjisText kTitle(u8"%d年%d月～%d年%d月");
const SjisText kChargeWord(u8"通話");
const SjisText kAccessWord(u8"課金");
const SjisText kBillWord(u8"請求");
const SjisText kFeeWord(u8"固定");
const SjisText kNoDataLetter[kNoDataLetters] = {SjisText(u8"記"), SjisText(u8"録"),
                                                SjisText(u8"な"), SjisText(u8"し")};

// Top down in the order the parts stack, the bill above them.
void addLegend(YearGraphLayout& g, COLORREF colour, bool line, const SjisText& word) {
    // The index is taken before the count grows and is not checked against kLegendEntries. The
    // layout adds at most four entries, so a fifth needs larger arrays.
    const int i = g.legendCount++;
    const int x = kLegendX;
    const int y = kLegendY + kLegendPitch * i;
    // A line entry gets a strip one pixel high and a bar part an 8 by 8 square. Entry 2 has y = 76
    // + 28 = 104, so its square spans rows 106 to 113.
    g.swatch[i] = line ? RECT{x, y + 6, x + 9, y + 7} : RECT{x, y + 2, x + 8, y + 10};
    g.swatchColour[i] = colour;
    g.swatchIsLine[i] = line;
    placeText(g.legend[i], x + 10, y, word.view());
}

void layOutTitle(YearGraphLayout& g, const PeriodSeries& s) {
    g.title.x = kTitleTextRect.left;
    g.title.y = kTitleTextRect.top;
    // Without periods the index g.count - 1 below would be -1, so the title stays empty.
    if (g.count == 0) return;
    const CalendarDate& first = s.periodStart[0];
    const CalendarDate& last = s.periodStart[g.count - 1];
    g.title.count = wsprintfN(g.title.bytes, kTitle.c_str(), first.year, first.month, last.year,
                              last.month);
}

}  // namespace

YearGraphLayout layOutYearGraph(const PeriodSeries& s, const Settings& settings) noexcept {
    YearGraphLayout g{};
    // The count indexes fixed arrays in both the series and the layout, so it is held to their
    // size before any loop uses it.
    g.count = std::clamp(s.count, 0, kSeriesPeriods);
    g.feesShown = settings.AddKotei != 0;

    for (int k = 0; k < g.count; ++k) {
        YearBar& b = g.bars[k];
        b.hasData = s.noData[k] == 0;
        // The columns are set before the check for data, because the second pass also centres the
        // month and the no-data letters of an empty period on them.
        b.left = kFirstPlaceX + kPlaceWidth * k + kBarInset;
        b.right = b.left + kBarWidth;
        if (!b.hasData) continue;
        const PeriodTotals& t = s.totals[k];
        b.charge = t.chargeTotal;
        b.access = t.accessChargeTotal;
        b.fees = g.feesShown ? static_cast<std::uint16_t>(t.fixedFeeTotal) : 0;
        // A negative bill is held at 0, which puts its marker on the base line instead of below
        // the plot.
        b.billYen = std::max<std::int32_t>(s.figures[k].service.bill, 0);
        // Summed in 64 bits, since adding the 32-bit amounts could wrap around and make a tall bar
        // look small.
        const std::uint64_t top = std::uint64_t{b.charge} + b.access + b.fees;
        // The axis must hold both the stack and the bill. With charges of 3000, access of 500, no
        // fees and a bill of 4200, this period counts as 4200.
        g.largest = std::max<std::uint32_t>(
            g.largest, heldToUint32(std::max<std::uint64_t>(top, std::uint64_t(b.billYen))));
    }

    const TotalScale scale = chooseTotalScale(g.largest);
    g.divisions = scale.divisions;
    g.step = std::max(scale.step, kMinimumStep);
    placeText(g.header, kHeaderX, kHeaderY, kHeader.view());
    for (int i = 1; i <= g.divisions; ++i) {
        // Multiplying before dividing keeps rounding from adding up, and the last line lands
        // exactly kPlotHeight above the base.
        const int y = kBaseY - (kPlotHeight * i) / g.divisions;
        g.gridY[i - 1] = y;
        PlacedText& label = g.labels[i - 1];
        label.x = kLabelX;
        label.y = y - kLabelRise;
        label.count = std::min(
            wsprintfN(label.bytes, "%7lu", static_cast<DWORD>(g.step * static_cast<std::uint32_t>(i))),
            7);
    }

    for (int k = 0; k < g.count; ++k) {
        YearBar& b = g.bars[k];
        const int centre = b.left + kBarWidth / 2;
        const CalendarDate& start = s.periodStart[k];
        PlacedText& month = g.months[k];
        month.count = wsprintfN(month.bytes, "%d", static_cast<int>(start.month));
        // Half the text's width is taken off the centre: in place 0 the centre is 65, so "12"
        // starts at 59 and "1" at 62.
        month.x = centre - month.count * kCharWidth / 2;
        month.y = kMonthY;
        // The line stands in the column just before the January period's place. For k = 3 the bar
        // starts at 122, so the line is at 117 and the place at 118.
        if (k > 0 && start.month == 1)
            g.yearLineX[g.yearLineCount++] = b.left - kBarInset - 1;
        if (!b.hasData) {
            const int top = kLineTop + (kPlotHeight - kNoDataLetters * kLetterHeight) / 2;
            for (int i = 0; i < kNoDataLetters; ++i)
                placeText(g.noData[k][i], centre - kCharWidth, top + kLetterHeight * i,
                          kNoDataLetter[i].view());
            continue;
        }
        // Each part's top from the sum up to it, so that the parts meet without a gap.
        b.chargeTop = kBaseY - plotHeightOf(b.charge, g.divisions, g.step);
        b.accessTop = kBaseY - plotHeightOf(std::uint64_t{b.charge} + b.access, g.divisions, g.step);
        // With the fees hidden b.fees is 0, so this top equals accessTop and the painter's fill
        // draws nothing for the part.
        b.feeTop = kBaseY - plotHeightOf(std::uint64_t{b.charge} + b.access + b.fees, g.divisions,
                                         g.step);
        b.bill = POINT{centre, kBaseY - plotHeightOf(std::uint64_t(b.billYen), g.divisions, g.step)};
    }
    placeText(g.monthUnit, 310, 255, kMonthUnit.view());

    addLegend(g, kYearBillColour, true, kBillWord);
    // Without the fees the later entries move up one place, leaving no hole in the legend.
    if (g.feesShown) addLegend(g, kYearFeeColour, false, kFeeWord);
    addLegend(g, kYearAccessColour, false, kAccessWord);
    addLegend(g, kYearChargeColour, false, kChargeWord);

    layOutTitle(g, s);
    return g;
}

namespace {

// A filled rectangle in one colour, right and bottom excluded; nothing when it is empty.
void fill(HDC surface, int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left || bottom <= top) return;
    // Rectangle outlines with the pen and fills with the brush, so both need the colour or the
    // edge would show the surface's own pen.
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    {
        SelectedObject usePen(surface, pen);
        SelectedObject useBrush(surface, brush);
        Rectangle(surface, left, top, right, bottom);
    }
    // The guards' scope has ended by now, so neither object is still selected when it is deleted.
    DeleteObject(brush);
    DeleteObject(pen);
}

void paintYearGraph(HDC surface, const YearGraphLayout& g, const FontSet& fonts) {
    SelectedObject useLabelFont(surface, fonts.gothic12);
    drawText(surface, g.header);
    drawText(surface, g.monthUnit);
    HPEN gridPen = CreatePen(PS_DOT, 1, kGridColour);
    HPEN yearPen = CreatePen(PS_DOT, 1, kYearLineColour);
    {
        SelectedObject useGridPen(surface, gridPen);
        for (int i = 0; i < g.divisions; ++i) {
            drawLine(surface, kGridLeft, g.gridY[i], kGridRight, g.gridY[i]);
            drawText(surface, g.labels[i]);
        }
        // Selected directly, without a second guard: useGridPen still holds the pen found on entry
        // and puts that back at the end of the scope, which frees both pens for deletion.
        SelectObject(surface, yearPen);
        for (int i = 0; i < g.yearLineCount; ++i)
            drawLine(surface, g.yearLineX[i], kLineBottom, g.yearLineX[i], kLineTop);
    }
    DeleteObject(yearPen);
    DeleteObject(gridPen);

    for (int k = 0; k < g.count; ++k) {
        const YearBar& b = g.bars[k];
        drawText(surface, g.months[k]);
        if (!b.hasData) continue;
        // The parts share edges but no pixels, as bottoms are excluded. The lowest part ends at
        // row 249 and leaves row 250 to the frame.
        fill(surface, b.left, b.chargeTop, b.right, kBaseY, kYearChargeColour);
        fill(surface, b.left, b.accessTop, b.right, b.chargeTop, kYearAccessColour);
        fill(surface, b.left, b.feeTop, b.right, b.accessTop, kYearFeeColour);
    }

    {
        const COLORREF entryColour = SetTextColor(surface, kYearNoDataColour);
        for (int k = 0; k < g.count; ++k) {
            if (g.bars[k].hasData) continue;
            for (const PlacedText& letter : g.noData[k]) drawText(surface, letter);
        }
        SetTextColor(surface, entryColour);
    }

    for (int i = 0; i < g.legendCount; ++i) {
        const RECT& r = g.swatch[i];
        fill(surface, r.left, r.top, r.right, r.bottom, g.swatchColour[i]);
        drawText(surface, g.legend[i]);
    }

    // The bill: a line through the periods that follow one another with data, and a marker on
    // each, over the bars.
    HPEN billPen = CreatePen(PS_SOLID, 1, kYearBillColour);
    {
        SelectedObject useBillPen(surface, billPen);
        for (int k = 1; k < g.count; ++k) {
            // A period without data breaks the line. With data in periods 0, 1 and 3, only 0 to 1
            // is joined and 3 gets just its marker.
            if (g.bars[k - 1].hasData && g.bars[k].hasData)
                drawLine(surface, g.bars[k - 1].bill.x, g.bars[k - 1].bill.y, g.bars[k].bill.x,
                     g.bars[k].bill.y);
        }
        const COLORREF entryColour = SetTextColor(surface, kYearBillColour);
        // An opaque background would blank out the bar and the line in the cell around each "*".
        const int entryMode = SetBkMode(surface, TRANSPARENT);
        for (int k = 0; k < g.count; ++k) {
            const YearBar& b = g.bars[k];
            if (b.hasData)
                TextOut(surface, b.bill.x - kCharWidth / 2, b.bill.y - kMarkerRise, "*", 1);
        }
        SetBkMode(surface, entryMode);
        SetTextColor(surface, entryColour);
    }
    DeleteObject(billPen);

    {
        SelectedObject useTitleFont(surface, fonts.gothic14);
        // Drawn with the surface's own pen and brush, as the guards for the others have ended. It
        // must come before the text, which its filling would cover.
        Rectangle(surface, kTitleBox.left, kTitleBox.top, kTitleBox.right, kTitleBox.bottom);
        DrawText(surface, g.title.bytes, g.title.count, &kTitleTextRect, DT_CENTER);
    }
    // Left side, base and right side in one stroke; the top stays open.
    MoveTo(surface, kFrameLeft, kFrameTop);
    LineTo(surface, kFrameLeft, kBaseY);
    LineTo(surface, kFrameRight, kBaseY);
    LineTo(surface, kFrameRight, kFrameTop);
}

}  // namespace

void drawYearGraph(HWND window, HDC surface, const PeriodSeries& series, const Settings& settings,
                   const FontSet& fonts) {
    const YearGraphLayout layout = layOutYearGraph(series, settings);
    paintYearGraph(surface, layout, fonts);
    InvalidateRect(window, &kGraphInvalidRect, FALSE);
}

}  // namespace nuvo
