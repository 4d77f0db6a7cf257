#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

// CP932 rather than plain SJIS: the old platform's code page, with the NEC and IBM
// extensions and its own mapping of the wave dash and the fullwidth tilde.
//
// Opening a conversion looks the code pages up anew, which costs more than converting a text
// of the program; every one of them passes here, hundreds at each start. So the two
// directions stay open for the process, one thread converting at a time, each conversion
// starting from the initial state.
class Converters {
  public:
    static Converters& instance() {
        static Converters converters;
        return converters;
    }
    ~Converters() {
        for (iconv_t cd : descriptors_)
            if (cd != kClosed) iconv_close(cd);
    }

    bool convert(bool toSjis, std::string_view in, std::string& out) {
        const std::lock_guard<std::mutex> lock(mutex_);
        iconv_t& cd = descriptors_[toSjis ? 1 : 0];
        if (cd == kClosed) {
            cd = toSjis ? iconv_open("CP932", "UTF-8") : iconv_open("UTF-8", "CP932");
            if (cd == kClosed) return false;
        } else {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        }
        return convertWith(cd, in, out);
    }

  private:
    static inline const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

    Converters() = default;

    static bool convertWith(iconv_t cd, std::string_view in, std::string& out) {
        // One half-width katakana byte becomes three bytes of UTF-8; grow when that is not
        // enough.
        out.assign(in.size() * 3 + 4, '\0');
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t used = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            std::size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (result != static_cast<std::size_t>(-1)) break;
            if (errno != E2BIG) return false;
            out.resize(out.size() * 2);
        }
        out.resize(used);
        return true;
    }

    std::mutex mutex_;
    iconv_t descriptors_[2] = {kClosed, kClosed};
};

}  // namespace

bool utf8ToSjis(std::string_view utf8, std::string& out) {
    return Converters::instance().convert(true, utf8, out);
}

bool sjisToUtf8(std::string_view sjis, std::string& out) {
    return Converters::instance().convert(false, sjis, out);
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
