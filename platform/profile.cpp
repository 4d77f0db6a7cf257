#include "platform/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/profile_text.h"
#include "platform/sjis.h"
#include "platform/staged_file.h"
#include "platform/temporary_files.h"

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

enum class ReadResult : unsigned char { Ok, Missing, Failed };

// Only a regular file is read. Anything else is refused before it is opened, since opening a
// FIFO waits for a writer and opening a device may act on it; O_NONBLOCK and the second check
// cover a file swapped in between.
ReadResult readWholeFile(const std::string& path, std::string& out, struct stat& info) {
    out.clear();
    if (::stat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) return ReadResult::Failed;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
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

std::string baseNameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

constexpr std::string_view kTempSuffix = "XXXXXX";

std::string tempPattern(const std::string& folder, const std::string& path) {
    return folder + "/." + baseNameOf(path) + "." + std::string(kTempSuffix);
}

bool isTempChar(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Removes the temporary files of `path` that writes killed before their rename left behind.
// Called under the folder lock, which every writer holds from creating its temporary file to
// renaming or removing it, so none of them belongs to a write still going on.
void removeLeftovers(int folderFd, const std::string& path) {
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    const std::string prefix = "." + baseNameOf(path) + ".";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() != prefix.size() + kTempSuffix.size() || !name.starts_with(prefix) ||
            !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         isTempChar)) {
            continue;
        }
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// Readers never lock, so the new text must appear all at once: it is written to a temporary
// file beside the old one and renamed over it. `old` gives the permission bits to keep.
bool replaceFile(int folderFd, const std::string& folder, const std::string& path,
                 std::string_view bytes, const struct stat* old) {
    std::string temp = tempPattern(folder, path);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const int slot = registerTemporary(temp.c_str());
    bool ok = (old == nullptr || ::fchmod(fd, old->st_mode & 07777) == 0) && writeWhole(fd, bytes) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    forgetTemporary(slot);
    if (!ok) return false;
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

// The file that `path` names once symbolic links are followed; the target of the last link
// need not exist. nullopt for a loop of links or a link that cannot be read.
std::optional<std::string> followLinks(std::string path, bool& linked) {
    linked = false;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        linked = true;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1,
                           '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : folderOf(path) + "/" + target;
    }
    return std::nullopt;
}

using Edit = ProfileEdits::Edit;

bool editAllowed(LPCSTR section, LPCSTR key, LPCSTR value) {
    if (section == nullptr || !profileSectionWritable(section)) return false;
    if (key != nullptr && !profileKeyWritable(key)) return false;
    return key == nullptr || value == nullptr || profileValueWritable(value);
}

Edit makeEdit(LPCSTR section, LPCSTR key, LPCSTR value) {
    Edit edit{std::string(profileTrim(section)), std::nullopt, std::nullopt};
    if (key != nullptr) {
        edit.key.emplace(profileTrim(key));
        if (value != nullptr) edit.value.emplace(value);
    }
    return edit;
}

// The text after the edits, each applied in turn; runs of values for one section are applied
// in one pass, so that many values cost about one copy of the file.
std::string applyEdits(std::string_view bytes, const std::vector<Edit>& edits) {
    std::string text(bytes);
    std::size_t i = 0;
    while (i < edits.size()) {
        const Edit& edit = edits[i];
        const ProfileText parsed(text);
        if (!edit.key) {
            text = parsed.withoutSection(edit.section);
            ++i;
            continue;
        }
        if (!edit.value) {
            text = parsed.withoutKey(edit.section, *edit.key);
            ++i;
            continue;
        }
        std::vector<ProfileText::KeyValue> run;
        for (; i < edits.size() && edits[i].key && edits[i].value &&
               profileNamesEqual(edits[i].section, edit.section);
             ++i) {
            run.emplace_back(*edits[i].key, *edits[i].value);
        }
        text = parsed.withValues(edit.section, run);
    }
    return text;
}

bool writeEdits(LPCSTR file, const std::vector<Edit>& edits) {
    if (file == nullptr) return false;
    const bool deleting = std::all_of(edits.begin(), edits.end(),
                                      [](const Edit& e) { return !e.key || !e.value; });

    const std::string named = profilePath(file);
    if (named.empty()) return false;
    // A profile kept elsewhere through a symbolic link is updated where it lives, and the
    // link stays. A link to a file not made yet gets it made, but no folders for it.
    bool linked = false;
    const std::optional<std::string> resolved = followLinks(named, linked);
    if (!resolved) return false;
    const std::string& path = *resolved;
    const std::string folder = folderOf(path);

    // The lock is taken on the folder: unlike the file, it is not replaced by the rename, so
    // every writer locks the same object, and no lock file is left beside the profile.
    Fd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd) {
        if (errno != ENOENT) return false;
        if (deleting) return true;  // nothing to delete where there is no folder
        if (linked || std::strchr(file, '/') != nullptr || !makeFolders(folder)) return false;
        folderFd.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folderFd) return false;
    }
    if (!lockExclusive(folderFd.get())) return false;
    removeLeftovers(folderFd.get(), path);

    std::string current;
    struct stat info {};
    const ReadResult read = readWholeFile(path, current, info);
    if (read == ReadResult::Failed) return false;
    if (read == ReadResult::Missing && deleting) return true;
    // Replacing the file by a rename would pass over its own write permission.
    if (read == ReadResult::Ok && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }

    const std::string next = applyEdits(current, edits);
    if (read == ReadResult::Ok && next == current) return true;
    return replaceFile(folderFd.get(), folder, path, next,
                       read == ReadResult::Ok ? &info : nullptr);
}

bool writeProfile(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!editAllowed(section, key, value)) return false;
    return writeEdits(file, {makeEdit(section, key, value)});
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

ProfileEdits::ProfileEdits(LPCSTR file) {
    try {
        if (file != nullptr) file_ = file;
        const std::string path = profilePath(file);
        struct stat info {};
        // As for single reads, an unreadable file reads as empty; its write will fail.
        if (path.empty() || readWholeFile(path, bytes_, info) != ReadResult::Ok) bytes_.clear();
    } catch (...) {
        bytes_.clear();
    }
}

ProfileEdits::ProfileEdits(LPCSTR file, std::string bytes) : bytes_(std::move(bytes)) {
    if (file != nullptr) file_ = file;
}

ProfileEdits::~ProfileEdits() = default;

const ProfileText& ProfileEdits::parsed() const {
    if (!parsed_) {
        parsed_ = std::make_unique<ProfileText>(bytes_);
        parsed_->buildIndex();
    }
    return *parsed_;
}

const ProfileEdits::Edit* ProfileEdits::lastEditOf(std::string_view section,
                                                   std::string_view key) const {
    const auto ofKey = lastEdit_.find(profileNameKey(section, key));
    const auto ofSection = lastEdit_.find(profileNameKey(section, {}));
    std::size_t last = edits_.size();
    if (ofKey != lastEdit_.end()) last = ofKey->second;
    if (ofSection != lastEdit_.end() && (last == edits_.size() || ofSection->second > last))
        last = ofSection->second;
    return last == edits_.size() ? nullptr : &edits_[last];
}

std::string ProfileEdits::editedText() const {
    return applyEdits(bytes_, edits_);
}

int ProfileEdits::GetString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer,
                            int size) const {
    if (buffer == nullptr || size <= 0) return 0;
    try {
        if (section == nullptr || key == nullptr) {
            const std::string text = editedText();
            const ProfileText parsed(text);
            return copyList(section == nullptr ? parsed.sectionNames() : parsed.keyNames(section),
                            buffer, size);
        }
        std::optional<std::string_view> value;
        if (const Edit* edit = lastEditOf(section, key)) {
            if (edit->value) value = profileValueAsRead(*edit->value);
        } else {
            value = parsed().value(section, key);
        }
        return copyValue(value ? *value : std::string_view(def != nullptr ? def : ""), buffer,
                         size);
    } catch (...) {
        buffer[0] = '\0';
        return 0;
    }
}

std::optional<std::string> ProfileEdits::writtenValue(LPCSTR section, LPCSTR key) const {
    if (section == nullptr || key == nullptr) return std::nullopt;
    if (const Edit* edit = lastEditOf(section, key)) {
        if (!edit->value) return std::nullopt;
        return std::string(profileTrim(*edit->value));
    }
    const auto value = parsed().writtenValue(section, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

BOOL ProfileEdits::WriteString(LPCSTR section, LPCSTR key, LPCSTR value) {
    try {
        if (!editAllowed(section, key, value)) return FALSE;
        Edit edit = makeEdit(section, key, value);
        // Keys are never empty, so the empty name stands for the section itself.
        lastEdit_[profileNameKey(edit.section, edit.key ? *edit.key : std::string_view())] =
            edits_.size();
        edits_.push_back(std::move(edit));
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL ProfileEdits::commit() {
    if (edits_.empty()) return TRUE;
    try {
        if (!writeEdits(file_.c_str(), edits_)) return FALSE;
        parsed_.reset();
        bytes_ = editedText();
        edits_.clear();
        lastEdit_.clear();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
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
