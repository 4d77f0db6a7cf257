// Decoded font files kept in the program's cache folder (cache_file.h), one file each, so that a start reads the decoded glyphs instead of inflating and decoding the
// compressed bitmap fonts again.
//
// A cached face holds the glyphs and row masks as the drawing code holds them, so that reading
// it is one read per part. It names the font file it was made from by its path and identity
// (device, inode, size, modification time and its last eight bytes, which in a gzip file are
// the checksum and length of its content) and ends with a checksum of everything before it. A
// cached face that does not match in every respect, damaged, of another format or of another file,
// is ignored and made anew; a cache folder that cannot be written only costs the decoding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/font.h"

namespace platform::gdi {

struct FontSource {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint8_t tail[8] = {};

    bool operator==(const FontSource&) const = default;
};

// The identity of a regular font file; false when it cannot be opened or is something else.
bool identifyFontFile(const std::string& path, FontSource& source);

// The bytes of a cached face, and the face back from them when they were made from this very
// font file (path and identity) in the layout this program writes; null for anything else.
std::string encodeCachedFace(const FontFace& face, std::string_view path, const FontSource& source);
std::unique_ptr<FontFace> decodeCachedFace(std::string_view bytes, std::string_view path,
                                           const FontSource& source, bool doubleByte);

// The cache file of a font file, "font-", its name and a hash of its path (cacheFileFor);
// empty when there is no cache folder or the file is not found.
std::string cachedFacePath(std::string_view path);

// Reads the cached face of the font file; null when there is none that fits it.
std::unique_ptr<FontFace> readCachedFace(const std::string& path, const FontSource& source,
                                         bool doubleByte);

// Keeps the face in the cache, replacing whatever stood there whole, so that a reader never
// sees half a file. False when it could not be written.
bool writeCachedFace(const std::string& path, const FontSource& source, const FontFace& face);

// The same with the cache file given (cachedFacePath; empty: none), which a thread other than
// the one that reads the environment takes.
std::unique_ptr<FontFace> readCachedFace(const std::string& cacheFile, const std::string& path,
                                         const FontSource& source, bool doubleByte);
bool writeCachedFace(const std::string& cacheFile, const std::string& path,
                     const FontSource& source, const FontFace& face);

}  // namespace platform::gdi
