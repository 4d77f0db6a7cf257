#include "tariffs/discount.h"

#include <algorithm>
#include <string_view>

#include "tariffs/text_column.h"

namespace nuvo {
namespace {

struct ServiceText {
    std::u8string_view listName;
    std::u8string_view caption;
    std::u8string_view description;
};

// clang-format off
constexpr ServiceText kTexts[kDiscountServiceCount] = {
    /*  0 */ {u8"(なし)",
              u8"(割引ｻｰﾋﾞｽ未使用)",
              u8"(割引サービスを利用しません。)"},
    /*  1 */ {u8"テレワイズ 10",
              u8"テレワイズ 10 使用",
              u8"月 550円の定額料金で、市外通話料金が10%割引になります。"},
    /*  2 */ {u8"テレワイズ 15",
              u8"テレワイズ 15 使用",
              u8"月1550円の定額料金で、市外通話料金が15%割引になります。"},
    /*  3 */ {u8"テレジョーズ 2000",
              u8"テレジョーズ 2000 使用",
              u8"月1750円の定額料金で2000円分まで利用可能。さらに、"
              u8"2000～3000円分は15%割引になります。"},
    /*  4 */ {u8"テレジョーズ 3000",
              u8"テレジョーズ 3000 使用",
              u8"月2600円の定額料金で3000円分まで利用可能。さらに、"
              u8"3000～5000円分は15%割引になります。"},
    /*  5 */ {u8"テレジョーズ 5000",
              u8"テレジョーズ 5000 使用",
              u8"月4300円の定額料金で5000円分まで利用可能。さらに、"
              u8"5000～8000円分は15%割引になります。"},
    /*  6 */ {u8"テレジョーズ 8000",
              u8"テレジョーズ 8000 使用",
              u8"月6850円の定額料金で8000円分まで利用可能。さらに、"
              u8"8000円分以上は15%割引になります。"},
    /*  7 */ {u8"テレチョイス 10",
              u8"テレチョイス 10 使用",
              u8"月100円の定額料金で、"
              u8"指定した2つの市外局番内への通話が10%割引になります。"},
    /*  8 */ {u8"テレチョイス 15",
              u8"テレチョイス 15 使用",
              u8"月200円の定額料金で、"
              u8"指定した5つの市外局番内への通話が15%割引になります。"},
    /*  9 */ {u8"テレホーダイ 1800",
              u8"テレホーダイ 1800 使用",
              u8"月1800円の定額料金で、"
              u8"指定した2つの電話番号 (同一区域内) に対する夜間の通話 (23時～８時) が無料になります。"},
    /* 10 */ {u8"テレホーダイ 3600",
              u8"テレホーダイ 3600 使用",
              u8"月3600円の定額料金で、"
              u8"指定した2つの電話番号 (隣接区域内) に対する夜間の通話 (23時～８時) が無料になります。"},
    /* 11 */ {u8"INS テレホーダイ (ﾎｰﾑ・市内ﾌﾟﾗﾝ)",
              u8"INS ﾃﾚﾎｰﾀﾞｲ (ﾎｰﾑ･市内)",
              u8"月2400円の定額料金で、"
              u8"指定した2つの電話番号 (同一区域内) に対する夜間の通話 (23時～８時) が無料になります。"},
    /* 12 */ {u8"INS テレホーダイ (ﾎｰﾑ・隣接ﾌﾟﾗﾝ)",
              u8"INS ﾃﾚﾎｰﾀﾞｲ (ﾎｰﾑ･隣接)",
              u8"月4800円の定額料金で、"
              u8"指定した2つの電話番号 (隣接区域内) に対する夜間の通話 (23時～８時) が無料になります。"},
    /* 13 */ {u8"INS テレホーダイ (ﾋﾞｼﾞﾈｽ・市内ﾌﾟﾗﾝ)",
              u8"INSﾃﾚﾎｰﾀﾞｲ(ﾋﾞｼﾞﾈｽ市内)",
              u8"月4600円の定額料金で、"
              u8"指定した2つの電話番号 (同一区域内) に対する夜間の通話 (23時～８時) が無料になります。"},
    /* 14 */ {u8"INS テレホーダイ (ﾋﾞｼﾞﾈｽ・隣接ﾌﾟﾗﾝ)",
              u8"INSﾃﾚﾎｰﾀﾞｲ(ﾋﾞｼﾞﾈｽ隣接)",
              u8"月9200円の定額料金で、"
              u8"指定した2つの電話番号 (隣接区域内) に対する夜間の通話 (23時～８時) が無料になります。"},
};
// clang-format on

// Shown in front of the テレジョーズ descriptions so that the two read as one sentence.
constexpr std::u8string_view kTeleJawsPrefix = u8"土日祝日の通日と平日夜22時～８時において、";

// The part of the period's telephone usage a service applies to: three sums of the period.
struct Family {
    std::uint32_t PeriodTotals::*charge;
    std::uint32_t PeriodTotals::*seconds;
    std::uint16_t PeriodTotals::*count;
    bool targetHosts;  // applies to the hosts marked as targets only
    ServiceBase base;  // the part of each call in the sums
};
// テレワイズ: every call to a host outside the local band.
constexpr Family kTeleWise{&PeriodTotals::nonLocalCharge, &PeriodTotals::nonLocalSeconds,
                           &PeriodTotals::nonLocalCount, false, ServiceBase::NonLocalCalls};
// テレジョーズ: the night-and-weekend part of every call.
constexpr Family kTeleJaws{&PeriodTotals::nightWeekendCharge, &PeriodTotals::nightWeekendSeconds,
                           &PeriodTotals::nightWeekendCount, false,
                           ServiceBase::NightWeekendPart};
// テレチョイス: every call to a target host.
constexpr Family kTeleChoice{&PeriodTotals::discountTargetCharge,
                             &PeriodTotals::discountTargetSeconds,
                             &PeriodTotals::discountTargetCount, true, ServiceBase::TargetCalls};
// テレホーダイ and its INS plans: the late-night part of the calls to target hosts.
constexpr Family kTeleHoudai{&PeriodTotals::discountTargetLateNightCharge,
                             &PeriodTotals::discountTargetLateNightSeconds,
                             &PeriodTotals::discountTargetLateNightCount, true,
                             ServiceBase::TargetLateNightPart};

// Balance = fee + what is still paid for the base - the base. The base is paid less the
// discount fraction; a prepaid service instead covers the base up to its prepaid amount and
// takes the discount only off the band above it, at most `discountedBand` yen of it (0: no end).
struct ServiceTerms {
    const Family* family;  // null for "(なし)"
    std::int32_t fee;      // yen per month
    std::int32_t discountNumerator;
    std::int32_t discountDenominator;
    std::int32_t prepaid;  // 0 for a service that is not prepaid
    std::int32_t discountedBand;
};

// clang-format off
constexpr ServiceTerms kTerms[kDiscountServiceCount] = {
    //                      family          fee  discount  prepaid band
    /*  0 (none)          */ {nullptr,           0,  0,  1,     0,    0},
    /*  1 TeleWise 10     */ {&kTeleWise,      550,  1, 10,     0,    0},
    /*  2 TeleWise 15     */ {&kTeleWise,     1550,  3, 20,     0,    0},
    /*  3 TeleJaws 2000   */ {&kTeleJaws,     1750,  3, 20,  2000, 1000},
    /*  4 TeleJaws 3000   */ {&kTeleJaws,     2600,  3, 20,  3000, 2000},
    /*  5 TeleJaws 5000   */ {&kTeleJaws,     4300,  3, 20,  5000, 3000},
    /*  6 TeleJaws 8000   */ {&kTeleJaws,     6850,  3, 20,  8000,    0},
    /*  7 TeleChoice 10   */ {&kTeleChoice,    100,  1, 10,     0,    0},
    /*  8 TeleChoice 15   */ {&kTeleChoice,    200,  3, 20,     0,    0},
    /*  9 TeleHoudai 1800 */ {&kTeleHoudai,   1800,  1,  1,     0,    0},  // the base is free
    /* 10 TeleHoudai 3600 */ {&kTeleHoudai,   3600,  1,  1,     0,    0},
    /* 11 INS home local  */ {&kTeleHoudai,   2400,  1,  1,     0,    0},
    /* 12 INS home adj.   */ {&kTeleHoudai,   4800,  1,  1,     0,    0},
    /* 13 INS bus. local  */ {&kTeleHoudai,   4600,  1,  1,     0,    0},
    /* 14 INS bus. adj.   */ {&kTeleHoudai,   9200,  1,  1,     0,    0},
};
// clang-format on

const detail::TextColumn& listNames() {
    static const detail::TextColumn column(kTexts, &ServiceText::listName);
    return column;
}
const detail::TextColumn& captions() {
    static const detail::TextColumn column(kTexts, &ServiceText::caption);
    return column;
}
const detail::TextColumn& descriptions() {
    static const detail::TextColumn column(kTexts, &ServiceText::description);
    return column;
}
const platform::SjisText& teleJawsPrefix() {
    static const platform::SjisText text(kTeleJawsPrefix);
    return text;
}
const platform::SjisText& noPrefix() {
    static const platform::SjisText text(u8"");
    return text;
}
[[maybe_unused]] const detail::TextColumn& kListNamesAtLoad = listNames();
[[maybe_unused]] const detail::TextColumn& kCaptionsAtLoad = captions();
[[maybe_unused]] const detail::TextColumn& kDescriptionsAtLoad = descriptions();
[[maybe_unused]] const platform::SjisText& kPrefixAtLoad = teleJawsPrefix();

const ServiceTerms* termsOf(std::int16_t service) {
    if (service < 1 || service >= kDiscountServiceCount) return nullptr;
    return &kTerms[service];
}

// In 64 bits: the products of yen by days and by the discount pass 32 bits long before a
// balance would; the result is held to the signed 32 bits of a balance.
std::int32_t balanceOf(const ServiceTerms& terms, std::uint32_t charge, std::int64_t numerator,
                       std::int64_t denominator) {
    const std::int64_t g = charge;
    std::int64_t balance = 0;
    if (terms.prepaid == 0) {
        balance = terms.fee - numerator * g * terms.discountNumerator /
                                  (denominator * terms.discountDenominator);
    } else {
        const std::int64_t scaled = numerator * g / denominator;
        if (scaled <= terms.prepaid) {
            balance = terms.fee - scaled;
        } else {
            std::int64_t discounted = scaled - terms.prepaid;
            if (terms.discountedBand != 0) {
                discounted = std::min<std::int64_t>(discounted, terms.discountedBand);
            }
            balance = -(discounted * terms.discountNumerator / terms.discountDenominator +
                        (terms.prepaid - terms.fee));
        }
    }
    return heldToInt32(balance);
}

}  // namespace

const platform::SjisText& discountServiceListName(int service) noexcept {
    return listNames()[service];
}

const platform::SjisText& discountServiceCaption(int service) noexcept {
    return captions()[service];
}

const platform::SjisText& discountServiceDescription(int service) noexcept {
    return descriptions()[service];
}

const platform::SjisText& discountServiceDescriptionPrefix(int service) noexcept {
    const bool teleJaws =
        service >= 0 && service < kDiscountServiceCount && kTerms[service].family == &kTeleJaws;
    return teleJaws ? teleJawsPrefix() : noPrefix();
}

ServiceBase serviceBase(std::int16_t service) noexcept {
    const ServiceTerms* terms = termsOf(service);
    return terms == nullptr ? ServiceBase::None : terms->family->base;
}

bool serviceUsesTargetHosts(std::int16_t service) noexcept {
    const ServiceTerms* terms = termsOf(service);
    return terms != nullptr && terms->family->targetHosts;
}

std::int32_t serviceBalance(std::int16_t service, const PeriodTotals& totals) noexcept {
    const ServiceTerms* terms = termsOf(service);
    if (terms == nullptr) return 0;
    return balanceOf(*terms, totals.*(terms->family->charge), 1, 1);
}

std::int32_t forecastServiceBalance(std::int16_t service, const PeriodTotals& totals,
                                    std::uint32_t numerator, std::uint32_t denominator) noexcept {
    const ServiceTerms* terms = termsOf(service);
    if (terms == nullptr) return 0;
    if (denominator == 0) numerator = denominator = 1;
    return balanceOf(*terms, totals.*(terms->family->charge), numerator, denominator);
}

std::uint32_t serviceBaseCharge(std::int16_t service, const PeriodTotals& totals) noexcept {
    const ServiceTerms* terms = termsOf(service);
    return terms == nullptr ? 0 : totals.*(terms->family->charge);
}

std::uint32_t serviceBaseSeconds(std::int16_t service, const PeriodTotals& totals) noexcept {
    const ServiceTerms* terms = termsOf(service);
    return terms == nullptr ? 0 : totals.*(terms->family->seconds);
}

std::uint16_t serviceBaseCount(std::int16_t service, const PeriodTotals& totals) noexcept {
    const ServiceTerms* terms = termsOf(service);
    return terms == nullptr ? 0 : totals.*(terms->family->count);
}

ServiceFigures serviceFigures(std::int16_t service, const PeriodTotals& totals,
                              const DayRatio& periodRatio) noexcept {
    const bool scalable = periodRatio.days > 0 && periodRatio.shown > 0;
    const auto numerator = static_cast<std::uint32_t>(scalable ? periodRatio.days : 1);
    const auto denominator = static_cast<std::uint32_t>(scalable ? periodRatio.shown : 1);
    ServiceFigures f{};
    f.balance = serviceBalance(service, totals);
    f.bill = heldToInt32(std::int64_t{totals.chargeTotal} + f.balance);
    f.forecastBalance = forecastServiceBalance(service, totals, numerator, denominator);
    f.forecastBill = heldToInt32(
        std::int64_t{forecastCallCharges(totals.chargeTotal, periodRatio)} + f.forecastBalance);
    f.baseSeconds = serviceBaseSeconds(service, totals);
    f.baseCount = serviceBaseCount(service, totals);
    return f;
}

}  // namespace nuvo
