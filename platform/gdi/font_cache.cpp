#include "platform/gdi/font_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/cache_file.h"
#include "platform/sjis.h"

namespace platform::gdi {
namespace {

// The layout, in the byte order of the machine that wrote it (another machine's is another
// format): the header, the font file's path, the glyphs and the row masks as the drawing code
// holds them, and the 64-bit xxHash (XXH3) of all that.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t byteOrder;
    std::uint32_t doubleByte;
    std::int32_t ascent;
    std::uint32_t glyphCount;
    std::uint32_t maskCount;
    std::uint32_t pathLength;
    std::uint32_t glyphBytes;
    FontSource source;
};
// The checksum covers the bytes of each record: none of them may hold padding.
static_assert(std::has_unique_object_representations_v<Header> &&
              std::has_unique_object_representations_v<Glyph>);

constexpr char kMagic[8] = {'N', 'U', 'V', 'O', 'F', 'O', 'N', 'T'};
constexpr std::uint32_t kFormat = 1;
constexpr std::uint32_t kByteOrder = 0x01020304;
// Above what a face of 94 x 94 glyphs of 255 rows each needs; a longer file is not read.
constexpr std::size_t kMaxFileBytes = 8u << 20;
constexpr std::size_t kMaxPathBytes = 4096;

std::size_t codesOf(bool doubleByte) {
    return doubleByte ? static_cast<std::size_t>(kJisCells) * kJisCells : 256;
}

using Checksum = XXH64_hash_t;

std::size_t fileBytes(const Header& h) {
    return sizeof h + h.pathLength + std::size_t{h.glyphCount} * sizeof(Glyph) +
           std::size_t{h.maskCount} * sizeof(GlyphRow) + sizeof(Checksum);
}

// The checksum of the parts in their order.
class Summer {
  public:
    Summer() : state_(XXH3_createState()) {
        if (state_) XXH3_64bits_reset(state_);
    }
    Summer(const Summer&) = delete;
    Summer& operator=(const Summer&) = delete;
    ~Summer() { XXH3_freeState(state_); }
    void add(const void* data, std::size_t n) {
        if (state_) XXH3_64bits_update(state_, data, n);
    }
    // False when no state could be had: then nothing is taken as matching.
    bool matches(Checksum stored) const { return state_ && XXH3_64bits_digest(state_) == stored; }
    Checksum sum() const { return state_ ? XXH3_64bits_digest(state_) : 0; }

  private:
    XXH3_state_t* state_;
};

// Reads the parts of a cached face straight into the face, through `take(into, bytes)`, which
// fails past the end; `total` is the length of the whole input.
template <typename Take>
std::unique_ptr<FontFace> decode(Take&& take, std::size_t total, std::string_view path,
                                 const FontSource& source, bool doubleByte) {
    Header h{};
    if (total > kMaxFileBytes || !take(&h, sizeof h) ||
        std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat ||
        h.byteOrder != kByteOrder || h.glyphBytes != sizeof(Glyph) ||
        h.doubleByte != (doubleByte ? 1u : 0u) || h.glyphCount != codesOf(doubleByte) ||
        !(h.source == source) || h.pathLength != path.size() || h.pathLength > kMaxPathBytes ||
        fileBytes(h) != total) {
        return nullptr;
    }
    char named[kMaxPathBytes];
    if (!take(named, h.pathLength) || std::string_view(named, h.pathLength) != path) return nullptr;
    auto face = std::make_unique<FontFace>();
    face->doubleByte = doubleByte;
    face->ascent = h.ascent;
    face->glyphs.resize(h.glyphCount);
    face->masks.resize(h.maskCount);
    const std::size_t glyphBytes = face->glyphs.size() * sizeof(Glyph);
    const std::size_t maskBytes = face->masks.size() * sizeof(GlyphRow);
    Checksum stored = 0;
    if (!take(face->glyphs.data(), glyphBytes) || !take(face->masks.data(), maskBytes) ||
        !take(&stored, sizeof stored)) {
        return nullptr;
    }
    Summer sum;
    sum.add(&h, sizeof h);
    sum.add(path.data(), path.size());
    sum.add(face->glyphs.data(), glyphBytes);
    sum.add(face->masks.data(), maskBytes);
    if (!sum.matches(stored)) return nullptr;
    // A glyph drawn from it must stay inside the masks and the columns of a row.
    for (const Glyph& g : face->glyphs) {
        if (g.width > kMaxGlyphWidth || std::uint64_t{g.first} + g.rows > h.maskCount)
            return nullptr;
    }
    return face;
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

bool readAll(int fd, void* into, std::size_t n) {
    auto* at = static_cast<char*>(into);
    while (n > 0) {
        const ssize_t got = ::read(fd, at, n);
        if (got <= 0) return false;
        at += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// A cached face this program reads no more: one of another layout (its magic, format or byte
// order), one too short to be any, or one made from a font file that is gone. A file that
// cannot be opened cannot be told, and stays.
bool faceReadNoMore(const char* file) {
    const Fd fd(::open(file, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (fd.get() < 0) return false;
    Header h{};
    if (!readAll(fd.get(), &h, sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.format != kFormat || h.byteOrder != kByteOrder || h.pathLength == 0 ||
        h.pathLength > kMaxPathBytes) {
        return true;
    }
    std::string path(h.pathLength, '\0');
    if (!readAll(fd.get(), path.data(), path.size())) return true;
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

bool identifyFontFile(const std::string& path, FontSource& source) {
    // Not blocking on a FIFO put in a font's place; only a regular file is a font.
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    source = FontSource{};
    source.device = static_cast<std::uint64_t>(info.st_dev);
    source.inode = static_cast<std::uint64_t>(info.st_ino);
    source.size = static_cast<std::int64_t>(info.st_size);
    source.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    source.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    const off_t tailAt = info.st_size > 8 ? info.st_size - 8 : 0;
    const auto want = static_cast<std::size_t>(info.st_size - tailAt);
    return ::pread(fd.get(), source.tail, want, tailAt) == static_cast<ssize_t>(want);
}

std::string encodeCachedFace(const FontFace& face, std::string_view path,
                             const FontSource& source) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.byteOrder = kByteOrder;
    h.doubleByte = face.doubleByte ? 1 : 0;
    h.ascent = face.ascent;
    h.glyphCount = static_cast<std::uint32_t>(face.glyphs.size());
    h.maskCount = static_cast<std::uint32_t>(face.masks.size());
    h.pathLength = static_cast<std::uint32_t>(path.size());
    h.glyphBytes = sizeof(Glyph);
    h.source = source;
    std::string out;
    out.reserve(fileBytes(h));
    auto put = [&out](const void* data, std::size_t n) {
        out.append(static_cast<const char*>(data), n);
    };
    put(&h, sizeof h);
    put(path.data(), path.size());
    put(face.glyphs.data(), face.glyphs.size() * sizeof(Glyph));
    put(face.masks.data(), face.masks.size() * sizeof(GlyphRow));
    const Checksum sum = XXH3_64bits(out.data(), out.size());
    put(&sum, sizeof sum);
    return out;
}

std::unique_ptr<FontFace> decodeCachedFace(std::string_view bytes, std::string_view path,
                                           const FontSource& source, bool doubleByte) {
    std::size_t at = 0;
    auto take = [&](void* into, std::size_t n) {
        if (n > bytes.size() - at) return false;
        if (n > 0) std::memcpy(into, bytes.data() + at, n);
        at += n;
        return true;
    };
    return decode(take, bytes.size(), path, source, doubleByte);
}

std::string cachedFacePath(std::string_view path) {
    std::string_view name = path.substr(path.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    std::string sjis;
    char file[4096];
    if (!utf8ToSjis(path, sjis) ||
        !cacheFileFor(sjis.c_str(), ("font-" + std::string(name)).c_str(), file, sizeof file)) {
        return {};
    }
    return file;
}

std::unique_ptr<FontFace> readCachedFace(const std::string& path, const FontSource& source,
                                         bool doubleByte) {
    return readCachedFace(cachedFacePath(path), path, source, doubleByte);
}

bool writeCachedFace(const std::string& path, const FontSource& source, const FontFace& face) {
    return writeCachedFace(cachedFacePath(path), path, source, face);
}

std::unique_ptr<FontFace> readCachedFace(const std::string& file, const std::string& path,
                                         const FontSource& source, bool doubleByte) {
    if (file.empty()) return nullptr;
    const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return nullptr;
    auto take = [&fd](void* into, std::size_t n) { return readAll(fd.get(), into, n); };
    return decode(take, static_cast<std::size_t>(info.st_size), path, source, doubleByte);
}

bool writeCachedFace(const std::string& file, const std::string& path, const FontSource& source,
                     const FontFace& face) {
    if (file.empty() || path.size() > kMaxPathBytes) return false;
    const std::string bytes = encodeCachedFace(face, path, source);
    if (writeCacheFile(file.c_str(), bytes.data(), bytes.size()) != TRUE) return false;
    // One face per font file in use: only what this program no longer reads is removed.
    tidyCacheFiles(file.c_str(), "font", INT_MAX, UINT64_MAX, faceReadNoMore);
    return true;
}

}  // namespace platform::gdi
