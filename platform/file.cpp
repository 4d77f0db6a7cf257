#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/sjis.h"

namespace platform {
namespace {

// Handles opened here. A stale or made-up handle must not reach close() or read() on a
// descriptor that belongs to someone else (the front end's, the standard streams).
class OpenFiles {
  public:
    bool add(int fd) {
        const std::lock_guard lock(mutex_);
        return fds_.insert(fd).second;
    }
    bool remove(int fd) {
        const std::lock_guard lock(mutex_);
        return fds_.erase(fd) != 0;
    }
    bool contains(int fd) {
        const std::lock_guard lock(mutex_);
        return fds_.count(fd) != 0;
    }

  private:
    std::mutex mutex_;
    std::unordered_set<int> fds_;
};

OpenFiles& openFiles() {
    static OpenFiles files;
    return files;
}

bool nativePath(LPCSTR path, std::string& out) {
    const std::string_view sjis(path);
    for (char c : sjis) {
        if (static_cast<unsigned char>(c) >= 0x80) return sjisToUtf8(sjis, out);
    }
    out.assign(sjis);
    return true;
}

int whence(int origin) noexcept {
    switch (origin) {
        case FILE_BEGIN:
            return SEEK_SET;
        case FILE_CURRENT:
            return SEEK_CUR;
        case FILE_END:
            return SEEK_END;
        default:
            return -1;
    }
}

// Reads until `count` bytes are read or `readSome(out, want, done)` reports the end: a short
// read is not the end of the file (pipes, signals). What was read stays read; the caller meets
// an error on its next call.
template <typename ReadSome>
UINT readFully(void* buffer, UINT count, ReadSome&& readSome) {
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = readSome(out + done, count - done, done);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return done > 0 ? done : static_cast<UINT>(HFILE_ERROR);
        }
        done += static_cast<UINT>(n);
    }
    return done;
}

}  // namespace

HFILE _lopen(LPCSTR path, int mode) {
    // Only reading is offered: the program opens nothing but its logs this way.
    if (path == nullptr || *path == '\0' || mode != OF_READ) return HFILE_ERROR;
    try {
        std::string native;
        if (!nativePath(path, native)) return HFILE_ERROR;
        // A log is a regular file. Anything else (a folder, a FIFO, /dev/zero) is refused
        // before it is opened, since opening a FIFO waits for a writer and a device never
        // ends; O_NONBLOCK and the second check cover a file swapped in between.
        struct stat info {};
        if (::stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return HFILE_ERROR;
        const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return HFILE_ERROR;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !openFiles().add(fd)) {
            ::close(fd);
            return HFILE_ERROR;
        }
        return fd;
    } catch (...) {
        return HFILE_ERROR;
    }
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    if ((buffer == nullptr && count != 0) || !openFiles().contains(file))
        return static_cast<UINT>(HFILE_ERROR);
    return readFully(buffer, count,
                     [&](char* out, UINT want, UINT) { return ::read(file, out, want); });
}

UINT _lreadAt(HFILE file, std::uint64_t offset, void* buffer, UINT count) {
    if ((buffer == nullptr && count != 0) || offset > static_cast<std::uint64_t>(INT64_MAX) ||
        !openFiles().contains(file))
        return static_cast<UINT>(HFILE_ERROR);
    return readFully(buffer, count, [&](char* out, UINT want, UINT done) {
        return ::pread(file, out, want, static_cast<off_t>(offset + done));
    });
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    const int how = whence(origin);
    if (how < 0 || !openFiles().contains(file)) return -1;
    const off_t before = ::lseek(file, 0, SEEK_CUR);
    if (before < 0) return -1;
    const off_t after = ::lseek(file, offset, how);
    if (after < 0) return -1;
    if (after > INT32_MAX) {
        // The position cannot be reported in a LONG: leave it where it was.
        ::lseek(file, before, SEEK_SET);
        return -1;
    }
    return static_cast<LONG>(after);
}

std::int64_t _llseeki64(HFILE file, std::int64_t offset, int origin) {
    const int how = whence(origin);
    if (how < 0 || !openFiles().contains(file)) return -1;
    const off_t after = ::lseek(file, static_cast<off_t>(offset), how);
    return after < 0 ? -1 : static_cast<std::int64_t>(after);
}

BOOL GetFileIdentity(HFILE file, FileIdentity& identity) {
    struct stat info {};
    if (!openFiles().contains(file) || ::fstat(file, &info) != 0) return FALSE;
    auto nanoseconds = [](const struct timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::uint64_t>(info.st_size);
    identity.modified = nanoseconds(info.st_mtim);
    identity.changed = nanoseconds(info.st_ctim);
    return TRUE;
}

HFILE _lclose(HFILE file) {
    if (!openFiles().remove(file)) return HFILE_ERROR;
    // The descriptor is released even when close() reports an error, so it is not retried.
    ::close(file);
    return 0;
}

}  // namespace platform
