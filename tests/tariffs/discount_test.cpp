/*
 * Checks what a discount service costs or saves over a billing period. A balance is the service's
 * fee less what it takes off the base charge it reads, so a positive balance is a loss to the user
 * and a negative one a gain. One helper gives each field of PeriodTotals its own value, to show
 * which base a service reads; another puts one amount into the four base charges, to walk through
 * the price bands. Forecasts and the Shift-JIS texts of the services follow.
 */
#include "tariffs/discount.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace nuvo {
namespace {

using S = DiscountService;

// Every base sum different, and the sums no service reads set too, so that a service reading
// the wrong field shows.
PeriodTotals periodWithDistinctSums() {
    // Charge, seconds and count of one base belong together: nonLocal has 3000, 11 and 1,
    // nightWeekend 2600, 22 and 2, and so on. A service that mixed the charge of one base with the
    // seconds of another would fail.
    PeriodTotals t{};
    t.chargeTotal = 99990;
    t.nonLocalCharge = 3000;
    t.nightWeekendCharge = 2600;
    t.discountTargetCharge = 1000;
    t.discountTargetLateNightCharge = 2500;
    t.nonLocalSeconds = 11;
    t.nightWeekendSeconds = 22;
    t.discountTargetSeconds = 33;
    t.discountTargetLateNightSeconds = 44;
    t.secondsTotal = 99;
    t.nonLocalCount = 1;
    t.nightWeekendCount = 2;
    t.discountTargetCount = 3;
    t.discountTargetLateNightCount = 4;
    t.countTotal = 9;
    return t;
}

TEST(ServiceBalance, appliesEachServicesFeeToItsOwnBase) {
    struct Case {
        S service;
        std::int32_t balance;
        std::uint32_t seconds;
        std::uint16_t count;
    };
    // TeleWise10 takes 10 % of the 3000 yen of nonLocalCharge, 300, against its fee of 550, which
    // leaves 250. TeleJaws2000 reads the 2600 yen of nightWeekendCharge: 2000 of it give -250, and
    // 15 % of the other 600 adds -90, in all -340.
    const Case cases[] = {
        {S::TeleWise10, 550 - 300, 11, 1},
        {S::TeleWise15, 1550 - 450, 11, 1},
        {S::TeleJaws2000, -(600 * 3 / 20 + 250), 22, 2},
        {S::TeleJaws3000, 2600 - 2600, 22, 2},
        {S::TeleJaws5000, 4300 - 2600, 22, 2},
        {S::TeleJaws8000, 6850 - 2600, 22, 2},
        {S::TeleChoice10, 100 - 100, 33, 3},
        {S::TeleChoice15, 200 - 150, 33, 3},
        {S::TeleHoudai1800, 1800 - 2500, 44, 4},
        {S::TeleHoudai3600, 3600 - 2500, 44, 4},
        {S::InsTeleHoudaiHomeLocal, 2400 - 2500, 44, 4},
        {S::InsTeleHoudaiHomeAdjacent, 4800 - 2500, 44, 4},
        {S::InsTeleHoudaiBusinessLocal, 4600 - 2500, 44, 4},
        {S::InsTeleHoudaiBusinessAdjacent, 9200 - 2500, 44, 4},
    };
    const PeriodTotals totals = periodWithDistinctSums();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.service));
        EXPECT_EQ(serviceBalance(c.service, totals), c.balance);
        EXPECT_EQ(serviceBaseSeconds(c.service, totals), c.seconds);
        EXPECT_EQ(serviceBaseCount(c.service, totals), c.count);
    }
}

TEST(ServiceBalance, isNothingWithoutAService) {
    const PeriodTotals totals = periodWithDistinctSums();
    // 0 is the choice of no service, and -1 and 15 lie on either side of the known values. The
    // result has to be zero although the totals are not, and the forecast must hold to the same
    // rule.
    for (std::int16_t service : {0, -1, 15}) {
        EXPECT_EQ(serviceBalance(service, totals), 0) << service;
        EXPECT_EQ(forecastServiceBalance(service, totals, 30, 10), 0) << service;
        EXPECT_EQ(serviceBaseSeconds(service, totals), 0u) << service;
        EXPECT_EQ(serviceBaseCount(service, totals), 0u) << service;
    }
}

struct BalanceCase {
    S service;
    // The amount goes into all four base charges, so a row need not say which of them the service
    // reads.
    std::uint32_t base;
    std::int32_t balance;
};

PeriodTotals periodWithBase(std::uint32_t yen) {
    PeriodTotals t{};
    t.nonLocalCharge = t.nightWeekendCharge = t.discountTargetCharge =
        t.discountTargetLateNightCharge = yen;
    return t;
}

TEST(ServiceBalance, followsTheBandsOfEachService) {
    // A traced row: TeleJaws3000 with a base of 9000. The fee of 2600 covers the first 3000,
    // giving -400; the band from 3000 to 5000 is 15 % off, giving another -300; the 4000 above it
    // earn nothing. The balance is -700.
    const BalanceCase cases[] = {
        {S::TeleWise10, 3000, 250},
        {S::TeleWise10, 8000, -250},
        {S::TeleWise10, 5509, 0},  // 550.9 dropped to 550
        {S::TeleWise15, 10000, 50},
        // テレジョーズ: the fee covers the prepaid amount, the band above it is 15 % off.
        {S::TeleJaws2000, 1500, 250},
        {S::TeleJaws2000, 2000, -250},
        {S::TeleJaws2000, 2600, -340},
        {S::TeleJaws2000, 3000, -400},
        {S::TeleJaws2000, 4000, -400},  // beyond the band: full price again
        {S::TeleJaws3000, 0, 2600},
        {S::TeleJaws3000, 4000, -550},
        {S::TeleJaws3000, 9000, -700},
        {S::TeleJaws5000, 9000, -1150},
        {S::TeleJaws5000, 5007, -701},  // 1.05 yen dropped to 1
        {S::TeleJaws8000, 8000, -1150},
        {S::TeleJaws8000, 10000, -1450},
        {S::TeleJaws8000, 100000, -(92000 * 3 / 20 + 1150)},  // the band has no end
        {S::TeleChoice15, 1000, 50},
        {S::TeleHoudai1800, 2500, -700},
        {S::TeleHoudai1800, 0, 1800},
        {S::InsTeleHoudaiBusinessAdjacent, 10000, -800},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.service) << " with " << c.base);
        EXPECT_EQ(serviceBalance(c.service, periodWithBase(c.base)), c.balance);
    }
}

// 15 % is worked out as base * 3 / 20, so the product needs a 64-bit type: 12000000000 / 20 gives
// the 600000000 expected here. The result is brought into the range of int32 only at the end.
TEST(ServiceBalance, doesNotWrapForHugeBases) {
    // 4e9 * 3 passes 32 bits; the balance itself still fits.
    EXPECT_EQ(serviceBalance(S::TeleWise15, periodWithBase(4000000000u)), 1550 - 600000000);
    // 1800 - 4e9 does not fit a balance: held at the most negative one.
    EXPECT_EQ(serviceBalance(S::TeleHoudai1800, periodWithBase(4000000000u)), INT32_MIN);
}

// The order matters because the bands are not linear. TeleJaws2000 with 1000 yen after 10 of 30
// days becomes 3000 yen and a balance of -400; tripling today's balance of 1750 - 1000 would give
// +2250 instead.
TEST(ForecastServiceBalance, scalesTheBaseToTheWholePeriodThenAppliesTheFee) {
    struct Case {
        S service;
        std::uint32_t base, numerator, denominator;
        std::int32_t balance;
    };
    // The division drops the fraction from the discount, not from the balance: 1001 * 30 / 100 is
    // 300.3, taken as 300, so TeleWise10 comes to 250. A denominator of 0 must not be divided by.
    const Case cases[] = {
        {S::TeleHoudai1800, 1000, 30, 10, 1800 - 3000},
        {S::TeleWise10, 1001, 30, 10, 550 - 30030 / 100},
        {S::TeleWise15, 1000, 31, 10, 1550 - 93000 / 200},
        {S::TeleChoice10, 500, 31, 7, 100 - 15500 / 70},
        {S::TeleChoice15, 700, 31, 7, 200 - 65100 / 140},
        // テレジョーズ: 3000 at the end of the period, 1000 of it in the discounted band.
        {S::TeleJaws2000, 1000, 30, 10, -(1000 * 3 / 20 + 250)},
        {S::TeleJaws2000, 500, 30, 10, 1750 - 1500},
        {S::InsTeleHoudaiHomeLocal, 700, 31, 3, 2400 - 21700 / 3},
        {S::TeleWise10, 3000, 30, 30, 250},  // a whole period: the balance itself
        {S::TeleWise10, 3000, 30, 0, 250},   // no days shown: the base as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.service) << " with " << c.base);
        EXPECT_EQ(
            forecastServiceBalance(c.service, periodWithBase(c.base), c.numerator, c.denominator),
            c.balance);
    }
}

TEST(ServiceUsesTargetHosts, holdsForTheServicesOfChosenNumbersOnly) {
    // The loop starts one below the first value and ends at kDiscountServiceCount itself, so
    // values outside the services are checked to give false as well.
    for (std::int16_t service = -1; service <= kDiscountServiceCount; ++service) {
        EXPECT_EQ(serviceUsesTargetHosts(service), service >= 7 && service <= 14) << service;
    }
}

// ---------------------------------------------------------------------------------------------
// Texts

// The expected text in the program's encoding: UTF-8 to code page 932 is the direction the
// program itself converts in.
std::string sjisOf(std::u8string_view utf8) {
    std::string sjis;
    // A failed conversion is recorded against the running test but does not stop it; the
    // comparison in the caller then works on whatever was converted.
    EXPECT_TRUE(platform::utf8ToSjis(
        std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), sjis));
    return sjis;
}

TEST(DiscountServiceTexts, belongToTheirValue) {
    EXPECT_EQ(discountServiceListName(0).view(), sjisOf(u8"(なし)"));
    EXPECT_EQ(discountServiceListName(9).view(), sjisOf(u8"テレホーダイ 1800"));
    EXPECT_EQ(discountServiceCaption(6).view(), sjisOf(u8"テレジョーズ 8000 使用"));
    EXPECT_EQ(discountServiceCaption(13).view(), sjisOf(u8"INSﾃﾚﾎｰﾀﾞｲ(ﾋﾞｼﾞﾈｽ市内)"));
    EXPECT_EQ(discountServiceDescription(1).view(),
              sjisOf(u8"月 550円の定額料金で、市外通話料金が10%割引になります。"));
    // The loop takes in value 0 too: having no service is shown with texts of its own, so only
    // values past the last service give an empty name.
    for (int service = 0; service < kDiscountServiceCount; ++service) {
        EXPECT_GT(discountServiceListName(service).size(), 0u) << service;
        EXPECT_GT(discountServiceCaption(service).size(), 0u) << service;
        EXPECT_GT(discountServiceDescription(service).size(), 0u) << service;
    }
    EXPECT_EQ(discountServiceListName(kDiscountServiceCount).size(), 0u);
}

TEST(DiscountServiceTexts, holdShiftJisBytes) {
    // Halfwidth katakana and the halfwidth middle dot are one byte each.
    EXPECT_EQ(discountServiceCaption(0).view(),
              "(\x8A\x84\x88\xF8\xBB\xB0\xCB\xDE\xBD\x96\xA2\x8E\x67\x97\x70)");
    // A voiced halfwidth letter takes two bytes, the letter and its mark, as C0 DE does here,
    // whereas the caption of service 13 is written without the spaces found in this one.
    EXPECT_EQ(discountServiceCaption(11).view(),
              "INS \xC3\xDA\xCE\xB0\xC0\xDE\xB2 (\xCE\xB0\xD1\xA5\x8E\x73\x93\xE0)");
    // "23時～８時": the fullwidth tilde and digit.
    EXPECT_NE(discountServiceDescription(9).view().find("\x81\x60\x82\x57\x8E\x9E"),
              std::string_view::npos);
}

TEST(DiscountServiceTexts, prefixTheTeleJawsDescriptionsOnly) {
    const std::string prefix = sjisOf(u8"土日祝日の通日と平日夜22時～８時において、");
    for (int service = 0; service < kDiscountServiceCount; ++service) {
        // Values 3 to 6 are the four TeleJaws services. The others must give an empty prefix, not
        // a shared default.
        const bool teleJaws = service >= 3 && service <= 6;
        EXPECT_EQ(discountServiceDescriptionPrefix(service).view(), teleJaws ? prefix : "")
            << service;
    }
}

}  // namespace
}  // namespace nuvo
