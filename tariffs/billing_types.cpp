/*
 * Keeps the name and description of each billing type as UTF-8 literals in one table and hands
 * them out as `SjisText`. Two text columns are built from that table, one per field, and the two
 * text getters index them by `BillingType` value. The position lookup is separate: it searches the
 * list order from the header and touches no text. Values and list positions are different
 * numberings, so a position has to go through `billingTypeListOrder` before it can select a text.
 */
#include "tariffs/billing_types.h"

#include <string_view>

#include "tariffs/text_column.h"

namespace nuvo {
namespace {

// One row of the table. The views point at string literals, which live as long as the program, so
// a row owns nothing. A column picks its field by member pointer, so both fields have the same
// type.
struct BillingTypeText {
    std::u8string_view name;
    std::u8string_view description;
};

// By `BillingType` value. The descriptions are for the user only: the charges come from the
// rules of the access tariff, not from these texts.
// clang-format off
constexpr BillingTypeText kTexts[kBillingTypeCount] = {
    /*  0 */ {u8"(課金なし)",
              u8""},
    /*  1 */ {u8"NIFTY-Serve (通常:2400bps 以下)",
              u8"固定料金200円 ＋ 1分間8円。\n"
              u8"(※ 1996/3/31以前は、固定料金無し、1分間10円、割引時間帯は1分間8円。)"},
    /*  2 */ {u8"NIFTY-Serve (通常:9600bps 以上)",
              u8"固定料金200円 ＋ 1分間20円。\n"
              u8"(※ 1996/3/31以前は、固定料金無し、1分間25円、割引時間帯は1分間20円。)"},
    /*  3 */ {u8"PC-VAN (2400bps 以下)",
              u8"3分間20円"},
    /*  4 */ {u8"PC-VAN (9600bps 以上)",
              u8"1分間20円"},
    /*  5 */ {u8"PC-VAN (固定料金制)",
              u8"月額 2000円で基本的なサービスのみ利用可能。\n"
              u8"その他は別料金（3分間20円）"},
    /*  6 */ {u8"アスキーネット",
              u8"５時間まで 2000円。\n"
              u8"それ以降は3分間20円を加算。"},
    /*  7 */ {u8"日経ＭＩＸ",
              u8"30分まで 970円、31分～240分までは 1分間20円を加算。\n"
              u8"それ以降は1分間10円を加算。\n"
              u8"（ただし上限 10000円）"},
    /*  8 */ {u8"ＡＳＡＨＩネット",
              u8"２時間まで 1000円。\n"
              u8"それ以降は1分間10円を加算。\n"
              u8"（ただし上限 10000円）"},
    /*  9 */ {u8"People (2400bps 以下)",
              u8"1分間10円"},
    /* 10 */ {u8"People (9600bps, 14400bps)",
              u8"1分間20円"},
    /* 11 */ {u8"東京BBS (Q2回線:2400bps 以下)",
              u8"3分間10円（Q2回線料金）"},
    /* 12 */ {u8"東京BBS (Q2回線:9600bps 以上)",
              u8"3分間20円（Q2回線料金）"},
    /* 13 */ {u8"JRA-VAN (Q2回線:2400bps 以下)",
              u8"1分間30円（Q2回線料金）"},
    /* 14 */ {u8"COPERNICUS (従量料金制)",
              u8"100分まで 600円、それ以降は1分間6円を加算。\n"
              u8"(直轄ｱｸｾｽﾎﾟｲﾝﾄ使用時)"},
    /* 15 */ {u8"PC-VAN (高速対応料金制)",
              u8"５時間まで 2000円。\n"
              u8"それ以降は1分間10円を加算。"},
    /* 16 */ {u8"COPERNICUS (固定料金制)",
              u8"月額 1900円\n"
              u8"(直轄ｱｸｾｽﾎﾟｲﾝﾄ使用時)"},
    /* 17 */ {u8"People (28800bps)",
              u8"1分間30円"},
    /* 18 */ {u8"マスターネット (2400bps 以下)",
              u8"1分間10円"},
    /* 19 */ {u8"マスターネット (9600bps 以上)",
              u8"1分間20円"},
    /* 20 */ {u8"COPERNICUS (従量料金制:高速回線)",
              u8"通常の従量料金制の金額に、更に1分間15円を加算。(直轄ｱｸｾｽﾎﾟｲﾝﾄ使用時)"},
    /* 21 */ {u8"COPERNICUS (固定料金制:高速回線)",
              u8"通常の固定料金制の金額に、更に1分間15円を加算。(直轄ｱｸｾｽﾎﾟｲﾝﾄ使用時)"},
    /* 22 */ {u8"JRA-VAN (Q2回線:9600bps 以上)",
              u8"1分間90円（Q2回線料金）"},
    /* 23 */ {u8"JRA-VAN (VTX回線:2400bps 以下)",
              u8"平日の8時～19時は3分間30円\n"
              u8"それ以外の時間と土日祝日は5分間30円"},
    /* 24 */ {u8"JRA-VAN (VTX回線:9600bps 以上)",
              u8"平日の8時～19時は90秒間30円\n"
              u8"それ以外の時間と土日祝日は150秒間30円"},
    /* 25 */ {u8"NIFTY-Serve (高速対応:2400bps 以下)",
              u8"固定料金1800円で180分まで利用可能。それ以降は1分間7円を加算。\n"
              u8"(※ 1996/3/31以前は、固定料金無し、1分間10円、割引時間帯は1分間8円。)"},
    /* 26 */ {u8"NIFTY-Serve (高速対応:9600bps 以上)",
              u8"固定料金1800円で180分まで利用可能。それ以降は1分間15円を加算。\n"
              u8"(※ 1996/3/31以前は、固定料金無し、1分間25円、割引時間帯は1分間20円。)"},
};
// clang-format on

const detail::TextColumn& names() {
    // A function-local static is built on the first call, so a caller that runs during another
    // file's static initialization still finds the column ready.
    static const detail::TextColumn column(kTexts, &BillingTypeText::name);
    return column;
}
const detail::TextColumn& descriptions() {
    static const detail::TextColumn column(kTexts, &BillingTypeText::description);
    return column;
}
// Binding these references calls both functions while this file's statics are initialized, so the
// columns are normally built at load and not at the first lookup.
[[maybe_unused]] const detail::TextColumn& kNamesAtLoad = names();
[[maybe_unused]] const detail::TextColumn& kDescriptionsAtLoad = descriptions();

}  // namespace

// Inverse of `billingTypeListOrder`, found by a linear search: type 25 gives position 3 and type
// 15 gives position 8. It relies on the order holding each value once; a new type left out of it
// would come back as -1.
int billingTypeListPosition(std::int16_t billingType) noexcept {
    for (int position = 0; position < kBillingTypeCount; ++position) {
        if (billingTypeListOrder[position] == billingType) return position;
    }
    return -1;
}

// Takes the type value, not the list position: the entry at position 3 is asked for as 25.
const platform::SjisText& billingTypeName(int billingType) noexcept {
    return names()[billingType];
}

const platform::SjisText& billingTypeDescription(int billingType) noexcept {
    return descriptions()[billingType];
}

}  // namespace nuvo
