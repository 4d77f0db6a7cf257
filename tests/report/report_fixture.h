// A private folder with a settings file and a call-history log, and `nuvo report` run on
// them in the test's own process, its outputs and standard error kept for the checks.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "report/report.h"
#include "tests/log_line.h"
#include "tests/test_folder.h"

namespace nuvo::test {

namespace fs = std::filesystem;

class ReportFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = test::freshTestFolder("nuvo-report");
        fs::create_directories(folder_);
        // The picture's window announces itself like any window of the program: in a folder
        // of the test's own, not in the user's.
        runtime_ = test::privateShortFolder("nuvo-rp");
        ::setenv("NUVO_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
        ::unsetenv("NUVO_RUNTIME_DIR");
        fs::remove_all(runtime_);
    }

    std::string path(const char* name) const { return (folder_ / name).string(); }

    void write(const char* name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    std::string read(const char* name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs `nuvo report` with the settings file and the log of the folder and the arguments
    // given; keeps standard error in stderr_.
    int run(std::vector<std::string> args) {
        std::vector<std::string> all = {"nuvo", "report", "--ini", path("NUVO.INI"), "--log",
                                        path("phone.txt")};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::testing::internal::CaptureStderr();
        const int code = reportMain(static_cast<int>(all.size()), argv.data());
        stderr_ = ::testing::internal::GetCapturedStderr();
        return code;
    }

    fs::path folder_;
    std::string runtime_;
    std::string stderr_;
};

}  // namespace nuvo::test
