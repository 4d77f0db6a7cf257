/*
 * Turns a listed call into text in fixed buffers the caller supplies: a tab-separated list row, a
 * spreadsheet heading and row, and the lines that explain the charges. Clock times, durations and
 * the padded host name first become small local strings, which then go with the entry's amounts to
 * put, where text that is too long is cut. Amounts come from the CallEntry as already worked out,
 * apart from small sums such as adding the two days' charges. callLines chooses its wording from
 * the entry's flags and access rule and emits its lines in a fixed order. Nothing is kept between
 * calls.
 */
#include "core/call_texts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "tariffs/discount.h"

namespace nuvo {

using platform::SjisText;

namespace {

// clang-format off
const SjisText kRateNames[] = {SjisText(u8"深夜・休日"), SjisText(u8"夜間"), SjisText(u8"昼間")};
// Looked up by the numeric value of AccessCharging, so the order here has to follow the enum's.
// Entry 0 also stands in for a value beyond the table.
const SjisText kChargingNames[] = {
    SjisText(u8"定額制"), SjisText(u8"単位ごと"), SjisText(u8"分単位"), SjisText(u8"無料時間つき"),
    SjisText(u8"無料時間と二段料金"), SjisText(u8"高速回線の割増"), SjisText(u8"時間帯別の単位"),
};

// These formats reach vsnprintf through a variadic call, which does not fit the arguments to the
// placeholders: a %lu needs an unsigned long, a %u an unsigned int, in the order written. Changing
// a placeholder means changing the put that uses it.
const SjisText kWhenFormat(u8"%d年%d月%d日 %s～%s (%s)  %s");
const SjisText kDaysOneFormat(u8"%s、%d日は%s");
const SjisText kDaysTwoFormat(u8"%s、%d日は%s、翌%d日は%s");
const SjisText kChargeFormat(u8"通話料金 %lu円");
const SjisText kChargePartFormat(u8"通話料金 %lu円 (この期間の分 %lu円)");
const SjisText kNoChargeFree(u8"通話料金 0円 (無料の通話料金区分)");
const SjisText kNotInPeriod(u8"通話料金: この期間の外の通話です");
const SjisText kStretchFormat(u8"  %d日 %s %2d～%2d時 %lu秒: %s秒ごと %u単位 %lu円%s");
const SjisText kStretchFreeFormat(u8"  %d日 %2d～%2d時 %lu秒%s");
const SjisText kOutside(u8" (期間外)");
const SjisText kAccessNone(u8"課金なし");
const SjisText kAccessOutside(u8"課金: 課金情報の月の外です");
const SjisText kAccessFlat(u8"課金 0円: 定額制で通話ごとの課金はありません");
const SjisText kAccessPerUnit(u8"課金 %lu円: %u秒ごとに%u円 (課金対象 %lu秒)");
const SjisText kAccessMinutes(u8"課金 %lu円: 1分間%u円 × %lu分 (課金対象 %lu秒)");
const SjisText kAccessAllowance(u8"課金 %lu円: 無料時間内 %lu秒、超えた %lu秒は %u秒ごとに%u円");
const SjisText kAccessInAllowance(u8"課金 0円: すべて無料時間内 (%lu秒)");
const SjisText kAccessNikkei(u8"課金 %lu円: 無料時間内 %lu秒、超えた分は %u秒・%u秒ごとに1円");
const SjisText kAccessHighSpeed(u8"課金 %lu円: 割増 1分間%u円、100分を超えた %lu秒は%u円");
const SjisText kAccessVtxWeekday(u8"課金 %lu円: 平日 8～19時は%u秒、ほかは%u秒ごとに%u円");
const SjisText kAccessVtxHoliday(u8"課金 %lu円: 土日祝日は%u秒ごとに%u円");
const SjisText kReduced(u8"  深夜割引で2割引き");
const SjisText kCapHeld(u8"  月の上限に達しました");
const SjisText kFeeFormat(u8"  (固定料金 月%d円は含みません)");
const SjisText kServiceNone(u8"割引サービスなし");
const SjisText kServiceOut(u8"%s: 対象外");
const SjisText kServiceIn(u8"%s: 対象 %lu円 (%lu秒)");
const SjisText kRunningFormat(u8"累計 %lu円 (通話料金と課金)");
const SjisText kHeading(u8"日付%c開始%c終了%c接続秒数%cホスト%c通話料金区分%c通話料金%c課金%c割引対象%c累計");
// clang-format on

// Writes into `out` as snprintf does, never past it.
template <std::size_t N>
void put(char (&out)[N], const char* format, ...) {
    va_list args;
    va_start(args, format);
    // N is deduced from the array, so the bound cannot disagree with the buffer. Longer text is
    // cut at N - 1 bytes and still terminated.
    std::vsnprintf(out, N, format, args);
    va_end(args);
}

void clockText(std::int32_t seconds, char (&out)[16]) {
    // Only 0 to 86399 is a time of day; anything else shows as dashes. 75600 gives 21:00:00.
    if (seconds < 0 || seconds >= 86400) {
        put(out, "--:--:--");
        return;
    }
    put(out, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void lengthText(std::uint32_t seconds, char (&out)[16]) {
    // The hour appears only when there is one: 600 seconds give "10:00", 3661 give "1:01:01".
    if (seconds >= 3600) {
        put(out, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        put(out, "%u:%02u", seconds / 60, seconds % 60);
    }
}

// A unit of half-seconds in seconds, "22.5" for an odd one.
void unitText(std::uint16_t halfSeconds, char (&out)[16]) {
    if (halfSeconds % 2 == 0) {
        put(out, "%u", halfSeconds / 2u);
    } else {
        // The division drops the odd half, which the literal ".5" puts back: 45 half-seconds give
        // 45 / 2 = 22, then "22.5".
        put(out, "%u.5", halfSeconds / 2u);
    }
}

// The host's name without the blanks it is padded with.
void nameOf(const HostTable& table, int slot, char (&out)[kHostNameLength + 1]) {
    // The name is copied by its full width and terminated here, so the table's field needs no NUL
    // of its own. Trimming from the end keeps blanks inside a name, and a name of blanks only
    // becomes empty.
    std::memcpy(out, table.hosts[slot].name, kHostNameLength);
    out[kHostNameLength] = '\0';
    for (int n = kHostNameLength; n > 0 && out[n - 1] == ' '; --n) out[n - 1] = '\0';
}

// The day of the month of the call's start day (0) or of the day after it (1).
int dayAfter(const CallEntry& e, int days) {
    if (days == 0) return e.day;
    // The last day of the month is followed by 1, so 30 November gives 1 and 20 November gives 21.
    // Only the day number is returned; the month is left to the reader of the text.
    return e.day >= platform::daysInMonth(e.year, e.month) ? 1 : e.day + 1;
}

}  // namespace

const SjisText& ratePeriodName(RatePeriod period) noexcept {
    // A negative value becomes a very large one in this cast, so the single upper bound below
    // catches both ends.
    const auto i = static_cast<std::size_t>(period);
    return kRateNames[i < std::size(kRateNames) ? i : 0];
}

const SjisText& accessChargingName(AccessCharging how) noexcept {
    const auto i = static_cast<std::size_t>(how);
    return kChargingNames[i < std::size(kChargingNames) ? i : 0];
}

std::uint32_t connectSeconds(const CallEntry& call) noexcept {
    // An end before the start means the call passed midnight: 85800 (23:50:00) to 600 (00:10:00)
    // gives -85200, and 86400 more makes 1200 seconds. Equal times give 0, not a whole day.
    const std::int32_t d = call.endSeconds - call.startSeconds;
    return static_cast<std::uint32_t>(d < 0 ? d + 86400 : d);
}

void callRowText(const CallEntry& e, const HostTable& table, char (&out)[kCallRowBytes]) noexcept {
    char start[16], length[16], name[kHostNameLength + 1];
    clockText(e.startSeconds, start);
    lengthText(connectSeconds(e), length);
    nameOf(table, e.slot, name);
    put(out, "%d/%02d\t%s\t%s\t%s\t%lu\t%lu\t%lu", e.month, e.day, start, length, name,
        static_cast<unsigned long>(e.bookedCharge), static_cast<unsigned long>(e.accessYen),
        static_cast<unsigned long>(e.runningTotal));
}

void callTableHeading(char (&out)[kCallRowBytes]) noexcept {
    const char c = '\t';
    // Nine separators for ten columns; callTableRow has to keep the same columns in the same
    // order.
    put(out, kHeading.c_str(), c, c, c, c, c, c, c, c, c);
}

void callTableRow(const CallEntry& e, const HostTable& table,
                  char (&out)[kCallRowBytes]) noexcept {
    const char separator = '\t';
    char start[16], end[16], name[kHostNameLength + 1];
    clockText(e.startSeconds, start);
    clockText(e.endSeconds, end);
    nameOf(table, e.slot, name);
    // A name with the separator or a quote in it is quoted, its quotes doubled.
    char field[2 * kHostNameLength + 3];
    if (std::strchr(name, separator) != nullptr || std::strchr(name, '"') != nullptr) {
        std::size_t n = 0;
        // The field has room for the worst case: a name made of quotes doubles to 2 *
        // kHostNameLength, and the two enclosing quotes and the terminator take the other three
        // bytes. A"B becomes "A""B".
        field[n++] = '"';
        for (const char* c = name; *c != '\0'; ++c) {
            if (*c == '"') field[n++] = '"';
            field[n++] = *c;
        }
        field[n++] = '"';
        field[n] = '\0';
    } else {
        std::memcpy(field, name, sizeof name);
    }
    const char s = separator;
    // The seconds column is bookedSeconds, not the connect time that callRowText shows, so it need
    // not equal the end less the start.
    put(out, "%04d-%02d-%02d%c%s%c%s%c%lu%c%s%c%s%c%lu%c%lu%c%lu%c%lu", e.year, e.month, e.day, s,
        start, s, end, s, static_cast<unsigned long>(e.bookedSeconds), s, field, s,
        distanceBandName(e.distanceBand).c_str(), s, static_cast<unsigned long>(e.bookedCharge),
        s, static_cast<unsigned long>(e.accessYen), s, static_cast<unsigned long>(e.serviceYen),
        s, static_cast<unsigned long>(e.runningTotal));
}

void callLines(const CallEntry& e, const CallList& list, const HostTable& table,
               CallLines& out) noexcept {
    out.count = 0;
    auto line = [&]() -> char(&)[kCallLineBytes] {
        // Each use of line() takes a new line, so it is called once per line of text. When the
        // array is full the last line is handed out again and overwritten, which keeps writes
        // inside it and leaves the running total as the final line. Besides the rate stretches at
        // most nine lines are written, so nine stretches fit in the 18.
        if (out.count < kMostCallLines) ++out.count;
        return out.line[out.count - 1];
    };
    const auto yen = [](std::uint32_t v) { return static_cast<unsigned long>(v); };

    char start[16], end[16], length[16], name[kHostNameLength + 1];
    clockText(e.startSeconds, start);
    clockText(e.endSeconds, end);
    lengthText(connectSeconds(e), length);
    nameOf(table, e.slot, name);
    put(line(), kWhenFormat.c_str(), e.year, e.month, e.day, start, end, length, name);

    // Outside the period there is no telephone breakdown, but the access charge, service and
    // running total below are still given.
    if (!e.inPeriod) {
        put(line(), "%s", kNotInPeriod.c_str());
    } else {
        const char* band = distanceBandName(e.distanceBand).c_str();
        if (e.split.nextDaySeconds == 0) {
            put(line(), kDaysOneFormat.c_str(), band, e.day, dayNameText(e.startDayName).c_str());
        } else {
            put(line(), kDaysTwoFormat.c_str(), band, e.day, dayNameText(e.startDayName).c_str(),
                dayAfter(e, 1), dayNameText(e.nextDayName).c_str());
        }
        // The charge of the whole call, both days together, whichever of them the period includes;
        // e.bookedCharge is shown beside it when they may differ.
        const std::uint32_t whole = e.charge.startDayCharge + e.charge.nextDayCharge;
        if (e.distanceBand == static_cast<std::int16_t>(DistanceBand::Free)) {
            // A day without seconds has nothing to leave out, so its booked flag does not matter.
            // For a call with 600 seconds on each side of midnight and only booked[0] set, the
            // second test fails and both amounts are shown.
            put(line(), "%s", kNoChargeFree.c_str());
        } else if ((e.booked[0] || e.split.startDaySeconds == 0) &&
                   (e.booked[1] || e.split.nextDaySeconds == 0)) {
            put(line(), kChargeFormat.c_str(), yen(whole));
        } else {
            put(line(), kChargePartFormat.c_str(), yen(whole), yen(e.bookedCharge));
        }
        for (int k = 0; k < e.stretchCount; ++k) {
            const RateStretch& r = e.stretches[k];
            const int day = dayAfter(e, r.day);
            // A stretch without a unit has no rate, units or yen to show, so it takes the shorter
            // line. toHour is the last hour included, hence the + 1 in both formats: hours 8 to 18
            // read as 8～19.
            if (r.unitHalfSeconds == 0) {
                put(line(), kStretchFreeFormat.c_str(), day, r.fromHour, r.toHour + 1,
                    yen(r.seconds), e.booked[r.day] ? "" : kOutside.c_str());
                continue;
            }
            char unit[16];
            unitText(r.unitHalfSeconds, unit);
            // A unit costs 10 yen, so 4 units show as 40. The stretch's own day decides the
            // outside mark, so one call can have marked and unmarked stretches.
            put(line(), kStretchFormat.c_str(), day, ratePeriodName(r.period).c_str(), r.fromHour,
                r.toHour + 1, yen(r.seconds), unit, unsigned{r.units}, yen(10u * r.units),
                e.booked[r.day] ? "" : kOutside.c_str());
        }
    }

    const AccessChargeNote& a = e.access;
    // The order matters: a host without billing is reported as such even when the call is also
    // outside the access month, and the rule in the note is used only once accessCharged holds.
    if (e.billingType == 0) {
        put(line(), "%s", kAccessNone.c_str());
    } else if (!e.accessCharged) {
        put(line(), "%s", kAccessOutside.c_str());
    } else {
        // Taken once, before the switch, so the cases fill one and the same line. It is already
        // counted here, so a new rule needs a case that writes to it.
        char(&l)[kCallLineBytes] = line();
        const unsigned long billable = a.billableSeconds;
        switch (a.how) {
            case AccessCharging::None:
                put(l, "%s", kAccessFlat.c_str());
                break;
            case AccessCharging::PerUnit:
                put(l, kAccessPerUnit.c_str(), yen(e.accessYen), unsigned{a.unit}, unsigned{a.price},
                    billable);
                break;
            case AccessCharging::Minutes:
                put(l, kAccessMinutes.c_str(), yen(e.accessYen), unsigned{a.price}, yen(a.chargedMinutes),
                    billable - a.allowanceSeconds);
                break;
            case AccessCharging::Allowance:
                // Both tests are needed: a call wholly within the allowance that still has yen
                // against it goes to the general line, which shows the amount.
                if (a.allowanceSeconds == a.billableSeconds && e.accessYen == 0) {
                    put(l, kAccessInAllowance.c_str(), yen(a.allowanceSeconds));
                    break;
                }
                put(l, kAccessAllowance.c_str(), yen(e.accessYen), yen(a.allowanceSeconds),
                    billable - a.allowanceSeconds, unsigned{a.unit}, unsigned{a.price});
                break;
            case AccessCharging::NikkeiMix:
                put(l, kAccessNikkei.c_str(), yen(e.accessYen), yen(a.allowanceSeconds),
                    unsigned{a.unit}, unsigned{a.altUnit});
                break;
            case AccessCharging::HighSpeed:
                // What lies beyond the allowance is the part at altPrice; with 7200 billable and
                // 6000 allowance seconds that is 1200.
                put(l, kAccessHighSpeed.c_str(), yen(e.accessYen), unsigned{a.price},
                    billable - a.allowanceSeconds, unsigned{a.altPrice});
                break;
            case AccessCharging::Vtx:
                // Weekdays have two units, unit for the hours the text names and altUnit for the
                // rest; on other days altUnit alone is shown.
                if (a.weekday) {
                    put(l, kAccessVtxWeekday.c_str(), yen(e.accessYen), unsigned{a.unit},
                        unsigned{a.altUnit}, unsigned{a.price});
                } else {
                    put(l, kAccessVtxHoliday.c_str(), yen(e.accessYen), unsigned{a.altUnit},
                        unsigned{a.price});
                }
                break;
        }
        if (a.nightReduced) put(line(), "%s", kReduced.c_str());
        if (a.capHeld) put(line(), "%s", kCapHeld.c_str());
    }
    if (e.monthlyFee > 0) put(line(), kFeeFormat.c_str(), e.monthlyFee);

    const std::int16_t service = list.service;
    if (service == 0 || serviceBase(service) == ServiceBase::None) {
        // Tested before discountServiceListName is used, so a service name is printed only for a
        // service that has a base.
        put(line(), "%s", kServiceNone.c_str());
    } else if (e.serviceYen == 0 && e.serviceSeconds == 0) {
        // Both must be zero: a call with seconds that count but no yen is still listed as covered.
        put(line(), kServiceOut.c_str(), discountServiceListName(service).c_str());
    } else {
        put(line(), kServiceIn.c_str(), discountServiceListName(service).c_str(),
            yen(e.serviceYen), yen(e.serviceSeconds));
    }
    put(line(), kRunningFormat.c_str(), yen(e.runningTotal));
}

}  // namespace nuvo
