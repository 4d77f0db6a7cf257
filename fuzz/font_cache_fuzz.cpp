// Any bytes as a cached face of the fonts: decoding them (as the reader of the cache file does)
// and drawing every glyph it gives must neither crash nor touch memory they do not own. The
// input's checksum is made right before it is decoded, so that the fuzzer reaches the parts
// behind it; the seed is a cache made from a font file of the path and identity below.
#include <xxhash.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/font_cache.h"
#include "platform/gdi/raster.h"

using namespace platform::gdi;

namespace {

const char* const kFontPath = "/fonts/shnm6x12r.pcf.gz";

FontSource seedSource() {
    FontSource s;
    s.device = 2049;
    s.inode = 1996;
    s.size = 4319;
    s.modifiedSeconds = 1567468800;
    s.modifiedNanoseconds = 0;
    const std::uint8_t tail[8] = {0x21, 0x43, 0x65, 0x87, 0xC0, 0x52, 0x00, 0x00};
    std::memcpy(s.tail, tail, sizeof tail);
    return s;
}

}  // namespace

// The first byte chooses a single- or double-byte face, the rest is the cache file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool doubleByte = data[0] & 1;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (bytes.size() >= sizeof(XXH64_hash_t)) {
        const std::size_t body = bytes.size() - sizeof(XXH64_hash_t);
        const XXH64_hash_t sum = XXH3_64bits(bytes.data(), body);
        std::memcpy(bytes.data() + body, &sum, sizeof sum);
    }
    const auto face = decodeCachedFace(bytes, kFontPath, seedSource(), doubleByte);
    if (!face) return 0;
    constexpr int kWidth = 40, kHeight = 300;
    std::vector<std::uint8_t> pixels(kWidth * kHeight * 3);
    const Raster r{pixels.data(), kWidth, kHeight, kWidth * 3};
    const platform::RECT clip{0, 0, kWidth, kHeight};
    for (std::size_t i = 0; i < face->glyphs.size(); ++i) {
        if (const Glyph* g = face->find(static_cast<int>(i)))
            drawGlyph(r, 4, 280, *g, face->masks.data(), platform::RGB(0, 0, 0), clip);
    }
    return 0;
}
