#include "platform/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/profile_text.h"
#include "platform/sjis.h"

namespace platform {
namespace {

class Fd {
  public:
    explicit Fd(int fd) noexcept : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const noexcept { return fd_; }
    void reset(int fd) noexcept {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    explicit operator bool() const noexcept { return fd_ >= 0; }

  private:
    int fd_;
};

bool isAscii(std::string_view s) noexcept {
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The program holds file names as Shift-JIS bytes; the file system wants UTF-8.
bool nativeName(std::string_view sjis, std::string& out) {
    if (isAscii(sjis)) {
        out.assign(sjis);
        return true;
    }
    return sjisToUtf8(sjis, out);
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

enum class ReadResult : unsigned char { Ok, Missing, Failed };

ReadResult readWholeFile(const std::string& path, std::string& out, struct stat& info) {
    out.clear();
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return ReadResult::Failed;
    out.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n == 0) return ReadResult::Ok;
        if (n < 0) {
            if (errno == EINTR) continue;
            return ReadResult::Failed;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// mkdir -p, private to the user as the settings of a desktop program should be.
bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 &&
            errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Readers never lock, so the new text must appear all at once: it is written to a temporary
// file beside the old one and renamed over it. `old` gives the permission bits to keep.
bool replaceFile(int folderFd, const std::string& folder, const std::string& path,
                 std::string_view bytes, const struct stat* old) {
    std::string temp = folder + "/." + path.substr(path.rfind('/') + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = (old == nullptr || ::fchmod(fd, old->st_mode & 07777) == 0) && writeAll(fd, bytes) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Makes the rename itself durable; the new file is in place whatever this reports.
    ::fsync(folderFd);
    return true;
}

bool lockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

bool writeProfile(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (section == nullptr || file == nullptr || !profileSectionWritable(section)) return false;
    if (key != nullptr && !profileKeyWritable(key)) return false;
    if (value != nullptr && !profileValueWritable(value)) return false;
    const bool deleting = key == nullptr || value == nullptr;

    std::string path = profilePath(file);
    if (path.empty()) return false;
    // A profile kept elsewhere through a symbolic link is updated where it lives, and the
    // link stays.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    const std::string folder = folderOf(path);

    // The lock is taken on the folder: unlike the file, it is not replaced by the rename, so
    // every writer locks the same object, and no lock file is left beside the profile.
    Fd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd) {
        if (errno != ENOENT) return false;
        if (deleting) return true;  // nothing to delete where there is no folder
        if (std::strchr(file, '/') != nullptr || !makeFolders(folder)) return false;
        folderFd.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folderFd) return false;
    }
    if (!lockExclusive(folderFd.get())) return false;

    std::string current;
    const ReadResult read = readWholeFile(path, current, info);
    if (read == ReadResult::Failed) return false;
    if (read == ReadResult::Missing && deleting) return true;

    const ProfileText text(current);
    const std::string next = key == nullptr     ? text.withoutSection(section)
                             : value == nullptr ? text.withoutKey(section, key)
                                                : text.withValue(section, key, value);
    if (read == ReadResult::Ok && next == current) return true;
    return replaceFile(folderFd.get(), folder, path, next,
                       read == ReadResult::Ok ? &info : nullptr);
}

int copyValue(std::string_view value, LPSTR buffer, int size) {
    const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// A list that does not fit is cut and closed with two NULs, and the count is then size - 2,
// as the old platform reports it.
int copyList(std::string_view list, LPSTR buffer, int size) {
    const auto room = static_cast<std::size_t>(size);
    if (list.size() + 1 <= room) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<int>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), room - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

int readProfile(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size, LPCSTR file) {
    std::string bytes;
    const std::string path = profilePath(file);
    struct stat info {};
    // An unreadable file reads like a missing one: every key takes its default.
    if (path.empty() || readWholeFile(path, bytes, info) != ReadResult::Ok) bytes.clear();

    const ProfileText text(bytes);
    if (section == nullptr) return copyList(text.sectionNames(), buffer, size);
    if (key == nullptr) return copyList(text.keyNames(section), buffer, size);
    const auto value = text.value(section, key);
    return copyValue(value ? *value : std::string_view(def != nullptr ? def : ""), buffer, size);
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size,
                            LPCSTR file) {
    if (buffer == nullptr || size <= 0) return 0;
    try {
        return readProfile(section, key, def, buffer, size, file);
    } catch (...) {
        buffer[0] = '\0';
        return 0;
    }
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    try {
        return writeProfile(section, key, value, file) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

std::string settingsFolder() {
    try {
        if (const char* dir = std::getenv("NUVO_CONFIG_DIR"); dir != nullptr && *dir != '\0') {
            return dir;
        }
        // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
        if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
            return std::string(xdg) + "/nuvo";
        }
        const std::string home = homeFolder();
        return home.empty() ? std::string() : home + "/.config/nuvo";
    } catch (...) {
        return {};
    }
}

std::string profilePath(LPCSTR file) {
    try {
        std::string name;
        if (file == nullptr || *file == '\0' || !nativeName(file, name)) return {};
        if (name.find('/') != std::string::npos) return name;
        const std::string folder = settingsFolder();
        return folder.empty() ? std::string() : folder + "/" + name;
    } catch (...) {
        return {};
    }
}

}  // namespace platform
