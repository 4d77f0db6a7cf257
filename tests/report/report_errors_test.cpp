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

using nlohmann::json;

// Registers two hosts, in slots 0 and 1. That is why "--select 1,5" fails at slot 5 and "0-2" at
// slot 2. The text is compared byte for byte after a failed run, so its CRLF line ends count too.
constexpr char kSettings[] =
    "[NUVO Env]\r\nStartDay=1\r\n[NUVO]\r\nNumofNet=2\r\nNetName00=ONE\r\nNetName01=TWO\r\n";

// A test starts with two files in its folder, the settings and the log. The entriesIn counts below
// build on that number, so another file written in SetUp would change them.
class ReportErrors : public ReportFolder {
  protected:
    void SetUp() override {
        ReportFolder::SetUp();
        write("NUVO.INI", kSettings);
        // One call to ONE on 2 April 1996, from 10:00:00 to 10:05:00. It lies in the period
        // 1996-04 that the tests' usual today, 1996-04-10, falls in, hence the countTotal of 1
        // checked further down.
        write("phone.txt", logLine("ONE", 1996, 4, 2, {10, 0, 0}, {10, 5, 0}));
    }
};

// One refused command line: the arguments that differ from the usual ones, and what the program
// must answer.
struct ErrorCase {
    // Must not be empty in EachKindHasItsMessageAndExitCode, which looks at the first argument to
    // see whether the case brings its own --today.
    std::vector<std::string> args;
    int exit;
    std::string message;  // a part of the line on standard error
};

TEST_F(ReportErrors, EachKindHasItsMessageAndExitCode) {
    // No file of this name is made. It stands for a missing log under --log, and for an ordinary
    // output name where the arguments are refused for another reason.
    const std::string none = path("none.txt");
    // With today at 1996-04-10 the current period is 1996-04, so 1996-05 is refused as later.
    // Going back 400 months is 33 years and 4 months, which ends at December 1962, before 1970.
    const ErrorCase cases[] = {
        {{"--mode", "fast"}, 2, "--mode: one of calls, access, time, count is expected, not \"fast\""},
        {{"--frobnicate"}, 2, "unknown argument \"--frobnicate\""},
        {{"--mode", "fast\n\x1b[2J"}, 2, "not \"fast\\x0A\\x1B[2J\""},  // one line, no escape
        {{"--period", "1996-13"}, 2, "--period: a month in the form YYYY-MM"},
        {{"--period", "1996-00"}, 2, "--period: a month in the form YYYY-MM is expected, not \"1996-00\""},
        {{"--period", "1996-03", "--back", "1"}, 2, "only one period at a time"},
        {{"--back", "-1"}, 2, "--back: a number of periods"},
        {{"--select", "64"}, 2, "--select: all, or slots 0 to 63"},
        {{"--select", "1,5"}, 2, "--select: slot 5 is not registered (the register holds 2 hosts)"},
        {{"--select", "0-2"}, 2, "--select: slot 2 is not registered (the register holds 2 hosts)"},
        {{"--new-hosts", "ask"}, 2, "--new-hosts: skip or count"},
        {{"--alert=yes"}, 2, "--alert takes no value"},
        {{"--calls=all"}, 2, "--calls takes no value"},
        {{"--calls", "--plans", "--csv", none}, 2, "--csv holds one table: the calls of --calls"},
        {{"--today", "1996-02-30"}, 2, "--today: a date in the form YYYY-MM-DD"},
        {{"--csv"}, 2, "--csv: a file name is missing"},
        {{"--log", none}, 3, "call-history log " + none + ": No such file or directory"},
        {{"--log", folder_.string()}, 3, "is a folder"},
        {{"--csv", folder_.string()}, 6, "--csv " + folder_.string() + ": Is a directory"},
        {{"--today", "2100-01-01"}, 2, "--today: a date in the form YYYY-MM-DD from 1900-01-01 to 2099-12-31"},
        {{"--period", "1996-05"}, 5, "period 1996-05: after the current period 1996-04"},
        {{"--back", "400"}, 5, "before 1970"},
        {{"--period", "1969-12"}, 5, "period 1969-12: before 1970, which the calendar does not cover"},
    };
    for (const ErrorCase& c : cases) {
        std::vector<std::string> args = {"--today", "1996-04-10"};
        // A case that tests --today itself must hold that option once, so the default date is
        // dropped instead of being put before it.
        if (c.args[0] == "--today") args.clear();
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A writable JSON output is asked for in each case, so that the check for out.json below
        // means something: the file would be there had the report gone through. After the bare
        // "--csv" case it also shows that a following option is not taken as the file name.
        args.push_back("--json");
        args.push_back(path("out.json"));
        SCOPED_TRACE(c.message);
        EXPECT_EQ(run(args), c.exit) << stderr_;
        // rfind with position 0 can match only at the start, so this tests the prefix of the
        // message.
        EXPECT_EQ(stderr_.rfind("nuvo report: ", 0), 0u) << stderr_;
        EXPECT_NE(stderr_.find(c.message), std::string::npos) << stderr_;
        // Exactly one line end: the mode "fast\n\x1b[2J" would give a second one if its line feed
        // were printed as it is and not as \x0A.
        EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
        EXPECT_FALSE(fs::exists(folder_ / "out.json"));
        EXPECT_EQ(read("NUVO.INI"), kSettings);
    }
}

// Exit code 4 for a settings file that is absent, malformed or binary. The absent file is an error
// here, while the program's own settings file may be absent, as the next test shows.
TEST_F(ReportErrors, ASettingsFileThatIsMissingOrNoSettingsFileIsRefused) {
    using namespace std::string_literals;
    // The s suffix on the last case keeps the NUL inside the string; a plain literal would be cut
    // there. Its offset counts from 0: "[NUVO]" and its line end take 8 bytes, "NumofNet=1" takes
    // 10, so the NUL is byte 18.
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
        // SetUp has already written a good file; without this the first case would find it.
        fs::remove(folder_ / "NUVO.INI");
        if (c.present) write("NUVO.INI", c.bytes);
        EXPECT_EQ(run({"--today", "1996-04-10", "--json", path("out.json")}), 4);
        EXPECT_NE(stderr_.find(c.message), std::string::npos) << stderr_;
        EXPECT_FALSE(fs::exists(folder_ / "out.json"));
        if (c.present) {
            // A refused file is left as it was, not repaired or rewritten with defaults.
            EXPECT_EQ(read("NUVO.INI"), c.bytes);
        }
    }
}

// Only "no such file" means that the program's own settings file is missing, and a report
// with every default: a file that is there but cannot be reached is refused as unreadable.
TEST_F(ReportErrors, TheProgramsOwnSettingsFileIsMissingOnlyWhenThereIsNoSuchFile) {
    const fs::path settings = folder_ / "settings";
    fs::create_directories(settings);
    // Runs the full command line given here, with no settings file named in it, so that the one in
    // NUVO_CONFIG_DIR is looked up. The variable belongs to the whole process and is cleared
    // before returning, so that later tests do not inherit it.
    const auto runOwn = [&] {
        ::setenv("NUVO_CONFIG_DIR", settings.c_str(), 1);
        const int code = runExactly({"nuvo", "report", "--today", "1996-04-10", "--log",
                                     path("phone.txt"), "--json", path("out.json")});
        ::unsetenv("NUVO_CONFIG_DIR");
        return code;
    };
    // The folder exists but is still empty: this is the plain "no such file" case, and it
    // succeeds.
    EXPECT_EQ(runOwn(), 0) << stderr_;
    EXPECT_EQ(json::parse(read("out.json"))["hosts"].size(), 0u) << "no register without a file";
    // Cleared away so that the check after the second run speaks of that run alone.
    fs::remove(folder_ / "out.json");

    // Two links that point at each other, their targets relative to the settings folder. Following
    // NUVO.INI fails with ELOOP, not ENOENT, though no file can be opened in either case.
    fs::create_symlink("loop-b", settings / "NUVO.INI");
    fs::create_symlink("NUVO.INI", settings / "loop-b");
    EXPECT_EQ(runOwn(), 4);
    EXPECT_NE(stderr_.find("settings file " + (settings / "NUVO.INI").string() +
                           ": Too many levels of symbolic links"),
              std::string::npos)
        << stderr_;
    EXPECT_FALSE(fs::exists(folder_ / "out.json"));
}

TEST_F(ReportErrors, ASettingsFolderTheUserMayNotEnterIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    const fs::path settings = folder_ / "settings";
    fs::create_directories(settings);
    // Copied while the folder can still be entered. The file is really there, so reporting it as
    // missing and going on with defaults would be wrong.
    fs::copy_file(folder_ / "NUVO.INI", settings / "NUVO.INI");
    // Without search permission on the folder even looking up the file fails with EACCES.
    fs::permissions(settings, fs::perms::none);
    ::setenv("NUVO_CONFIG_DIR", settings.c_str(), 1);
    const int code = runExactly({"nuvo", "report", "--today", "1996-04-10", "--log",
                                 path("phone.txt"), "--json", path("out.json")});
    ::unsetenv("NUVO_CONFIG_DIR");
    // Given back before the checks, so that whatever they do, the folder can be entered and
    // emptied again.
    fs::permissions(settings, fs::perms::owner_all);
    EXPECT_EQ(code, 4);
    EXPECT_NE(stderr_.find("NUVO.INI: Permission denied"), std::string::npos) << stderr_;
    EXPECT_FALSE(fs::exists(folder_ / "out.json"));
}

// Here the folder can be entered and the file is found; it is opening the file that fails, unlike
// in the test before.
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
    // Counting entries catches a leftover temporary file whatever its name, which a check for
    // out.json alone would miss.
    EXPECT_EQ(entriesIn(folder_), 2) << "only the settings file and the log";
    EXPECT_EQ(read("NUVO.INI"), kSettings);
}

// A stream that cannot take its output fails the report before any file is put in place:
// the outputs are committed together or not at all.
TEST_F(ReportErrors, AFailedWriteIntoAStreamPutsNoOtherOutputInPlace) {
    std::string full = path("full");
    // Device 1,7 is the full device on Linux: it can be opened, but writes to it fail with ENOSPC.
    // Making a node takes privileges, so an ordinary user falls back to the system's own.
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) full = "/dev/full";
    struct stat info {};
    if (::stat(full.c_str(), &info) != 0 || !S_ISCHR(info.st_mode))
        GTEST_SKIP() << "no full device to write into";
    EXPECT_EQ(run({"--today", "1996-04-10", "--json", path("out.json"), "--png", path("out.png"),
                   "--csv", full}),
              6);
    EXPECT_NE(stderr_.find("nuvo report: --csv " + full + ": No space left on device"),
              std::string::npos)
        << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    EXPECT_FALSE(fs::exists(folder_ / "out.json"));
    EXPECT_FALSE(fs::exists(folder_ / "out.png"));
    // The private node lies in the folder and counts as a third entry; /dev/full does not.
    EXPECT_EQ(entriesIn(folder_), full == "/dev/full" ? 2 : 3) << "the inputs and the device";
}

// An output that replaces a file keeps that file's permission bits, as the settings file
// does; a new one is an ordinary file, 0666 less the umask.
TEST_F(ReportErrors, OutputsKeepTheModeOfTheFileTheyReplaceAndNewOnesFollowTheUmask) {
    // The umask holds for the whole process, so the old one is kept to be put back. Under 027 a
    // new file gets 0666 less 027, which is 0640.
    const mode_t saved = ::umask(027);
    // The permission bits without the file type; 0 for a file that is not there, which matches
    // none of the modes expected below.
    const auto modeOf = [&](const char* name) {
        struct stat info {};
        return ::stat(path(name).c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };
    const std::vector<std::string> outputs = {"--today", "1996-04-10", "--json", path("a.json"),
                                              "--csv", path("a.csv"), "--png", path("a.png")};
    EXPECT_EQ(run(outputs), 0) << stderr_;
    EXPECT_EQ(modeOf("a.json"), 0640u);
    EXPECT_EQ(modeOf("a.csv"), 0640u);
    EXPECT_EQ(modeOf("a.png"), 0640u);

    // Both modes differ from the 0644 that the coming umask of 022 gives a new file, so a mode
    // that was kept can be told from a fresh one. The CSV is removed to be that new file.
    fs::permissions(folder_ / "a.json", static_cast<fs::perms>(0600));
    fs::permissions(folder_ / "a.png", static_cast<fs::perms>(0604));
    fs::remove(folder_ / "a.csv");
    ::umask(022);
    EXPECT_EQ(run(outputs), 0) << stderr_;
    ::umask(saved);
    EXPECT_EQ(modeOf("a.json"), 0600u);
    EXPECT_EQ(modeOf("a.png"), 0604u);
    EXPECT_EQ(modeOf("a.csv"), 0644u);
}

// Standard output gets the JSON when it is asked for with "-" or when no output is named,
// and nothing when every output goes to a file.
TEST_F(ReportErrors, StandardOutputGetsTheJsonOnlyWhenItIsAskedFor) {
    const struct {
        std::vector<std::string> args;
        bool json;
    } cases[] = {
        {{"--json", "-"}, true},
        {{}, true},
        {{"--json", "-", "--csv", path("out.csv")}, true},
        {{"--png", path("out.png")}, false},
        {{"--csv", path("out.csv")}, false},
        {{"--json", path("out.json")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no output named" : c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"--today", "1996-04-10"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ::testing::internal::CaptureStdout();
        // The capture encloses the run alone and ends before any assertion: an ASSERT that
        // returned early would otherwise leave it open for the next test.
        const int code = run(args);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0) << stderr_;
        if (c.json) {
            // With false as its last argument parse gives a discarded value on bad input instead
            // of throwing, so the failure can show the text.
            const auto r = json::parse(out, nullptr, false);
            ASSERT_FALSE(r.is_discarded()) << out;
            EXPECT_EQ(r["totals"]["countTotal"], 1);
        } else {
            EXPECT_EQ(out, "");
        }
        // The next case starts without these files; removing one that was not written is no error.
        for (const char* name : {"out.csv", "out.png", "out.json"}) fs::remove(folder_ / name);
    }
}

// --png writes the picture or the report fails: never a success without the file.
TEST_F(ReportErrors, APictureIsWrittenWholeOrTheReportFailsWithNoFileLeft) {
    ASSERT_EQ(run({"--today", "1996-04-10", "--png", path("window.png")}), 0) << stderr_;
    platform::PngPixels picture;
    std::string error;
    ASSERT_EQ(platform::readPng(path("window.png").c_str(), picture, error), 1) << error;
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 340);
    // Removed so that the folder is back at two entries for the count after the failing run.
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
    // ReadBak=1 makes phone.bak one of the report's inputs, which is what allows the "previous
    // log" case.
    const std::string settings = "[NUVO Env]\r\nReadBak=1\r\n[NUVO]\r\nNumofNet=1\r\nNetName00=ONE\r\n";
    write("NUVO.INI", settings);
    const std::string log = read("phone.txt");
    const std::string backup = logLine("ONE", 1996, 3, 30, {10, 0, 0}, {10, 5, 0});
    write("phone.bak", backup);
    // The same file under another name: comparing path text would not find it. The "." in the
    // paths below tests this as well, and twice.out does not exist yet, so there the match cannot
    // rest on the identity of an existing file.
    fs::create_symlink(folder_ / "NUVO.INI", folder_ / "settings-link");
    const std::string twice = path("twice.out");
    const ErrorCase cases[] = {
        {{"--json", path("NUVO.INI")}, 2, "--json " + path("NUVO.INI") + ": is the settings file"},
        {{"--csv", path("settings-link")}, 2, "is the settings file"},
        {{"--png", (folder_ / "." / "phone.txt").string()}, 2, "is the call-history log"},
        {{"--csv", path("phone.bak")}, 2, "is the previous log"},
        {{"--json", twice, "--csv", twice}, 2, "--csv " + twice + ": is also the output of --json"},
        {{"--csv", twice, "--png", (folder_ / "." / "twice.out").string()}, 2,
         "is also the output of --csv"},
        {{"--json", "/dev/null", "--csv", "/dev/null"}, 2,
         "--csv /dev/null: is also the output of --json"},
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
    // E9 opens a three-byte sequence in UTF-8, and no continuation byte follows, so the name is
    // not valid.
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
        const auto r = json::parse(out, nullptr, false);
        ASSERT_FALSE(r.is_discarded());
        // EF BF BD is U+FFFD, the replacement character, standing for the one bad byte. The rest
        // of the path comes through unchanged.
        EXPECT_EQ(r["settingsFile"]["path"], (folder_ / "caf\xEF\xBF\xBD").string() + "/" + name);
        EXPECT_EQ(r["totals"]["countTotal"], 1);
    }
}

TEST_F(ReportErrors, HelpListsTheExitCodesAndVersionNamesTheProgram) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--help"}), 0);
    const std::string help = ::testing::internal::GetCapturedStdout();
    for (const char* line : {"  2  bad arguments", "  3  the call-history log", "  4  the settings file",
                             "  5  no such period", "  6  an output could not be written",
                             "  8  with --alert", "--new-hosts skip|count", "--alert"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--version"}), 0);
    // Compared whole, so standard output holds nothing beside the version line.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), nuvo::kVersionLine);
}

// What is not a regular file is written into, never replaced: renaming over /dev/null or a
// FIFO would put a plain file in place of the device or the pipe (as root, even in /dev).
TEST_F(ReportErrors, AStreamTargetIsWrittenIntoAndStaysWhatItWas) {
    // A private null device, so that a fault here cannot replace the machine's /dev/null.
    const std::string device = path("null");
    // Device 1,3 is the null device on Linux. Where the user may not make nodes this half is
    // passed over and the FIFO below is still tested.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        for (const char* output : {"--csv", "--json", "--png"}) {
            SCOPED_TRACE(output);
            EXPECT_EQ(run({"--today", "1996-04-10", output, device}), 0) << stderr_;
            struct stat after {};
            ASSERT_EQ(::stat(device.c_str(), &after), 0);
            // A rename over the node would have left a regular file here; the device number shows
            // that it is still the same device.
            EXPECT_TRUE(S_ISCHR(after.st_mode));
            EXPECT_EQ(after.st_rdev, makedev(1, 3));
        }
    }

    const std::string fifo = path("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO blocks until its other end is opened too, so the reader needs a thread of its
    // own, started before the report runs.
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        received = all.str();
    });
    EXPECT_EQ(run({"--today", "1996-04-10", "--csv", fifo}), 0) << stderr_;
    // The reader ends when the writer closes the pipe. Only after the join may received be read
    // here.
    reader.join();
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // The same report into a plain file gives the bytes that the pipe should have carried.
    ASSERT_EQ(run({"--today", "1996-04-10", "--csv", path("plain.csv")}), 0) << stderr_;
    EXPECT_EQ(received, read("plain.csv"));
}

TEST_F(ReportErrors, ALinkIsWrittenThroughAndADanglingLinkIsRefused) {
    write("real.csv", "old");
    fs::create_symlink(folder_ / "real.csv", folder_ / "link.csv");
    ASSERT_EQ(run({"--today", "1996-04-10", "--csv", path("link.csv")}), 0) << stderr_;
    // Putting a new file in place of the name would have turned the link into a regular file and
    // left "old" in real.csv.
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.csv"));
    EXPECT_NE(read("real.csv"), "old");
    EXPECT_EQ(read("real.csv"), read("link.csv"));

    // The target's folder does not exist either, so the run must neither create it nor replace the
    // link with a file.
    fs::create_symlink(folder_ / "nowhere" / "x.csv", folder_ / "dangling.csv");
    EXPECT_EQ(run({"--today", "1996-04-10", "--csv", path("dangling.csv")}), 6);
    EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.csv"));
    EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
}

}  // namespace
}  // namespace nuvo::test
