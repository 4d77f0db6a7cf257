// Folders of the running test's own below the temporary folder ($TMPDIR, else /tmp), which
// every test removes again: the suite runs with a temporary folder of its own and fails when
// anything is left in it. freshTestFolder's name holds the process and the test, so that test
// programs running at once never share one; the caller creates what it needs inside.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace nuvo::test {

// The test's name as a part of a file name: a case of a parameterised test ("name/case") would
// otherwise become a folder inside a folder, and the outer one would be left behind. Cut short,
// so that the paths of the files inside stay within what the program takes (a log path has at
// most 127 bytes); the process id keeps the folders of programs running at once apart.
inline std::string testNameForFiles() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '.';
    return name.substr(0, 40);
}

inline std::filesystem::path freshTestFolder(const std::string& prefix) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   (prefix + "-" + std::to_string(::getpid()) + "-" +
                                    testNameForFiles());
    std::filesystem::remove_all(folder);
    return folder;
}

// A new folder only the user may enter, for the sockets of the instance channel, whose paths
// are short: below the temporary folder when its path is short, else below /tmp. The caller
// removes it.
inline std::string privateShortFolder(const char* prefix) {
    const std::string temp = std::filesystem::temp_directory_path().string();
    std::string pattern = (temp.size() <= 40 ? temp : std::string("/tmp")) + "/" + prefix +
                          "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create " << pattern;
        return {};
    }
    return pattern;
}

// How many files and folders stand directly in `folder`.
inline int entriesIn(const std::filesystem::path& folder) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

}  // namespace nuvo::test
