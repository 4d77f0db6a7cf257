/*
 * Checks where the cache folder is looked for and how folders private to the user are made. The
 * first test drives cacheFolder through environment variables; the second makes real folders below
 * a test folder and reads their modes back.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/env_var.h"
#include "tests/test_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nuvo::test::EnvVar;

TEST(CacheFolder, ComesFromAnAbsoluteXdgCacheHomeElseTheHomeFolder) {
    const EnvVar xdg("XDG_CACHE_HOME");
    const EnvVar home("HOME");
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // A relative value is passed over just like an empty or unset one, as a folder built from it
    // would move with the working directory.
    const Case cases[] = {
        {"/var/cache/u", "/home/u", "/var/cache/u/nuvo"},
        {"relative", "/home/u", "/home/u/.cache/nuvo"},
        {"", "/home/u", "/home/u/.cache/nuvo"},
        {nullptr, "/home/u", "/home/u/.cache/nuvo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(cacheFolder(), c.folder);
    }
}

TEST(PrivateFolders, AreMadeOpenToTheUserOnlyAndFailBelowAFile) {
    const fs::path root = nuvo::test::freshTestFolder("nuvo-folders");
    fs::create_directories(root);
    const fs::path deep = root / "a" / "b" / "c";
    EXPECT_TRUE(makePrivateFolders(deep.string()));
    // The parents made on the way are checked too: closing the last folder alone would leave a and
    // b open.
    for (const fs::path& made : {root / "a", root / "a" / "b", deep}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        // The mask 0777 drops the file type bits from st_mode, leaving the permissions to compare.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    EXPECT_TRUE(makePrivateFolders(deep.string())) << "a folder that is there already";

    std::ofstream(root / "file") << "x";
    // An existing folder is a success, but an existing file at the same path is not, and nothing
    // can be made below it.
    EXPECT_FALSE(makePrivateFolders((root / "file").string()));
    EXPECT_FALSE(makePrivateFolders((root / "file" / "below").string()));
    EXPECT_FALSE(makePrivateFolders(""));
    fs::remove_all(root);
}

}  // namespace
}  // namespace platform
