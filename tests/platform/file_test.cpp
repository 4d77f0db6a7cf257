#include "platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class LogFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nuvo-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::string make(const std::string& name, const std::string& bytes) const {
        const fs::path path = root_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    static std::string read(HFILE file, UINT count) {
        std::string buffer(count, '\0');
        const UINT n = _lread(file, buffer.data(), count);
        if (n == static_cast<UINT>(HFILE_ERROR)) return "(error)";
        buffer.resize(n);
        return buffer;
    }

    fs::path root_;
};

// Two 65-byte records, as the terminal program writes them.
std::string record(char fill) {
    return std::string(63, fill) + "\r\n";
}

TEST_F(LogFile, RecordsAreReadInTurnAndShortAtTheEnd) {
    const HFILE file =
        _lopen(make("phone.txt", record('a') + record('b') + "tail").c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(read(file, 65), record('a'));
    EXPECT_EQ(read(file, 65), record('b'));
    EXPECT_EQ(read(file, 65), "tail");
    EXPECT_EQ(read(file, 65), "");
    EXPECT_EQ(_lclose(file), 0);
}

// The threads that read parts of a log at once read at offsets of one open file.
TEST_F(LogFile, AReadAtAnOffsetLeavesTheReadPositionAsItWas) {
    const HFILE file =
        _lopen(make("phone.txt", record('a') + record('b') + "tail").c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(read(file, 10), std::string(10, 'a'));
    std::string at(65, '\0');
    ASSERT_EQ(_lreadAt(file, 65, at.data(), 65), 65u);
    EXPECT_EQ(at, record('b'));
    EXPECT_EQ(_lreadAt(file, 128, at.data(), 65), 6u);  // short only at the end
    EXPECT_EQ(at.substr(0, 6), "\r\ntail");
    EXPECT_EQ(_lreadAt(file, 500, at.data(), 65), 0u);
    EXPECT_EQ(read(file, 55), record('a').substr(10));
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lreadAt(file, 0, at.data(), 65), static_cast<UINT>(HFILE_ERROR));
}

TEST_F(LogFile, SeekingBackFromTheCurrentPositionRereadsTheBytes) {
    // A 60-character line breaks the 65-byte rhythm; the reader steps back to just after its LF.
    const std::string shortLine = std::string(58, 's') + "\r\n";
    const HFILE file = _lopen(make("phone.txt", shortLine + record('a')).c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(read(file, 65).size(), 65u);
    EXPECT_EQ(_llseek(file, -5, FILE_CURRENT), 60);
    EXPECT_EQ(read(file, 65), record('a'));

    EXPECT_EQ(_llseek(file, 0, FILE_CURRENT), 125);
    EXPECT_EQ(_llseek(file, -10, FILE_END), 115);
    EXPECT_EQ(_llseek(file, 3, FILE_BEGIN), 3);
    EXPECT_EQ(read(file, 2), "ss");
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(LogFile, ASeekBeforeTheStartFailsAndLeavesThePosition) {
    const HFILE file = _lopen(make("phone.txt", record('a')).c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(_llseek(file, 10, FILE_BEGIN), 10);
    EXPECT_EQ(_llseek(file, -11, FILE_CURRENT), -1);
    EXPECT_EQ(_llseek(file, 0, 7), -1) << "an unknown origin";
    EXPECT_EQ(_llseek(file, 0, FILE_CURRENT), 10);
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(LogFile, OpeningFailsForWhatIsNotAReadableFile) {
    EXPECT_EQ(_lopen((root_ / "missing.txt").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(root_.c_str(), OF_READ), HFILE_ERROR) << "a folder";
    EXPECT_EQ(_lopen("", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(make("phone.txt", "x").c_str(), 1), HFILE_ERROR) << "not for reading";
    EXPECT_EQ(_lopen("\x83", OF_READ), HFILE_ERROR) << "no UTF-8 form";
}

TEST_F(LogFile, AShiftJisPathOpensTheFileOfTheSameNameInUtf8) {
    make("\xE9\x80\x9A\xE4\xBF\xA1.txt", "log");  // 通信.txt
    const std::string sjis = (root_ / "\x92\xCA\x90\x4D.txt").string();
    const HFILE file = _lopen(sjis.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(read(file, 10), "log");
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(LogFile, AClosedOrForeignHandleIsRefused) {
    const HFILE file = _lopen(make("phone.txt", "x").c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(read(file, 1), "(error)");
    EXPECT_EQ(_llseek(file, 0, FILE_BEGIN), -1);
    // Standard error was not opened here: closing it through a stale handle would be a fault.
    EXPECT_EQ(_lclose(STDERR_FILENO), HFILE_ERROR);
    EXPECT_NE(::fcntl(STDERR_FILENO, F_GETFD), -1);
}

// Only a regular file is a log. The path dialog lets the user type any path, and a FIFO would
// wait for a writer and a device would never end: each is refused at once. The alarm ends the
// test program instead of letting it hang, should an open block.
TEST_F(LogFile, WhatIsNotARegularFileIsRefusedAtOnce) {
    const fs::path fifo = root_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path linkToZero = root_ / "zero-link";
    fs::create_symlink("/dev/zero", linkToZero);
    const std::string paths[] = {fifo.string(), "/dev/zero", "/dev/urandom", "/dev/null",
                                 linkToZero.string(), root_.string()};
    ::alarm(20);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const HFILE file = _lopen(path.c_str(), OF_READ);
        EXPECT_EQ(file, HFILE_ERROR);
        if (file != HFILE_ERROR) _lclose(file);
    }
    ::alarm(0);

    // A link to a regular file is a regular file.
    const fs::path linkToLog = root_ / "log-link";
    fs::create_symlink(make("phone.txt", record('a')), linkToLog);
    const HFILE file = _lopen(linkToLog.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(read(file, 65), record('a'));
    EXPECT_EQ(_lclose(file), 0);
}

}  // namespace
}  // namespace platform
