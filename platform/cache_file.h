// The program's cache folder and its files: data the program can always work out again (the
// index of where the months of a log begin), kept so that the next start need not. Never next to
// the settings: $NUVO_CACHE_DIR, else $XDG_CACHE_HOME/nuvo, else ~/.cache/nuvo. A cache file
// that is missing or cannot be written only makes the program slower. Each writer keeps its own
// kind of file in bounds after a write (tidyCacheFiles).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

// $NUVO_CACHE_DIR, else $XDG_CACHE_HOME/nuvo (an absolute XDG_CACHE_HOME only, as the base
// directory rules say), else $HOME/.cache/nuvo; empty when there is no home folder. Native
// (UTF-8) path.
std::string cacheFolder();

// The cache file that belongs to the file at `path` (Shift-JIS, as the program holds it):
// `prefix`, "-" and sixteen hex digits of a hash of the file's absolute path, in cacheFolder().
// FALSE when the file cannot be found or the name does not fit `size` bytes.
BOOL cacheFileFor(LPCSTR path, const char* prefix, char* out, std::size_t size);

// Reads the whole cache file `file` (a native path) into `buffer`: its size, or -1 when it is
// missing, is not a regular file, cannot be read, or holds more than `size` bytes.
long readCacheFile(const char* file, void* buffer, std::size_t size);

// Writes `size` bytes as the cache file `file`, whole or not at all (a temporary file beside
// it, "." and six letters or digits added to the name, locked while it is written and renamed
// into place), making the cache folder (open to its user only) when it is missing. FALSE when
// it cannot be written; nothing else is then changed.
BOOL writeCacheFile(const char* file, const void* bytes, std::size_t size);

// A temporary of a write that never ended (a process killed in mid-write) older than this is
// removed by the housekeeping, unless its writer still holds it.
inline constexpr long kStaleTemporarySeconds = 10 * 60;

// The housekeeping of the cache files named `prefix`-NAME in the folder of `keep` (the cache
// file just written, which stays), done by their writer after a write, so that the folder does
// not grow without end:
//  - a temporary of such a file (`prefix`-NAME.XXXXXX) is removed when it was last changed
//    kStaleTemporarySeconds ago or earlier and no writer holds its lock;
//  - a file for which `stale` (when given) says true is removed: one that this program no
//    longer reads;
//  - of the others, the most recently written are kept, at most `keepAtMost` files and
//    `keepBytes` bytes with `keep` counted first; the rest are removed.
// Any other file of the folder is left alone. Nothing is reported: what cannot be removed
// stays, and costs only room.
void tidyCacheFiles(const char* keep, const char* prefix, int keepAtMost,
                    std::uint64_t keepBytes, bool (*stale)(const char* file) = nullptr);

}  // namespace platform
