#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(ShiftJis, JapaneseTextBecomesCodePage932Bytes) {
    struct Case {
        const char* utf8;
        std::string sjis;
    };
    const Case cases[] = {
        {"区域内", "\x8B\xE6\x88\xE6\x93\xE0"},
        {"\xEF\xBD\x9E", "\x81\x60"},  // U+FF5E fullwidth tilde, the code page's own mapping
        {"ｱｲｳ", "\xB1\xB2\xB3"},       // halfwidth katakana are single bytes
        {"ｱｸｾｽﾎﾟｲﾝﾄ", "\xB1\xB8\xBE\xBD\xCE\xDF\xB2\xDD\xC4"},  // triples in UTF-8
        {"NUVO.INI", "NUVO.INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::string sjis;
        ASSERT_TRUE(utf8ToSjis(c.utf8, sjis));
        EXPECT_EQ(sjis, c.sjis);
        std::string back;
        ASSERT_TRUE(sjisToUtf8(sjis, back));
        EXPECT_EQ(back, c.utf8);
    }
}

TEST(ShiftJis, TextWithoutACounterpartIsRefused) {
    std::string out;
    EXPECT_FALSE(utf8ToSjis("\xF0\x9F\x98\x80", out));  // an emoji
    EXPECT_FALSE(sjisToUtf8("\x83", out));              // a lead byte without its second byte
}

TEST(ShiftJis, AProgramTextHoldsItsCodePage932Bytes) {
    const SjisText text(u8"通話料金");
    EXPECT_EQ(text.view(), "\x92\xCA\x98\x62\x97\xBF\x8B\xE0");
    EXPECT_EQ(text.size(), 8u);
}

}  // namespace
}  // namespace platform
