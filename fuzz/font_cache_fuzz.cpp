// Any bytes as a cached face of the fonts: reading the cache and drawing every glyph it gives
// must neither crash nor touch memory they do not own. The input's checksum is made right
// before it is read, so that the fuzzer reaches the parts behind it; the seed is a cache made
// from a font file of the path and identity below.
#include <stdlib.h>
#include <unistd.h>
#include <xxhash.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "platform/folders.h"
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

std::string cacheFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string& folder = nuvo::fuzz::makeRunFolder("font-cache");
    ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    cacheFile = cachedFacePath(kFontPath);
    if (!platform::makePrivateFolders(cacheFile.substr(0, cacheFile.rfind('/')))) ::_exit(1);
    return 0;
}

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
    if (FILE* f = std::fopen(cacheFile.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const auto face = readCachedFace(kFontPath, seedSource(), doubleByte);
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
