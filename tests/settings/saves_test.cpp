// The writes made after start-up: the log path, a new host, the host register after the host
// settings dialog, and the discount service with its targets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/profile.h"
#include "settings/settings.h"

namespace nuvo {
namespace {

namespace fs = std::filesystem;

class SettingsSaves : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("nuvo-saves-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        setenv("NUVO_CONFIG_DIR", folder_.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void writeFile(const std::string& text) {
        std::ofstream(folder_ / "NUVO.INI", std::ios::binary) << text;
    }
    static std::string stored(const char* section, const char* key) {
        char value[256];
        int n = platform::GetPrivateProfileString(section, key, "\x01", value, sizeof value,
                                                  kSettingsFile);
        return n == 1 && value[0] == '\x01' ? "<missing>" : std::string(value, n);
    }
    static std::string host(const char* prefix, int slot) {
        char key[10];
        hostKeyName(prefix, slot, key);
        return stored(kHostSection, key);
    }
    void blockTheFile() {
        fs::path blocked = folder_ / "blocked";
        std::ofstream(blocked) << "x";
        setenv("NUVO_CONFIG_DIR", (blocked / "nuvo").c_str(), 1);
    }
    int load() { return loadSettings(settings_, table_); }

    fs::path folder_;
    Settings settings_{};
    HostTable table_{};
};

constexpr char kThreeHosts[] =
    "[NUVO]\nNumofNet=3\n"
    "NetName00=ALPHA\nNetArea00=1\nNetType00=2\nNetServ00=0\n"
    "NetName01=BETA\nNetArea01=3\nNetType01=4\nNetServ01=1\n"
    "NetName02=GAMMA\nNetArea02=5\nNetType02=6\nNetServ02=0\n";

TEST_F(SettingsSaves, TheLogPathReadsBackByteForByteEvenWithBlanksAroundIt) {
    writeFile("");
    ASSERT_EQ(load(), 1);
    std::strcpy(settings_.PhoneTxt, " C:\\LOG\\PHONE.TXT ");
    ASSERT_EQ(saveLogPath(settings_), 1);
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), " C:\\LOG\\PHONE.TXT ");
}

TEST_F(SettingsSaves, TheHostRegisterRemovesADeletedHostAndRewritesTheCount) {
    writeFile(kThreeHosts);
    ASSERT_EQ(load(), 1);
    // The dialog deleted the last host and changed the second.
    std::memset(table_.hosts[2].name, 0, sizeof table_.hosts[2].name);
    table_.NumofNet = 2;
    table_.hosts[1].distanceBand = 9;
    table_.hosts[1].billingType = 26;
    ASSERT_EQ(saveHostRegister(table_, 3), 1);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "2");
    EXPECT_EQ(host("NetName", 1), "BETA");  // the loaded padding is not written
    EXPECT_EQ(host("NetArea", 1), "9");
    EXPECT_EQ(host("NetType", 1), "26");
    EXPECT_EQ(host("NetServ", 1), "1");
    for (const char* prefix : {"NetName", "NetArea", "NetType", "NetServ"}) {
        EXPECT_EQ(host(prefix, 2), "<missing>") << prefix;
    }
    HostTable reloaded{};
    Settings again{};
    ASSERT_EQ(loadSettings(again, reloaded), 1);
    EXPECT_EQ(reloaded.NumofNet, 2);
}

TEST_F(SettingsSaves, TheHostRegisterLeavesTheCountAloneWhenItDidNotChange) {
    writeFile(kThreeHosts);
    ASSERT_EQ(load(), 1);
    // A count key that the save would overwrite only if the count changed.
    platform::WritePrivateProfileString(kHostSection, "NumofNet", "03", kSettingsFile);
    std::memset(table_.hosts[0].name, ' ', kHostNameLength);  // a name of blanks only
    ASSERT_EQ(saveHostRegister(table_, 3), 1);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "03");
    EXPECT_EQ(host("NetName", 0), "");
}

TEST_F(SettingsSaves, ANewHostIsWrittenWithTheCountAndWithoutItsTarget) {
    writeFile("[NUVO]\nNumofNet=0\n");
    ASSERT_EQ(load(), 1);
    table_.NumofNet = 1;
    std::memset(table_.hosts[0].name, ' ', kHostNameLength);
    table_.hosts[0].distanceBand = 2;
    table_.hosts[0].billingType = 7;
    ASSERT_EQ(saveNewHost(table_, 0), 1);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "1");
    EXPECT_EQ(host("NetName", 0), " ");  // one blank, so that it does not read as missing
    EXPECT_EQ(host("NetArea", 0), "2");
    EXPECT_EQ(host("NetType", 0), "7");
    EXPECT_EQ(host("NetServ", 0), "<missing>");
}

TEST_F(SettingsSaves, TheDiscountServiceWritesTheServiceAndEveryTargetFlag) {
    writeFile(kThreeHosts);
    ASSERT_EQ(load(), 1);
    settings_.Service = 9;
    table_.hosts[0].discountTarget = 1;
    table_.hosts[1].discountTarget = 0;
    ASSERT_EQ(saveDiscountService(settings_, table_), 1);
    EXPECT_EQ(stored(kEnvSection, "Service"), "9");
    EXPECT_EQ(host("NetServ", 0), "1");
    EXPECT_EQ(host("NetServ", 1), "0");
    EXPECT_EQ(host("NetServ", 2), "0");
}

TEST_F(SettingsSaves, EverySaveReportsAFileThatCannotBeWritten) {
    writeFile(kThreeHosts);
    ASSERT_EQ(load(), 1);
    blockTheFile();
    EXPECT_EQ(saveLogPath(settings_), 0);
    EXPECT_EQ(saveNewHost(table_, 0), 0);
    EXPECT_EQ(saveHostRegister(table_, 3), 0);
    EXPECT_EQ(saveDiscountService(settings_, table_), 0);
}

}  // namespace
}  // namespace nuvo
