// A private folder with a settings file and a call-history log, and `nuvo report` run on
// them in the test's own process, its outputs and standard error kept for the checks; or run
// in a child process, for the runs that may hang, die of a signal or change the process.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "report/report.h"
#include "tests/log_line.h"
#include "tests/test_folder.h"

namespace nuvo::test {

namespace fs = std::filesystem;

// How a report in a child process ended, and what it wrote to its standard streams.
struct ChildReport {
    bool hung = false;  // still running at the deadline, and killed
    int exit = -1;      // the exit code, or -1 when a signal ended it
    int signal = 0;     // the signal that ended it, or 0
    std::string out;
    std::string err;
};

class ReportFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = test::freshTestFolder("nuvo-report");
        fs::create_directories(folder_);
        // The runtime folder of the instance channel, of the test's own: the picture's window,
        // never shown, must leave it empty, and a fault must not reach the user's.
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

    // The command line with the settings file and the log of the folder and `args` after them.
    std::vector<std::string> commandLine(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {"nuvo", "report", "--ini", path("NUVO.INI"), "--log",
                                        path("phone.txt")};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }

    // Runs `nuvo report` with the settings file and the log of the folder and the arguments
    // given; keeps standard error in stderr_.
    int run(std::vector<std::string> args) { return runExactly(commandLine(args)); }

    // Runs `nuvo report` with exactly these arguments (argv[0] and "report" included).
    int runExactly(std::vector<std::string> all) {
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::testing::internal::CaptureStderr();
        const int code = reportMain(static_cast<int>(all.size()), argv.data());
        stderr_ = ::testing::internal::GetCapturedStderr();
        return code;
    }

    // Runs `nuvo report` with `all` as its arguments in a child process: `prepare` runs in the
    // child first (limits, signals, standard output of its own), `watch` in this process each
    // time the child's standard error grows (to send it a signal, or to read a FIFO). A child
    // still running after ten seconds is killed and counts as hung.
    static ChildReport runInChild(std::vector<std::string> all,
                                  const std::function<void()>& prepare = {},
                                  const std::function<void(pid_t, const std::string&)>& watch = {}) {
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
            if (prepare) prepare();
            ::alarm(30);  // a last guard, should this process not be there to kill it
            const int code = reportMain(static_cast<int>(all.size()), argv.data());
            std::fflush(nullptr);
            ::_exit(code);
        }
        ::close(out[1]);
        ::close(err[1]);
        ChildReport report;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        int open = 2;
        while (open > 0 && !report.hung) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                report.hung = true;
                break;
            }
            if (::poll(fds, 2, 100) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || fds[i].revents == 0) continue;
                char buffer[4096];
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    ::close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                    continue;
                }
                (i == 0 ? report.out : report.err).append(buffer, static_cast<std::size_t>(n));
                if (i == 1 && watch) watch(child, report.err);
            }
        }
        for (const pollfd& p : fds)
            if (p.fd >= 0) ::close(p.fd);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) report.exit = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) report.signal = WTERMSIG(status);
        return report;
    }

    fs::path folder_;
    std::string runtime_;
    std::string stderr_;
};

}  // namespace nuvo::test
