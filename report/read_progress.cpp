/*
 * On a terminal, a background thread finds the log among this process's own open files, takes its
 * read offset from /proc and redraws one line on standard error. The path is resolved before the
 * thread starts and stays fixed, so done_ is the one member that changes while both threads run. A
 * failed lookup skips that redraw and leaves the reading alone.
 */
#include "report/read_progress.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nuvo::report {
namespace {

using namespace std::chrono_literals;

// The links under /proc/self/fd hold absolute paths with symbolic links resolved, so the log's
// path must take that form before the two can be compared. Empty when the path cannot be resolved.
std::string realPathOf(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// The read position and size of the first open file of this process whose path is `target`.
bool positionOf(const std::string& target, long long& position, long long& size) {
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr) return false;
    bool found = false;
    while (dirent* entry = ::readdir(fds)) {
        // Passes over "." and "..", which are no descriptors.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char path[PATH_MAX];
        // One byte is kept back because readlink writes no terminating zero.
        const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
        if (n <= 0) continue;
        path[n] = '\0';
        if (target != path) continue;
        const std::string info = std::string("/proc/self/fdinfo/") + entry->d_name;
        if (std::FILE* in = std::fopen(info.c_str(), "r")) {
            found = std::fscanf(in, "pos: %lld", &position) == 1;
            std::fclose(in);
        }
        struct stat st {};
        // If stat fails, size keeps the caller's 0, which progressLine shows as 0%.
        if (found && ::stat(path, &st) == 0) size = st.st_size;
        break;
    }
    ::closedir(fds);
    return found;
}

}  // namespace

std::string progressLine(const std::string& name, long long done, long long total) {
    // Rounds down: 29500000 of 65000000 gives 45. An empty or unknown size would divide by zero.
    const long long percent = total > 0 ? done * 100 / total : 0;
    char line[256];
    std::snprintf(line, sizeof line, "reading %s: %lld%% (%lld of %lld MB)", name.c_str(), percent,
                  done / 1000000, total / 1000000);
    return line;
}

ReadProgress::ReadProgress(const std::string& logPath) {
    if (::isatty(STDERR_FILENO) != 1) return;
    logPath_ = realPathOf(logPath);
    if (logPath_.empty()) return;
    watcher_ = std::thread([this] { watch(); });
}

ReadProgress::~ReadProgress() {
    done_ = true;
    // Nothing to join when the constructor returned early; a thread still joinable at its
    // destruction would end the program.
    if (watcher_.joinable()) watcher_.join();
}

void ReadProgress::watch() {
    const auto start = std::chrono::steady_clock::now();
    bool shown = false;
    const std::size_t slash = logPath_.rfind('/');
    const std::string name = logPath_.substr(slash == std::string::npos ? 0 : slash + 1);
    while (!done_) {
        std::this_thread::sleep_for(50ms);
        // done_ is read again after the sleep, so a reading that has just ended draws no further
        // line.
        if (done_ || std::chrono::steady_clock::now() - start < 1s) continue;
        long long position = 0, size = 0;
        if (!positionOf(logPath_, position, size)) continue;
        std::fprintf(stderr, "\r%s\033[K", progressLine(name, position, size).c_str());
        shown = true;
        std::this_thread::sleep_for(200ms);
    }
    if (shown) std::fputs("\r\033[K", stderr);
}

}  // namespace nuvo::report
