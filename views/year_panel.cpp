#include "views/year_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/plan_texts.h"
#include "core/view_mode.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/select_guard.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/paint.h"
#include "views/regions.h"
#include "views/summary_panel.h"
#include "views/year_graph.h"

namespace nuvo {

using namespace platform;

namespace {

// Rows of the 12-pixel font 11 pixels apart: the heads and twelve periods fill the panel, the
// heads clear of its frame.
constexpr int kHeadY = 52;
constexpr int kFirstRowY = 65;
constexpr int kRowPitch = 11;
constexpr int kMonthX = 358;
constexpr int kFirstColumnEnd = 458;  // right edges of the two value columns
constexpr int kSecondColumnEnd = 510;
constexpr int kCharWidth = 6;
constexpr std::size_t kColumnBytes = 8;  // a value column, with the gap before it

struct ModeHeads {
    SjisText first;
    SjisText second;  // empty: the mode has one column
};

// By ViewMode.
const ModeHeads kHeads[] = {
    {SjisText(u8"通話料金"), SjisText(u8"請求料金")},
    {SjisText(u8"課金情報"), SjisText(u8"請求料金")},
    {SjisText(u8"時間(分)"), SjisText(u8"")},
    {SjisText(u8"回数(回)"), SjisText(u8"")},
};
const SjisText kPeriodHead(u8"期間");
const SjisText kMonth(u8"%02d年%2d月");
const SjisText kNoData(u8"記録なし");

void add(YearPanelLayout& p, int x, int y, std::string_view text, COLORREF colour) {
    if (p.count >= YearPanelLayout::kMaxTexts) return;
    YearPanelText& t = p.texts[p.count++];
    placeText(t.text, x, y, text);
    t.colour = colour;
}

// Right-aligned so that its last character ends at `end`.
void addRight(YearPanelLayout& p, int end, int y, std::string_view text, COLORREF colour) {
    add(p, end - kCharWidth * static_cast<int>(text.size()), y, text, colour);
}

// With a comma every three digits while that fits the column, then the digits alone; a
// number that not even they fit is shown as the column full of '#'.
void addNumber(YearPanelLayout& p, int end, int y, std::int64_t value) {
    char text[32];
    formatYen(text, sizeof text, value);
    if (std::strlen(text) > kColumnBytes)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    if (std::strlen(text) > kColumnBytes) {
        std::memset(text, '#', kColumnBytes);
        text[kColumnBytes] = '\0';
    }
    addRight(p, end, y, text, kPanelBlack);
}

}  // namespace

YearPanelLayout layOutYearPanel(const PeriodSeries& s, ViewMode mode) noexcept {
    YearPanelLayout p{};
    const int modeIndex = static_cast<int>(mode);
    const ModeHeads& heads =
        kHeads[modeIndex >= 0 && modeIndex < static_cast<int>(std::size(kHeads)) ? modeIndex : 0];
    add(p, kMonthX, kHeadY, kPeriodHead.view(), kPanelBlue);
    addRight(p, kFirstColumnEnd, kHeadY, heads.first.view(), kPanelBlue);
    if (heads.second.size() != 0) addRight(p, kSecondColumnEnd, kHeadY, heads.second.view(), kPanelBlue);

    const int count = std::clamp(s.count, 0, kSeriesPeriods);
    for (int k = 0; k < count; ++k) {
        const int y = kFirstRowY + kRowPitch * k;
        char month[24];
        wsprintfN(month, kMonth.c_str(), s.periodStart[k].year % 100,
                  static_cast<int>(s.periodStart[k].month));
        add(p, kMonthX, y, month, kPanelBlack);
        if (s.noData[k] != 0) {
            addRight(p, kSecondColumnEnd, y, kNoData.view(), kYearNoDataColour);
            continue;
        }
        const PeriodTotals& t = s.totals[k];
        const PeriodForecast& f = s.figures[k];
        addNumber(p, kFirstColumnEnd, y, modeTotal(t, mode));
        if (heads.second.size() != 0)
            addNumber(p, kSecondColumnEnd, y,
                      byViewMode<std::int32_t>(mode, f.service.bill, f.accessBill, 0, 0));
    }
    return p;
}

void drawYearPanel(HWND mainWindow, HDC surface, const PeriodSeries& series,
                   const Settings& settings, const FontSet& fonts) {
    const YearPanelLayout layout = layOutYearPanel(series, settings.viewMode);
    {
        SelectedObject useFont(surface, fonts.gothic12);
        const COLORREF entryColour = GetTextColor(surface);
        for (int i = 0; i < layout.count; ++i) {
            const YearPanelText& t = layout.texts[i];
            SetTextColor(surface, t.colour);
            drawText(surface, t.text);
        }
        SetTextColor(surface, entryColour);
    }
    InvalidateRect(mainWindow, &kSummaryRect, TRUE);
}

}  // namespace nuvo
