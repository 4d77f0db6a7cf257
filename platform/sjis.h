// Shift-JIS (code page 932) text: the encoding of every text inside the program.
//
// Program texts are written in UTF-8 in the sources and converted once, when the program
// loads; front ends convert back to UTF-8 only to show them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True for a byte that starts a two-byte character.
constexpr bool isSjisLeadByte(unsigned char c) noexcept {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Converts between UTF-8 and code page 932; false (and `out` unspecified) when the input holds
// a sequence that has no counterpart.
bool utf8ToSjis(std::string_view utf8, std::string& out);
bool sjisToUtf8(std::string_view sjis, std::string& out);

// A program text written in UTF-8 and held as code page 932 bytes. Constructed at static
// initialisation, so nothing is converted or allocated while the program runs. A text that
// cannot be converted is a mistake in the sources and stops the program at load.
class SjisText {
public:
    explicit SjisText(std::u8string_view utf8);

    const char* c_str() const noexcept { return bytes_.c_str(); }
    std::string_view view() const noexcept { return bytes_; }
    std::size_t size() const noexcept { return bytes_.size(); }

private:
    std::string bytes_;
};

}  // namespace platform
