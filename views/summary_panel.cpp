#include "views/summary_panel.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/select_guard.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/paint.h"
#include "views/fonts.h"

namespace nuvo {
namespace {

using platform::COLORREF;
using platform::SjisText;

struct ModeTexts {
    SjisText heading;
    SjisText unit;  // ends in a blank
    SjisText noun;
};

// clang-format off
const ModeTexts kModeTexts[] = {
    {SjisText(u8"**** 通話料金 *****"), SjisText(u8"円 "), SjisText(u8"料金")},
    {SjisText(u8"**** 課金情報 *****"), SjisText(u8"円 "), SjisText(u8"課金")},
    {SjisText(u8"**** 接続時間 *****"), SjisText(u8"分 "), SjisText(u8"時間")},
    {SjisText(u8"**** 接続回数 *****"), SjisText(u8"回 "), SjisText(u8"回数")},
};
// clang-format on

// The heading's last asterisk is not drawn.
constexpr int kHeadingBytes = 18;
constexpr int kLabelBytes = 8;  // four double-byte characters
constexpr int kWideFieldBytes = 11;
constexpr int kNarrowFieldBytes = 8;

const SjisText kSubtotalFormat(u8"%s小計");
const SjisText kTotalFormat(u8"合計%s");
const SjisText kPercentFormat(u8"%6lu.%1lu％ ");

constexpr int kLabelX = 360;
constexpr int kValueX = 418;
constexpr int kCoveredX = 445;  // the narrow field of the covered minutes or calls
constexpr int kHalfWidth = 8;   // pixels of a single byte in the 16-pixel fonts

// The labels; the first two name the mode's quantity ("料金小計", "合計料金").
enum class Label : std::uint8_t {
    None,      // a value under the label of the row before
    Subtotal,  // of a current period
    Total,     // of a past period
    DailyAverage,
    DiscountSubtotal,
    DiscountCharge,
    FixedFees,
    DiscountApplied,
    TotalForecast,
    BillForecast,
    DiscountForecast,
    Bill,
};

// By Label from DailyAverage on.
// clang-format off
const SjisText kLabels[] = {
    SjisText(u8"一日平均"),
    SjisText(u8"割引小計"),
    SjisText(u8"割引料金"),
    SjisText(u8"固定料金"),
    SjisText(u8">>割引適用"),
    SjisText(u8"合計予想"),
    SjisText(u8"請求予想"),
    SjisText(u8"割引予想"),
    SjisText(u8"請求料金"),
};
// clang-format on
constexpr int kFirstFixedLabel = static_cast<int>(Label::DailyAverage);

// In drawing order.
enum class Value : std::uint8_t {
    Total,
    DailyAverage,
    Forecast,         // of the mode, at the end of the current period
    Balance,          // of the discount service, with "+" above 0
    FixedFees,        // with "+" above 0
    Covered,          // the minutes or calls the service applies to, in the narrow field
    Share,            // the covered part in percent of the total
    ForecastBalance,  // with "+" above 0
    ForecastBill,     // call charges with the service, or access charges with the fixed fees
    Bill,             // the same, of a past period
};
constexpr int kValueKinds = static_cast<int>(Value::Bill) + 1;

// The modes a row is shown in, one bit per ViewMode.
constexpr std::uint8_t kCalls = 1;
constexpr std::uint8_t kAccess = 2;
constexpr std::uint8_t kTimeOrCount = 4 | 8;
constexpr std::uint8_t kEveryMode = kCalls | kAccess | kTimeOrCount;

enum class When : std::uint8_t { Now, Past, Any };  // the current period, a past one, either

constexpr COLORREF kBlack = kPanelBlack;
constexpr COLORREF kGreen = kPanelDarkGreen;
constexpr COLORREF kRed = kPanelRed;

// One line of the panel: a label at (kLabelX, y) and the value beside it, both in the row's
// colour. The labels are drawn in the order of the table, then the values in the order of
// their kinds, as the panel has always drawn them; where a text goes does not depend on it.
struct PanelRow {
    std::uint8_t modes;
    bool withServiceOnly;  // only while a discount service is in force
    When period;
    Label label;
    std::int16_t y;
    COLORREF colour;
    Value value;
};

// clang-format off
constexpr PanelRow kRows[] = {
    // modes       service period      label                     y  colour  value
    {kEveryMode,   false, When::Now,  Label::Subtotal,          77, kBlack, Value::Total},
    {kEveryMode,   false, When::Past, Label::Total,             77, kBlack, Value::Total},
    {kEveryMode,   false, When::Any,  Label::DailyAverage,      97, kBlack, Value::DailyAverage},
    {kCalls,       true,  When::Now,  Label::DiscountSubtotal, 143, kGreen, Value::Balance},
    {kCalls,       true,  When::Past, Label::DiscountCharge,   130, kGreen, Value::Balance},
    {kAccess,      false, When::Now,  Label::FixedFees,        143, kGreen, Value::FixedFees},
    {kAccess,      false, When::Past, Label::FixedFees,        130, kGreen, Value::FixedFees},
    {kTimeOrCount, true,  When::Now,  Label::DiscountApplied,  147, kGreen, Value::Covered},
    {kTimeOrCount, true,  When::Now,  Label::None,             167, kGreen, Value::Share},
    {kTimeOrCount, true,  When::Past, Label::DiscountApplied,  130, kGreen, Value::Covered},
    {kTimeOrCount, true,  When::Past, Label::None,             150, kGreen, Value::Share},
    {kEveryMode,   false, When::Now,  Label::TotalForecast,    117, kRed,   Value::Forecast},
    {kCalls,       true,  When::Now,  Label::BillForecast,     183, kRed,   Value::ForecastBill},
    {kAccess,      false, When::Now,  Label::BillForecast,     163, kRed,   Value::ForecastBill},
    {kCalls,       true,  When::Now,  Label::DiscountForecast, 163, kRed,   Value::ForecastBalance},
    {kCalls,       true,  When::Past, Label::Bill,             150, kGreen, Value::Bill},
    {kAccess,      false, When::Past, Label::Bill,             150, kGreen, Value::Bill},
};
// clang-format on

constexpr bool shows(const PanelRow& row, ViewMode mode, bool withService, bool current) {
    const bool inMode = (row.modes & (1u << static_cast<unsigned>(mode))) != 0;
    const bool inPeriod = row.period == When::Any || (row.period == When::Now) == current;
    return inMode && inPeriod && (withService || !row.withServiceOnly);
}

// The days a daily average is taken over: those shown so far. A calendar without days cannot
// be scaled; the figures are then shown as they are.
std::uint64_t averageDays(const DayRatio& ratio) {
    if (ratio.days <= 0 || ratio.shown <= 0) return 1;
    return static_cast<std::uint64_t>(ratio.shown);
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
                            static_cast<platform::DWORD>(heldToUint32(p)),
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
                                      const PeriodForecast& forecast) noexcept {
    SummaryPanelLayout layout;
    Builder b(layout);
    const int modeIndex = std::clamp(static_cast<int>(settings.viewMode), 0, 3);
    const ViewMode mode = static_cast<ViewMode>(modeIndex);
    const ModeTexts& texts = kModeTexts[modeIndex];
    const bool current = periodStart.isCurrent != 0;
    const bool callCharges = mode == ViewMode::CallCharges;

    // The rows of this panel, worked out once for both its labels and its values.
    const PanelRow* rows[std::size(kRows)];
    int rowCount = 0;
    for (const PanelRow& row : kRows) {
        if (shows(row, mode, settings.Service != 0, current)) rows[rowCount++] = &row;
    }

    b.style(PanelFont::Gothic16, kPanelBlue);
    b.text(363, 54, texts.heading, kHeadingBytes);
    b.style(PanelFont::Gothic14, kPanelBlack);
    for (int i = 0; i < rowCount; ++i) {
        const PanelRow& row = *rows[i];
        b.colour(row.colour);
        if (row.label == Label::Subtotal || row.label == Label::Total) {
            PanelText& t = b.add(kLabelX, row.y);
            const SjisText& format = row.label == Label::Subtotal ? kSubtotalFormat : kTotalFormat;
            platform::wsprintfN(t.bytes, format.c_str(), texts.noun.c_str());
            t.length = static_cast<std::int16_t>(
                std::min<std::size_t>(kLabelBytes, std::strlen(t.bytes)));
        } else if (row.label != Label::None) {
            b.label(kLabelX, row.y, kLabels[static_cast<int>(row.label) - kFirstFixedLabel]);
        }
    }

    const std::uint32_t total = modeTotal(totals, mode);
    const std::uint64_t days = averageDays(forecast.ratioOf(mode));
    const ServiceFigures& service = forecast.service;
    const std::uint32_t covered =
        mode == ViewMode::ConnectTime
            ? minutesOf(service.baseSeconds)
            : std::min<std::uint32_t>(service.baseCount, totals.countTotal);
    b.style(PanelFont::Mincho16Bold, kPanelBlack);
    for (int kind = 0; kind < kValueKinds; ++kind) {
        for (int i = 0; i < rowCount; ++i) {
            const PanelRow& row = *rows[i];
            if (static_cast<int>(row.value) != kind) continue;
            b.colour(row.colour);
            const int y = row.y;
            switch (row.value) {
                case Value::Total:
                    b.unsignedValue(kValueX, y, total, texts.unit);
                    break;
                case Value::DailyAverage:
                    if (mode == ViewMode::ConnectTime) {
                        // Worked out in seconds, then shown in minutes and tenths.
                        const std::uint64_t perDay = totals.secondsTotal / days;
                        b.tenthsValue(kValueX, y, heldToUint32(perDay / 60),
                                      static_cast<std::uint32_t>(perDay % 60 * 10 / 60),
                                      texts.unit);
                    } else {
                        b.tenthsValue(kValueX, y, heldToUint32(total / days),
                                      static_cast<std::uint32_t>(total % days * 10 / days),
                                      texts.unit);
                    }
                    break;
                case Value::Forecast:
                    b.unsignedValue(kValueX, y, forecast.forecastOf(mode), texts.unit);
                    break;
                case Value::Balance:
                    b.signedValue(kValueX, y, service.balance, texts.unit, true);
                    break;
                case Value::FixedFees:
                    b.signedValue(kValueX, y, totals.fixedFeeTotal, texts.unit, true);
                    break;
                case Value::Covered:
                    b.narrowValue(kCoveredX, y, covered, texts.unit);
                    break;
                case Value::Share:
                    b.percentValue(kValueX, y, covered, total);
                    break;
                case Value::ForecastBalance:
                    b.signedValue(kValueX, y, service.forecastBalance, texts.unit, true);
                    break;
                case Value::ForecastBill:
                    b.signedValue(kValueX, y,
                                  callCharges ? service.forecastBill : forecast.accessBillForecast,
                                  texts.unit, false);
                    break;
                case Value::Bill:
                    b.signedValue(kValueX, y, callCharges ? service.bill : forecast.accessBill,
                                  texts.unit, false);
                    break;
            }
        }
    }
    return layout;
}

void drawSummaryPanel(platform::HWND mainWindow, platform::HDC surface,
                      const PeriodTotals& totals, const CalendarDate& periodStart,
                      const Settings& settings, const PeriodForecast& forecast,
                      const FontSet& fonts) {
    const SummaryPanelLayout layout = layOutSummaryPanel(totals, periodStart, settings, forecast);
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
}

}  // namespace nuvo
