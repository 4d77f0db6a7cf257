#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gdi/font_cache.h"
#include "platform/sjis.h"

namespace platform {
namespace {

std::string& fontDirectoryOverride() {
    static std::string dir;
    return dir;
}

}  // namespace

void setFontDirectory(const char* path) {
    fontDirectoryOverride() = path ? path : "";
}

std::string fontDirectory() {
    if (!fontDirectoryOverride().empty()) return fontDirectoryOverride();
    if (const char* env = std::getenv("NUVO_FONT_DIR"); env && *env) return env;
    return "/usr/share/fonts/X11/misc";
}

namespace gdi {
namespace {

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};

int indexOfCode(FT_ULong code, bool doubleByte) {
    if (!doubleByte) return code < 256 ? static_cast<int>(code) : -1;
    const int row = static_cast<int>(code >> 8);
    const int cell = static_cast<int>(code & 0xFF);
    if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return -1;
    return (row - 0x21) * kJisCells + (cell - 0x21);
}

void storeGlyph(FontFace& face, int index, const FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.width > kMaxGlyphWidth ||
        bitmap.rows > 255 || slot->bitmap_left < -128 || slot->bitmap_left > 127 ||
        slot->bitmap_top < -128 || slot->bitmap_top > 127) {
        return;
    }
    Glyph g;
    g.left = static_cast<std::int8_t>(slot->bitmap_left);
    g.top = static_cast<std::int8_t>(slot->bitmap_top);
    g.width = static_cast<std::uint8_t>(bitmap.width);
    g.rows = static_cast<std::uint8_t>(bitmap.rows);
    g.first = static_cast<std::uint32_t>(face.masks.size());
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        unsigned mask = 0;
        for (unsigned x = 0; x < bitmap.width; ++x)
            if (row[x / 8] & (0x80u >> (x % 8))) mask |= 0x8000u >> x;
        face.masks.push_back(static_cast<GlyphRow>(mask));
    }
    face.glyphs[index] = g;
}

// Decodes every glyph of the file with FreeType: what the cache saves a start.
std::unique_ptr<FontFace> decodeFontFile(const std::string& path, bool doubleByte) {
    // Never closed: a reading ahead may still decode while the process ends.
    static FreeTypeLibrary& freetype = *new FreeTypeLibrary;
    FT_Face ft = nullptr;
    if (!freetype.library || FT_New_Face(freetype.library, path.c_str(), 0, &ft) != 0)
        return nullptr;
    // A bitmap font carries one charmap in its own encoding (the JIS code itself); FreeType
    // does not make it current by itself.
    if (ft->num_charmaps < 1 || FT_Set_Charmap(ft, ft->charmaps[0]) != 0 ||
        (ft->num_fixed_sizes > 0 && FT_Select_Size(ft, 0) != 0)) {
        FT_Done_Face(ft);
        return nullptr;
    }
    auto face = std::make_unique<FontFace>();
    face->doubleByte = doubleByte;
    face->ascent = static_cast<int>(ft->size->metrics.ascender >> 6);
    const std::size_t codes = doubleByte ? kJisCells * kJisCells : 256;
    face->glyphs.resize(codes);
    FT_UInt glyphIndex = 0;
    for (FT_ULong code = FT_Get_First_Char(ft, &glyphIndex); glyphIndex != 0;
         code = FT_Get_Next_Char(ft, code, &glyphIndex)) {
        const int index = indexOfCode(code, doubleByte);
        if (index < 0) continue;
        if (FT_Load_Glyph(ft, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
        storeGlyph(*face, index, ft->glyph);
    }
    FT_Done_Face(ft);
    return face;
}

std::unique_ptr<FontFace> readFontFileCachedAt(const std::string& path,
                                               const std::string& cacheFile, bool doubleByte);

// The files of readFontsAhead, each with its cache file, named before the thread starts and
// read by it alone until it is joined.
struct AheadFile {
    std::string path;
    std::string cacheFile;
    bool doubleByte = false;
    std::unique_ptr<FontFace> face;
};

struct AheadReading {
    std::vector<AheadFile> files;
    std::thread thread;
};

// Started and taken on the thread that realises the fonts.
AheadReading* ahead = nullptr;

using FaceMap = std::map<std::string, std::unique_ptr<FontFace>>;

FaceMap& faces() {
    static auto& map = *new FaceMap;
    return map;
}

void keepFace(const std::string& path, std::unique_ptr<FontFace> face) {
    if (!face) std::fprintf(stderr, "nuvo: cannot read the font file %s\n", path.c_str());
    faces().emplace(path, std::move(face));
}

// The reading ahead, once its thread has ended; null when there is none.
std::unique_ptr<AheadReading> joinedAhead() {
    std::unique_ptr<AheadReading> reading(std::exchange(ahead, nullptr));
    if (reading) reading->thread.join();
    return reading;
}

void takeFontsReadAhead() {
    if (const std::unique_ptr<AheadReading> reading = joinedAhead()) {
        for (AheadFile& file : reading->files) {
            if (!faces().contains(file.path)) keepFace(file.path, std::move(file.face));
        }
    }
}

// Each file is read once per process; a file that could not be read is remembered as such,
// so that its warning appears once. The faces last as long as the process: freeing them one
// by one at its end would only cost time.
const FontFace* loadFace(const std::string& file, bool doubleByte) {
    takeFontsReadAhead();
    const std::string path = fontDirectory() + "/" + file;
    if (auto it = faces().find(path); it != faces().end()) return it->second.get();
    keepFace(path, readFontFile(path, doubleByte));
    return faces().find(path)->second.get();
}

// The face names as the program writes them, in code page 932.
bool namesMincho(LPCSTR faceName) {
    if (!faceName) return false;
    static const SjisText mincho(u8"明朝");
    return std::strstr(faceName, mincho.c_str()) != nullptr ||
           std::strstr(faceName, "Mincho") != nullptr || std::strstr(faceName, "mincho") != nullptr;
}

int nearestHeight(int height) {
    if (height < 0) height = -height;
    if (height == 0) return 16;
    if (height <= 12) return 12;
    if (height <= 14) return 14;
    return 16;
}

// The file, without folder, of one half of a request.
std::string fileOfRequest(const FontRequest& r, bool doubleByte) {
    return fontFileName(namesMincho(r.faceName), r.weight >= 600, nearestHeight(r.height),
                        doubleByte);
}

}  // namespace

std::unique_ptr<FontFace> readFontFile(const std::string& path, bool doubleByte) {
    return readFontFileCachedAt(path, cachedFacePath(path), doubleByte);
}

namespace {

std::unique_ptr<FontFace> readFontFileCachedAt(const std::string& path,
                                               const std::string& cacheFile, bool doubleByte) {
    FontSource source;
    if (!identifyFontFile(path, source)) return nullptr;
    if (auto cached = readCachedFace(cacheFile, path, source, doubleByte)) return cached;
    std::unique_ptr<FontFace> face = decodeFontFile(path, doubleByte);
    // Kept only when the file did not change while it was decoded.
    FontSource after;
    if (face && identifyFontFile(path, after) && after == source)
        writeCachedFace(cacheFile, path, source, *face);
    return face;
}

}  // namespace

void readFontsAhead(const FontRequest* requests, int count) {
    if (ahead != nullptr) return;
    auto reading = std::make_unique<AheadReading>();
    const std::string folder = fontDirectory() + "/";
    for (int i = 0; i < count; ++i) {
        const FontRequest& r = requests[i];
        for (const bool doubleByte : {false, true}) {
            const std::string path = folder + fileOfRequest(r, doubleByte);
            bool named = faces().contains(path);
            for (const AheadFile& file : reading->files) named = named || file.path == path;
            if (!named) reading->files.push_back({path, cachedFacePath(path), doubleByte, {}});
        }
    }
    if (reading->files.empty()) return;
    // A reading nobody took is waited for as the program ends, before its files are gone.
    struct Joiner {
        ~Joiner() { joinedAhead(); }
    };
    static Joiner joiner;
    try {
        reading->thread = std::thread([files = &reading->files] {
            for (AheadFile& file : *files)
                file.face = readFontFileCachedAt(file.path, file.cacheFile, file.doubleByte);
        });
    } catch (const std::system_error&) {
        return;  // read when realised
    }
    ahead = reading.release();
}

bool fontsReadAheadPending() {
    return ahead != nullptr;
}

int jisIndexOfSjis(unsigned char lead, unsigned char trail) {
    if (!isSjisLeadByte(lead) || trail < 0x40 || trail == 0x7F || trail > 0xFC) return -1;
    int row = (lead <= 0x9F ? lead - 0x70 : lead - 0xB0) * 2;
    int cell = 0;
    if (trail < 0x9F) {
        row -= 1;
        cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
    } else {
        cell = trail - 0x7E;
    }
    if (row < 0x21 || row > 0x7E) return -1;
    return (row - 0x21) * kJisCells + (cell - 0x21);
}

std::string fontFileName(bool mincho, bool bold, int height, bool doubleByte) {
    std::string name;
    if (doubleByte) {
        name = "shnmk" + std::to_string(height) + (mincho ? "min" : "") + (bold ? "b" : "");
    } else {
        name = "shnm" + std::to_string(height / 2) + "x" + std::to_string(height) + "r" +
               (bold ? "b" : "");
    }
    return name + ".pcf.gz";
}

RealisedFont realiseFont(int height, int weight, LPCSTR faceName, bool& realised) {
    const FontRequest request{height, weight, faceName};
    RealisedFont font;
    font.height = nearestHeight(height);
    font.halfWidth = font.height / 2;
    font.half = loadFace(fileOfRequest(request, false), false);
    font.full = loadFace(fileOfRequest(request, true), true);
    // The files of one height share their baseline; take the taller ascent should they differ.
    int ascent = font.height - 2;
    if (font.half) ascent = font.half->ascent;
    if (font.full && font.full->ascent > ascent) ascent = font.full->ascent;
    font.baseline = ascent;
    realised = font.half || font.full;
    return font;
}

}  // namespace gdi
}  // namespace platform
