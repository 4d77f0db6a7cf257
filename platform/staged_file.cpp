/*
 * Writes new contents to a temporary file beside the target in stage, then renames it over the
 * target in commit. A non-empty temporary_ means that a staged file is waiting; discard removes
 * it, and runs at the start of stage, after a failure and in the destructor. slot_ ties that file
 * to the signal handler's registry for the same span.
 */
#include "platform/staged_file.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/temporary_files.h"

namespace platform {
namespace {

// The false becomes 0 in the int results of stage and commit.
bool fail(std::string& error, int code) {
    error = std::strerror(code);
    return false;
}

}  // namespace

bool writeWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // The descriptor is full: sleep without a time limit until it has room, then try again. An
        // interrupted poll also just leads to another write.
        pollfd room{fd, POLLOUT, 0};
        if (::poll(&room, 1, -1) < 0 && errno != EINTR) return false;
    }
    return true;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      slot_(std::exchange(other.slot_, -1)) {
    // A moved-from string may keep its text, and the old object's destructor would then unlink the
    // file that now belongs to this one.
    other.temporary_.clear();
}

StagedFile::~StagedFile() {
    discard();
}

void StagedFile::discard() noexcept {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    // Only after the unlink, so that a signal in between still finds the path. A slot of -1 is
    // ignored.
    forgetTemporary(slot_);
    slot_ = -1;
    temporary_.clear();
}

int StagedFile::stage(const std::string& path, std::string_view bytes, std::string& error) {
    discard();
    target_ = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) return fail(error, errno);
        target_ = resolved;
    }
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail(error, EISDIR);
    // Replacing the file by a rename would pass over its own write permission.
    if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(error, errno);
    mode_t mode = old.st_mode & 07777;
    if (!exists) {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022
        // the mode becomes 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // The same directory means the same file system, without which the rename would fail.
    std::string temporary = target_ + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, errno);
    temporary_ = temporary;
    slot_ = registerTemporary(temporary_.c_str());
    int reason = 0;
    // mkostemp creates the file as 0600, hence the fchmod. The fsync comes before any rename, so
    // the target's name is not given to data still unwritten.
    if (::fchmod(fd, mode) != 0 || !writeWhole(fd, bytes) || ::fsync(fd) != 0) reason = errno;
    if (::close(fd) != 0 && reason == 0) reason = errno;
    if (reason != 0) {
        discard();
        return fail(error, reason);
    }
    return 1;
}

int StagedFile::commit(std::string& error) {
    if (temporary_.empty()) return fail(error, ENOENT);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        // Saved first, because the unlink in discard may change errno.
        const int reason = errno;
        discard();
        return fail(error, reason);
    }
    temporary_.clear();  // in place: nothing left to remove
    forgetTemporary(slot_);
    slot_ = -1;
    return 1;
}

}  // namespace platform
