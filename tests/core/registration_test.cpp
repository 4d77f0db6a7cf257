/*
 * Reads small logs that name hosts the register does not hold yet, and checks what becomes of them
 * in state::hostTable, in the tallies and in the settings file. A test puts answers into
 * ScriptedDialog or sets registrationMode itself, writes a log and calls read(), which meets the
 * new hosts on its way. An answer is normally itself a registration mode: it settles the host
 * being asked about and stays in registrationMode for the lines that follow. Script, mode and log
 * must therefore be in place before read() is called.
 */
#include "core/registration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_fixture.h"
#include "platform/sjis.h"

namespace nuvo {
namespace {

using test::logLine;
namespace fs = std::filesystem;

// Plays the user in the dialog: each call takes the next answer; OK also sets the slot's band
// and type as the user would.
struct ScriptedDialog {
    static inline std::vector<int> answers;
    static inline int calls = 0;
    // reset() leaves band and billingType as they were, so a test that checks the values entered
    // in the dialog sets both itself.
    static inline std::int16_t band = 0;
    static inline std::int16_t billingType = 0;

    static void reset(std::vector<int> script) {
        answers = std::move(script);
        calls = 0;
        setRegistrationDialog(&answer);
    }
    static int answer(platform::HWND) {
        // Once the script has run out the answer is 2, and the call is still counted, so a
        // question too many shows up in `calls` instead of reading past the vector.
        const int result = calls < static_cast<int>(answers.size()) ? answers[calls] : 2;
        ++calls;
        if (result == AskEachTime) {
            // The new host already occupies the last slot, NumofNet - 1, while the dialog is open:
            // with one host in the table that is slot 0. The choice goes straight into that slot.
            HostEntry& host = state::hostTable.hosts[state::hostTable.NumofNet - 1];
            host.distanceBand = band;
            host.billingType = billingType;
        }
        return result;
    }
};

class Registration : public test::LogFolder {
  protected:
    // A five-minute call in January 1996. Giving the lines different days keeps their calls apart
    // in countByDay.
    static std::string line(const char* host, int day = 3) {
        return logLine(host, 1996, 1, day, {10, 0, 0}, {10, 5, 0});
    }
};

// Two lines but one scripted answer: the second line must find the slot that the first one
// registered, so `calls` stays at 1 while both calls are counted.
TEST_F(Registration, OkRegistersTheChosenBandAndTypeAndWritesTheHostsKeys) {
    ScriptedDialog::reset({AskEachTime});
    ScriptedDialog::band = 5;
    ScriptedDialog::billingType = 25;
    writeLog(line("NEWHOST", 3) + line("NEWHOST", 4));
    ASSERT_EQ(read(), 1);

    EXPECT_EQ(ScriptedDialog::calls, 1);
    EXPECT_EQ(registrationMode, AskEachTime);
    ASSERT_EQ(state::hostTable.NumofNet, 1);
    const HostEntry& host = state::hostTable.hosts[0];
    // In memory the name is padded with blanks to 29 bytes, here 7 + 22; the settings file gets it
    // without the padding.
    EXPECT_EQ(std::string(host.name), std::string("NEWHOST") + std::string(22, ' '));
    EXPECT_EQ(host.distanceBand, 5);
    EXPECT_EQ(host.billingType, 25);
    EXPECT_EQ(host.selected, 1);
    EXPECT_EQ(tally(0).countTotal, 2u);

    EXPECT_EQ(stored(kHostSection, "NumofNet"), "1");
    EXPECT_EQ(stored(kHostSection, "NetName00"), "NEWHOST");
    EXPECT_EQ(stored(kHostSection, "NetArea00"), "5");
    EXPECT_EQ(stored(kHostSection, "NetType00"), "25");
    EXPECT_EQ(stored(kHostSection, "NetServ00"), "<missing>");
}

// The slot given up by the cancel is taken again by the second line, so both day counts belong to
// slot 0. Days count from 0: index 2 is 3 January, index 3 is 4 January.
TEST_F(Registration, CancelLeavesTheHostUnknownAndItsNextLineAsksAgain) {
    ScriptedDialog::reset({AskAgain, AskEachTime});
    writeLog(line("NEWHOST", 3) + line("NEWHOST", 4));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ScriptedDialog::calls, 2);
    ASSERT_EQ(state::hostTable.NumofNet, 1);
    EXPECT_EQ(tally(0).countByDay[2], 0u);  // the cancelled line
    EXPECT_EQ(tally(0).countByDay[3], 1u);
}

// Since the slot is counted in before the question, a cancel has to undo both parts: NumofNet goes
// back to 0 and the name is cleared.
TEST_F(Registration, CancelledSlotIsEmptiedAgain) {
    ScriptedDialog::reset({AskAgain});
    writeLog(line("NEWHOST"));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(state::hostTable.NumofNet, 0);
    EXPECT_EQ(state::hostTable.hosts[0].name[0], '\0');
    EXPECT_EQ(registrationMode, AskAgain);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "<missing>");
}

TEST_F(Registration, AutoRegistersThisAndEveryLaterHostAsLocalWithoutCharges) {
    ScriptedDialog::reset({AutoRegister});
    ScriptedDialog::band = 7;  // what the radio buttons show does not count after Auto
    writeLog(line("FIRST", 3) + line("SECOND", 4));
    ASSERT_EQ(read(), 1);
    // One question for two hosts: SECOND is registered from the mode that the first answer left
    // behind.
    EXPECT_EQ(ScriptedDialog::calls, 1);
    ASSERT_EQ(state::hostTable.NumofNet, 2);
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(state::hostTable.hosts[slot].distanceBand, 0);
        EXPECT_EQ(state::hostTable.hosts[slot].billingType, 0);
        EXPECT_EQ(state::hostTable.hosts[slot].selected, 1);
        EXPECT_EQ(tally(slot).countTotal, 1u);
    }
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "2");
    EXPECT_EQ(stored(kHostSection, "NetName01"), "SECOND");
    EXPECT_EQ(stored(kHostSection, "NetArea01"), "0");
    EXPECT_EQ(stored(kHostSection, "NetType01"), "0");
}

TEST_F(Registration, InMemoryRegistrationCountsNewHostsWithoutAskingOrWriting) {
    // The answer in the script must stay unused; it is there so that a question asked by mistake
    // would be counted.
    ScriptedDialog::reset({AskEachTime});
    registrationMode = RegisterInMemory;
    writeLog(line("FIRST", 3) + line("SECOND", 4) + line("FIRST", 5));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ScriptedDialog::calls, 0);
    EXPECT_EQ(registrationMode, RegisterInMemory);
    ASSERT_EQ(state::hostTable.NumofNet, 2);
    EXPECT_EQ(state::hostTable.hosts[1].distanceBand, 0);
    EXPECT_EQ(state::hostTable.hosts[1].billingType, 0);
    EXPECT_EQ(state::hostTable.hosts[1].selected, 1);
    EXPECT_EQ(tally(0).countTotal, 2u);
    EXPECT_EQ(tally(1).countTotal, 1u);
    EXPECT_FALSE(fs::exists(folder_ / "config" / kSettingsFile));
}

// KNOWN holds slot 0, so slot 1 is where a new host would have gone. Its tally must stay empty,
// while the KNOWN line after the skipped ones is still counted.
TEST_F(Registration, SkipAllIgnoresEveryLaterNewHostWithoutAsking) {
    const int known = addHost("KNOWN");
    ScriptedDialog::reset({SkipAll});
    writeLog(line("FIRST", 3) + line("SECOND", 4) + line("FIRST", 5) + line("KNOWN", 6));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ScriptedDialog::calls, 1);
    EXPECT_EQ(registrationMode, SkipAll);
    EXPECT_EQ(state::hostTable.NumofNet, 1);
    EXPECT_EQ(tally(known).countTotal, 1u);
    EXPECT_EQ(tally(1).countTotal, 0u);
    // The next reading asks nothing either.
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ScriptedDialog::calls, 1);
}

TEST_F(Registration, FullRegisterSkipsThe65thHostWithoutAsking) {
    for (int slot = 0; slot < kHostCapacity; ++slot)
        addHost(("HOST" + std::to_string(slot)).c_str());
    ScriptedDialog::reset({AskEachTime});
    // The line of the refused host comes first, so the count in slot 63 shows that the reading
    // carries on after it.
    writeLog(line("ONE TOO MANY") + line("HOST63", 4));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(ScriptedDialog::calls, 0);
    EXPECT_EQ(state::hostTable.NumofNet, kHostCapacity);
    EXPECT_EQ(tally(63).countTotal, 1u);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "<missing>");
}

TEST_F(Registration, WithoutADialogInstalledANewHostStaysUnknown) {
    // The fixture leaves the hook empty, as the accounting library does until the shell starts.
    writeLog(line("NEWHOST", 3) + line("NEWHOST", 4));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(state::hostTable.NumofNet, 0);
    EXPECT_EQ(registrationMode, AskAgain);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "<missing>");
}

// AutoRegister is set directly, so the settings file is written without a dialog. KNOWN comes
// second in the log: its empty tally shows that the reading stopped at the failure.
TEST_F(Registration, FailedSettingsWriteEndsTheReadingWithZero) {
    // A settings folder below a regular file cannot be made, whoever runs the test.
    std::ofstream(folder_ / "plain-file") << "x";
    useConfigFolder(folder_ / "plain-file" / "config");
    const int known = addHost("KNOWN");
    registrationMode = AutoRegister;
    writeLog(line("NEWHOST", 3) + line("KNOWN", 4));
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(tally(known).countTotal, 0u);   // the line after the failure was never read
    EXPECT_EQ(state::hostTable.NumofNet, 2);  // in memory the slot stays registered
}

TEST_F(Registration, FailureInTheBackupKeepsTheLogUnread) {
    std::ofstream(folder_ / "plain-file") << "x";
    useConfigFolder(folder_ / "plain-file" / "config");
    // With ReadBak set, phone.bak is read ahead of the log. The new host stands in the backup and
    // KNOWN in the log, so a count for KNOWN would mean the failure had not stopped the second
    // file.
    state::settings.ReadBak = 1;
    const int known = addHost("KNOWN");
    registrationMode = AutoRegister;
    writeLog(line("NEWHOST", 3), "phone.bak");
    writeLog(line("KNOWN", 4));
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(tally(known).countTotal, 0u);
}

// Takes names with blanks and quotes at their ends, where a settings file easily loses them,
// through the whole circle: log line, slot, file, loaded slot, and the same log line again.
TEST_F(Registration, StoredNamesMatchTheirLogLinesAgainAfterTheNextStart) {
    std::string sjisName;
    ASSERT_TRUE(platform::utf8ToSjis("ニフティ　サーブ", sjisName));
    const std::string names[] = {
        "TRAILING BLANKS", " LEADING BLANK", "  TWO LEADING", "",
        "\"QUOTED\"",      "'SINGLE'",       "IT'S",          sjisName,
    };
    for (const std::string& name : names) {
        // File and table are emptied for each name, so that it lands in slot 0 and under
        // NetName00.
        fs::remove(folder_ / "config" / kSettingsFile);
        state::hostTable = HostTable{};
        registrationMode = AutoRegister;
        const std::string log = line(name.c_str());
        writeLog(log);
        ASSERT_EQ(read(), 1) << name;
        ASSERT_EQ(state::hostTable.NumofNet, 1) << name;

        // The next start loads the register from the file alone.
        Settings loadedSettings{};
        HostTable loaded{};
        ASSERT_EQ(loadSettings(loadedSettings, loaded), 1) << name;
        ASSERT_EQ(loaded.NumofNet, 1) << name;
        // Compares all 29 bytes with the start of the log line, padding included; the empty name
        // is 29 blanks.
        EXPECT_EQ(std::string(loaded.hosts[0].name, kHostNameLength), log.substr(0, 29))
            << "[" << name << "] stored as [" << stored(kHostSection, "NetName00") << "]";

        state::hostTable = loaded;
        // Under SkipAll a name that no longer matched would be passed over and leave the tally at
        // 0. The count is 1 and not 2 because a reading counts afresh.
        registrationMode = SkipAll;
        ASSERT_EQ(read(), 1) << name;
        EXPECT_EQ(tally(0).countTotal, 1u) << name;
    }
}

TEST_F(Registration, NameWithAControlByteIsNeverRegistered) {
    registrationMode = AutoRegister;
    char name[kHostNameLength + 1];
    std::memset(name, ' ', kHostNameLength);
    name[kHostNameLength] = '\0';
    // A tab among blanks is the whole difference: a name of blanks alone is accepted, as the empty
    // name in the test before shows.
    name[4] = '\t';
    EXPECT_EQ(registerNewHost(nullptr, 0, name), kHostNotRegistered);
    EXPECT_EQ(state::hostTable.NumofNet, 0);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "<missing>");
}

TEST_F(Registration, DialogEndingWithAnUnknownResultCountsAsCancel) {
    // -1 must not end up in registrationMode as it is; the mode becomes AskAgain, as after a
    // cancel.
    ScriptedDialog::reset({-1});
    writeLog(line("NEWHOST"));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(state::hostTable.NumofNet, 0);
    EXPECT_EQ(registrationMode, AskAgain);
}

TEST_F(Registration, WithoutADialogTheHostStaysUnregistered) {
    writeLog(line("NEWHOST"));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(state::hostTable.NumofNet, 0);
    EXPECT_EQ(registrationMode, AskAgain);
}

}  // namespace
}  // namespace nuvo
