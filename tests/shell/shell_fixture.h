// NUVO run end to end on the headless front end: a private settings folder with a fixture
// NUVO.INI, a log, NUVO_TODAY, and the program's entry run with a script of what the user does.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "core/log_reader.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "platform/profile.h"
#include "platform/ui/frontend_model.h"
#include "platform/ui/headless.h"
#include "platform/ui/user.h"
#include "settings/settings.h"
#include "shell/entry.h"
#include "shell/main_window.h"
#include "shell/resources.h"
#include "tests/log_line.h"
#include "tests/stored_setting.h"
#include "tests/test_folder.h"

namespace nuvo::test {

namespace fs = std::filesystem;
using platform::HeadlessFrontEnd;
using platform::HWND;

// The hosts the logs of the tests call, registered so that no new-host dialog opens.
inline constexpr char kTwoHosts[] =
    "NumofNet=2\nNetName00=HOST-A\nNetArea00=0\nNetType00=0\nNetServ00=0\n"
    "NetName01=HOST-B\nNetArea01=0\nNetType01=0\nNetServ01=0\n";

class ShellRun : public ::testing::Test {
  public:  // the start-up failure cases arrange the run through it
    void SetUp() override {
        folder_ = test::freshTestFolder("nuvo-shell");
        fs::create_directories(folder_ / "config");
        // A short folder of its own for the instance channel: socket paths are short.
        runtime_ = test::privateShortFolder("nuvo-sh");
        ::setenv("NUVO_CONFIG_DIR", (folder_ / "config").c_str(), 1);
        ::setenv("NUVO_RUNTIME_DIR", runtime_.c_str(), 1);
        ::setenv("NUVO_TODAY", "1996-05-20", 1);
        platform::resetUiState();
        platform::setFrontEnd(&ui);
        platform::setModuleFileName("/opt/nuvo/nuvo");
        state::settings = Settings{};
        state::hostTable = HostTable{};
        registrationMode = AskEachTime;
        logPathCancelled = 0;
        noOlderData = 0;
    }
    void TearDown() override {
        allowWrites();
        EXPECT_EQ(ui.failureReport(), "");
        platform::resetUiState();
        ::unsetenv("NUVO_TODAY");
        fs::permissions(folder_ / "config", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
        fs::remove_all(runtime_);
    }

    std::string logPath(const char* name = "phone.txt") const { return (folder_ / name).string(); }
    void writeLog(const std::string& bytes, const char* name = "phone.txt") const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    fs::path iniPath() const { return folder_ / "config" / "NUVO.INI"; }

    // A complete settings file, so that the start-up writes nothing but what it must, with
    // some environment values replaced.
    void writeSettings(const std::map<std::string, std::string>& env = {},
                       const std::string& hostLines = kTwoHosts) {
        std::vector<std::pair<std::string, std::string>> keys = {
            {"Version", "1710"},  {"PhoneTxt", logPath()}, {"GraphMode", "0"},
            {"StartDay", "1"},    {"ReadBak", "0"},        {"ChangeScale", "0"},
            {"AddKotei", "0"},    {"NoUseOldNTT", "0"},    {"ExecOne", "0"},
            {"StopBeep", "0"},    {"BillStart", "0"},      {"Service", "0"},
            {"WinPosX", "30"},    {"WinPosY", "40"},
        };
        std::ofstream out(iniPath(), std::ios::binary);
        out << "[NUVO Env]\n";
        std::map<std::string, std::string> more = env;  // keys beyond the fixed ones
        for (const auto& [key, value] : keys) {
            auto it = more.find(key);
            out << key << "=" << (it == more.end() ? value : it->second) << "\n";
            if (it != more.end()) more.erase(it);
        }
        for (const auto& [key, value] : more) out << key << "=" << value << "\n";
        out << "[NUVO]\n" << hostLines;
    }

    static std::string stored(const char* section, const char* key) {
        return storedSetting(section, key);
    }

    static std::string sj(std::u8string_view text) { return HeadlessFrontEnd::sjis(text); }

    static HWND main() { return platform::model::mainWindow(); }
    static const ShellState& shell() { return *attachedShell(); }
    static platform::UINT item(platform::UINT id) {
        return platform::GetMenuState(platform::GetMenu(main()), id, platform::MF_BYCOMMAND);
    }
    static bool buttonEnabled(int id) {
        return platform::IsWindowEnabled(platform::GetDlgItem(main(), id)) != 0;
    }
    std::string title() const {
        char text[64];
        platform::GetWindowText(main(), text, sizeof text);
        return HeadlessFrontEnd::utf8(text);
    }
    platform::COLORREF pixel(int x, int y) const { return ui.screenPixel(main(), x, y); }

    // Files may grow no larger than a few bytes until allowWrites, which stops every write of
    // the settings file, for root too, and leaves the old file in place. Only the soft limit
    // moves, so that it can be raised again. With the file's own size as `bytes`, a write that
    // keeps its lines as long still succeeds and one that makes the file longer fails.
    void blockWrites(rlim_t bytes = 8) {
        if (writesBlocked_) return;
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &savedLimit_);
        rlimit tight = savedLimit_;
        tight.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        writesBlocked_ = true;
    }
    void allowWrites() {
        if (!writesBlocked_) return;
        ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
        writesBlocked_ = false;
    }

    // Runs the program with the script set up so far, closing the window at the end.
    int run() {
        ui.close();
        return nuvoMain();
    }

    HeadlessFrontEnd ui;
    fs::path folder_;
    fs::path runtime_;
    bool writesBlocked_ = false;
    rlimit savedLimit_{};
};

}  // namespace nuvo::test
