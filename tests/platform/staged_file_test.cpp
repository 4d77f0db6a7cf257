// Files replaced whole or not at all, and the registry of temporary files that a signal ending
// the process removes.
#include "platform/staged_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "platform/temporary_files.h"
#include "tests/dies_of.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nuvo::test::diesOf;

// Gives each test a folder of its own, so names() lists exactly what the test and the code under
// test left there, temporary files included.
class StagedFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so the pattern has to be a writable string and
        // holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "nuvo-staged-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Deleting entries needs write and search permission on the folder, so the owner's bits
        // are added before the removal. The error code keeps both calls from throwing.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    std::string path(const char* name) const { return (folder_ / name).string(); }
    void write(const char* name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_))
            found.insert(entry.path().filename().string());
        return found;
    }
    static unsigned modeOf(const std::string& file) {
        // The mask drops the file type and keeps the permission bits with setuid, setgid and
        // sticky. A file that cannot be examined yields 0.
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
    }

    fs::path folder_;
};

TEST_F(StagedFolder, ANewFileAppearsWholeOnCommitWithTheModeTheUmaskAllows) {
    // A mask of 027 takes the group's write bit and all bits of others from 0666, which leaves the
    // 0640 expected below.
    const mode_t saved = ::umask(027);
    {
        StagedFile file;
        std::string error;
        ASSERT_EQ(file.stage(path("new.txt"), "whole", error), 1) << error;
        EXPECT_FALSE(fs::exists(folder_ / "new.txt")) << "in place before the commit";
        // The one name is the temporary file: staging puts it in the target's own folder, under
        // another name.
        EXPECT_EQ(names().size(), 1u);
        ASSERT_EQ(file.commit(error), 1) << error;
    }
    ::umask(saved);
    EXPECT_EQ(read(path("new.txt")), "whole");
    EXPECT_EQ(modeOf(path("new.txt")), 0640u);
    EXPECT_EQ(names(), (std::set<std::string>{"new.txt"}));
}

TEST_F(StagedFolder, AReplacedFileKeepsItsModeAndALinkIsWrittenThrough) {
    write("old.txt", "old");
    // 0604 is a mode that the common masks 022 and 027 would not produce for a new file, so
    // finding it afterwards shows that it was carried over.
    fs::permissions(folder_ / "old.txt", static_cast<fs::perms>(0604));
    fs::create_symlink(folder_ / "old.txt", folder_ / "link.txt");
    StagedFile file;
    std::string error;
    ASSERT_EQ(file.stage(path("link.txt"), "new", error), 1) << error;
    ASSERT_EQ(file.commit(error), 1) << error;
    // Renaming the temporary file onto the link's own name would have turned the link into a plain
    // file and left old.txt unchanged.
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
    EXPECT_EQ(read(path("old.txt")), "new");
    EXPECT_EQ(modeOf(path("old.txt")), 0604u);
    EXPECT_EQ(names(), (std::set<std::string>{"old.txt", "link.txt"}));
}

// What cannot be replaced is refused with the system's reason, and nothing is left.
TEST_F(StagedFolder, WhatCannotBeReplacedIsRefusedAndLeavesNothing) {
    fs::create_directories(folder_ / "taken");
    // The link points into a folder that does not exist, so nothing can be created through it
    // either.
    fs::create_symlink(folder_ / "nowhere" / "x", folder_ / "dangling");
    write("kept.txt", "kept");
    const struct {
        std::string target;
        const char* reason;
    } cases[] = {
        {path("taken"), "Is a directory"},
        {path("dangling"), "No such file or directory"},
        {path("no-such-folder/x"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        StagedFile file;
        std::string error;
        EXPECT_EQ(file.stage(c.target, "x", error), 0);
        EXPECT_EQ(error, c.reason);
        // Looked at after each case, so a leftover is reported with the target that caused it.
        EXPECT_EQ(names(), (std::set<std::string>{"taken", "dangling", "kept.txt"}));
    }
    // Staged, then abandoned: the old file stays, the temporary one goes.
    {
        // The block ends without a commit, so it is the destructor that has to remove the staged
        // file.
        StagedFile file;
        std::string error;
        ASSERT_EQ(file.stage(path("kept.txt"), "new", error), 1) << error;
    }
    EXPECT_EQ(read(path("kept.txt")), "kept");
    EXPECT_EQ(names(), (std::set<std::string>{"taken", "dangling", "kept.txt"}));
}

TEST_F(StagedFolder, AFileTheUserMayNotWriteIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    write("protected.txt", "mine");
    fs::permissions(folder_ / "protected.txt", static_cast<fs::perms>(0444));
    StagedFile file;
    std::string error;
    // A rename asks for permission on the folder, not on the file it replaces, so the system alone
    // would let this read-only file be replaced. The refusal has to come from stage itself, before
    // the commit.
    EXPECT_EQ(file.stage(path("protected.txt"), "new", error), 0);
    EXPECT_EQ(error, "Permission denied");
    EXPECT_EQ(read(path("protected.txt")), "mine");
    EXPECT_EQ(names().size(), 1u);
}

TEST_F(StagedFolder, ASignalThatEndsTheProcessTakesTheTemporaryFilesAlong) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU, SIGALRM}) {
        SCOPED_TRACE(strsignal(signal));
        // The callback prepares the files in the process that the signal ends, while the test goes
        // on and inspects the folder they share. A true result means that the signal did end that
        // process.
        EXPECT_TRUE(diesOf(signal, [&] {
            write("temporary", "x");
            registerTemporary(path("temporary").c_str());
            // Being static, it is not destroyed when the callback returns. A local object would
            // remove its temporary file in its destructor, and the signal would find nothing left
            // to clean up.
            static StagedFile staged;  // alive when the signal comes
            std::string error;
            staged.stage(path("target"), "x", error);
        }));
        // Both the file registered by hand and the one StagedFile made must be gone; "target"
        // never appears because nothing was committed.
        EXPECT_EQ(names(), std::set<std::string>());
    }
}

TEST_F(StagedFolder, AFileForgottenOrASignalTheProgramIgnoresLeavesTheFile) {
    EXPECT_TRUE(diesOf(SIGTERM, [&] {
        write("forgotten", "x");
        // registerTemporary returns what forgetTemporary needs to take the file off the registry
        // again. After that the file survives a signal that ends the process.
        forgetTemporary(registerTemporary(path("forgotten").c_str()));
    }));
    // With the signal ignored the process lives on, hence the false result, and its registered
    // files must stay because it may still need them.
    EXPECT_FALSE(diesOf(SIGPIPE, [&] {
        ::signal(SIGPIPE, SIG_IGN);
        write("ignored", "x");
        registerTemporary(path("ignored").c_str());
    }));
    EXPECT_EQ(names(), (std::set<std::string>{"forgotten", "ignored"}));
}

}  // namespace
}  // namespace platform
