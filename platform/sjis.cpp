#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// CP932 rather than plain SJIS: the old platform's code page, with the NEC and IBM
// extensions and its own mapping of the wave dash and the fullwidth tilde.
bool convert(const char* to, const char* from, std::string_view in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // One half-width katakana byte becomes three bytes of UTF-8; grow when that is not enough.
    out.assign(in.size() * 3 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::size_t used = 0;
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        std::size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        out.resize(out.size() * 2);
    }
    iconv_close(cd);
    if (!ok) return false;
    out.resize(used);
    return true;
}

}  // namespace

bool utf8ToSjis(std::string_view utf8, std::string& out) {
    return convert("CP932", "UTF-8", utf8, out);
}

bool sjisToUtf8(std::string_view sjis, std::string& out) {
    return convert("UTF-8", "CP932", sjis, out);
}

SjisText::SjisText(std::u8string_view utf8) {
    std::string_view in(reinterpret_cast<const char*>(utf8.data()), utf8.size());
    if (!utf8ToSjis(in, bytes_)) {
        std::fprintf(stderr, "NUVO: program text has no Shift-JIS form: %.*s\n",
                     static_cast<int>(in.size()), in.data());
        std::abort();
    }
}

}  // namespace platform
