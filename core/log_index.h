// Where in a log a reading of a period may begin without reading the lines before it, exactly
// as a reading from the first line would.
//
// A line before the first one whose date is the reading's earliest (the day before the period,
// or before the access month) or later is passed over, and none of them can end the reading.
// The largest date met so far only grows as the lines go by, so the lines before a place where
// it first reached a date are all of earlier dates, wherever lines out of order, clock slips or
// damaged dates put them. The index keeps such places (checkpoints: a line start and the count
// of well-formed lines before it), one where the largest date enters a new month and else one
// every `spacing` lines; a reading begins at the last checkpoint not after its earliest date,
// counts the lines before it from the index, and reads on from there as from the first line.
//
// The index of a file covers its lines up to `stableEnd`, the first line whose place or length
// could change when the file grows; a log that grew (the terminal program only appends) is
// indexed on from there. It belongs to the file by the file's identity and a hash of its first
// and last indexed bytes: a file truncated, replaced or changed in place gets a new index.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/log_lines.h"
#include "platform/file.h"
#include "settings/settings.h"

namespace nuvo {

inline constexpr int kIndexCheckpoints = 4096;
inline constexpr int kIndexPathBytes = kPhoneTxtLength + 5;  // the log's path or its backup's

struct IndexCheckpoint {
    std::uint64_t offset;       // a line start; the line's date is larger than every before
    std::uint32_t linesBefore;  // well-formed lines before it
    loglines::DateKey date;     // the line's date
};

struct LogIndex {
    char path[kIndexPathBytes];       // as the program opened the file; empty: no index
    platform::FileIdentity identity;  // of the file when the index was last brought up to date
    std::uint64_t stableEnd;
    std::uint32_t linesBefore;      // well-formed lines before stableEnd
    loglines::DateKey largestDate;  // of the lines before stableEnd; kNoDate: none of a real date
    std::uint32_t linesSinceCheckpoint;
    std::uint32_t spacing;   // lines between two checkpoints of one month, at least
    std::uint64_t headHash;  // of the bytes before stableEnd: the first and the last kHashBytes
    std::uint64_t tailHash;
    std::int32_t count;
    IndexCheckpoint checkpoints[kIndexCheckpoints];
};

inline constexpr std::size_t kHashBytes = 4096;
inline constexpr std::uint32_t kFirstSpacing = 1024;

// An empty index of the file at `path`, to be built from the file's first line.
void startIndex(LogIndex& index, const char* path) noexcept;

// Where a reading whose earliest date is `first` begins: a line start, the well-formed lines
// before it, and whether one of them was of a real date (then the first line of a real date,
// which decides noOlderData, was passed over).
struct IndexStart {
    std::uint64_t offset;
    std::uint32_t lines;
    bool realDateBefore;
};
IndexStart startFor(const LogIndex& index, loglines::DateKey first) noexcept;

// Adds the well-formed line at `offset`, the next line of the file after those the index
// covers, whose date `date` is larger than every one before.
void addLargerDate(LogIndex& index, loglines::DateKey date, std::uint64_t offset) noexcept;

// Adds the next lines of the file after those the index covers, keeping the counts in
// registers until a larger date needs them.
class IndexExtension {
  public:
    explicit IndexExtension(LogIndex& index) : index_(index), largest_(index.largestDate) {}

    // The well-formed line at `offset`, of date `date` (kNoDate for a date that is none).
    void add(loglines::DateKey date, std::uint64_t offset) noexcept {
        if (date > largest_) {
            flush();
            addLargerDate(index_, date, offset);
            largest_ = date;
        }
        ++lines_;
    }
    void flush() noexcept {
        index_.linesBefore += lines_;
        index_.linesSinceCheckpoint += lines_;
        lines_ = 0;
    }

  private:
    LogIndex& index_;
    loglines::DateKey largest_;
    std::uint32_t lines_ = 0;
};

// Whether `index` may be used for the open `file` now: the same file, grown or as it was, and
// the bytes it covers hashing as they did.
bool indexFits(const LogIndex& index, platform::HFILE file,
               const platform::FileIdentity& identity) noexcept;

// Closes an extension that reached the file's end at `end`: the new stableEnd, the hashes and
// the identity of the file as it is now.
void finishIndex(LogIndex& index, platform::HFILE file, const loglines::WalkEnd& end) noexcept;

// Whether the fields of `index` (read from the cache) are such as an index can have; a file
// that fails this is ignored.
bool indexIsSound(const LogIndex& index) noexcept;

// The rest of the walk of `stream` for the index alone, into `extension`.
void extendIndex(loglines::LogStream& stream, loglines::WalkEnd& end,
                 IndexExtension& extension) noexcept;

// Brings the index of `file` up to the file's end after a reading that ended before the
// indexed end, where the walk for the index alone takes over.
void extendIndexToEnd(platform::HFILE file, LogIndex& index) noexcept;

// Walks `file`, whose index is `index` (fitting it, or just started), on from the line start
// `offset` of a walk from its first line, with `onLine(line, size, offset, date)` for each
// well-formed line until it returns Stop or Failed, and brings the index up to the file's end.
// `onLine` sets `date` to the line's date key (kNoDate for a date that is none); it may leave it
// so for a line of the last line's date, which can add no larger date. On Failed the index is
// started afresh.
template <typename OnLine>
loglines::LineResult continueIndexed(platform::HFILE file, LogIndex& index, std::uint64_t offset,
                                     OnLine&& onLine) {
    using loglines::LineResult;
    if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
        platform::_llseeki64(file, static_cast<std::int64_t>(offset), platform::FILE_BEGIN) < 0) {
        startIndex(index, index.path);
        index.path[0] = '\0';  // not to be used: the next reading builds it anew
        return LineResult::Next;
    }
    loglines::LogStream stream(file, offset);
    loglines::WalkEnd end;
    const std::uint64_t from = index.stableEnd;
    IndexExtension extension(index);
    // A reading from the indexed end (a new index, above all) adds every line: the test of
    // where a line lies is left out of its loop.
    auto walk = [&](auto fromTheStart) {
        return loglines::walkLines(
            stream, end,
            [&](const unsigned char* line, std::size_t size, std::uint64_t at, auto stable)
                __attribute__((always_inline)) {
                    loglines::DateKey date = loglines::kNoDate;
                    const LineResult outcome = onLine(line, size, at, date);
                    if (stable && (fromTheStart || at >= from)) extension.add(date, at);
                    return outcome;
                });
    };
    const LineResult result = offset >= from ? walk(std::true_type{}) : walk(std::false_type{});
    if (result == LineResult::Failed) {
        startIndex(index, index.path);
        return result;
    }
    if (result == LineResult::Stop) {
        // The rest of the file only for the index: from where it ends, or on from the line
        // that ended the reading when that was already past it.
        if (stream.position() < from && !stream.seek(from)) {
            startIndex(index, index.path);
            return result;
        }
        extendIndex(stream, end, extension);
    }
    extension.flush();
    finishIndex(index, file, end);
    return result;
}

// continueIndexed for a reading whose earliest date is `first`: from the place the index
// gives, told to `onStart` before the first line.
template <typename OnStart, typename OnLine>
loglines::LineResult walkIndexed(platform::HFILE file, LogIndex& index, loglines::DateKey first,
                                 OnStart&& onStart, OnLine&& onLine) {
    IndexStart start = startFor(index, first);
    if (platform::_llseeki64(file, static_cast<std::int64_t>(start.offset), platform::FILE_BEGIN) <
        0) {
        startIndex(index, index.path);
        start = IndexStart{0, 0, false};
    }
    onStart(start);
    return continueIndexed(file, index, start.offset, onLine);
}

// The indexes of the log and of its backup, kept for the whole run and in the cache file of the
// log (platform/cache_file.h), so that the next run need not build them again.
enum class IndexedFile : std::uint8_t { Log = 0, Backup = 1 };

// The index for the open `file` named `path`, the log or its backup of the log `logPath`: the
// one kept for it when it still fits, else the one in the cache file when that fits, else a new
// one. It stays valid until the next call for the same file.
LogIndex& indexFor(IndexedFile which, const char* logPath, const char* path,
                   platform::HFILE file) noexcept;

// Of the cache files of the indexes, one per log, the ones written last are kept, at most so
// many and so large in all (a file holds at most kIndexCacheBytes, about 130 KB): a log read
// again after many others gets its index built anew.
inline constexpr int kKeptIndexFiles = 16;
inline constexpr std::uint64_t kKeptIndexBytes = std::uint64_t{4} << 20;

// Writes the cache file when an index changed since it was read or written, and then removes
// the cache files of the logs written least recently beyond kKeptIndexFiles and
// kKeptIndexBytes (platform::tidyCacheFiles); a cache that cannot be written is left as it is.
void saveIndexes() noexcept;

// Forgets every index kept, as at the start of a run (the cache files stay).
void forgetIndexes() noexcept;

}  // namespace nuvo
