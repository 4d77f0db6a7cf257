// A private folder for one fuzzing run, on a memory-backed file system where there is one (the
// settings store syncs every write, which on a disk would make each input slow), and removed
// when the run ends.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace nuvo::fuzz {

inline std::string& runFolder() {
    static std::string folder;
    return folder;
}

inline void removeRunFolder() {
    std::error_code ignored;
    if (!runFolder().empty()) std::filesystem::remove_all(runFolder(), ignored);
}

// `name` becomes part of the folder's name; the process exits when no folder can be made.
inline const std::string& makeRunFolder(const char* name) {
    std::string base = "/dev/shm";
    if (::access(base.c_str(), W_OK | X_OK) != 0) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::string pattern = base + "/nuvo-fuzz-" + name + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) ::_exit(1);
    runFolder() = pattern;
    std::atexit(removeRunFolder);
    return runFolder();
}

}  // namespace nuvo::fuzz
