#include "report/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace nuvo::report {

OutputFiles::~OutputFiles() {
    for (const Staged& s : staged_)
        if (!s.temporary.empty()) ::unlink(s.temporary.c_str());
}

std::string OutputFiles::stagePath(const std::string& path, std::string& error) {
    std::string temporary = path + ".XXXXXX";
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
    staged_.push_back({temporary, path});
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
    for (std::size_t i = 0; i < staged_.size(); ++i) {
        if (std::rename(staged_[i].temporary.c_str(), staged_[i].target.c_str()) != 0) {
            error = staged_[i].target + ": " + std::strerror(errno);
            return 0;
        }
        staged_[i].temporary.clear();  // renamed: nothing left to remove
    }
    staged_.clear();
    return 1;
}

}  // namespace nuvo::report
