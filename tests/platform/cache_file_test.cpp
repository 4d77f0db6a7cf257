#include "platform/cache_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/env_var.h"
#include "tests/test_folder.h"

namespace platform {
namespace {

using nuvo::test::EnvVar;

TEST(CacheFolder, ComesFromTheFirstUsableVariableElseTheHomeFolder) {
    const EnvVar nuvoCache("NUVO_CACHE_DIR");
    const EnvVar xdg("XDG_CACHE_HOME");
    const EnvVar home("HOME");
    struct Case {
        const char* nuvoCache;
        const char* xdg;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/srv/cache", "/var/cache/u", "/home/u", "/srv/cache"},
        {nullptr, "/var/cache/u", "/home/u", "/var/cache/u/nuvo"},
        {"", "/var/cache/u", "/home/u", "/var/cache/u/nuvo"},
        {nullptr, "relative", "/home/u", "/home/u/.cache/nuvo"},
        {nullptr, "", "/home/u", "/home/u/.cache/nuvo"},
        {nullptr, nullptr, "/home/u", "/home/u/.cache/nuvo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        nuvoCache.set(c.nuvoCache);
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(cacheFolder(), c.folder);
    }
}

// A cache folder of the test's own, with files of a given size and time of their last write.
class CacheHousekeeping : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(folder_); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // `name` of `bytes` bytes, last written `minutesAgo` minutes ago.
    std::string file(const std::string& name, double minutesAgo, std::size_t bytes = 10) const {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        const std::time_t at = std::time(nullptr) - static_cast<std::time_t>(minutesAgo * 60);
        const timespec times[2] = {{at, 0}, {at, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    const std::filesystem::path folder_ = nuvo::test::freshTestFolder("nuvo-cache-tidy");
};

using Names = std::vector<std::string>;

// The files just written stays; of the others the newest are kept within the count and the
// size, and the first that does not fit ends the keeping. Files of other kinds and names that
// are no cache file's stay whatever their age.
TEST_F(CacheHousekeeping, OfAKindTheFilesWrittenLastAreKeptWithinItsCountAndSize) {
    const std::string keep = file("index-00", 500);  // just written, though its clock says old
    for (int i = 1; i <= 6; ++i) file("index-0" + std::to_string(i), i * 10.0);
    file("font-a", 999);
    file("index", 999);
    file("index-x.bak", 999);
    file("notes.txt", 999);

    tidyCacheFiles(keep.c_str(), "index", 4, UINT64_MAX);
    EXPECT_EQ(names(), (Names{"font-a", "index", "index-00", "index-01", "index-02", "index-03",
                              "index-x.bak", "notes.txt"}));

    // 10 bytes each: 35 bytes hold the one written and two more. A newest one too large for
    // what is left ends the keeping: the older ones go with it.
    tidyCacheFiles(keep.c_str(), "index", 16, 35);
    EXPECT_EQ(names(), (Names{"font-a", "index", "index-00", "index-01", "index-02",
                              "index-x.bak", "notes.txt"}));
    file("index-04", 0, 30);
    tidyCacheFiles(keep.c_str(), "index", 16, 35);
    EXPECT_EQ(names(), (Names{"font-a", "index", "index-00", "index-x.bak", "notes.txt"}));
}

// A temporary of an interrupted write goes once it is old; a recent one, or an old one whose
// writer still holds its lock (a write in progress, however slow), stays.
TEST_F(CacheHousekeeping, ATemporaryIsRemovedOnceOldAndNoWriterHoldsIt) {
    const std::string keep = file("font-b", 0);
    file("font-a.Ab12Cd", kStaleTemporarySeconds / 60.0 + 1);
    file("font-c.x9Y8z7", kStaleTemporarySeconds / 60.0 - 1);
    const std::string held = file("font-d.QQQQQQ", 60);
    file("font-e.ab12", 60);      // no temporary's name
    file("other.Ab12Cd", 60);     // of no kind of this writer
    const int writer = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    tidyCacheFiles(keep.c_str(), "font", 16, UINT64_MAX);
    ::close(writer);
    EXPECT_EQ(names(), (Names{"font-b", "font-c.x9Y8z7", "font-d.QQQQQQ", "font-e.ab12",
                              "other.Ab12Cd"}));
}

// A file that the writer's rule calls stale goes, whatever its age; the others stay.
TEST_F(CacheHousekeeping, AFileTheWriterNoLongerReadsIsRemoved) {
    const std::string keep = file("font-a", 0);
    file("font-old", 1);
    file("font-new", 1);
    tidyCacheFiles(keep.c_str(), "font", 16, UINT64_MAX, [](const char* path) {
        return std::string_view(path).ends_with("/font-old");
    });
    EXPECT_EQ(names(), (Names{"font-a", "font-new"}));
}

}  // namespace
}  // namespace platform
