// Each test gets its own settings folder for NUVO.INI, and loads the settings from it into
// records of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/settings.h"
#include "tests/stored_setting.h"
#include "tests/test_folder.h"

namespace nuvo::test {

class SettingsFolder : public ::testing::Test {
  protected:
    // Keeps the pointer, not a copy of the text, so the prefix must outlive the fixture; a string
    // literal does.
    explicit SettingsFolder(const char* folderPrefix) : folderPrefix_(folderPrefix) {}

    // Points the settings code at this test's folder, replacing a value left by an earlier test.
    // No NUVO.INI is written yet.
    void SetUp() override {
        folder_ = freshTestFolder(folderPrefix_);
        std::filesystem::create_directories(folder_);
        setenv("NUVO_CONFIG_DIR", folder_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Replaces the whole file. Binary mode keeps the line ends as given, and the temporary stream
    // is closed by the end of the statement, so a load that follows sees all of the text.
    void writeFile(const std::string& text) {
        std::ofstream(folder_ / "NUVO.INI", std::ios::binary) << text;
    }
    std::string fileText() const {
        std::ifstream in(folder_ / "NUVO.INI", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string stored(const char* section, const char* key) {
        return storedSetting(section, key);
    }

    int load() { return loadSettings(settings_, table_); }

    const char* folderPrefix_;
    std::filesystem::path folder_;
    Settings settings_{};
    HostTable table_{};
};

}  // namespace nuvo::test
