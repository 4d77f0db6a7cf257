// A folder of the running test's own below the temporary folder. Its name holds the process
// and the test, so that test programs running at once never share one; what an interrupted
// earlier run left there is removed. The caller creates what it needs inside.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace nuvo::test {

inline std::filesystem::path freshTestFolder(const std::string& prefix) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (prefix + "-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    return folder;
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
