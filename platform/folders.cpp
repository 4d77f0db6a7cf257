/*
 * Finds the user's folders and creates them on request. An empty string stands for "no folder" all
 * the way through: homeFolder returns it, baseDirectoryFolder and cacheFolder pass it on, and
 * makePrivateFolders refuses it.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        // The name points into `buffer`, so it must become a string before this function returns.
        return found->pw_dir;
    }
    return {};
}

std::string baseDirectoryFolder(const char* variable, const char* belowHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return std::string(value) + "/nuvo";
    }
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/" + belowHome + "/nuvo";
}

std::string cacheFolder() {
    try {
        return baseDirectoryFolder("XDG_CACHE_HOME", ".cache");
    } catch (...) {
        return {};
    }
}

bool makePrivateFolders(const std::string& folder) {
    if (folder.empty()) return false;
    try {
        // Searching from 1 skips a leading slash: /a/b gives /a, then /a/b.
        for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
            const std::string part = folder.substr(0, end);
            // EEXIST also covers a plain file of that name, hence the final stat. Folders already
            // there keep their mode.
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
            if (end == std::string::npos) break;
        }
    } catch (...) {
        return false;
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
