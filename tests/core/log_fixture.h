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
#include "core/period.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "platform/profile.h"
#include "settings/settings.h"

namespace nuvo::test {

namespace fs = std::filesystem;

struct Clock {
    int h, m, s;
};

// One log line: 63 characters and CR LF, the fields at the bytes the reader takes them from.
inline std::string logLine(const char* host, int y, int mo, int d, Clock start, Clock end) {
    char line[80];
    std::snprintf(line, sizeof line,
                  "%-29.29s %04d/%02d/%02d     %02d:%02d:%02d  %02d:%02d:%02d\r\n", host, y, mo, d,
                  start.h, start.m, start.s, end.h, end.m, end.s);
    return line;
}

// A host name as the register holds it: padded with blanks to 29 characters.
inline void setName(HostEntry& host, const char* name) {
    std::memset(host.name, ' ', kHostNameLength);
    std::memcpy(host.name, name, std::strlen(name));
    host.name[kHostNameLength] = '\0';
}

class LogFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("nuvo-log-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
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
        char value[256];
        const int n = platform::GetPrivateProfileString(section, key, "\x01", value, sizeof value,
                                                        kSettingsFile);
        return n == 1 && value[0] == '\x01' ? "<missing>" : std::string(value, n);
    }

    fs::path folder_;
    CalendarDate periodStart_{};
    PeriodTotals totals_{};
};

}  // namespace nuvo::test
