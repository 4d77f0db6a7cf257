// The summary panel right of the daily graph: the total so far, the daily average, the forecast
// of a current period and, by view mode, the discount service's balance and bill, the fixed
// fees and the access bill, or the time and calls the service covers.
//
// layOutSummaryPanel works out every text of the panel, with its position, colour, font and
// the bytes drawn, as values, from a table of its rows; drawSummaryPanel paints that layout
// into the off-screen surface. The figures come computed from the accounting library.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/period_forecast.h"
#include "platform/types.h"
#include "records/records.h"
#include "settings/settings.h"
#include "views/regions.h"

namespace nuvo {

struct FontSet;

inline constexpr platform::COLORREF kPanelBlue = platform::RGB(0, 0, 255);
inline constexpr platform::COLORREF kPanelBlack = platform::RGB(0, 0, 0);
inline constexpr platform::COLORREF kPanelDarkGreen = platform::RGB(0, 119, 0);
inline constexpr platform::COLORREF kPanelRed = platform::RGB(255, 0, 0);

// Which member of the FontSet a text is drawn with.
enum class PanelFont : std::uint8_t {
    Gothic16,      // the heading
    Gothic14,      // the labels
    Mincho16Bold,  // the values
};

// One text of the panel, drawn with TextOut at (x, y) with `length` bytes.
struct PanelText {
    static constexpr int kMaxBytes = 31;

    std::int16_t x = 0;
    std::int16_t y = 0;
    platform::COLORREF color = 0;
    PanelFont font = PanelFont::Gothic14;
    std::int16_t length = 0;
    char bytes[kMaxBytes + 1] = {};  // code page 932; may go on past `length` (the heading)

    std::string_view drawn() const noexcept { return {bytes, static_cast<std::size_t>(length)}; }
};

// Every text of one panel, in drawing order.
struct SummaryPanelLayout {
    static constexpr int kMaxTexts = 16;

    int count = 0;
    PanelText texts[kMaxTexts];
};

// The panel for the view mode and `Service` of `settings`, with the forecast the accounting
// library computed for this period under the same settings: its day ratio, forecasts and
// bills are shown as they are.
SummaryPanelLayout layOutSummaryPanel(const PeriodTotals& totals, const CalendarDate& periodStart,
                                      const Settings& settings,
                                      const PeriodForecast& forecast) noexcept;

// Paints the layout into `surface` and invalidates kSummaryRect of `mainWindow` with erasing;
// the font and text colour of the surface are restored. The caller whitens the area first.
void drawSummaryPanel(platform::HWND mainWindow, platform::HDC surface,
                      const PeriodTotals& totals, const CalendarDate& periodStart,
                      const Settings& settings, const PeriodForecast& forecast,
                      const FontSet& fonts);

// How a value of the panel is written into its field (exposed for the tests and for a textual
// report of the same figures). `fieldBytes` is the width listed for the format; a text longer
// than that keeps its digits and unit whole, giving up the unit's trailing blank and then any
// byte that would reach past the panel's right edge, but never half a character. A signed
// value with `plusSign` that is above 0 gets "+" in the blank in front of its first digit, or
// in front of the digit when there is no blank. Returns the bytes to draw.
int fitPanelValue(char (&text)[PanelText::kMaxBytes + 1], int x, int fieldBytes) noexcept;
void putPlusSign(char (&text)[PanelText::kMaxBytes + 1]) noexcept;

}  // namespace nuvo
