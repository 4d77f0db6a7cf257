/*
 * Checks the billing types by their place in the display list and by the name and description
 * looked up from the type's value. Expected texts are written in UTF-8 and pass through sjisOf
 * before the comparison, while one test spells out Shift-JIS bytes by hand, so that a wrong
 * conversion cannot hide a wrong text. Values run from 0 to kBillingTypeCount - 1; outside them a
 * lookup gives an empty text or position -1.
 */
#include "tariffs/billing_types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace nuvo {
namespace {

// The expected text in the program's encoding: UTF-8 to code page 932 is the direction the
// program itself converts in.
std::string sjisOf(std::u8string_view utf8) {
    std::string sjis;
    EXPECT_TRUE(platform::utf8ToSjis(
        std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), sjis));
    return sjis;
}

// The set drops repeats. When it still holds kBillingTypeCount different values, the smallest 0
// and the largest kBillingTypeCount - 1, no type can be absent from the list.
TEST(BillingTypeListOrder, showsEveryTypeExactlyOnce) {
    std::set<int> seen(std::begin(billingTypeListOrder), std::end(billingTypeListOrder));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kBillingTypeCount));
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), kBillingTypeCount - 1);
}

TEST(BillingTypeListPosition, findsTheTypeInTheListOrNothing) {
    struct Case {
        std::int16_t type;
        int position;
    };
    const Case cases[] = {{0, 0},   {25, 3},  {26, 4},  {3, 5},  {15, 8},
                          {14, 21}, {19, 26}, {27, -1}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(billingTypeListPosition(c.type), c.position) << c.type;
}

TEST(BillingTypeName, belongsToItsValueNotToItsListPosition) {
    struct Case {
        int type;
        std::u8string_view name;
    };
    // Type 25 stands at list position 3 and type 26 at position 4, so a lookup that took a
    // position for a value would give the wrong name here.
    const Case cases[] = {
        {0, u8"(課金なし)"},
        {7, u8"日経ＭＩＸ"},
        {15, u8"PC-VAN (高速対応料金制)"},
        {17, u8"People (28800bps)"},
        {22, u8"JRA-VAN (Q2回線:9600bps 以上)"},
        {25, u8"NIFTY-Serve (高速対応:2400bps 以下)"},
        {26, u8"NIFTY-Serve (高速対応:9600bps 以上)"},
    };
    for (const Case& c : cases) EXPECT_EQ(billingTypeName(c.type).view(), sjisOf(c.name));
}

TEST(BillingTypeName, holdsShiftJisBytes) {
    // Fullwidth letters of the name, the fullwidth tilde and halfwidth katakana of descriptions.
    EXPECT_EQ(billingTypeName(7).view(), "\x93\xFA\x8C\x6F\x82\x6C\x82\x68\x82\x77");
    // The literal is cut in two because a hex escape takes in every hex digit after it: joined,
    // the bytes 81 60 and the text 240 would run into one escape.
    EXPECT_NE(billingTypeDescription(7).view().find("31\x95\xAA\x81\x60"
                                                    "240\x95\xAA"),
              std::string_view::npos);
    EXPECT_NE(billingTypeDescription(14).view().find("\xB1\xB8\xBE\xBD\xCE\xDF\xB2\xDD\xC4"),
              std::string_view::npos);
}

TEST(BillingTypeDescription, breaksLinesAndIsEmptyOnlyForNoCharge) {
    EXPECT_EQ(billingTypeDescription(0).size(), 0u);
    for (int type = 1; type < kBillingTypeCount; ++type) {
        EXPECT_GT(billingTypeDescription(type).size(), 0u) << type;
    }
    EXPECT_EQ(billingTypeDescription(8).view(),
              sjisOf(u8"２時間まで 1000円。\nそれ以降は1分間10円を加算。\n（ただし上限 10000円）"));
}

TEST(BillingTypeName, isEmptyOutsideTheTypes) {
    EXPECT_EQ(billingTypeName(kBillingTypeCount).size(), 0u);
    EXPECT_EQ(billingTypeDescription(-1).size(), 0u);
}

TEST(BillingTypeName, hasADistinctNameForEveryType) {
    std::set<std::string_view> names;
    // The set keeps views, not copies, so the text of a name has to stay in place while later
    // names are looked up.
    for (int type = 0; type < kBillingTypeCount; ++type) names.insert(billingTypeName(type).view());
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kBillingTypeCount));
}

}  // namespace
}  // namespace nuvo
