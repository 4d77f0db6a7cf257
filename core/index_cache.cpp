/*
 * Packs a log's two indexes into a block of bytes and unpacks them again, accepting only a block
 * that passes every check. Writer and Reader move through a bounded buffer and remember the first
 * failure, so a run of fields can be handled before ok() is asked once. encodeIndexes writes the
 * body first and fills in size and checksum afterwards; decodeIndexes checks the header, then the
 * log path, then each index, and hands over the result only at the end. write and read must name
 * the same fields in the same order and widths.
 */
#include "core/index_cache.h"

#include <cstring>

namespace nuvo {

namespace {

constexpr unsigned char kMagic[8] = {'N', 'U', 'V', 'O', 'I', 'D', 'X', 0x1A};
// A change to the fields or their widths needs a new number here, so that blocks in the old layout
// are refused by decodeIndexes instead of misread.
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = kIndexCacheHeaderBytes;

std::uint64_t checksumOf(const unsigned char* bytes, std::size_t size) noexcept {
    std::uint64_t h = 0xCBF29CE484222325u;
    // The xor comes before the multiplication, and the product wraps at 64 bits; both are part of
    // the FNV-1a result.
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001B3u;
    return h;
}

class Writer {
  public:
    Writer(unsigned char* out, std::size_t size) : out_(out), size_(size) {}
    void bytes(const void* from, std::size_t count) {
        // at_ never passes size_, so the subtraction cannot wrap, whereas at_ + count might. After
        // one failure nothing more is written, even if a later piece would fit.
        if (!ok_ || size_ - at_ < count) {
            ok_ = false;
            return;
        }
        std::memcpy(out_ + at_, from, count);
        at_ += count;
    }
    void number(std::uint64_t value, std::size_t width) {
        unsigned char b[8];
        // Lowest byte first whatever the machine's own order: 0x1234 in width 4 becomes 34 12 00
        // 00. The width may be at most 8, the size of b.
        for (std::size_t i = 0; i < width; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
        bytes(b, width);
    }
    void path(const char* text) {
        char padded[kIndexPathBytes] = {};
        // One byte is held back, so the last is NUL even for a path that is cut; Reader::path
        // insists on it.
        std::strncpy(padded, text, sizeof padded - 1);
        bytes(padded, sizeof padded);
    }
    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }

  private:
    unsigned char* out_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

class Reader {
  public:
    Reader(const unsigned char* in, std::size_t size) : in_(in), size_(size) {}
    std::uint64_t number(std::size_t width) {
        if (!ok_ || size_ - at_ < width) {
            ok_ = false;
            return 0;
        }
        std::uint64_t value = 0;
        // Each byte is widened to 64 bits before the shift, since an int could not hold shifts of
        // 32 and more.
        for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{in_[at_ + i]} << (8 * i);
        at_ += width;
        return value;
    }
    void path(char (&text)[kIndexPathBytes]) {
        if (!ok_ || size_ - at_ < sizeof text) {
            ok_ = false;
            return;
        }
        std::memcpy(text, in_ + at_, sizeof text);
        at_ += sizeof text;
        // A path fills its bytes up to NUL padding; anything else is no path of ours.
        ok_ = text[sizeof text - 1] == '\0';
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == size_; }

  private:
    const unsigned char* in_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

void write(Writer& w, const LogIndex& index) {
    w.path(index.path);
    w.number(index.identity.device, 8);
    w.number(index.identity.inode, 8);
    w.number(index.identity.size, 8);
    w.number(static_cast<std::uint64_t>(index.identity.modified), 8);
    w.number(static_cast<std::uint64_t>(index.identity.changed), 8);
    w.number(index.stableEnd, 8);
    w.number(index.linesBefore, 4);
    w.number(index.largestDate, 4);
    w.number(index.linesSinceCheckpoint, 4);
    w.number(index.spacing, 4);
    w.number(index.headHash, 8);
    w.number(index.tailHash, 8);
    // An index without a path is written with no checkpoints whatever its count says, because read
    // accepts an empty place only with a count of 0.
    const std::int32_t count = index.path[0] == '\0' ? 0 : index.count;
    w.number(static_cast<std::uint32_t>(count), 4);
    for (int i = 0; i < count; ++i) {
        const IndexCheckpoint& c = index.checkpoints[i];
        w.number(c.offset, 8);
        w.number(c.linesBefore, 4);
        w.number(c.date, 4);
    }
}

// One index; false when the bytes run out or hold no index that a file can have.
bool read(Reader& r, LogIndex& index) {
    r.path(index.path);
    index.identity.device = r.number(8);
    index.identity.inode = r.number(8);
    index.identity.size = r.number(8);
    index.identity.modified = static_cast<std::int64_t>(r.number(8));
    index.identity.changed = static_cast<std::int64_t>(r.number(8));
    index.stableEnd = r.number(8);
    index.linesBefore = static_cast<std::uint32_t>(r.number(4));
    index.largestDate = static_cast<loglines::DateKey>(r.number(4));
    index.linesSinceCheckpoint = static_cast<std::uint32_t>(r.number(4));
    index.spacing = static_cast<std::uint32_t>(r.number(4));
    index.headHash = r.number(8);
    index.tailHash = r.number(8);
    const std::uint64_t count = r.number(4);
    // Checked before the loop, as the count comes from the bytes and would otherwise lead past the
    // checkpoints array.
    if (!r.ok() || count > static_cast<std::uint64_t>(kIndexCheckpoints)) return false;
    index.count = static_cast<std::int32_t>(count);
    for (int i = 0; i < index.count; ++i) {
        IndexCheckpoint& c = index.checkpoints[i];
        c.offset = r.number(8);
        c.linesBefore = static_cast<std::uint32_t>(r.number(4));
        c.date = static_cast<loglines::DateKey>(r.number(4));
    }
    if (!r.ok()) return false;
    // A file the log has no backup of keeps an empty place for it.
    if (index.path[0] == '\0') return index.count == 0;
    return indexIsSound(index);
}

}  // namespace

std::uint64_t indexCacheChecksum(const unsigned char* bytes, std::size_t size) noexcept {
    // A block shorter than its header gives 0, which also keeps the subtraction from wrapping.
    return size < kHeaderBytes ? 0 : checksumOf(bytes + kHeaderBytes, size - kHeaderBytes);
}

std::size_t encodeIndexes(const char* logPath, const LogIndex (&indexes)[2], unsigned char* out,
                          std::size_t size) noexcept {
    Writer w(out, size);
    w.bytes(kMagic, sizeof kMagic);
    w.number(kVersion, 4);
    w.number(0, 4);  // the size, below
    w.number(0, 8);  // the checksum, below
    w.path(logPath);
    for (const LogIndex& index : indexes) write(w, index);
    if (!w.ok()) return 0;
    const std::size_t total = w.at();
    // Goes back over the zeros left at bytes 12 to 23: magic and version fill the first 12, and
    // size (4) and checksum (8) take the next 12 exactly. The body must be complete by now, as the
    // checksum covers it.
    Writer header(out + 12, 12);
    header.number(total, 4);
    header.number(checksumOf(out + kHeaderBytes, total - kHeaderBytes), 8);
    return total;
}

int decodeIndexes(const unsigned char* bytes, std::size_t size, const char* logPath,
                  LogIndex (&indexes)[2]) noexcept {
    if (size < kHeaderBytes || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return 0;
    Reader header(bytes + sizeof kMagic, kHeaderBytes - sizeof kMagic);
    // The three reads advance the same reader and rely on || going left to right. The size has to
    // match exactly, so a cut or lengthened block fails before it is hashed.
    if (header.number(4) != kVersion || header.number(4) != size ||
        header.number(8) != checksumOf(bytes + kHeaderBytes, size - kHeaderBytes))
        return 0;
    Reader r(bytes + kHeaderBytes, size - kHeaderBytes);
    char log[kIndexPathBytes];
    r.path(log);
    // The stored path ends in NUL within the compared length, so a logPath too long to be stored
    // whole does not match its cut copy.
    if (!r.ok() || std::strncmp(log, logPath, sizeof log) != 0) return 0;
    // Decoding goes here first, so a failure in the second index leaves the caller's indexes
    // untouched. The storage is shared by all calls, so two must not run at once.
    static LogIndex decoded[2];
    for (LogIndex& index : decoded) {
        // Clears what an earlier call left, including checkpoints beyond the new count, which the
        // copy below would carry along.
        std::memset(&index, 0, sizeof index);
        if (!read(r, index)) return 0;
    }
    // Bytes left over after both indexes mean the layout is not the expected one, even with a
    // matching checksum.
    if (!r.atEnd()) return 0;
    for (int i = 0; i < 2; ++i) std::memcpy(&indexes[i], &decoded[i], sizeof decoded[i]);
    return 1;
}

}  // namespace nuvo
