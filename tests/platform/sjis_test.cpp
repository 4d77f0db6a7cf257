/*
 * Converts texts from UTF-8 to code page 932 and back and compares the bytes in both directions.
 * Both functions return false for text they cannot convert and put the result in their second
 * argument, so the tests reuse one output string across refusals and successes. Four threads then
 * run the same conversions at once against results computed beforehand. SjisText is checked on its
 * own, as a holder of the converted bytes of a literal.
 */
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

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

TEST(ShiftJis, TextWithoutACounterpartIsRefusedAndTheNextTextConvertsWhole) {
    // Each refusal stops inside a character; the conversion after it starts afresh.
    std::string out;
    EXPECT_FALSE(utf8ToSjis("\xF0\x9F\x98\x80", out));  // an emoji
    ASSERT_TRUE(utf8ToSjis("区域内", out));
    EXPECT_EQ(out, "\x8B\xE6\x88\xE6\x93\xE0");
    EXPECT_FALSE(utf8ToSjis("\xE5\x8C", out));  // a character cut short
    ASSERT_TRUE(utf8ToSjis("ｱ", out));
    EXPECT_EQ(out, "\xB1");
    EXPECT_FALSE(sjisToUtf8("\x83", out));  // a lead byte without its second byte
    // 0x40 is also a valid second byte, so a lead byte 83 remembered from the refused call would
    // swallow it. A fresh start reads it as "@".
    ASSERT_TRUE(sjisToUtf8("\x40\xB1", out));
    EXPECT_EQ(out, "@ｱ");
}

TEST(ShiftJis, ThreadsConvertAtOnceAndEachGetsItsOwnText) {
    const std::string texts[] = {"区域内", "ｱｸｾｽﾎﾟｲﾝﾄ", "NUVO.INI", "\xEF\xBD\x9E"};
    std::string expected[4];
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(utf8ToSjis(texts[i], expected[i]));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run; the rest
        // outlives them through the join below.
        threads.emplace_back([&, t] {
            std::string sjis, back;
            for (int n = 0; n < 2000; ++n) {
                // Thread 1 takes the texts 1, 2, 3, 0 and so on, so the threads tend to be busy
                // with different texts at the same moment.
                const int i = (t + n) % 4;
                if (!utf8ToSjis(texts[i], sjis) || sjis != expected[i] || !sjisToUtf8(sjis, back) ||
                    back != texts[i])
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ShiftJis, AProgramTextHoldsItsCodePage932Bytes) {
    const SjisText text(u8"通話料金");
    EXPECT_EQ(text.view(), "\x92\xCA\x98\x62\x97\xBF\x8B\xE0");
    // Four characters of two bytes each; the same literal takes twelve bytes in UTF-8.
    EXPECT_EQ(text.size(), 8u);
}

}  // namespace
}  // namespace platform
