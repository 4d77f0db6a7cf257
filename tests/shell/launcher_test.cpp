// The launcher nuvo: the report without the desktop libraries, the window program's start
// without the report's, and both found only where the launcher's own place says.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;  // what the program wrote on stdout
    std::string errors;  // what the program wrote on stderr
};

std::string takeFile(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    fs::remove(file);
    return text.str();
}

// Runs program with the arguments and extra environment entries.
Outcome run(const fs::path& program, const std::vector<std::string>& args,
            const std::vector<std::string>& extraEnv = {}) {
    const fs::path stem = fs::temp_directory_path() /
                          ("nuvo-launcher-" + std::to_string(::getpid()));
    const fs::path outputFile = stem.string() + ".out";
    const fs::path errorsFile = stem.string() + ".err";
    std::vector<std::string> argStore{program.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore(extraEnv);
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome outcome;
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << program;
    if (spawned == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    outcome.output = takeFile(outputFile);
    outcome.errors = takeFile(errorsFile);
    return outcome;
}

TEST(Launcher, TheReportNeverLoadsQtWhileTheWindowProgramDoes) {
    // The dynamic loader names every library it maps; the window program's usage error comes
    // after Qt was loaded and shows that the check sees Qt where it is.
    // The report module is loaded for what it answers, and for a wrong --help, which it
    // passes on.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        bool qt;
        bool module;
    };
    const Case cases[] = {
        {{"report", "--help"}, 0, false, true},
        {{"report", "--no-such-option"}, 2, false, true},
        {{"--help"}, 0, false, true},
        {{"--screenshot", "x.png", "--version"}, 0, false, true},
        {{"--help", "extra"}, 2, true, true},
        {{"--no-such-option"}, 2, true, false},
    };
    for (const Case& c : cases) {
        const Outcome o = run(NUVO_PROGRAM, c.args, {"LD_DEBUG=libs"});
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_NE(o.errors.find("libc.so"), std::string::npos) << "the loader named nothing";
        EXPECT_EQ(o.errors.find("libQt6") != std::string::npos, c.qt) << o.errors;
        EXPECT_EQ(o.errors.find("nuvo-report.so") != std::string::npos, c.module) << o.errors;
    }
}

TEST(Launcher, HelpAndVersionGoToStandardOutputAndAWrongArgumentGetsTheUsageLine) {
    // The launcher answers --help and --version itself; the window program, started alone,
    // gives the same answers.
    for (const char* program : {NUVO_PROGRAM, NUVO_WINDOW_PROGRAM}) {
        SCOPED_TRACE(program);
        const Outcome help = run(program, {"--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.errors, "");
        EXPECT_EQ(help.output.rfind(
                      "usage: nuvo [--screenshot FILE] [--today YYYY-MM-DD] | nuvo report", 0),
                  0u)
            << help.output;
        for (const char* part : {"  --screenshot FILE ", "  --today YYYY-MM-DD ",
                                 "  --help, --version\n",
                                 "  NUVO_CONFIG_DIR ", "  NUVO_TODAY ", "nuvo report --help",
                                 "man nuvo"})
            EXPECT_NE(help.output.find(part), std::string::npos) << part;

        const Outcome version = run(program, {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.output, "nuvo " NUVO_VERSION "\n");
        EXPECT_EQ(version.errors, "");

        for (const std::vector<std::string>& wrong :
             {std::vector<std::string>{"--no-such-option"}, {"--screenshot"}, {"--screenshot="},
              {"--today"}, {"--today="}, {"--help", "extra"}}) {
            SCOPED_TRACE(wrong.back());
            const Outcome o = run(program, wrong);
            EXPECT_EQ(o.exitCode, 2);
            EXPECT_EQ(o.output, "");
            EXPECT_EQ(o.errors,
                      "usage: nuvo [--screenshot FILE] [--today YYYY-MM-DD] | nuvo report "
                      "[options]\n");
        }
        // A day that is not one ends the start before any window, with the words of the
        // report's --today.
        for (const char* day : {"1996-02-30", "20-11-1996", "2100-01-01"}) {
            SCOPED_TRACE(day);
            const Outcome o = run(program, {"--today", day});
            EXPECT_EQ(o.exitCode, 2);
            EXPECT_EQ(o.errors, std::string("nuvo: --today: a date in the form YYYY-MM-DD from "
                                            "1900-01-01 to 2099-12-31 is expected, not \"") +
                                    day + "\"\n");
        }
    }
    const Outcome report = run(NUVO_PROGRAM, {"report", "--version"});
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_EQ(report.output, "nuvo " NUVO_VERSION "\n");
}

class LauncherPlace : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = nuvo::test::freshTestFolder("nuvo-launcher");
        fs::create_directories(root_ / "bin");
        // A copy, not a link: the launcher looks beside the file it runs from.
        fs::copy_file(NUVO_PROGRAM, launcher());
        fs::permissions(launcher(), fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path launcher() const { return root_ / "bin" / "nuvo"; }
    void place(const fs::path& target, const fs::path& relative) {
        fs::create_directories((root_ / relative).parent_path());
        fs::create_symlink(target, root_ / relative);
    }
    void placeWindowProgram(const fs::path& relative) { place(NUVO_WINDOW_PROGRAM, relative); }
    // Takes `file` away from every place a case of the tables below puts it.
    void clearPlaces(const char* file) {
        fs::remove_all(root_ / "libexec");
        fs::remove_all(root_ / "elsewhere");
        fs::remove(root_ / "bin" / file);
        fs::remove_all(root_ / "bin" / "libexec");
    }
    void placeReportModule(const fs::path& relative) { place(NUVO_REPORT_MODULE, relative); }

    fs::path root_;
};

TEST_F(LauncherPlace, RunsTheWindowProgramBesideItOrInstalledAndNothingElse) {
    struct Case {
        const char* place;  // where the window program is put, relative to the prefix
        int exitCode;
    };
    const Case cases[] = {
        {"bin/nuvo-window", 2},               // the build tree: its usage error
        {"libexec/nuvo/nuvo-window", 2},      // installed
        {"bin/libexec/nuvo/nuvo-window", 127},  // not a place the launcher looks at
        {"elsewhere/nuvo-window", 127},       // only on PATH
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        clearPlaces("nuvo-window");
        placeWindowProgram(c.place);
        const Outcome o = run(launcher(), {"--no-such-option"},
                              {"PATH=" + (root_ / "elsewhere").string()});
        EXPECT_EQ(o.exitCode, c.exitCode) << o.errors;
        if (c.exitCode == 2) {
            EXPECT_EQ(o.errors.rfind("usage: nuvo", 0), 0u) << o.errors;
        } else {
            EXPECT_NE(o.errors.find("nuvo-window"), std::string::npos) << o.errors;
        }
    }
}

TEST_F(LauncherPlace, WithoutTheWindowProgramItSaysSoInOneLineAndTheReportAndHelpStillRun) {
    placeReportModule("bin/nuvo-report.so");
    const Outcome missing = run(launcher(), {});
    EXPECT_EQ(missing.exitCode, 127);
    EXPECT_EQ(missing.errors.rfind("nuvo: the window program is missing", 0), 0u)
        << missing.errors;
    EXPECT_EQ(missing.errors.find('\n'), missing.errors.size() - 1) << missing.errors;
    EXPECT_NE(missing.errors.find((root_ / "bin" / "nuvo-window").string()), std::string::npos);

    EXPECT_EQ(run(launcher(), {"report", "--help"}).exitCode, 0);
    EXPECT_EQ(run(launcher(), {"--help"}).exitCode, 0);
    EXPECT_EQ(run(launcher(), {"--version"}).output, "nuvo " NUVO_VERSION "\n");
}

TEST_F(LauncherPlace, LoadsTheReportModuleBesideItOrInstalledAndNothingElse) {
    struct Case {
        const char* place;  // where the module is put, relative to the prefix
        int exitCode;
    };
    const Case cases[] = {
        {"bin/nuvo-report.so", 0},                 // the build tree
        {"libexec/nuvo/nuvo-report.so", 0},        // installed, beside the window program
        {"bin/libexec/nuvo/nuvo-report.so", 127},  // not a place the launcher looks at
        {"elsewhere/nuvo-report.so", 127},         // only on the loader's path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        clearPlaces("nuvo-report.so");
        placeReportModule(c.place);
        const Outcome o = run(launcher(), {"report", "--version"},
                              {"LD_LIBRARY_PATH=" + (root_ / "elsewhere").string()});
        EXPECT_EQ(o.exitCode, c.exitCode) << o.errors;
        if (c.exitCode == 0) {
            EXPECT_EQ(o.output, "nuvo " NUVO_VERSION "\n");
        } else {
            EXPECT_EQ(o.errors.rfind("nuvo: the report module is missing: neither ", 0), 0u)
                << o.errors;
            EXPECT_EQ(o.errors.find('\n'), o.errors.size() - 1) << o.errors;
        }
    }
}

TEST_F(LauncherPlace, WithoutTheReportModuleTheWindowProgramStillStartsAndAnswersHelp) {
    // The start of the window loads the C library alone: neither the module nor the C++ one.
    const Outcome alone = run(launcher(), {"--no-such-option"}, {"LD_DEBUG=libs"});
    EXPECT_EQ(alone.exitCode, 127);
    EXPECT_NE(alone.errors.find("libc.so"), std::string::npos) << "the loader named nothing";
    // A sanitizer's runtime brings the C++ library along; the launcher itself needs none.
    if (alone.errors.find("libasan") == std::string::npos) {
        EXPECT_EQ(alone.errors.find("libstdc++"), std::string::npos) << alone.errors;
    }
    EXPECT_EQ(alone.errors.find("nuvo-report.so"), std::string::npos) << alone.errors;

    placeWindowProgram("bin/nuvo-window");
    const Outcome wrong = run(launcher(), {"--no-such-option"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.errors.rfind("usage: nuvo", 0), 0u) << wrong.errors;
    const Outcome help = run(launcher(), {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.errors;
    EXPECT_EQ(help.output.rfind("usage: nuvo", 0), 0u) << help.output;
    const Outcome version = run(launcher(), {"--version"});
    EXPECT_EQ(version.output, "nuvo " NUVO_VERSION "\n");

    const Outcome report = run(launcher(), {"report", "--version"});
    EXPECT_EQ(report.exitCode, 127);
    EXPECT_EQ(report.output, "");
    EXPECT_NE(report.errors.find((root_ / "bin" / "nuvo-report.so").string()), std::string::npos)
        << report.errors;
}

TEST_F(LauncherPlace, AReportModuleThatCannotBeLoadedIsToldApart) {
    std::ofstream(root_ / "bin" / "nuvo-report.so") << "not a shared object\n";
    placeWindowProgram("bin/nuvo-window");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"report", "--version"}, {"--help"}}) {
        SCOPED_TRACE(args.front());
        const Outcome o = run(launcher(), args);
        EXPECT_EQ(o.exitCode, 126);
        EXPECT_EQ(o.output, "");
        EXPECT_EQ(o.errors.rfind("nuvo: cannot load the report module " +
                                     (root_ / "bin" / "nuvo-report.so").string() + ": ",
                                 0),
                  0u)
            << o.errors;
    }
}

TEST_F(LauncherPlace, AWindowProgramThatCannotBeRunIsToldApart) {
    std::ofstream(root_ / "bin" / "nuvo-window") << "not a program\n";
    fs::permissions(root_ / "bin" / "nuvo-window", fs::perms::owner_read | fs::perms::owner_write);
    const Outcome o = run(launcher(), {});
    EXPECT_EQ(o.exitCode, 126);
    EXPECT_EQ(o.errors.rfind("nuvo: cannot run the window program", 0), 0u) << o.errors;
}

}  // namespace
