#include "report/output_file.h"

#include "report/interrupt_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace nuvo::report {
namespace {

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return (folder != nullptr && folder[0] == '/') ? folder : "/tmp";
}

// Copies the staged bytes into a stream target, which is opened as it is (no creation, no
// truncation: a device or a pipe has nothing to truncate).
bool copyInto(const std::string& from, const std::string& to, std::string& reason) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (out < 0) {
        reason = std::strerror(errno);
        ::close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    if (!ok) reason = std::strerror(errno);
    ::close(in);
    if (::close(out) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    return ok;
}

}  // namespace

OutputFiles::~OutputFiles() {
    for (const Staged& s : staged_) {
        if (!s.temporary.empty()) ::unlink(s.temporary.c_str());
        forgetCleanup(s.cleanup);
    }
}

std::string OutputFiles::stagePath(const std::string& path, std::string& error) {
    Staged staged{{}, path, path, false};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) {
            error = path + ": " + std::strerror(EISDIR);
            return {};
        }
        staged.stream = true;
    } else if (struct stat link {}; ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // Through the link to the file it names; a dangling link is refused rather than
        // replaced by a file of its own name.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            error = path + ": " + std::strerror(errno);
            return {};
        }
        staged.target = resolved;
    }

    std::string temporary =
        (staged.stream ? temporaryFolder() + "/nuvo-report" : staged.target) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return {};
    }
    // An output is an ordinary file, readable as the user's umask allows.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    staged.temporary = temporary;
    staged.cleanup = removeOnInterrupt(temporary.c_str());
    staged_.push_back(staged);
    return temporary;
}

int OutputFiles::stage(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temporary = stagePath(path, error);
    if (temporary.empty()) return 0;
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        error = path + ": " + std::strerror(errno);
        return 0;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const int savedErrno = errno;
    if (std::fclose(out) != 0 || !written) {
        error = path + ": " + std::strerror(written ? errno : savedErrno);
        return 0;
    }
    return 1;
}

int OutputFiles::commit(std::string& error) {
    for (Staged& s : staged_) {
        if (s.stream) {
            std::string reason;
            if (!copyInto(s.temporary, s.target, reason)) {
                error = s.named + ": " + reason;
                return 0;
            }
            ::unlink(s.temporary.c_str());
        } else if (std::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
            error = s.named + ": " + std::strerror(errno);
            return 0;
        }
        s.temporary.clear();  // in place: nothing left to remove
        forgetCleanup(s.cleanup);
        s.cleanup = -1;
    }
    staged_.clear();
    return 1;
}

}  // namespace nuvo::report
