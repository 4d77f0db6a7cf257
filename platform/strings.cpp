/*
 * Formats, copies, compares and folds NUL-terminated code page 932 text, watching for lead bytes
 * wherever text is cut or folded. The formatting functions all end in wvsprintfN, which parses the
 * format and hands each conversion to putConversion; the result is padded by putField and stored
 * by Output, which alone enforces the size limit. Comparison and folding walk the bytes in step
 * with the double-byte characters. No state outlives a call and nothing is allocated, so the
 * caller's buffers are the only storage.
 */
#include "platform/strings.h"

#include <cstdint>
#include <cstring>

#include "platform/sjis.h"

namespace platform {
namespace {

// Collects output up to a byte budget and remembers whether it stopped half-way through a
// double-byte character, so a cut never leaves a lone lead byte behind.
class Output {
  public:
    Output(char* out, std::size_t room) : out_(out), room_(room) {}

    // Once the room is used up, further bytes are dropped and inDoubleByte_ stays as the last
    // stored byte left it, which is what finish goes by.
    void put(char c) {
        if (used_ == room_) {
            truncated_ = true;
            return;
        }
        out_[used_++] = c;
        if (inDoubleByte_) {
            inDoubleByte_ = false;
        } else {
            inDoubleByte_ = isSjisLeadByte(static_cast<unsigned char>(c));
        }
    }
    void put(const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) put(bytes[i]);
    }
    void pad(char c, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) put(c);
    }

    // Drops a lead byte whose second byte did not fit: with room for 2, "a" followed by 83 41
    // stores 61 83 and is cut back to "a". A lone lead byte that came from the text itself, with
    // nothing cut, is kept. The NUL has its place because room_ leaves it out.
    int finish() {
        if (truncated_ && inDoubleByte_) --used_;
        out_[used_] = '\0';
        return static_cast<int>(used_);
    }

  private:
    char* out_;
    std::size_t room_;  // bytes available before the terminating NUL
    std::size_t used_ = 0;
    bool inDoubleByte_ = false;
    bool truncated_ = false;
};

// What stood between the '%' and the conversion letter. hasPrecision tells "%.0s", which writes
// nothing, from "%s", which has no limit of its own.
struct FieldFormat {
    bool left = false;
    bool zero = false;
    std::size_t width = 0;
    bool hasPrecision = false;
    std::size_t precision = 0;
};

// Reads a run of decimal digits, clamped: nothing wider than the output can be written anyway.
std::size_t readCount(const char*& p) {
    std::size_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + static_cast<std::size_t>(*p - '0');
        // Clamping at every digit also keeps the product from overflowing, however long the run:
        // 5000 becomes 1024 at its fourth digit, and more digits leave it there.
        if (value > kWsprintfLimit) value = kWsprintfLimit;
        ++p;
    }
    return value;
}

// Writes `body` (already with any sign in `sign`) padded to the field width.
void putField(Output& out, const FieldFormat& field, const char* sign, const char* body,
              std::size_t bodyLength) {
    const std::size_t signLength = std::strlen(sign);
    const std::size_t length = signLength + bodyLength;
    const std::size_t fill = field.width > length ? field.width - length : 0;
    // Tested before `zero`, so '-' wins when both flags are given: "%-05d" of 42 is "42" and three
    // spaces.
    if (field.left) {
        out.put(sign, signLength);
        out.put(body, bodyLength);
        out.pad(' ', fill);
    } else if (field.zero) {
        // The sign goes before the zeros: "%05d" of -42 is "-0042".
        out.put(sign, signLength);
        out.pad('0', fill);
        out.put(body, bodyLength);
    } else {
        out.pad(' ', fill);
        out.put(sign, signLength);
        out.put(body, bodyLength);
    }
}

// Fills the buffer from its end, lowest digit first. Its 16 bytes are ample for 32 bits, which
// need at most 10 decimal or 8 hexadecimal digits. The loop runs at least once, so zero gives "0".
void putNumber(Output& out, const FieldFormat& field, std::uint32_t magnitude, bool negative,
               unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[16];
    std::size_t start = sizeof buffer;
    do {
        buffer[--start] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    putField(out, field, negative ? "-" : "", buffer + start, sizeof buffer - start);
}

// Measures how much of the text to write, going by whole characters. With a precision of 3, two
// double-byte characters yield only the first, 2 bytes, since the second would end at 4. A lead
// byte right before the NUL counts as a single byte, so the scan cannot step over the end.
void putText(Output& out, const FieldFormat& field, const char* text) {
    if (text == nullptr) text = "(null)";
    std::size_t length = 0;
    const std::size_t limit = field.hasPrecision ? field.precision : kWsprintfLimit;
    while (text[length] != '\0' && length < limit) {
        if (isSjisLeadByte(static_cast<unsigned char>(text[length])) && text[length + 1] != '\0') {
            if (length + 2 > limit) break;
            length += 2;
        } else {
            ++length;
        }
    }
    FieldFormat noZeros = field;
    // A text is padded with spaces even when the '0' flag is given.
    noZeros.zero = false;
    putField(out, noZeros, "", text, length);
}

// Takes `args` by reference so that each argument read here moves the caller's list on to the
// next. The default case reads no argument.
void putConversion(Output& out, const FieldFormat& field, char conversion, va_list& args) {
    switch (conversion) {
        case 'd':
        case 'i': {
            const std::int32_t value = va_arg(args, std::int32_t);
            const bool negative = value < 0;
            // Negated as unsigned, because the lowest value has no positive int32 counterpart:
            // -2147483648 gives the magnitude 2147483648.
            const std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value)
                                                     : static_cast<std::uint32_t>(value);
            putNumber(out, field, magnitude, negative, 10, false);
            break;
        }
        case 'u':
            putNumber(out, field, va_arg(args, std::uint32_t), false, 10, false);
            break;
        case 'x':
        case 'X':
            putNumber(out, field, va_arg(args, std::uint32_t), false, 16, conversion == 'X');
            break;
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int));
            putField(out, field, "", &c, 1);
            break;
        }
        case 's':
            putText(out, field, va_arg(args, const char*));
            break;
        default:  // "%%" and anything the old formatter did not know: the character itself
            out.put(conversion);
            break;
    }
}

}  // namespace

int wvsprintfN(char* out, std::size_t size, const char* format, va_list args) {
    // Must come before the subtraction below, which would wrap round to a huge room.
    if (size == 0) return 0;
    if (size > kWsprintfLimit) size = kWsprintfLimit;
    Output output(out, size - 1);

    // Work on a copy so a caller's list is left as the standard leaves it after a v-function.
    va_list rest;
    // The copy is also what can be passed on by reference: where va_list is an array type, the
    // parameter `args` is really a pointer and would not bind to putConversion's va_list&.
    va_copy(rest, args);
    const char* p = format;
    while (*p != '\0') {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A lead byte just before the NUL is left to the single-byte path, as a step of 2 would
        // jump over the end of the format.
        if (isSjisLeadByte(c) && p[1] != '\0') {
            // A double-byte character is copied whole, whatever its second byte looks like.
            output.put(p, 2);
            p += 2;
            continue;
        }
        if (c != '%') {
            output.put(*p++);
            continue;
        }
        ++p;
        FieldFormat field;
        // Flags may come in any order and be repeated. Leading zeros are all taken here, so "%08d"
        // is the flag '0' and a width of 8.
        for (;; ++p) {
            if (*p == '-') {
                field.left = true;
            } else if (*p == '0') {
                field.zero = true;
            } else {
                break;
            }
        }
        field.width = readCount(p);
        if (*p == '.') {
            ++p;
            field.hasPrecision = true;
            // A '.' without digits gives a precision of 0. The value is read for every conversion,
            // though only putText uses it.
            field.precision = readCount(p);
        }
        // 'l' changes nothing: LONG, DWORD, int and unsigned are all 32 bits here.
        if (*p == 'l' || *p == 'L') ++p;
        // The format ended inside a conversion: what was written so far stands, and `p` must not
        // move past the NUL.
        if (*p == '\0') break;
        putConversion(output, field, *p++, rest);
    }
    va_end(rest);
    return output.finish();
}

int wsprintfN(char* out, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = wvsprintfN(out, size, format, args);
    va_end(args);
    return written;
}

// At most 1023 bytes and the NUL are written, however long the text.
int wvsprintf(char* out, const char* format, va_list args) {
    return wvsprintfN(out, kWsprintfLimit, format, args);
}

int wsprintf(char* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = wvsprintfN(out, kWsprintfLimit, format, args);
    va_end(args);
    return written;
}

// memmove allows the two texts to overlap; the count includes the NUL.
char* lstrcpy(char* dest, const char* src) {
    std::memmove(dest, src, std::strlen(src) + 1);
    return dest;
}

// Both lengths are taken before a byte moves, so a text can be appended to itself: "ab" becomes
// "abab", if `dest` has the room.
char* lstrcat(char* dest, const char* src) {
    std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
    return dest;
}

char* lstrcpyn(char* dest, const char* src, std::size_t size) {
    if (size == 0) return dest;
    std::size_t length = 0;
    while (src[length] != '\0') {
        const bool doubleByte =
            isSjisLeadByte(static_cast<unsigned char>(src[length])) && src[length + 1] != '\0';
        // Steps by whole characters so that the cut falls between two of them. For 61 83 41 a size
        // of 4 copies all three bytes, while a size of 3 copies only 61, because 1 + 2 exceeds the
        // 2 available.
        const std::size_t step = doubleByte ? 2 : 1;
        if (length + step > size - 1) break;
        length += step;
    }
    std::memmove(dest, src, length);
    dest[length] = '\0';
    return dest;
}

// Counts bytes, so a double-byte character counts as 2.
int lstrlen(const char* text) {
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

namespace {

// Plain ranges instead of tolower, whose result depends on the locale.
unsigned char foldAsciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

unsigned char foldAsciiUpper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Both texts agree byte for byte (after folding) up to a mismatch, and folding never touches a
// lead byte, so one double-byte state serves both.
int compare(const char* a, const char* b, bool foldCase) {
    bool secondByte = false;
    for (std::size_t i = 0;; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        // Second bytes are compared as they are: 83 41 and 83 61 are different characters,
        // although 41 and 61 are 'A' and 'a'.
        if (foldCase && !secondByte) {
            ca = foldAsciiLower(ca);
            cb = foldAsciiLower(cb);
        }
        // The bytes are unsigned, so lead bytes sort after ASCII. A text that is the start of the
        // other sorts first, its NUL being the lowest byte.
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == '\0') return 0;
        // A second byte may itself lie in the lead-byte range, as in 83 83, and must not start
        // another character.
        secondByte = !secondByte && isSjisLeadByte(ca);
    }
}

char* fold(char* text, unsigned char (*foldByte)(unsigned char)) {
    for (char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (isSjisLeadByte(c)) {
            // Stops at a lone lead byte at the end; skipping a second byte here would carry `p`
            // past the NUL.
            if (p[1] == '\0') break;
            ++p;  // the second byte stays as it is
            continue;
        }
        *p = static_cast<char>(foldByte(c));
    }
    return text;
}

}  // namespace

int lstrcmp(const char* a, const char* b) {
    return compare(a, b, false);
}

int lstrcmpi(const char* a, const char* b) {
    return compare(a, b, true);
}

char* AnsiLower(char* text) {
    return fold(text, foldAsciiLower);
}

char* AnsiUpper(char* text) {
    return fold(text, foldAsciiUpper);
}

}  // namespace platform
