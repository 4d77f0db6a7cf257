/*
 * Turns a finished PlanComparison into the texts of a table: a title, column heads, a row and a
 * detail for each ranked plan, and a summary. planTexts drives the work; most helpers append to a
 * fixed buffer, which must therefore hold a terminated string first. Columns are counted in bytes,
 * which suits Shift-JIS, where a full-width character takes two bytes and two columns. Bills,
 * order and savings are taken from the comparison as they stand; the projected call charges of the
 * title are worked out here.
 */
#include "core/plan_texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/sjis.h"
#include "tariffs/discount.h"

namespace nuvo {
namespace {

using platform::SjisText;

// With these widths the bill column ends at byte 2 + 42 + 11 = 55, the balance at 66 and the row
// at 78. The assertions below tie them to the kPlan constants, so a width can change only together
// with those.
constexpr int kMarkBytes = 2;
constexpr int kNameBytes = 42;  // the longest list name with the best choice's mark
// Ten million yen and more still leave a blank in front.
constexpr int kBillBytes = 11;
constexpr int kBalanceBytes = 11;
constexpr int kYearBytes = 12;
static_assert(kMarkBytes == kPlanNameColumn);
static_assert(kMarkBytes + kNameBytes + kBillBytes == kPlanColumnEnds[0]);
static_assert(kPlanColumnEnds[0] + kBalanceBytes == kPlanColumnEnds[1]);
static_assert(kPlanColumnEnds[1] + kYearBytes == kPlanRowBytes);

// Texts with a % are printf formats: their conversions must keep the number, order and types of
// the arguments passed with them, as nothing checks them at compile time.
const SjisText kInForceMark(u8"*");
const SjisText kBestMark(u8" (最適)");
const SjisText kServiceHead(u8"割引サービス");
const SjisText kBillHeadCurrent(u8"請求予想");
const SjisText kBillHeadPast(u8"請求料金");
const SjisText kBalanceHeadCurrent(u8"割引予想");
const SjisText kBalanceHeadPast(u8"割引料金");
const SjisText kYearHead(u8"%dか月計");

const SjisText kMonth(u8"%d年%d月");
const SjisText kAcrossYear(u8"%d年12月～%d年1月");
const SjisText kTwoMonths(u8"%d年%d月～%d月");
const SjisText kTitleCurrent(u8"%sの通話料金 %s円 (%d日分)、合計予想 %s円");
const SjisText kTitlePast(u8"%sの通話料金 %s円");

const SjisText kMarkedTargets(u8"指定済みの対象ホスト: %s");
const SjisText kNoMarkedTargets(u8"対象ホストが指定されていないので、定額料金だけがかかります。");
const SjisText kBestTargets(u8"最適な対象ホスト (%s): %s");
const SjisText kNoBestTargets(u8"このサービスの対象にできるホストがありません (%s)。");
const SjisText kRuleLocal(u8"区域内のホストから%dつまで");
const SjisText kRuleAdjacent(u8"区域内・隣接区域のホストから%dつまで");
const SjisText kRuleAreaCodes(u8"市外のホストから%dつまで、1ホストを1つの市外局番として");
const SjisText kNameSeparator(u8", ");

const SjisText kForecastLead(u8"合計予想では、");
const SjisText kCheaperMarked(u8"「%s」にすると %s円 安くなります。");
const SjisText kCheaperBest(u8"「%s」にして対象ホストを選び直すと %s円 安くなります。");
const SjisText kCheaperMarkedPast(u8"「%s」にしていれば %s円 安くなりました。");
const SjisText kCheaperBestPast(u8"「%s」にして対象ホストを選び直していれば %s円 安くなりました。");
const SjisText kNoneCheapest(u8"割引サービスを使わないのがいちばん安くなります。");
const SjisText kInForceCheapest(u8"いまの割引サービス「%s」がいちばん安くなります。");
// The series sentence is built from pieces: the lead, the count with data where some periods have
// none, then one of three endings, each of which must read on from the lead.
const SjisText kSeriesLead(u8"\n%s～%sの%dか月");
const SjisText kSeriesWithData(u8" (記録のある%dか月)");
const SjisText kSeriesNoData(u8"には記録がありません。");
const SjisText kSeriesNone(u8"では、割引サービスを使わないのがいちばん安くなります。");
const SjisText kSeriesCheapest(u8"では「%s」がいちばん安く (請求 計 %s円)、%sから元が取れています。");

// Appends a formatted text to `out` of `size` bytes, cutting it at the end of the buffer.
template <typename... Args>
void append(char* out, std::size_t size, const char* format, Args... args) {
    const std::size_t used = std::strlen(out);
    if (used + 1 >= size) return;
    std::snprintf(out + used, size - used, format, args...);
}

// `text` padded with blanks to `width` bytes, or cut to them; a number (right-aligned) is never
// cut, a blank in front of it pushing the columns after it aside instead.
void appendPadded(char* out, std::size_t size, std::string_view text, int width, bool right) {
    // A width of 11 takes 10,000,000 (10 characters) with one blank in front; 100,000,000 (11)
    // goes this way and takes 12 bytes, so two numbers never run together.
    if (right && static_cast<int>(text.size()) >= width) {
        append(out, size, " %.*s", static_cast<int>(text.size()), text.data());
        return;
    }
    const int bytes = std::min(static_cast<int>(text.size()), width);
    // width must not exceed kPlanRowBytes, or the fill below runs past the end.
    char field[kPlanRowBytes + 1];
    std::memset(field, ' ', static_cast<std::size_t>(width));
    std::memcpy(field + (right ? width - bytes : 0), text.data(), static_cast<std::size_t>(bytes));
    field[width] = '\0';
    append(out, size, "%s", field);
}

void appendYen(char* out, std::size_t size, std::int64_t yen, int width) {
    char text[32];
    formatYen(text, sizeof text, yen);
    appendPadded(out, size, text, width, true);
}

// A period starting on the 1st is named by one month; another runs into the next month and is
// named by both. Month 5 gives 5 and 6, while month 12 has its own form so that the second month
// is 1 of the next year, not 13.
void periodLabel(char (&out)[48], const CalendarDate& start, std::int16_t startDay) {
    if (startDay == 1) {
        std::snprintf(out, sizeof out, kMonth.c_str(), start.year, start.month);
    } else if (start.month == 12) {
        std::snprintf(out, sizeof out, kAcrossYear.c_str(), start.year, start.year + 1);
    } else {
        std::snprintf(out, sizeof out, kTwoMonths.c_str(), start.year, start.month,
                      start.month + 1);
    }
}

void monthLabel(char (&out)[48], const CalendarDate& start) {
    std::snprintf(out, sizeof out, kMonth.c_str(), start.year, start.month);
}

// The names of the hosts, without their trailing blanks, one after another.
void appendNames(char* out, std::size_t size, const HostTable& table, const std::int16_t* slots,
                 int count) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) append(out, size, "%s", kNameSeparator.c_str());
        const HostEntry& host = table.hosts[slots[i]];
        // The name field is padded to a fixed length, so the precision, not a terminator, ends the
        // text; a name of blanks alone comes out empty.
        int length = kHostNameLength;
        while (length > 0 && host.name[length - 1] == ' ') --length;
        append(out, size, "%.*s", length, host.name);
    }
}

void ruleText(char (&out)[PlanTexts::kTextBytes], std::int16_t service) {
    const TargetRule rule = targetRule(service);
    // nearestBand is tested first because the area-code rules have a farthestBand above 0 too. A
    // rule from the local to the adjacent band takes the second text, one with both ends at the
    // local band the third.
    const SjisText& text = rule.nearestBand > 0       ? kRuleAreaCodes
                           : rule.farthestBand > 0    ? kRuleAdjacent
                                                      : kRuleLocal;
    std::snprintf(out, sizeof out, text.c_str(), rule.count);
}

void rowText(const PlanComparison& c, const PlanRow& r, char (&out)[PlanTexts::kLineBytes + 1]) {
    out[0] = '\0';
    // The service in force can have two rows; the mark goes to the one with its marked targets,
    // not to its best choice.
    const bool inForce = r.service == c.inForce && r.targets == PlanTargets::Marked;
    appendPadded(out, sizeof out, inForce ? kInForceMark.view() : "", kMarkBytes, false);
    char name[64];
    std::snprintf(name, sizeof name, "%s%s", discountServiceListName(r.service).c_str(),
                  r.targets == PlanTargets::Best ? kBestMark.c_str() : "");
    appendPadded(out, sizeof out, name, kNameBytes, false);
    const ServiceFigures& f = rowFigures(c, r);
    appendYen(out, sizeof out, rankedBill(f, c.current), kBillBytes);
    appendYen(out, sizeof out, rankedBalance(f, c.current), kBalanceBytes);
    // The year's bill was summed with the marked targets, so a best-choice row ends after the
    // balance instead of showing a figure that is not its own.
    if (c.yearPeriods > 0 && r.targets == PlanTargets::Marked)
        appendYen(out, sizeof out, c.plans[r.service].year.bill, kYearBytes);
}

void detailText(const PlanComparison& c, const PlanRow& r, const HostTable& table,
                char (&out)[PlanTexts::kTextBytes]) {
    out[0] = '\0';
    const PlanFigures& plan = c.plans[r.service];
    if (!plan.usesTargets) {
        append(out, sizeof out, "%s%s", discountServiceDescriptionPrefix(r.service).c_str(),
               discountServiceDescription(r.service).c_str());
        return;
    }
    char names[PlanTexts::kTextBytes] = "";
    if (r.targets == PlanTargets::Best) {
        char rule[PlanTexts::kTextBytes];
        ruleText(rule, r.service);
        appendNames(names, sizeof names, table, plan.best.slots, plan.best.count);
        if (plan.best.count == 0) {
            append(out, sizeof out, kNoBestTargets.c_str(), rule);
        } else {
            append(out, sizeof out, kBestTargets.c_str(), rule, names);
        }
        return;
    }
    std::int16_t marked[kHostCapacity];
    int count = 0;
    for (int slot = 0; slot < usedSlots(table); ++slot) {
        const HostEntry& host = table.hosts[slot];
        // A marked host is listed even if its band falls outside the service's rule; the names
        // come in slot order.
        if (host.selected != 0 && host.discountTarget != 0)
            marked[count++] = static_cast<std::int16_t>(slot);
    }
    appendNames(names, sizeof names, table, marked, count);
    if (count == 0) {
        append(out, sizeof out, "%s", kNoMarkedTargets.c_str());
    } else {
        append(out, sizeof out, kMarkedTargets.c_str(), names);
    }
}

void summaryText(const PlanComparison& c, const PeriodSeries* series, char (&out)[PlanTexts::kTextBytes]) {
    out[0] = '\0';
    const PlanRow& cheapest = c.rows[0];
    const char* name = discountServiceListName(cheapest.service).c_str();
    // A saving above 0 means the first row beats the service in force with its marked targets. It
    // may still be the same service with its best choice, which the texts about choosing the hosts
    // again cover.
    if (c.saving > 0) {
        char yen[32];
        formatYen(yen, sizeof yen, c.saving);
        const bool best = cheapest.targets == PlanTargets::Best;
        if (c.current) append(out, sizeof out, "%s", kForecastLead.c_str());
        const SjisText& text = c.current ? (best ? kCheaperBest : kCheaperMarked)
                                         : (best ? kCheaperBestPast : kCheaperMarkedPast);
        append(out, sizeof out, text.c_str(), name, yen);
    } else if (c.inForce == 0 || c.inForce >= kDiscountServiceCount) {
        append(out, sizeof out, "%s", kNoneCheapest.c_str());
    } else {
        append(out, sizeof out, kInForceCheapest.c_str(), discountServiceListName(c.inForce).c_str());
    }

    if (series == nullptr || c.yearPeriods == 0) return;
    char first[48], last[48];
    monthLabel(first, series->periodStart[0]);
    monthLabel(last, series->periodStart[c.yearPeriods - 1]);
    append(out, sizeof out, kSeriesLead.c_str(), first, last, c.yearPeriods);
    if (c.yearPeriodsWithData == 0) {
        append(out, sizeof out, "%s", kSeriesNoData.c_str());
        return;
    }
    if (c.yearPeriodsWithData < c.yearPeriods)
        append(out, sizeof out, kSeriesWithData.c_str(), c.yearPeriodsWithData);
    // A paysFrom of -1 is no index; this test keeps it from reaching periodStart below.
    if (c.yearCheapest == 0 || c.paysFrom < 0) {
        append(out, sizeof out, "%s", kSeriesNone.c_str());
        return;
    }
    char yen[32], from[48];
    formatYen(yen, sizeof yen, c.plans[c.yearCheapest].year.bill);
    monthLabel(from, series->periodStart[c.paysFrom]);
    append(out, sizeof out, kSeriesCheapest.c_str(),
           discountServiceListName(c.yearCheapest).c_str(), yen, from);
}

}  // namespace

int formatYen(char* out, std::size_t size, std::int64_t yen) noexcept {
    char digits[24];
    // Negating the lowest 64-bit value would overflow, so 1 is added before and after the
    // negation: -5 goes by -4 and 4 to 5.
    const std::uint64_t magnitude =
        yen < 0 ? static_cast<std::uint64_t>(-(yen + 1)) + 1 : static_cast<std::uint64_t>(yen);
    const int count = std::snprintf(digits, sizeof digits, "%llu",
                                    static_cast<unsigned long long>(magnitude));
    char text[40];
    int at = 0;
    if (yen < 0) text[at++] = '-';
    for (int i = 0; i < count; ++i) {
        // A comma goes where a multiple of three digits is left: 1234567 gets one at i = 1 (6
        // left) and at i = 4 (3 left). i > 0 keeps 123456 from starting with one.
        if (i > 0 && (count - i) % 3 == 0) text[at++] = ',';
        text[at++] = digits[i];
    }
    text[at] = '\0';
    return std::snprintf(out, size, "%s", text);
}

// table must be the register the comparison was made with, since the best choices are slots into
// it. series may be null, which leaves the summary without its second sentence.
void planTexts(const PlanComparison& c, const PeriodTotals& totals, const CalendarDate& periodStart,
               std::int16_t startDay, const HostTable& table, const PeriodSeries* series,
               PlanTexts& texts) noexcept {
    char period[48], charges[32], forecast[32];
    periodLabel(period, periodStart, startDay);
    formatYen(charges, sizeof charges, totals.chargeTotal);
    if (c.current) {
        formatYen(forecast, sizeof forecast,
                  forecastCallCharges(totals.chargeTotal,
                                      DayRatio{totals.calendar.periodDays, totals.calendar.shownDays}));
        std::snprintf(texts.title, sizeof texts.title, kTitleCurrent.c_str(), period, charges,
                      totals.calendar.shownDays, forecast);
    } else {
        std::snprintf(texts.title, sizeof texts.title, kTitlePast.c_str(), period, charges);
    }

    std::snprintf(texts.head[0], sizeof texts.head[0], "%s", kServiceHead.c_str());
    std::snprintf(texts.head[1], sizeof texts.head[1], "%s",
                  (c.current ? kBillHeadCurrent : kBillHeadPast).c_str());
    std::snprintf(texts.head[2], sizeof texts.head[2], "%s",
                  (c.current ? kBalanceHeadCurrent : kBalanceHeadPast).c_str());
    texts.head[3][0] = '\0';
    if (c.yearPeriods > 0)
        std::snprintf(texts.head[3], sizeof texts.head[3], kYearHead.c_str(), c.yearPeriods);

    texts.rowCount = std::clamp(c.rowCount, 0, kMaxPlanRows);
    // Row and detail share the index i in ranked order, so a row finds its detail by its place.
    for (int i = 0; i < texts.rowCount; ++i) {
        rowText(c, c.rows[i], texts.row[i]);
        detailText(c, c.rows[i], table, texts.detail[i]);
    }
    summaryText(c, series, texts.summary);
}

}  // namespace nuvo
