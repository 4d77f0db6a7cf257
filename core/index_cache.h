// The cache file of a log's indexes (core/log_index.h): the indexes of the log and of its backup
// as bytes, with a magic, a version and a checksum, so that a damaged file, a file of another
// version or one that belongs to another log is ignored (and the indexes built again), never
// trusted.
//
//   bytes 0-7    "NUVOIDX" and 0x1A
//   8-11         version (1), 12-15 the file's size, 16-23 FNV-1a hash of every byte after it
//   24-...       the log's path (NUL-padded), then for the log and for the backup: the path, the
//                identity, the covered end and lines, the largest date, the spacing, the two
//                hashes, the count of checkpoints and the checkpoints (offset, lines, date),
//                every number little-endian
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/log_index.h"

namespace nuvo {

inline constexpr std::size_t kIndexCacheHeaderBytes = 24;  // magic, version, size, checksum
inline constexpr std::size_t kIndexCacheRecordBytes =
    kIndexPathBytes + 5 * 8 + 8 + 4 + 4 + 4 + 4 + 8 + 8 + 4;
inline constexpr std::size_t kIndexCacheBytes =
    kIndexCacheHeaderBytes + kIndexPathBytes + 2 * (kIndexCacheRecordBytes + kIndexCheckpoints * 16);

// The cache file's bytes for the `indexes` (the log's, the backup's) of the log `logPath`, into
// `out`: their count, or 0 when they do not fit `size`.
std::size_t encodeIndexes(const char* logPath, const LogIndex (&indexes)[2], unsigned char* out,
                          std::size_t size) noexcept;

// The checksum of a cache file's bytes after its header.
std::uint64_t indexCacheChecksum(const unsigned char* bytes, std::size_t size) noexcept;

// Reads the cache file's `bytes`: 1 when they are a whole, sound cache file of this version for
// the log `logPath` (`indexes` then holds its indexes), else 0 with `indexes` left alone.
int decodeIndexes(const unsigned char* bytes, std::size_t size, const char* logPath,
                  LogIndex (&indexes)[2]) noexcept;

}  // namespace nuvo
