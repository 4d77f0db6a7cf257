#include "platform/cache_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace platform
