// `nuvo report` under faults of its surroundings: a temporary folder that is full or no folder
// at all, settings files that cannot be reached or are FIFOs, outputs to FIFOs and pipes whose
// reader is gone, file-size limits and signals. Each run is in a child process with a timeout,
// so that a hang or a death by a signal is seen as such. The report either gives the right
// figures or fails with its exit code and a message, and leaves no file behind.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "report_fixture.h"

namespace nuvo::test {
namespace {

using nlohmann::json;

constexpr char kSettings[] =
    "[NUVO Env]\r\nStartDay=1\r\n[NUVO]\r\nNumofNet=2\r\nNetName00=ONE\r\nNetName01=TWO\r\n";

class ReportFaults : public ReportFolder {
  protected:
    void SetUp() override {
        ReportFolder::SetUp();
        write("NUVO.INI", kSettings);
        write("phone.txt", logLine("ONE", 1996, 4, 2, {10, 0, 0}, {10, 5, 0}));
        // The child's temporary folder, watched for what a run leaves there.
        temporary_ = test::freshTestFolder("nuvo-report-tmp");
        fs::create_directories(temporary_);
    }
    void TearDown() override {
        fs::remove_all(temporary_);
        ReportFolder::TearDown();
    }

    // Runs the report on the folder's files in a child whose TMPDIR is the watched folder.
    ChildReport runChild(const std::vector<std::string>& args,
                         const std::function<void()>& prepare = {},
                         const std::function<void(pid_t, const std::string&)>& watch = {}) {
        std::vector<std::string> all = commandLine({"--today", "1996-04-10"});
        all.insert(all.end(), args.begin(), args.end());
        const std::string tmp = temporary_.string();
        return runInChild(
            all,
            [&] {
                ::setenv("TMPDIR", tmp.c_str(), 1);
                if (prepare) prepare();
            },
            watch);
    }

    // What the folder holds besides the settings file and the log, and what the temporary
    // and the runtime folders hold: all empty after a failed run, and the runtime folder after
    // any run (a report is no window program that another start could find).
    std::vector<std::string> leftovers(const std::vector<std::string>& expected = {}) const {
        std::vector<std::string> found;
        for (const fs::path& folder : {folder_, temporary_, fs::path(runtime_)}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                if (folder == folder_ && (name == "NUVO.INI" || name == "phone.txt")) continue;
                if (std::find(expected.begin(), expected.end(), name) == expected.end())
                    found.push_back(entry.path().string());
            }
        }
        return found;
    }

    fs::path temporary_;
};

const std::vector<std::string> none;

// The figures of the folder's settings and log: two hosts, one call.
void expectTheFolderFigures(const std::string& text) {
    const json r = json::parse(text, nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << text;
    ASSERT_EQ(r["hosts"].size(), 2u);
    EXPECT_EQ(r["hosts"][0]["name"], "ONE");
    EXPECT_EQ(r["hosts"][1]["name"], "TWO");
    EXPECT_EQ(r["totals"]["countTotal"], 1);
    EXPECT_EQ(r["totals"]["chargeTotal"], 20);
}

// Where no file can be written at all (a full temporary folder gives the same), a settings
// file of another name is still read: the report keeps no copy of it anywhere.
TEST_F(ReportFaults, ASettingsFileOfAnotherNameIsReadWhereNoFileCanBeWritten) {
    write("other.ini", kSettings);
    const ChildReport r = runChild({"--ini", path("other.ini")}, [] {
        ::signal(SIGXFSZ, SIG_IGN);  // writes fail with EFBIG, as on a full disk
        const rlimit nothing{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &nothing);
    });
    ASSERT_FALSE(r.hung);
    ASSERT_EQ(r.exit, 0) << r.err;
    expectTheFolderFigures(r.out);
    EXPECT_EQ(leftovers({"other.ini"}), none);
}

// TMPDIR that names nothing, a file, or nothing at all, is no reason to fail: the report
// needs no temporary folder, for a settings file of another name nor for a stream output; its
// picture's window, never shown, leaves nothing in the runtime folder.
TEST_F(ReportFaults, ATemporaryFolderThatIsNoFolderChangesNothing) {
    write("other.ini", kSettings);
    write("a-file", "x");
    for (const std::string& tmpdir : {std::string(), path("no-such-folder"), path("a-file")}) {
        SCOPED_TRACE("TMPDIR=" + tmpdir);
        const ChildReport r = runChild(
            {"--ini", path("other.ini"), "--csv", "/dev/stdout", "--json", path("out.json"),
             "--png", path("out.png")},
            [&] { ::setenv("TMPDIR", tmpdir.c_str(), 1); });
        ASSERT_FALSE(r.hung);
        ASSERT_EQ(r.exit, 0) << r.err;
        expectTheFolderFigures(read("out.json"));
        EXPECT_EQ(r.out.rfind("date,periodDayType,accessDayType,slot,host,", 0), 0u) << r.out;
        EXPECT_TRUE(fs::exists(folder_ / "out.png"));
        fs::remove(folder_ / "out.json");
        fs::remove(folder_ / "out.png");
        EXPECT_EQ(leftovers({"other.ini", "a-file"}), none);
    }
}

// A FIFO in place of the settings file is refused at once, named or found in the settings
// folder: opening it would wait for a writer for ever.
TEST_F(ReportFaults, ASettingsFileThatIsAFifoIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(path("fifo.ini").c_str(), 0600), 0);
    ChildReport r = runChild({"--ini", path("fifo.ini")});
    ASSERT_FALSE(r.hung) << "waited on the FIFO";
    EXPECT_EQ(r.exit, 4);
    EXPECT_NE(r.err.find("settings file " + path("fifo.ini") + ": is not a regular file"),
              std::string::npos)
        << r.err;

    const fs::path settings = folder_ / "settings";
    fs::create_directories(settings);
    ASSERT_EQ(::mkfifo((settings / "NUVO.INI").c_str(), 0600), 0);
    std::vector<std::string> all = {"nuvo", "report", "--today", "1996-04-10", "--log",
                                    path("phone.txt")};
    r = runInChild(all, [&] { ::setenv("NUVO_CONFIG_DIR", settings.c_str(), 1); });
    ASSERT_FALSE(r.hung) << "waited on the FIFO";
    EXPECT_EQ(r.exit, 4);
    EXPECT_NE(r.err.find("NUVO.INI: is not a regular file"), std::string::npos) << r.err;
}

// Two outputs into one FIFO would open it twice, the second open waiting for a reader that
// has gone: refused as any two outputs naming one file are.
TEST_F(ReportFaults, TwoOutputsNamingOneFifoAreRefused) {
    ASSERT_EQ(::mkfifo(path("out.fifo").c_str(), 0600), 0);
    const ChildReport r = runChild({"--json", path("out.fifo"), "--csv", path("out.fifo")});
    ASSERT_FALSE(r.hung) << "waited on the FIFO";
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("--csv " + path("out.fifo") + ": is also the output of --json"),
              std::string::npos)
        << r.err;
}

// A FIFO named both as the log and as an output is refused, whatever order: the log is
// never read from a FIFO, and an output never goes into the log.
TEST_F(ReportFaults, AFifoNamedAsTheLogAndAsAnOutputIsRefused) {
    ASSERT_EQ(::mkfifo(path("both.fifo").c_str(), 0600), 0);
    for (const char* output : {"--csv", "--json", "--png"}) {
        SCOPED_TRACE(output);
        std::vector<std::string> all = {"nuvo",    "report",     "--ini", path("NUVO.INI"),
                                        "--today", "1996-04-10", output,  path("both.fifo"),
                                        "--log",   path("both.fifo")};
        const ChildReport r = runInChild(all);
        ASSERT_FALSE(r.hung) << "waited on the FIFO";
        EXPECT_EQ(r.exit, 3);
        EXPECT_NE(r.err.find("call-history log " + path("both.fifo") + ": is not a regular file"),
                  std::string::npos)
            << r.err;
        struct stat info {};
        ASSERT_EQ(::lstat(path("both.fifo").c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        EXPECT_EQ(leftovers({"both.fifo"}), none);
    }
}

// An output FIFO nobody reads yet: the report says that it waits, and writes once a reader
// comes.
TEST_F(ReportFaults, AnOutputFifoWithoutAReaderIsAnnouncedAndWrittenWhenOneComes) {
    const std::string fifo = path("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    const ChildReport r = runChild({"--csv", fifo}, {}, [&](pid_t, const std::string& err) {
        if (err.find("waiting for a reader") == std::string::npos || !received.empty()) return;
        std::ifstream in(fifo, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        received = all.str();
    });
    ASSERT_FALSE(r.hung);
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "nuvo report: --csv " + fifo + ": a FIFO; waiting for a reader\n");
    EXPECT_EQ(received.rfind("date,periodDayType,accessDayType,slot,host,", 0), 0u) << received;
}

// Ended by SIGTERM while it waits for the reader of one output, the report leaves none of
// the others: not the staged JSON, not the picture.
TEST_F(ReportFaults, ASignalWhileWaitingForAReaderLeavesNoFile) {
    const std::string fifo = path("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ChildReport r = runChild(
        {"--json", path("out.json"), "--png", path("out.png"), "--csv", fifo}, {},
        [](pid_t child, const std::string& err) {
            if (err.find("waiting for a reader") != std::string::npos) ::kill(child, SIGTERM);
        });
    ASSERT_FALSE(r.hung);
    EXPECT_EQ(r.signal, SIGTERM) << r.err;
    EXPECT_EQ(leftovers({"out.fifo"}), none);
}

// Writes into a pipe whose reader has gone fail with EPIPE instead of killing the report:
// it fails with its code and a message, and puts no other output in place.
TEST_F(ReportFaults, APipeWhoseReaderHasGoneFailsTheReportAndLeavesNoFile) {
    const auto closedPipe = [] {
        int ends[2];
        if (::pipe(ends) != 0) ::_exit(99);
        ::close(ends[0]);
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[1]);
    };
    ChildReport r = runChild({"--csv", "/dev/stdout", "--png", path("out.png")}, closedPipe);
    ASSERT_FALSE(r.hung);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit, 6);
    EXPECT_NE(r.err.find("nuvo report: --csv /dev/stdout: Broken pipe"), std::string::npos)
        << r.err;
    EXPECT_EQ(leftovers(), none);

    r = runChild({"--json", "-"}, closedPipe);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit, 6);
    EXPECT_NE(r.err.find("nuvo report: --json standard output: Broken pipe"), std::string::npos)
        << r.err;
}

// Under a file-size limit (ulimit -f) the writes fail with EFBIG instead of SIGXFSZ killing the
// report half way: it fails with its code and a message, and every temporary file goes.
TEST_F(ReportFaults, AFileSizeLimitFailsTheReportAndLeavesNoFile) {
    const auto limited = [] {
        const rlimit small{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &small);
    };
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--csv", path("out.csv")}, "--csv " + path("out.csv") + ": File too large"},
        {{"--png", path("out.png")}, "--png " + path("out.png") + ": File too large"},
        {{"--json", path("out.json"), "--png", path("out.png")}, "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const ChildReport r = runChild(c.args, limited);
        ASSERT_FALSE(r.hung);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit, 6);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(leftovers(), none);
    }
}

}  // namespace
}  // namespace nuvo::test
