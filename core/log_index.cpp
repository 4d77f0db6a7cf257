#include "core/log_index.h"

#include <climits>
#include <cstring>

#include "core/index_cache.h"
#include "platform/cache_file.h"

namespace nuvo {

namespace {

using loglines::DateKey;
using loglines::kNoDate;

constexpr DateKey monthOf(DateKey date) noexcept {
    return date >> 5;  // the year and the month
}

// Every other checkpoint goes, the first staying, and the spacing doubles: any checkpoints of a
// file are right ones, so a long log only costs a longer walk from the nearest.
void thinOut(LogIndex& index) noexcept {
    int kept = 0;
    for (int i = 0; i < index.count; i += 2) index.checkpoints[kept++] = index.checkpoints[i];
    index.count = kept;
    if (index.spacing < (1u << 30)) index.spacing *= 2;
}

// Up to kHashBytes bytes of `file` from `offset`, into `out`.
std::uint64_t hashOfBytes(platform::HFILE file, std::uint64_t offset, std::uint64_t count,
                          bool& ok) noexcept {
    std::uint64_t h = 0xCBF29CE484222325u;
    unsigned char bytes[kHashBytes];
    if (count > kHashBytes) count = kHashBytes;
    if (platform::_llseeki64(file, static_cast<std::int64_t>(offset), platform::FILE_BEGIN) < 0 ||
        platform::_lread(file, bytes, static_cast<platform::UINT>(count)) != count) {
        ok = false;
        return 0;
    }
    for (std::uint64_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 0x100000001B3u;
    return h;
}

// The hashes of the first and the last kHashBytes bytes before `end`.
bool hashesOf(platform::HFILE file, std::uint64_t end, std::uint64_t& head,
              std::uint64_t& tail) noexcept {
    bool ok = true;
    head = hashOfBytes(file, 0, end, ok);
    const std::uint64_t tailFrom = end > kHashBytes ? end - kHashBytes : 0;
    tail = hashOfBytes(file, tailFrom, end - tailFrom, ok);
    return ok;
}

}  // namespace

void startIndex(LogIndex& index, const char* path) noexcept {
    char kept[kIndexPathBytes];
    std::strncpy(kept, path, sizeof kept - 1);
    kept[sizeof kept - 1] = '\0';
    std::memset(&index, 0, offsetof(LogIndex, checkpoints));
    std::memcpy(index.path, kept, sizeof kept);
    index.spacing = kFirstSpacing;
}

IndexStart startFor(const LogIndex& index, DateKey first) noexcept {
    if (index.count == 0) return {index.stableEnd, index.linesBefore, false};
    // The last checkpoint whose date is not after `first`; the first when every one is.
    int low = 0;
    int high = index.count;  // checkpoints[low..high) hold the answer's successor
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (index.checkpoints[middle].date <= first) {
            low = middle;
        } else {
            high = middle;
        }
    }
    const IndexCheckpoint& c = index.checkpoints[low];
    return {c.offset, c.linesBefore, low > 0};
}

void addLargerDate(LogIndex& index, DateKey date, std::uint64_t offset) noexcept {
    const bool due = index.count == 0 ||
                     monthOf(date) != monthOf(index.checkpoints[index.count - 1].date) ||
                     index.linesSinceCheckpoint >= index.spacing;
    index.largestDate = date;
    if (!due) return;
    if (index.count == kIndexCheckpoints) thinOut(index);
    index.checkpoints[index.count++] = IndexCheckpoint{offset, index.linesBefore, date};
    index.linesSinceCheckpoint = 0;
}

bool indexFits(const LogIndex& index, platform::HFILE file,
               const platform::FileIdentity& identity) noexcept {
    if (index.path[0] == '\0') return false;
    if (identity == index.identity) return true;
    // Changed: only a file that grew keeps its index, when the bytes it covers are the same; one
    // changed in place and kept to its size (an edited date) is indexed anew.
    if (identity.device != index.identity.device || identity.inode != index.identity.inode ||
        identity.size <= index.identity.size || identity.size < index.stableEnd)
        return false;
    std::uint64_t head = 0, tail = 0;
    return hashesOf(file, index.stableEnd, head, tail) && head == index.headHash &&
           tail == index.tailHash;
}

void finishIndex(LogIndex& index, platform::HFILE file, const loglines::WalkEnd& end) noexcept {
    const std::uint64_t before = index.stableEnd;
    index.stableEnd = end.stableEnd;
    platform::FileIdentity identity{};
    // A file as it was when its hashes were taken, indexed to the same end, keeps them: every
    // reading of an unchanged log ends here.
    if (!end.reached || !platform::GetFileIdentity(file, identity) ||
        ((identity != index.identity || index.stableEnd != before) &&
         !hashesOf(file, index.stableEnd, index.headHash, index.tailHash))) {
        startIndex(index, index.path);
        index.path[0] = '\0';  // not to be used: the next reading builds it anew
        return;
    }
    index.identity = identity;
}

void extendIndex(loglines::LogStream& stream, loglines::WalkEnd& end,
                 IndexExtension& extension) noexcept {
    loglines::DateKeyCache dates;
    loglines::walkLines(stream, end,
                        [&](const unsigned char* line, std::size_t size, std::uint64_t offset,
                            auto stable) {
                            if (stable) extension.add(dates.keyOf(line, size), offset);
                            return loglines::LineResult::Next;
                        });
}

void extendIndexToEnd(platform::HFILE file, LogIndex& index) noexcept {
    const std::uint64_t from = index.stableEnd;
    if (from > static_cast<std::uint64_t>(INT64_MAX) ||
        platform::_llseeki64(file, static_cast<std::int64_t>(from), platform::FILE_BEGIN) < 0) {
        startIndex(index, index.path);
        index.path[0] = '\0';
        return;
    }
    loglines::LogStream stream(file, from);
    loglines::WalkEnd end;
    IndexExtension extension(index);
    extendIndex(stream, end, extension);
    extension.flush();
    finishIndex(index, file, end);
}

bool indexIsSound(const LogIndex& index) noexcept {
    if (std::memchr(index.path, '\0', sizeof index.path) == nullptr || index.path[0] == '\0')
        return false;
    if (index.count < 0 || index.count > kIndexCheckpoints || index.spacing == 0 ||
        index.spacing > (1u << 30) || index.stableEnd > index.identity.size ||
        index.linesSinceCheckpoint > index.linesBefore ||
        std::uint64_t{index.linesBefore} * (logline::kCrAt + 1) > index.stableEnd)
        return false;
    if ((index.count == 0) != (index.largestDate == kNoDate)) return false;
    for (int i = 0; i < index.count; ++i) {
        const IndexCheckpoint& c = index.checkpoints[i];
        if (c.date == kNoDate || c.offset >= index.stableEnd ||
            c.linesBefore >= index.linesBefore ||
            std::uint64_t{c.linesBefore} * (logline::kCrAt + 1) > c.offset)
            return false;
        if (i > 0) {
            const IndexCheckpoint& before = index.checkpoints[i - 1];
            if (c.offset <= before.offset || c.linesBefore <= before.linesBefore ||
                c.date <= before.date)
                return false;
        }
    }
    return index.count == 0 || index.largestDate >= index.checkpoints[index.count - 1].date;
}

// --- The indexes of the run ------------------------------------------------------------------

namespace {

struct KeptIndexes {
    char log[kIndexPathBytes];  // the log whose two indexes are kept; empty: none
    LogIndex indexes[2];
    std::uint64_t saved[2];  // a stamp of each index as the cache file holds it
};

KeptIndexes kept;
unsigned char cacheBytes[kIndexCacheBytes];

// What tells whether an index changed since the cache was read or written.
std::uint64_t stampOf(const LogIndex& index) noexcept {
    std::uint64_t h = 0xCBF29CE484222325u;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001B3u; };
    for (const char* c = index.path; *c != '\0'; ++c) mix(static_cast<unsigned char>(*c));
    mix(index.identity.device);
    mix(index.identity.inode);
    mix(index.identity.size);
    mix(static_cast<std::uint64_t>(index.identity.modified));
    mix(static_cast<std::uint64_t>(index.identity.changed));
    mix(index.stableEnd);
    mix(index.linesBefore);
    mix(static_cast<std::uint64_t>(index.count));
    return h;
}

bool cachePathOf(const char* logPath, char (&path)[PATH_MAX]) noexcept {
    return platform::cacheFileFor(logPath, "index", path, sizeof path) != 0;
}

void loadCache(const char* logPath) noexcept {
    for (LogIndex& index : kept.indexes) startIndex(index, "");
    char path[PATH_MAX];
    if (cachePathOf(logPath, path)) {
        const long size = platform::readCacheFile(path, cacheBytes, sizeof cacheBytes);
        if (size > 0)
            decodeIndexes(cacheBytes, static_cast<std::size_t>(size), logPath, kept.indexes);
    }
    for (int i = 0; i < 2; ++i) kept.saved[i] = stampOf(kept.indexes[i]);
}

}  // namespace

LogIndex& indexFor(IndexedFile which, const char* logPath, const char* path,
                   platform::HFILE file) noexcept {
    if (std::strncmp(kept.log, logPath, sizeof kept.log) != 0) {
        std::strncpy(kept.log, logPath, sizeof kept.log - 1);
        kept.log[sizeof kept.log - 1] = '\0';
        loadCache(kept.log);
    }
    LogIndex& index = kept.indexes[static_cast<int>(which)];
    platform::FileIdentity identity{};
    if (!platform::GetFileIdentity(file, identity) ||
        std::strncmp(index.path, path, sizeof index.path) != 0 || !indexFits(index, file, identity))
        startIndex(index, path);
    return index;
}

void saveIndexes() noexcept {
    if (kept.log[0] == '\0') return;
    if (stampOf(kept.indexes[0]) == kept.saved[0] && stampOf(kept.indexes[1]) == kept.saved[1])
        return;
    char path[PATH_MAX];
    const std::size_t size = encodeIndexes(kept.log, kept.indexes, cacheBytes, sizeof cacheBytes);
    if (size == 0 || !cachePathOf(kept.log, path) ||
        !platform::writeCacheFile(path, cacheBytes, size))
        return;
    for (int i = 0; i < 2; ++i) kept.saved[i] = stampOf(kept.indexes[i]);
    // One file per log ever read would grow without end: the logs read of late keep theirs.
    platform::tidyCacheFiles(path, "index", kKeptIndexFiles, kKeptIndexBytes);
}

void forgetIndexes() noexcept {
    kept.log[0] = '\0';
    for (LogIndex& index : kept.indexes) startIndex(index, "");
}

}  // namespace nuvo
