/*
 * Checks formatting, comparison, case folding and copying on byte strings in Shift-JIS. In that
 * encoding the second byte of a character can equal an ASCII letter, so the functions have to tell
 * whole characters apart from single bytes when they fold or cut a text. Most tests run a table of
 * cases through one function. Those on limits first fill the buffer with '#', so that a byte
 * written too far shows up.
 */
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace platform {
namespace {

// "ア" is 83 41 and "イ" 83 43: second bytes that read as ASCII letters.
constexpr char kA[] = "\x83\x41";
// The second bytes are the ASCII letters z, X and g. The text is three characters long but six
// bytes, which is what the widths below count.
constexpr char kHost[] = "\x83\x7a\x83\x58\x83\x67";  // "ホスト"

// The comparisons promise a sign and no particular number, so 37 and 1 must count as the same
// answer.
int sign(int value) {
    return (value > 0) - (value < 0);
}

struct SignedCase {
    const char* format;
    std::int32_t value;
    const char* expected;
};

TEST(Wsprintf, FormatsSignedNumbersWithWidthsAndPadding) {
    // The width is a minimum, so 12345 in %3d is not cut. Zero padding goes between the sign and
    // the digits and the width includes the sign: -42 in %05d gives -0042. A minus flag overrides
    // the zero flag, so 7 in %-05d is padded with spaces on the right.
    const SignedCase cases[] = {
        {"%d", 0, "0"},
        {"%5d", 42, "   42"},
        {"%-5d|", 42, "42   |"},
        {"%05d", 42, "00042"},
        {"%05d", -42, "-0042"},
        {"%-05d|", 7, "7    |"},
        {"%02d", 7, "07"},
        {"%2d", 5, " 5"},
        {"%3d", 12345, "12345"},
        {"%8ld", -1234567, "-1234567"},
        {"%i", -1, "-1"},
        {"%ld", INT32_MIN, "-2147483648"},
        {"%ld", INT32_MAX, "2147483647"},
        {"Net #%02d", 3, "Net #03"},
    };
    for (const SignedCase& c : cases) {
        char out[64];
        const int written = wsprintf(out, c.format, c.value);
        EXPECT_STREQ(out, c.expected) << c.format;
        // The return value counts the bytes written without the terminator.
        EXPECT_EQ(written, static_cast<int>(std::strlen(c.expected))) << c.format;
    }
}

struct UnsignedCase {
    const char* format;
    std::uint32_t value;
    const char* expected;
};

TEST(Wsprintf, FormatsUnsignedAndHexadecimalNumbers) {
    // %lu and %lx take 32-bit values here, whatever the size of long on the platform, so
    // 0xFFFFFFFF prints as eight digits.
    const UnsignedCase cases[] = {
        {"%lu", 4294967295u, "4294967295"},
        {"%u", 0, "0"},
        {"%7lu", 123, "    123"},
        {"%7u", 1234567, "1234567"},
        {"%-7u|", 123, "123    |"},
        {"%-6lu|", 12, "12    |"},
        {"%x", 0xBEEF, "beef"},
        {"%X", 0xBEEF, "BEEF"},
        {"%04x", 0xA, "000a"},
        {"%lx", 0xFFFFFFFFu, "ffffffff"},
    };
    for (const UnsignedCase& c : cases) {
        char out[64];
        wsprintf(out, c.format, c.value);
        EXPECT_STREQ(out, c.expected) << c.format;
    }
}

struct TextCase {
    const char* format;
    const char* value;
    std::string expected;
};

TEST(Wsprintf, FormatsTextsAndKeepsShiftJisWhole) {
    // Width and precision count bytes, not characters: kHost has six bytes, so %8s puts two spaces
    // before it. A precision is rounded down to a whole character, so %.3s of two double-byte
    // characters gives two bytes.
    const TextCase cases[] = {
        {"%s", kHost, kHost},
        {"[%6s]", "ab", "[    ab]"},
        {"[%-6s]", "ab", "[ab    ]"},
        {"[%8s]", kHost, std::string("[  ") + kHost + "]"},
        {"%.3s", "abcdef", "abc"},
        {"%.3s", "\x83\x41\x83\x43", kA},  // three bytes would cut "イ" in half
        {"%s", nullptr, "(null)"},
        {"%s\n\n\x82\xb1\x82\xcc", "x", "x\n\n\x82\xb1\x82\xcc"},
    };
    for (const TextCase& c : cases) {
        char out[64];
        wsprintf(out, c.format, c.value);
        EXPECT_EQ(std::string(out), c.expected) << c.format;
    }
}

TEST(Wsprintf, FormatsTheProgramsMixedFormats) {
    char out[64];
    const std::string yen = "\x89\x7e";  // "円"
    wsprintf(out, "%6lu.%1lu%s", std::uint32_t{12}, std::uint32_t{3}, yen.c_str());
    EXPECT_EQ(std::string(out), "    12.3" + yen);

    wsprintf(out, "%8ld%s", std::int32_t{-250}, yen.c_str());
    EXPECT_EQ(std::string(out), "    -250" + yen);

    // An opening bracket, three columns for the 5, a point, the 7, a space, the percent sign and
    // the closing bracket make nine bytes.
    EXPECT_EQ(wsprintf(out, "(%3d.%1d %%)", 5, 7), 9);
    EXPECT_STREQ(out, "(  5.7 %)");

    // "NUVO [%d年%d月%d日]": the double-byte characters between conversions pass unchanged.
    wsprintf(out, "NUVO [%d\x94\x4e%d\x8c\x8e%d\x93\xfa]", 1996, 4, 1);
    // The literal is split because a hexadecimal escape takes in every hex digit after it; "\x4e4"
    // would be read as one escape.
    EXPECT_STREQ(out,
                 "NUVO [1996\x94\x4e"
                 "4\x8c\x8e"
                 "1\x93\xfa]");

    wsprintf(out, "%c%c%%%s", 'O', 'K', "!");
    EXPECT_STREQ(out, "OK%!");
}

TEST(Wsprintf, NeverWritesMoreThanTheOldLimit) {
    const std::string longText(2000, 'x');
    char out[2048];
    std::memset(out, '#', sizeof out);

    // The limit is 1024 bytes with the terminator, so 1023 characters of the 2000 arrive and the
    // terminator lands in out[1023].
    EXPECT_EQ(wsprintf(out, "%s", longText.c_str()), 1023);
    EXPECT_EQ(out[1023], '\0');
    EXPECT_EQ(std::string(out), longText.substr(0, 1023));
    EXPECT_EQ(out[1024], '#');

    std::memset(out, '#', sizeof out);
    // The limit holds for padding too, and a larger buffer size does not lift it.
    EXPECT_EQ(wsprintfN(out, sizeof out, "%2000d", 1), 1023);
    EXPECT_EQ(out[1024], '#');
}

TEST(Wsprintf, BoundedFormStopsAtTheBufferAndNeverSplitsADoubleByteCharacter) {
    char out[16];
    std::memset(out, '#', sizeof out);
    // The size includes the terminator: five digits fill out[0] to out[4], the terminator takes
    // out[5], and out[6] must be untouched.
    EXPECT_EQ(wsprintfN(out, 6, "%ld", std::int32_t{1234567}), 5);
    EXPECT_STREQ(out, "12345");
    EXPECT_EQ(out[6], '#');

    // "aアイ" into 4 bytes: "aア" fits, the lead byte of "イ" must not be left alone.
    EXPECT_EQ(wsprintfN(out, 4, "a%s", "\x83\x41\x83\x43"), 3);
    EXPECT_EQ(std::string(out), std::string("a") + kA);
    // Two bytes are free for text. After "a" one is left, too little for a double-byte character,
    // so it goes unused. The rule covers the format's own text as well as inserted text.
    EXPECT_EQ(wsprintfN(out, 3, "a\x83\x41\x83\x43"), 1);
    EXPECT_STREQ(out, "a");

    std::memset(out, '#', sizeof out);
    // A size of 0 leaves no room even for a terminator, so nothing at all is written.
    EXPECT_EQ(wsprintfN(out, 0, "%d", 1), 0);
    EXPECT_EQ(out[0], '#');

    char small[4];
    // Without a size argument the bound comes from the array itself: four bytes, so three
    // characters.
    EXPECT_EQ(wsprintfN(small, "%s", "abcdef"), 3);
    EXPECT_STREQ(small, "abc");
}

struct CompareCase {
    const char* a;
    const char* b;
    int exact;   // sign of lstrcmp
    int folded;  // sign of lstrcmpi
};

TEST(Compare, OrdersBytesUnsignedAndFoldsOnlySingleByteAsciiLetters) {
    // Literals are split after \x83 where an A follows, since the escape would otherwise take the
    // A as another hex digit.
    const CompareCase cases[] = {
        {"abc", "abc", 0, 0},
        {"ABC", "abc", -1, 0},
        {"abc", "abcd", -1, -1},
        {"abd", "ABC", 1, 1},
        {"z", "\x83\x41", -1, -1},  // 0x83 sorts after every ASCII byte
        {"HOST\x83\x41X", "host\x83\x41x", -1, 0},
        // The second byte 'A' of "ア" is not the letter A: "ア" and 83 61 differ.
        {"\x83\x41", "\x83\x61", -1, -1},
        // After a whole double-byte character the next 'A' is a letter again.
        {"\x83"
         "AA",
         "\x83"
         "Aa",
         -1, 0},
        {"\x83"
         "AA",
         "\x83"
         "aA",
         -1, -1},
        {"", "", 0, 0},
        {"", "a", -1, -1},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(sign(lstrcmp(c.a, c.b)), c.exact) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign. A comparison that treated bytes from 0x80 up
        // as negative would put them before the ASCII letters.
        EXPECT_EQ(sign(lstrcmp(c.b, c.a)), -c.exact) << c.b << " / " << c.a;
        EXPECT_EQ(sign(lstrcmpi(c.a, c.b)), c.folded) << c.a << " / " << c.b;
        EXPECT_EQ(sign(lstrcmpi(c.b, c.a)), -c.folded) << c.b << " / " << c.a;
    }
}

TEST(Fold, ChangesAsciiLettersInPlaceAndLeavesSecondBytesAlone) {
    // The byte 41 after 83 belongs to a double-byte character and stays, while the X right behind
    // it is a letter and is folded.
    char lower[] = "C:\\NET\x83\x41X\\PHONE.TXT";
    // The functions change the array they are given and return the same pointer, so they need
    // writable storage, not a literal.
    EXPECT_EQ(AnsiLower(lower), lower);
    EXPECT_STREQ(lower, "c:\\net\x83\x41x\\phone.txt");

    char upper[] = "ab\x83\x61z";
    EXPECT_EQ(AnsiUpper(upper), upper);
    EXPECT_STREQ(upper, "AB\x83\x61Z");
}

TEST(Copy, BoundedCopyTerminatesAndKeepsDoubleByteCharactersWhole) {
    char out[8];
    // The count includes the terminator, so 4 leaves room for three bytes of text.
    EXPECT_STREQ(lstrcpyn(out, "abcdef", 4), "abc");
    EXPECT_EQ(std::string(lstrcpyn(out, "a\x83\x41\x83\x43", 4)), std::string("a") + kA);
    // One byte would still be free after "a", but half a character must not be copied.
    EXPECT_STREQ(lstrcpyn(out, "a\x83\x41\x83\x43", 3), "a");
    EXPECT_STREQ(lstrcpyn(out, "ab", 8), "ab");

    char joined[16];
    lstrcpy(joined, "Net");
    EXPECT_STREQ(lstrcat(joined, " #01"), "Net #01");
    EXPECT_EQ(lstrlen(joined), 7);
    EXPECT_EQ(lstrlen(nullptr), 0);
}

}  // namespace
}  // namespace platform
