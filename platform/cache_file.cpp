#include "platform/cache_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "platform/sjis.h"

namespace platform {

namespace {

// FNV-1a: names the cache file of a path; a clash only costs a rebuilt index, as the file
// names its log inside.
std::uint64_t hashOf(const char* text) {
    std::uint64_t h = 0xCBF29CE484222325u;
    for (; *text != '\0'; ++text) h = (h ^ static_cast<unsigned char>(*text)) * 0x100000001B3u;
    return h;
}

// Makes `folder` and the folders above it that are missing, each open to its user only.
bool makeFolders(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const std::size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// NAME.XXXXXX as mkostemp makes it of a cache file's name, which has no dot of its own.
bool isTemporaryName(std::string_view name) {
    const std::size_t dot = name.find('.');
    return dot != std::string_view::npos && dot > 0 && name.size() - dot - 1 == 6 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary `name` in the folder `dir` when it is an abandoned one: untouched for
// kStaleTemporarySeconds and locked by no writer. The lock is taken first, so that a writer
// cannot be in it while the name is removed, and the name must still be the file locked.
void removeAbandonedTemporary(int dir, const char* name, std::time_t now) {
    const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return;
    struct stat info {};
    struct stat named {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        now - info.st_mtime >= kStaleTemporarySeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == info.st_dev &&
        named.st_ino == info.st_ino) {
        ::unlinkat(dir, name, 0);
    }
    ::close(fd);
}

// A cache file that may be removed to bound its kind, and when it was last written.
struct Bounded {
    std::string name;
    timespec written;
    std::uint64_t bytes;
};

bool newerFirst(const Bounded& a, const Bounded& b) {
    if (a.written.tv_sec != b.written.tv_sec) return a.written.tv_sec > b.written.tv_sec;
    if (a.written.tv_nsec != b.written.tv_nsec) return a.written.tv_nsec > b.written.tv_nsec;
    return a.name < b.name;
}

}  // namespace

std::string cacheFolder() {
    try {
        if (const char* dir = std::getenv("NUVO_CACHE_DIR"); dir != nullptr && *dir != '\0')
            return dir;
        if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/')
            return std::string(xdg) + "/nuvo";
        const std::string home = homeFolder();
        return home.empty() ? std::string() : home + "/.cache/nuvo";
    } catch (...) {
        return {};
    }
}

BOOL cacheFileFor(LPCSTR path, const char* prefix, char* out, std::size_t size) {
    try {
        std::string native;
        if (path == nullptr || !sjisToUtf8(path, native)) return FALSE;
        char absolute[PATH_MAX];
        if (::realpath(native.c_str(), absolute) == nullptr) return FALSE;
        const std::string folder = cacheFolder();
        if (folder.empty()) return FALSE;
        const int n = std::snprintf(out, size, "%s/%s-%016llx", folder.c_str(), prefix,
                                    static_cast<unsigned long long>(hashOf(absolute)));
        return n > 0 && static_cast<std::size_t>(n) < size ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

long readCacheFile(const char* file, void* buffer, std::size_t size) {
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return -1;
    struct stat info {};
    long result = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<std::uint64_t>(info.st_size) <= size) {
        auto* at = static_cast<char*>(buffer);
        std::size_t done = 0;
        for (;;) {
            const ssize_t n = ::read(fd, at + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) result = static_cast<long>(done);
                break;
            }
            done += static_cast<std::size_t>(n);
            if (done == size) {
                // Exactly full: only a file of that very size is whole.
                char more;
                if (::read(fd, &more, 1) == 0) result = static_cast<long>(done);
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

BOOL writeCacheFile(const char* file, const void* bytes, std::size_t size) {
    try {
        const std::string path(file);
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || !makeFolders(path.substr(0, slash))) return FALSE;
        std::string temporary = path + ".XXXXXX";
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) return FALSE;
        // Held until the file is closed: the housekeeping of another process leaves a
        // temporary alone while its writer lives, however slow the write.
        ::flock(fd, LOCK_EX | LOCK_NB);
        const auto* at = static_cast<const char*>(bytes);
        std::size_t done = 0;
        bool ok = true;
        while (ok && done < size) {
            const ssize_t n = ::write(fd, at + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<std::size_t>(n);
        }
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
        if (!ok) ::unlink(temporary.c_str());
        return ok ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

void tidyCacheFiles(const char* keep, const char* prefix, int keepAtMost,
                    std::uint64_t keepBytes, bool (*stale)(const char* file)) {
    try {
        const std::string_view kept(keep);
        const std::size_t slash = kept.rfind('/');
        if (slash == std::string_view::npos) return;
        const std::string folder(kept.substr(0, slash == 0 ? 1 : slash));
        const std::string_view keptName = kept.substr(slash + 1);
        const std::string start = std::string(prefix) + "-";
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
        if (!dir) return;
        const int fd = ::dirfd(dir.get());
        const std::time_t now = std::time(nullptr);
        std::vector<Bounded> others;
        std::uint64_t bytes = 0;
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string_view name(entry->d_name);
            if (name.size() <= start.size() || name.substr(0, start.size()) != start) continue;
            if (isTemporaryName(name)) {
                removeAbandonedTemporary(fd, entry->d_name, now);
                continue;
            }
            struct stat info {};
            if (name.find('.') != std::string_view::npos ||
                ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISREG(info.st_mode)) {
                continue;
            }
            if (name == keptName) {
                bytes = static_cast<std::uint64_t>(info.st_size);
            } else if (stale != nullptr && stale((folder + "/" + entry->d_name).c_str())) {
                ::unlinkat(fd, entry->d_name, 0);
            } else {
                others.push_back({std::string(name), info.st_mtim,
                                  static_cast<std::uint64_t>(info.st_size)});
            }
        }
        // The newest that fit after the one just written; the first that does not fit ends it.
        std::sort(others.begin(), others.end(), newerFirst);
        int count = 1;
        bool full = false;
        for (const Bounded& other : others) {
            full = full || count >= keepAtMost || bytes + other.bytes > keepBytes;
            if (full) {
                ::unlinkat(fd, other.name.c_str(), 0);
            } else {
                ++count;
                bytes += other.bytes;
            }
        }
    } catch (...) {
        // Without memory for the listing the folder stays as it is, only larger.
    }
}

}  // namespace platform
