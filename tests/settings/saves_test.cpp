// The writes made after start-up: the log path, a new host, the host register after the host
// settings dialog, and the discount service with its targets.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "settings/settings.h"
#include "tests/settings/settings_fixture.h"

namespace nuvo {
namespace {

namespace fs = std::filesystem;

class SettingsSaves : public test::SettingsFolder {
  protected:
    SettingsSaves() : SettingsFolder("nuvo-saves") {}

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

TEST_F(SettingsSaves, ABudgetIsWrittenWithTheWarningsOfItsPeriodStartedOver) {
    writeFile("[NUVO Env]\nStartDay=1\nBudgetWarned=1996-11-01 90\n");
    ASSERT_EQ(load(), 1);
    ASSERT_EQ(settings_.BudgetWarned.share, 90);
    settings_.Budget = 12000;
    ASSERT_EQ(saveBudget(settings_), 1);
    EXPECT_EQ(stored(kEnvSection, "Budget"), "12000");
    EXPECT_EQ(stored(kEnvSection, "BudgetWarned"), "<missing>");
    EXPECT_EQ(stored(kEnvSection, "StartDay"), "1");

    settings_.BudgetWarned = BudgetMark{1996, 12, 10, 100};
    ASSERT_EQ(saveBudgetWarned(settings_), 1);
    EXPECT_EQ(stored(kEnvSection, "BudgetWarned"), "1996-12-10 100");
    Settings again{};
    HostTable table{};
    ASSERT_EQ(loadSettings(again, table), 1);
    EXPECT_EQ(again.Budget, 12000);
    EXPECT_EQ(again.BudgetWarned.year, 1996);
    EXPECT_EQ(again.BudgetWarned.month, 12);
    EXPECT_EQ(again.BudgetWarned.day, 10);
    EXPECT_EQ(again.BudgetWarned.share, 100);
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

// While it lives no file may grow beyond `bytes`, for root too: a write that keeps the file's
// size still succeeds, one that makes it longer fails. Only the soft limit moves.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::size_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit tight = saved_;
        tight.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

struct StoredKey {
    const char* section;
    const char* key;
    const char* value;  // after the save
};

struct AtomicSaveCase {
    const char* what;
    // Changes a key that comes early in the save without making its line longer, and one
    // that comes later so that the file grows: a save written key by key would get the first
    // one into the file before it failed.
    std::function<void(Settings&, HostTable&)> change;
    std::function<int(Settings&, HostTable&)> save;
    std::vector<StoredKey> written;  // early keys first
};

TEST_F(SettingsSaves, ASaveOfSeveralKeysThatCannotBeWrittenLeavesTheFileAsItWas) {
    const AtomicSaveCase cases[] = {
        {"environment",
         [](Settings& s, HostTable&) {
             s.GraphMode = ViewMode::AccessCharges;
             s.StartDay = 25;
         },
         [](Settings& s, HostTable&) { return saveEnvironment(s); },
         {{kEnvSection, "GraphMode", "1"}, {kEnvSection, "StartDay", "25"}}},
        {"window position",
         [](Settings& s, HostTable&) {
             s.WinPosX = 40;
             s.WinPosY = 300;
         },
         [](Settings& s, HostTable&) { return saveWindowPosition(s); },
         {{kEnvSection, "WinPosX", "40"}, {kEnvSection, "WinPosY", "300"}}},
        {"new host",
         [](Settings&, HostTable& t) {
             t.NumofNet = 4;
             std::memcpy(t.hosts[3].name, "DELTA", 5);
             t.hosts[3].distanceBand = 2;
         },
         [](Settings&, HostTable& t) { return saveNewHost(t, 3); },
         {{kHostSection, "NumofNet", "4"},
          {kHostSection, "NetName03", "DELTA"},
          {kHostSection, "NetArea03", "2"}}},
        {"host register",
         [](Settings&, HostTable& t) {
             t.hosts[0].distanceBand = 2;
             t.hosts[2].billingType = 16;
         },
         [](Settings&, HostTable& t) { return saveHostRegister(t, 3); },
         {{kHostSection, "NetArea00", "2"}, {kHostSection, "NetType02", "16"}}},
        {"discount service",
         [](Settings& s, HostTable& t) {
             s.Service = 9;
             t.hosts[0].discountTarget = 1;
             t.hosts[2].discountTarget = 1;
             // Missing from the file, so that writing it makes the file longer.
             platform::WritePrivateProfileString(kHostSection, "NetServ02", nullptr, kSettingsFile);
         },
         [](Settings& s, HostTable& t) { return saveDiscountService(s, t); },
         {{kEnvSection, "Service", "9"},
          {kHostSection, "NetServ00", "1"},
          {kHostSection, "NetServ02", "1"}}},
    };
    for (const AtomicSaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(kThreeHosts);
        settings_ = Settings{};
        table_ = HostTable{};
        ASSERT_EQ(load(), 1);
        c.change(settings_, table_);
        const std::string before = fileText();
        for (const StoredKey& k : c.written) ASSERT_NE(stored(k.section, k.key), k.value) << k.key;
        {
            FileSizeLimit limit(before.size());
            EXPECT_EQ(c.save(settings_, table_), 0);
        }
        EXPECT_EQ(fileText(), before);

        // The same save with room to write: all of it lands.
        ASSERT_EQ(c.save(settings_, table_), 1);
        for (const StoredKey& k : c.written) EXPECT_EQ(stored(k.section, k.key), k.value) << k.key;
    }
}

}  // namespace
}  // namespace nuvo
