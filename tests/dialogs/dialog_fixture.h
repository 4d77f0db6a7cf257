// The program's dialogs played by the headless front end, over a private settings folder and
// the process-wide records reset before every test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/help_file.h"
#include "core/run_state.h"
#include "core/totals.h"
#include "platform/profile.h"
#include "platform/ui/headless.h"
#include "platform/ui/user.h"
#include "settings/settings.h"
#include "tests/stored_setting.h"
#include "tests/test_folder.h"

namespace nuvo::test {

namespace fs = std::filesystem;

// SetUp copies this path into HelpFilePath and expectHelp compares the file of the recorded help
// call with it, so a help check holds only while both use this one constant.
inline constexpr char kHelpFile[] = "/opt/nuvo/NUVO.HLP";

// A derived fixture that overrides SetUp calls DialogTest::SetUp first: the folders, the front end
// and the cleared records have to be in place before it loads a file.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = test::freshTestFolder("nuvo-dialogs");
        // The folders are made before the environment variables name them. writeIni depends on
        // this, since an ofstream creates a file but not its folder.
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "run");
        ::setenv("NUVO_CONFIG_DIR", (folder_ / "config").c_str(), 1);
        ::setenv("NUVO_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
        platform::resetUiState();
        platform::setFrontEnd(&ui);
        state::settings = Settings{};
        // A day from the accepted range of 1 to 28, so a test that loads no file still starts with
        // a valid one.
        state::settings.StartDay = 1;
        state::hostTable = HostTable{};
        for (HostTally& t : state::hostTallies) t = HostTally{};
        aggregatedHost = kAllHostsSelected;
        std::snprintf(HelpFilePath, sizeof HelpFilePath, "%s", kHelpFile);
    }
    void TearDown() override {
        // Turns whatever the front end reports as failed into a failure of the test, so the test
        // bodies don't ask for the report themselves.
        EXPECT_EQ(ui.failureReport(), "");
        platform::resetUiState();
        fs::remove_all(folder_);
    }

    static std::string sj(std::u8string_view text) { return platform::HeadlessFrontEnd::sjis(text); }

    // Fills the name with spaces up to kHostNameLength; a longer name is cut there. With a length
    // of 29, "HOST-A" gets 23 spaces.
    static std::string padded(const char* name) {
        std::string s(name);
        s.resize(kHostNameLength, ' ');
        return s;
    }

    // Appends at the current count and returns the slot, so the first host in an empty table gets
    // slot 0. The caller keeps the count within the table.
    static int addHost(const char* name, std::int16_t band = 0, std::int16_t billingType = 0,
                       std::int16_t target = 0, std::int16_t selected = 1) {
        HostTable& table = state::hostTable;
        const int slot = table.NumofNet++;
        HostEntry& h = table.hosts[slot];
        std::snprintf(h.name, sizeof h.name, "%s", padded(name).c_str());
        h.distanceBand = band;
        h.billingType = billingType;
        h.discountTarget = target;
        h.selected = selected;
        return slot;
    }

    // The result holds the bytes as the control has them, in Shift-JIS, so Japanese text is
    // compared through sj().
    static std::string itemText(platform::HWND dialog, int id) {
        char text[512];
        const int n = platform::GetDlgItemText(dialog, id, text, sizeof text);
        return std::string(text, static_cast<std::size_t>(n));
    }
    static std::string caption(platform::HWND dialog) {
        char text[256];
        const int n = platform::GetWindowText(dialog, text, sizeof text);
        return std::string(text, static_cast<std::size_t>(n));
    }
    // LB_GETTEXT carries no buffer size, so an item has to be shorter than 256 bytes. The zeroed
    // buffer gives "" when nothing is written.
    static std::string listItem(platform::HWND dialog, int id, int index) {
        char text[256] = {};
        platform::SendDlgItemMessage(dialog, id, platform::LB_GETTEXT,
                                     static_cast<platform::WPARAM>(index),
                                     reinterpret_cast<platform::LPARAM>(text));
        return text;
    }
    static bool enabled(platform::HWND dialog, int id) {
        return platform::IsWindowEnabled(platform::GetDlgItem(dialog, id)) != 0;
    }

    void writeIni(const std::string& text) const {
        // Binary mode keeps the "\r\n" of the text as given. The temporary stream closes at the
        // end of the statement, so the file is complete before loadSettings reads it.
        std::ofstream(folder_ / "config" / kSettingsFile, std::ios::binary) << text;
    }
    std::string iniText() const {
        std::ifstream in(folder_ / "config" / kSettingsFile, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The value stored in the settings file, "<missing>" when the key is absent.
    static std::string stored(const char* section, const char* key) {
        return storedSetting(section, key);
    }
    // Loads the fixture file into the running program's records.
    void load(const std::string& ini) {
        writeIni(ini);
        // A failed ASSERT_EQ leaves only this helper; the SetUp or test that called it goes on.
        ASSERT_EQ(loadSettings(state::settings, state::hostTable), 1);
    }

    // Holds for a test with exactly one help call in all. The size is asserted first because the
    // lines below index entry 0.
    void expectHelp(std::u8string_view keyword) const {
        ASSERT_EQ(ui.helpCalls().size(), 1u);
        EXPECT_EQ(ui.helpCalls()[0].file, kHelpFile);
        EXPECT_EQ(ui.helpCalls()[0].command, platform::HELP_KEY);
        EXPECT_EQ(ui.helpCalls()[0].keyword, sj(keyword));
    }

    platform::HeadlessFrontEnd ui;
    fs::path folder_;
};

}  // namespace nuvo::test
