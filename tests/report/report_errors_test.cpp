// Every kind of failure of `nuvo report`: one line on standard error naming what and where,
// the exit code of its kind, no output file left behind, and the settings file untouched.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/gdi/png.h"
#include "records/version.h"
#include "report_fixture.h"

namespace nuvo::test {
namespace {

constexpr char kSettings[] =
    "[NUVO Env]\r\nStartDay=1\r\n[NUVO]\r\nNumofNet=2\r\nNetName00=ONE\r\nNetName01=TWO\r\n";

class ReportErrors : public ReportFolder {
  protected:
    void SetUp() override {
        ReportFolder::SetUp();
        write("NUVO.INI", kSettings);
        write("phone.txt", logLine("ONE", 1996, 4, 2, {10, 0, 0}, {10, 5, 0}));
    }
};

struct ErrorCase {
    std::vector<std::string> args;
    int exit;
    std::string message;  // a part of the line on standard error
};

TEST_F(ReportErrors, EachKindHasItsMessageAndExitCode) {
    const std::string none = path("none.txt");
    const ErrorCase cases[] = {
        {{"--mode", "fast"}, 2, "--mode: one of calls, access, time, count is expected, not \"fast\""},
        {{"--frobnicate"}, 2, "unknown argument \"--frobnicate\""},
        {{"--period", "1996-13"}, 2, "--period: a month in the form YYYY-MM"},
        {{"--period", "1996-03", "--back", "1"}, 2, "only one period at a time"},
        {{"--back", "-1"}, 2, "--back: a number of periods"},
        {{"--select", "64"}, 2, "--select: all, or slots 0 to 63"},
        {{"--select", "1,5"}, 2, "--select: slot 5 is not registered (the register holds 2 hosts)"},
        {{"--new-hosts", "ask"}, 2, "--new-hosts: skip or count"},
        {{"--alert=yes"}, 2, "--alert takes no value"},
        {{"--today", "1996-02-30"}, 2, "--today: a date in the form YYYY-MM-DD"},
        {{"--csv"}, 2, "--csv: a file name is missing"},
        {{"--log", none}, 3, "call-history log " + none + ": No such file or directory"},
        {{"--log", folder_.string()}, 3, "is a folder"},
        {{"--csv", folder_.string()}, 6, "--csv " + folder_.string() + ": Is a directory"},
        {{"--today", "2100-01-01"}, 2, "--today: a date in the form YYYY-MM-DD from 1900-01-01 to 2099-12-31"},
        {{"--period", "1996-05"}, 5, "period 1996-05: after the current period 1996-04"},
        {{"--back", "400"}, 5, "before 1970"},
    };
    for (const ErrorCase& c : cases) {
        std::vector<std::string> args = {"--today", "1996-04-10"};
        if (c.args[0] == "--today") args.clear();
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--json");
        args.push_back(path("out.json"));
        SCOPED_TRACE(c.message);
        EXPECT_EQ(run(args), c.exit) << stderr_;
        EXPECT_EQ(stderr_.rfind("nuvo report: ", 0), 0u) << stderr_;
        EXPECT_NE(stderr_.find(c.message), std::string::npos) << stderr_;
        EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
        EXPECT_FALSE(fs::exists(folder_ / "out.json"));
        EXPECT_EQ(read("NUVO.INI"), kSettings);
    }
}

TEST_F(ReportErrors, ASettingsFileThatIsMissingOrNoSettingsFileIsRefused) {
    using namespace std::string_literals;
    struct {
        bool present;
        std::string bytes;
        const char* message;
    } cases[] = {
        {false, "", "NUVO.INI: No such file or directory"},
        {true, "[NUVO Env]\r\nthis is a letter\r\n", "NUVO.INI: line 2 is not a section, a key or a comment"},
        {true, "[NUVO]\r\nNumofNet=1\0\r\n"s, "NUVO.INI: byte 18 is a NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fs::remove(folder_ / "NUVO.INI");
        if (c.present) write("NUVO.INI", c.bytes);
        EXPECT_EQ(run({"--today", "1996-04-10", "--json", path("out.json")}), 4);
        EXPECT_NE(stderr_.find(c.message), std::string::npos) << stderr_;
        EXPECT_FALSE(fs::exists(folder_ / "out.json"));
        if (c.present) {
            EXPECT_EQ(read("NUVO.INI"), c.bytes);
        }
    }
}

TEST_F(ReportErrors, AnUnreadableSettingsFileIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    fs::permissions(folder_ / "NUVO.INI", fs::perms::none);
    EXPECT_EQ(run({"--today", "1996-04-10"}), 4);
    EXPECT_NE(stderr_.find("NUVO.INI: Permission denied"), std::string::npos) << stderr_;
}

// One output that cannot be written means none is: the JSON that could be written is not left
// there either, nor any temporary file.
TEST_F(ReportErrors, AnOutputThatCannotBeWrittenLeavesNoFileAtAll) {
    const std::string blocked = path("no-such-folder/out.csv");
    EXPECT_EQ(run({"--today", "1996-04-10", "--json", path("out.json"), "--csv", blocked}), 6);
    EXPECT_NE(stderr_.find("nuvo report: --csv " + blocked + ": No such file or directory"),
              std::string::npos)
        << stderr_;
    EXPECT_EQ(entriesIn(folder_), 2) << "only the settings file and the log";
    EXPECT_EQ(read("NUVO.INI"), kSettings);
}

// --png writes the picture or the report fails: never a success without the file.
TEST_F(ReportErrors, APictureIsWrittenWholeOrTheReportFailsWithNoFileLeft) {
    ASSERT_EQ(run({"--today", "1996-04-10", "--png", path("window.png")}), 0) << stderr_;
    platform::PngPixels picture;
    std::string error;
    ASSERT_EQ(platform::readPng(path("window.png").c_str(), picture, error), 1) << error;
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 340);
    fs::remove(folder_ / "window.png");

    const std::string blocked = path("no-such-folder/window.png");
    EXPECT_EQ(run({"--today", "1996-04-10", "--csv", path("out.csv"), "--png", blocked}), 6);
    EXPECT_NE(stderr_.find("nuvo report: --png " + blocked + ": No such file or directory"),
              std::string::npos)
        << stderr_;
    EXPECT_EQ(entriesIn(folder_), 2) << "only the settings file and the log";
    EXPECT_EQ(read("NUVO.INI"), kSettings);
}

// An output is never one of the files the report reads, nor the file of another output: a
// mistyped name must not replace the settings file or the log with a report.
TEST_F(ReportErrors, AnOutputThatNamesAnInputOrAnotherOutputIsRefusedAndNothingIsWritten) {
    const std::string settings = "[NUVO Env]\r\nReadBak=1\r\n[NUVO]\r\nNumofNet=1\r\nNetName00=ONE\r\n";
    write("NUVO.INI", settings);
    const std::string log = read("phone.txt");
    const std::string backup = logLine("ONE", 1996, 3, 30, {10, 0, 0}, {10, 5, 0});
    write("phone.bak", backup);
    fs::create_symlink(folder_ / "NUVO.INI", folder_ / "settings-link");
    const std::string twice = path("twice.out");
    const ErrorCase cases[] = {
        {{"--json", path("NUVO.INI")}, 2, "--json " + path("NUVO.INI") + ": is the settings file"},
        {{"--csv", path("settings-link")}, 2, "is the settings file"},
        {{"--png", (folder_ / "." / "phone.txt").string()}, 2, "is the call-history log"},
        {{"--csv", path("phone.bak")}, 2, "is the previous log"},
        {{"--json", twice, "--csv", twice}, 2, "--csv " + twice + ": is also the output of --json"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--today", "1996-04-10"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(args), c.exit) << stderr_;
        EXPECT_NE(stderr_.find(c.message), std::string::npos) << stderr_;
        EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
        EXPECT_EQ(read("NUVO.INI"), settings);
        EXPECT_EQ(read("phone.txt"), log);
        EXPECT_EQ(read("phone.bak"), backup);
        EXPECT_FALSE(fs::exists(twice));
        EXPECT_EQ(entriesIn(folder_), 4) << "the settings file, its link and the two logs only";
    }
}

// Paths are the system's bytes, which need not be UTF-8; the JSON still comes out, with the
// bytes it cannot carry replaced, rather than the program ending on them.
TEST_F(ReportErrors, AFolderNameThatIsNotUtf8StillGivesTheJson) {
    const fs::path odd = folder_ / "caf\xE9";
    fs::create_directories(odd);
    fs::copy_file(folder_ / "NUVO.INI", odd / "NUVO.INI");
    fs::copy_file(folder_ / "NUVO.INI", odd / "other.ini");
    for (const char* name : {"NUVO.INI", "other.ini"}) {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStdout();
        const int code = run({"--today", "1996-04-10", "--ini", (odd / name).string()});
        const std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(code, 0) << stderr_;
        const auto json = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(json.is_discarded());
        EXPECT_EQ(json["settingsFile"]["path"], (folder_ / "caf\xEF\xBF\xBD").string() + "/" + name);
        EXPECT_EQ(json["totals"]["countTotal"], 1);
    }
}

TEST_F(ReportErrors, HelpListsTheExitCodesAndVersionNamesTheProgram) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--help"}), 0);
    const std::string help = ::testing::internal::GetCapturedStdout();
    for (const char* line : {"  2  bad arguments", "  3  the call-history log", "  4  the settings file",
                             "  5  no such period", "  6  an output file", "  8  with --alert",
                             "--new-hosts skip|count", "--alert"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), nuvo::kVersionLine);
}

// What is not a regular file is written into, never replaced: renaming over /dev/null or a
// FIFO would put a plain file in place of the device or the pipe (as root, even in /dev).
TEST_F(ReportErrors, AStreamTargetIsWrittenIntoAndStaysWhatItWas) {
    // A private null device, so that a fault here cannot replace the machine's /dev/null.
    const std::string device = path("null");
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_EQ(run({"--today", "1996-04-10", "--csv", device, "--json", device}), 0)
            << stderr_;
        struct stat after {};
        ASSERT_EQ(::stat(device.c_str(), &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        EXPECT_EQ(after.st_rdev, makedev(1, 3));
    }

    const std::string fifo = path("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        received = all.str();
    });
    EXPECT_EQ(run({"--today", "1996-04-10", "--csv", fifo}), 0) << stderr_;
    reader.join();
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(run({"--today", "1996-04-10", "--csv", path("plain.csv")}), 0) << stderr_;
    EXPECT_EQ(received, read("plain.csv"));
}

TEST_F(ReportErrors, ALinkIsWrittenThroughAndADanglingLinkIsRefused) {
    write("real.csv", "old");
    fs::create_symlink(folder_ / "real.csv", folder_ / "link.csv");
    ASSERT_EQ(run({"--today", "1996-04-10", "--csv", path("link.csv")}), 0) << stderr_;
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.csv"));
    EXPECT_NE(read("real.csv"), "old");
    EXPECT_EQ(read("real.csv"), read("link.csv"));

    fs::create_symlink(folder_ / "nowhere" / "x.csv", folder_ / "dangling.csv");
    EXPECT_EQ(run({"--today", "1996-04-10", "--csv", path("dangling.csv")}), 6);
    EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.csv"));
    EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
}

}  // namespace
}  // namespace nuvo::test
