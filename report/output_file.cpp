/*
 * Splits outputs by what their path is when staged: regular or not yet existing paths go to a
 * staged temporary file, the rest keep their bytes in memory. Every output has to pass through
 * `stage` before the one `commit`, which empties `streams_` and then `files_`. Errors carry the
 * option and path, so the caller can print them as they are.
 */
#include "report/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace nuvo::report {
namespace {

std::string named(const std::string& option, const std::string& path) {
    return option + " " + (path.empty() ? std::string("standard output") : path);
}

}  // namespace

int OutputFiles::stage(const char* option, const std::string& path, std::string bytes,
                       std::string& error) {
    Output output{option, path, {}, {}};
    struct stat info {};
    // A path that `stat` cannot find falls through to the staged file, so a new target counts as a
    // file.
    if (path.empty() || (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))) {
        if (!path.empty() && S_ISDIR(info.st_mode)) {
            error = named(output.option, path) + ": " + std::strerror(EISDIR);
            return 0;
        }
        output.bytes = std::move(bytes);
        streams_.push_back(std::move(output));
        return 1;
    }
    std::string reason;
    if (!output.file.stage(path, bytes, reason)) {
        error = named(output.option, path) + ": " + reason;
        return 0;
    }
    files_.push_back(std::move(output));
    return 1;
}

// Into the stream as it is: opened without creating or truncating (a device or a pipe has
// nothing to truncate).
bool OutputFiles::writeStream(const Output& stream, std::string& error) const {
    const auto failed = [&](int reason) {
        error = named(stream.option, stream.path) + ": " + std::strerror(reason);
        return false;
    };
    if (stream.path.empty()) return platform::writeWhole(STDOUT_FILENO, stream.bytes) || failed(errno);

    constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
    struct stat info {};
    int fd = -1;
    if (::stat(stream.path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
        // Without a reader the open would wait in silence: it is tried without waiting first.
        fd = ::open(stream.path.c_str(), kFlags | O_NONBLOCK);
        // Back to blocking mode: otherwise a full pipe would fail the write with EAGAIN instead of
        // waiting for the reader.
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        } else if (errno == ENXIO) {
            std::fprintf(stderr, "nuvo report: %s: a FIFO; waiting for a reader\n",
                         named(stream.option, stream.path).c_str());
            std::fflush(stderr);
        } else {
            return failed(errno);
        }
    }
    // Skipped when the FIFO already opened above; otherwise this open may block until a reader
    // comes, and a signal during the wait only restarts it.
    while (fd < 0) {
        fd = ::open(stream.path.c_str(), kFlags);
        if (fd < 0 && errno != EINTR) return failed(errno);
    }
    const bool written = platform::writeWhole(fd, stream.bytes);
    // Saved before `close`, which may overwrite errno; a failed write is reported ahead of a
    // failed close.
    const int reason = errno;
    if (::close(fd) != 0 && written && errno != EINTR) return failed(errno);
    return written || failed(reason);
}

int OutputFiles::commit(std::string& error) {
    for (const Output& stream : streams_) {
        if (!writeStream(stream, error)) return 0;
    }
    streams_.clear();
    for (Output& output : files_) {
        std::string reason;
        if (!output.file.commit(reason)) {
            error = named(output.option, output.path) + ": " + reason;
            return 0;
        }
    }
    files_.clear();
    return 1;
}

}  // namespace nuvo::report
