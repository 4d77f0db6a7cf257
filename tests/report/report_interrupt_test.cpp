// A report ended by a signal leaves none of its staged outputs behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/temporary_files.h"
#include "report/output_file.h"
#include "tests/dies_of.h"
#include "tests/test_folder.h"

namespace nuvo::report {
namespace {

namespace fs = std::filesystem;
using test::diesOf;

// Each test stages outputs inside a block that diesOf ends with a signal, then inspects what is
// left in a folder made afresh for the test. Staged files must be gone, while committed outputs
// and forgotten temporaries must remain.
class ReportInterrupt : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = test::freshTestFolder("nuvo-interrupt");
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    int entries() const { return test::entriesIn(folder_); }

    fs::path folder_;
};

TEST_F(ReportInterrupt, StagedOutputsAreRemovedWhenASignalEndsTheReport) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string target = (folder_ / "out.json").string();
        EXPECT_TRUE(diesOf(signal, [&] {
            // A plain local would be destroyed when the lambda returns; a static one outlives that
            // return.
            static OutputFiles files;  // alive when the signal comes, as in a running report
            std::string error;
            // A failed ASSERT returns from the lambda only, so the checks after diesOf still run.
            ASSERT_EQ(files.stage("--json", target, "{}", error), 1) << error;
            ASSERT_EQ(files.stage("--png", (folder_ / "out.png").string(), "png", error), 1);
        }));
        // Zero rules out the targets as well as temporaries, and gives the next signal an empty
        // folder.
        EXPECT_EQ(entries(), 0);
    }
}

TEST_F(ReportInterrupt, WhatWasPutInPlaceOrForgottenStays) {
    const std::string target = (folder_ / "out.csv").string();
    const fs::path kept = folder_ / "kept.txt";
    EXPECT_TRUE(diesOf(SIGTERM, [&] {
        static OutputFiles files;
        std::string error;
        ASSERT_EQ(files.stage("--csv", target, "a,b\n", error), 1);
        ASSERT_EQ(files.commit(error), 1);
        std::ofstream(kept) << "x";
        // Registered and forgotten at once, so the signal finds kept.txt no longer listed for
        // removal.
        platform::forgetTemporary(platform::registerTemporary(kept.c_str()));
    }));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(fs::exists(kept));
    // Exactly out.csv and kept.txt; a third entry would be a staging leftover.
    EXPECT_EQ(entries(), 2);
}

}  // namespace
}  // namespace nuvo::report
