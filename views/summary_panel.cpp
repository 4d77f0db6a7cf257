#include "views/summary_panel.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/calendar.h"
#include "core/run_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/select_guard.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/paint.h"
#include "tariffs/day_ratio.h"
#include "tariffs/discount.h"
#include "views/fonts.h"
#include "views/mode_figures.h"

namespace nuvo {
namespace {

using platform::COLORREF;
using platform::SjisText;

struct ModeTexts {
    SjisText heading;
    SjisText unit;  // ends in a blank
    SjisText noun;
};

const ModeTexts kModeTexts[] = {
    {SjisText(u8"**** 通話料金 *****"), SjisText(u8"円 "), SjisText(u8"料金")},
    {SjisText(u8"**** 課金情報 *****"), SjisText(u8"円 "), SjisText(u8"課金")},
    {SjisText(u8"**** 接続時間 *****"), SjisText(u8"分 "), SjisText(u8"時間")},
    {SjisText(u8"**** 接続回数 *****"), SjisText(u8"回 "), SjisText(u8"回数")},
};

// The heading's last asterisk is not drawn.
constexpr int kHeadingBytes = 18;
constexpr int kLabelBytes = 8;  // four double-byte characters
constexpr int kWideFieldBytes = 11;
constexpr int kNarrowFieldBytes = 8;

const SjisText kSubtotalFormat(u8"%s小計");
const SjisText kTotalFormat(u8"合計%s");
const SjisText kDailyAverage(u8"一日平均");
const SjisText kDiscountSubtotal(u8"割引小計");
const SjisText kDiscountCharge(u8"割引料金");
const SjisText kFixedFees(u8"固定料金");
const SjisText kDiscountApplied(u8">>割引適用");
const SjisText kTotalForecast(u8"合計予想");
const SjisText kBillForecast(u8"請求予想");
const SjisText kDiscountForecast(u8"割引予想");
const SjisText kBill(u8"請求料金");
const SjisText kPercentFormat(u8"%6lu.%1lu％ ");

constexpr int kLabelX = 360;
constexpr int kValueX = 418;
constexpr int kCoveredX = 445;  // the narrow field of the covered minutes or calls
constexpr int kHalfWidth = 8;   // pixels of a single byte in the 16-pixel fonts

// The days the forecasts scale by: the access month when the access charges are counted apart
// from the billing period, else the period's days over the days shown.
DayRatio panelDayRatio(const PeriodCalendar& calendar, const CalendarDate& periodStart,
                       const Settings& settings) {
    const bool accessMonthView = settings.viewMode == ViewMode::AccessCharges &&
                                 accessMonthSeparate(settings.StartDay, settings.BillStart != 0);
    return dayRatio(calendar, periodStart, accessMonthView);
}

// The same as the fraction n / d that the daily average and the service's balance use.
struct Ratio {
    std::uint64_t n;
    std::uint64_t d;
};

Ratio forecastRatio(const DayRatio& ratio) {
    // A calendar without days cannot be scaled; the figures are then shown as they are.
    if (ratio.days <= 0 || ratio.shown <= 0) return {1, 1};
    return {static_cast<std::uint64_t>(ratio.days), static_cast<std::uint64_t>(ratio.shown)};
}

// The formats print 32-bit values; wider intermediate results are held at the limit.
std::uint32_t clampUnsigned(std::uint64_t v) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 0xFFFFFFFFu));
}
std::int32_t clampSigned(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

class Builder {
  public:
    explicit Builder(SummaryPanelLayout& layout) : layout_(layout) {}

    void style(PanelFont font, COLORREF color) {
        font_ = font;
        color_ = color;
    }
    void colour(COLORREF color) { color_ = color; }

    PanelText& add(int x, int y) {
        PanelText& t = layout_.texts[layout_.count++];
        t.x = static_cast<std::int16_t>(x);
        t.y = static_cast<std::int16_t>(y);
        t.font = font_;
        t.color = color_;
        return t;
    }

    void text(int x, int y, const SjisText& s, int bytes) {
        PanelText& t = add(x, y);
        platform::lstrcpyn(t.bytes, s.c_str(), sizeof t.bytes);
        t.length = static_cast<std::int16_t>(std::min<std::size_t>(bytes, std::strlen(t.bytes)));
    }
    // Labels are drawn whole: four double-byte characters, or ">>割引適用" with its ten bytes.
    void label(int x, int y, const SjisText& s) { text(x, y, s, static_cast<int>(s.size())); }

    void unsignedValue(int x, int y, std::uint32_t v, const SjisText& unit) {
        PanelText& t = add(x, y);
        platform::wsprintfN(t.bytes, "%8lu%s", static_cast<platform::DWORD>(v), unit.c_str());
        fit(t, kWideFieldBytes);
    }
    void narrowValue(int x, int y, std::uint32_t v, const SjisText& unit) {
        PanelText& t = add(x, y);
        platform::wsprintfN(t.bytes, "%5lu%s", static_cast<platform::DWORD>(v), unit.c_str());
        fit(t, kNarrowFieldBytes);
    }
    void signedValue(int x, int y, std::int32_t v, const SjisText& unit, bool plusWhenPositive) {
        PanelText& t = add(x, y);
        platform::wsprintfN(t.bytes, "%8ld%s", static_cast<platform::LONG>(v), unit.c_str());
        if (plusWhenPositive && v > 0) putPlusSign(t.bytes);
        fit(t, kWideFieldBytes);
    }
    // A whole part and one tenths digit: the average and the share in percent.
    void tenthsValue(int x, int y, std::uint32_t whole, std::uint32_t tenths,
                     const SjisText& unit) {
        PanelText& t = add(x, y);
        platform::wsprintfN(t.bytes, "%6lu.%1lu%s", static_cast<platform::DWORD>(whole),
                            static_cast<platform::DWORD>(tenths), unit.c_str());
        fit(t, kWideFieldBytes);
    }
    void percentValue(int x, int y, std::uint32_t part, std::uint32_t whole) {
        PanelText& t = add(x, y);
        std::uint64_t p = 0;
        std::uint64_t tenths = 0;
        if (whole != 0) {
            const std::uint64_t hundredfold = std::uint64_t{part} * 100;
            p = hundredfold / whole;
            tenths = hundredfold % whole * 10 / whole;
        }
        platform::wsprintfN(t.bytes, kPercentFormat.c_str(),
                            static_cast<platform::DWORD>(clampUnsigned(p)),
                            static_cast<platform::DWORD>(tenths));
        fit(t, kWideFieldBytes);
    }

  private:
    static void fit(PanelText& t, int fieldBytes) {
        t.length = static_cast<std::int16_t>(fitPanelValue(t.bytes, t.x, fieldBytes));
    }

    SummaryPanelLayout& layout_;
    PanelFont font_ = PanelFont::Gothic16;
    COLORREF color_ = kPanelBlue;
};

}  // namespace

void putPlusSign(char (&text)[PanelText::kMaxBytes + 1]) noexcept {
    char* digit = text;
    while (*digit == ' ') ++digit;
    if (*digit < '0' || *digit > '9') return;
    if (digit > text) {
        digit[-1] = '+';
        return;
    }
    // No blank is left in front of the number: the sign widens the text instead of taking
    // the place of a digit.
    const std::size_t length = std::strlen(text);
    if (length + 1 >= sizeof text) return;
    std::memmove(text + 1, text, length + 1);
    text[0] = '+';
}

int fitPanelValue(char (&text)[PanelText::kMaxBytes + 1], int x, int fieldBytes) noexcept {
    int length = static_cast<int>(std::strlen(text));
    if (length <= fieldBytes) return length;
    if (text[length - 1] == ' ') --length;
    const int room = std::max(0, (kSummaryRect.right - x) / kHalfWidth);
    if (length <= room) return length;
    int kept = 0;
    while (kept < room) {
        const int step = platform::isSjisLeadByte(static_cast<unsigned char>(text[kept])) ? 2 : 1;
        if (kept + step > room) break;
        kept += step;
    }
    return kept;
}

SummaryPanelLayout layOutSummaryPanel(const PeriodTotals& totals, const CalendarDate& periodStart,
                                      const Settings& settings,
                                      std::uint32_t accessForecast) noexcept {
    SummaryPanelLayout layout;
    Builder b(layout);
    const int modeIndex = std::clamp(static_cast<int>(settings.viewMode), 0, 3);
    const ViewMode mode = static_cast<ViewMode>(modeIndex);
    const ModeTexts& texts = kModeTexts[modeIndex];
    const bool current = periodStart.isCurrent != 0;
    const std::int16_t service = settings.Service;
    const bool withService = service != 0;
    const bool callCharges = mode == ViewMode::CallCharges;
    const bool accessCharges = mode == ViewMode::AccessCharges;
    const bool timeOrCount = mode == ViewMode::ConnectTime || mode == ViewMode::ConnectCount;
    const bool showsBill = (withService && callCharges) || accessCharges;
    const DayRatio days = panelDayRatio(totals.calendar, periodStart, settings);
    const Ratio ratio = forecastRatio(days);

    // Heading, then the labels of total and average.
    b.style(PanelFont::Gothic16, kPanelBlue);
    b.text(363, 54, texts.heading, kHeadingBytes);
    b.style(PanelFont::Gothic14, kPanelBlack);
    {
        PanelText& t = b.add(kLabelX, 77);
        platform::wsprintfN(t.bytes, current ? kSubtotalFormat.c_str() : kTotalFormat.c_str(),
                            texts.noun.c_str());
        t.length =
            static_cast<std::int16_t>(std::min<std::size_t>(kLabelBytes, std::strlen(t.bytes)));
    }
    b.label(kLabelX, 97, kDailyAverage);

    // The label of the third group: the service's balance, the fixed fees or the covered part.
    b.colour(kPanelDarkGreen);
    if (callCharges && withService) {
        if (current)
            b.label(kLabelX, 143, kDiscountSubtotal);
        else
            b.label(kLabelX, 130, kDiscountCharge);
    } else if (accessCharges) {
        b.label(kLabelX, current ? 143 : 130, kFixedFees);
    } else if (timeOrCount && withService) {
        b.label(kLabelX, current ? 147 : 130, kDiscountApplied);
    }

    // Forecast and bill labels.
    if (current) {
        b.colour(kPanelRed);
        b.label(kLabelX, 117, kTotalForecast);
        if (showsBill) {
            b.label(kLabelX, callCharges ? 183 : 163, kBillForecast);
            if (callCharges) b.label(kLabelX, 163, kDiscountForecast);
        }
    } else if (showsBill) {
        b.label(kLabelX, 150, kBill);
    }

    // Total and daily average.
    b.style(PanelFont::Mincho16Bold, kPanelBlack);
    const std::uint32_t total = modeTotal(totals, mode);
    b.unsignedValue(kValueX, 77, total, texts.unit);
    if (mode == ViewMode::ConnectTime) {
        // The average time is worked out in seconds, then shown in minutes and tenths.
        const std::uint64_t perDay = totals.secondsTotal / ratio.d;
        b.tenthsValue(kValueX, 97, clampUnsigned(perDay / 60),
                      static_cast<std::uint32_t>(perDay % 60 * 10 / 60), texts.unit);
    } else {
        b.tenthsValue(kValueX, 97, clampUnsigned(total / ratio.d),
                      static_cast<std::uint32_t>(total % ratio.d * 10 / ratio.d), texts.unit);
    }

    // The forecast of a current period.
    std::uint32_t forecast = 0;
    if (current) {
        forecast = modeForecast(totals, mode, days, accessForecast);
        b.colour(kPanelRed);
        b.unsignedValue(kValueX, 117, forecast, texts.unit);
    }

    // Values of the third group.
    b.colour(kPanelDarkGreen);
    const int thirdY = current ? 143 : 130;
    std::int32_t balance = 0;
    if (callCharges && withService) {
        balance = serviceBalance(service, totals);
        b.signedValue(kValueX, thirdY, balance, texts.unit, true);
    } else if (accessCharges) {
        b.signedValue(kValueX, thirdY, totals.fixedFeeTotal, texts.unit, true);
    } else if (timeOrCount && withService) {
        const std::uint32_t covered =
            mode == ViewMode::ConnectTime
                ? minutesOf(serviceBaseSeconds(service, totals))
                : std::min<std::uint32_t>(serviceBaseCount(service, totals), totals.countTotal);
        b.narrowValue(kCoveredX, current ? 147 : 130, covered, texts.unit);
        b.percentValue(kValueX, current ? 167 : 150, covered, total);
    }

    // The bills: forecast for a current period, as they stand for a past one.
    if (current) {
        b.colour(kPanelRed);
        if (callCharges && withService) {
            const std::int32_t forecastBalance =
                forecastServiceBalance(service, totals, static_cast<std::uint32_t>(ratio.n),
                                       static_cast<std::uint32_t>(ratio.d));
            b.signedValue(kValueX, 163, forecastBalance, texts.unit, true);
            b.signedValue(kValueX, 183, clampSigned(std::int64_t{forecast} + forecastBalance),
                          texts.unit, false);
        } else if (accessCharges) {
            b.signedValue(kValueX, 163,
                          clampSigned(std::int64_t{totals.fixedFeeTotal} + accessForecast),
                          texts.unit, false);
        }
    } else {
        if (callCharges && withService) {
            b.signedValue(kValueX, 150, clampSigned(std::int64_t{totals.chargeTotal} + balance),
                          texts.unit, false);
        } else if (accessCharges) {
            b.signedValue(
                kValueX, 150,
                clampSigned(std::int64_t{totals.fixedFeeTotal} + totals.accessChargeTotal),
                texts.unit, false);
        }
    }
    return layout;
}

int drawSummaryPanel(platform::HWND mainWindow, platform::HDC surface, PeriodTotals totals,
                     CalendarDate periodStart, const FontSet& fonts, std::uint32_t accessForecast) {
    const SummaryPanelLayout layout =
        layOutSummaryPanel(totals, periodStart, state::settings, accessForecast);
    const COLORREF entryColour = platform::GetTextColor(surface);
    for (int i = 0; i < layout.count; ++i) {
        const PanelText& t = layout.texts[i];
        const platform::HFONT font = t.font == PanelFont::Gothic16   ? fonts.gothic16
                                     : t.font == PanelFont::Gothic14 ? fonts.gothic14
                                                                     : fonts.mincho16Bold;
        platform::SelectedObject useFont(surface, font);
        platform::SetTextColor(surface, t.color);
        platform::TextOut(surface, t.x, t.y, t.bytes, t.length);
    }
    platform::SetTextColor(surface, entryColour);
    platform::InvalidateRect(mainWindow, &kSummaryRect, platform::TRUE);
    return 1;
}

}  // namespace nuvo
