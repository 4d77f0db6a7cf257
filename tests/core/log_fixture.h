// Shared by the reader and registration tests: a private folder for the log and the settings
// file, log lines written as the terminal program writes them, and the process-wide records
// reset before every test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/calendar.h"
#include "core/log_reader.h"
#include "core/parallel_reading.h"
#include "core/period.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "platform/profile.h"
#include "settings/settings.h"
#include "tests/log_line.h"
#include "tests/stored_setting.h"
#include "tests/test_folder.h"
#include "tools/loggen/log_generator.h"

namespace nuvo::test {

namespace fs = std::filesystem;

// A host name as the register holds it: padded with blanks to 29 characters.
inline void setName(HostEntry& host, const char* name) {
    std::memset(host.name, ' ', kHostNameLength);
    std::memcpy(host.name, name, std::strlen(name));
    host.name[kHostNameLength] = '\0';
}

// Readings in parts of `bytes` however short the stretch, while it lives, so that a small log
// is cut into many parts, most of them beginning inside a line.
class ReadingInParts {
  public:
    explicit ReadingInParts(std::uint64_t bytes) { setPartSizes({bytes, 0, 0}); }
    ~ReadingInParts() { setPartSizes(kDefaultPartSizes); }
    ReadingInParts(const ReadingInParts&) = delete;
    ReadingInParts& operator=(const ReadingInParts&) = delete;
};

class LogFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = test::freshTestFolder("nuvo-log");
        fs::create_directories(folder_ / "config");
        useConfigFolder(folder_ / "config");

        resetRunState();
        state::settings.StartDay = 1;
        setPhoneTxt(logPath());
        setLogPathPrompt(nullptr);
        setRegistrationDialog(nullptr);
        usePeriod({1996, 2, 10, 1}, -1);  // January 1996
    }
    void TearDown() override {
        setLogPathPrompt(nullptr);
        setRegistrationDialog(nullptr);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    static void useConfigFolder(const fs::path& folder) {
        ::setenv("NUVO_CONFIG_DIR", folder.c_str(), 1);
    }

    std::string logPath(const char* name = "phone.txt") const { return (folder_ / name).string(); }

    static void setPhoneTxt(const std::string& path) {
        std::snprintf(state::settings.PhoneTxt, sizeof state::settings.PhoneTxt, "%s",
                      path.c_str());
    }

    void writeLog(const std::string& bytes, const char* name = "phone.txt") const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    // Sets up the period `monthOffset` periods from the one that contains `today`, by the
    // settings as they are now, and builds its calendar.
    void usePeriod(CalendarDate today, int monthOffset = 0) {
        totals_ = PeriodTotals{};
        setUpPeriod(today, monthOffset, state::settings, periodStart_, totals_);
        buildPeriodCalendar(periodStart_, state::settings.StartDay, state::settings.BillStart != 0,
                            totals_.calendar);
    }

    // Registers the hosts a generated log is written for, every seventh from the fourth on not
    // selected and every third a discount target, so that the selection and the targets count.
    void addGeneratedHosts(const loggen::LogOptions& options) {
        loggen::GeneratedHost hosts[kHostCapacity];
        const int count = loggen::generatedHosts(options, hosts);
        for (int slot = 0; slot < count; ++slot) {
            const int at =
                addHost(hosts[slot].name, hosts[slot].distanceBand, hosts[slot].billingType);
            state::hostTable.hosts[at].selected = slot % 7 == 3 ? 0 : 1;
            state::hostTable.hosts[at].discountTarget = slot % 3 == 0 ? 1 : 0;
        }
    }

    int addHost(const char* name, std::int16_t band = 0, std::int16_t billingType = 0) {
        HostTable& table = state::hostTable;
        const int slot = table.NumofNet++;
        setName(table.hosts[slot], name);
        table.hosts[slot].distanceBand = band;
        table.hosts[slot].billingType = billingType;
        table.hosts[slot].selected = 1;
        return slot;
    }

    int read() { return readCallLog(nullptr, periodStart_, totals_); }

    static const HostTally& tally(int slot) { return state::hostTallies[slot]; }

    // The value stored in the settings file, "<missing>" when the key is absent.
    static std::string stored(const char* section, const char* key) {
        return storedSetting(section, key);
    }

    fs::path folder_;
    CalendarDate periodStart_{};
    PeriodTotals totals_{};
};

}  // namespace nuvo::test
