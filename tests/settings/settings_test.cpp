/*
 * Checks how NUVO.INI is turned into the settings record and the host table, and what is written
 * back to the file. Most tests write a file text, load it, and then compare both the fields in
 * memory and the keys now stored, since a load also repairs and completes the file. Others cover
 * the read-only load and the load from text, which must give the same values without writing, and
 * the saves, which must report failure. Where it matters that the file was replaced once or not at
 * all, the tests watch the folder for renames or compare inode numbers. Each test relies on the
 * fixture having pointed NUVO_CONFIG_DIR at its own folder first.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/profile.h"
#include "tests/settings/settings_fixture.h"

namespace nuvo {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public test::SettingsFolder {
  protected:
    SettingsFile() : SettingsFolder("nuvo-settings") {}
};

TEST_F(SettingsFile, EmptyFileGetsEveryDefaultWrittenBack) {
    writeFile("");
    ASSERT_EQ(load(), 1);

    struct Expected {
        const char* key;
        const char* value;
    } env[] = {
        {"PhoneTxt", "phone.txt"}, {"GraphMode", "0"},  {"StartDay", "1"},   {"ReadBak", "0"},
        {"ChangeScale", "0"},      {"AddKotei", "0"},   {"NoUseOldNTT", "0"}, {"ExecOne", "0"},
        {"StopBeep", "0"},         {"BillStart", "0"},  {"Service", "0"},     {"WinPosX", "30"},
        {"WinPosY", "30"},         {"Version", "<missing>"},
        // NUVO's own keys are written only once the user sets a budget or a warning is shown.
        {"Budget", "<missing>"},   {"BudgetWarned", "<missing>"},
    };
    // The text <missing> stands for a key that is not in the file. Version, Budget and
    // BudgetWarned load as 0 here without that default being written.
    for (const Expected& e : env) EXPECT_EQ(stored(kEnvSection, e.key), e.value) << e.key;
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "0");

    EXPECT_STREQ(settings_.PhoneTxt, "phone.txt");
    EXPECT_EQ(settings_.StartDay, 1);
    EXPECT_EQ(settings_.Version, 0);
    EXPECT_EQ(settings_.WinPosX, 30);
    EXPECT_EQ(settings_.WinPosY, 30);
    EXPECT_EQ(settings_.viewMode, ViewMode::CallCharges);
    EXPECT_EQ(settings_.Budget, 0);
    EXPECT_EQ(settings_.BudgetWarned.share, 0);
    EXPECT_EQ(table_.NumofNet, 0);
}

TEST_F(SettingsFile, MissingFileIsCreatedWithTheDefaults) {
    // Makes sure that there is no file to start from; removing one that does not exist is no
    // error.
    fs::remove(folder_ / "NUVO.INI");
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(stored(kEnvSection, "StartDay"), "1");
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "0");
}

// The field of the record that a key of "NUVO Env" is loaded into.
std::int32_t loadedValue(const Settings& s, std::string_view key) {
    // Reads the current view mode, which a load sets from GraphMode.
    if (key == "GraphMode") return static_cast<std::int32_t>(s.viewMode);
    if (key == "StartDay") return s.StartDay;
    if (key == "ReadBak") return s.ReadBak;
    if (key == "BillStart") return s.BillStart;
    if (key == "StopBeep") return s.StopBeep;
    if (key == "Service") return s.Service;
    if (key == "WinPosX") return s.WinPosX;
    if (key == "WinPosY") return s.WinPosY;
    if (key == "Version") return s.Version;
    if (key == "Budget") return s.Budget;
    // The share stands for the whole mark: a mark that is refused for its date, its share or
    // trailing text loads with share 0.
    if (key == "BudgetWarned") return s.BudgetWarned.share;
    // A key without a field fails the test here, so that a new case cannot pass by comparing
    // against a made-up value.
    ADD_FAILURE() << "no field for " << key;
    return -1;
}

// A value is cut to its key's length, read as a leading number and then checked. StartDay=29 is
// out of range, so 1 is loaded and written; StartDay=100 is cut to 10, which is valid, so the file
// keeps 100. GraphMode=2x reads as 2 and keeps its text as well. WinPosX=abc reads as 0 and is not
// rewritten.
TEST_F(SettingsFile, InvalidValuesAreReplacedByTheirDefaultAndRewritten) {
    struct Case {
        const char* key;
        const char* storedValue;
        std::int32_t loaded;
        const char* afterLoad;  // what the file holds then
    } cases[] = {
        {"StartDay", "29", 1, "1"},
        {"StartDay", "-3", 1, "1"},
        {"StartDay", "0", 1, "1"},
        {"StartDay", "28", 28, "28"},
        // Only two characters are read: "100" is taken as 10, which is valid.
        {"StartDay", "100", 10, "100"},
        {"StartDay", "x5", 1, "1"},
        {"GraphMode", "7", 0, "0"},
        {"GraphMode", "2x", 2, "2x"},
        {"GraphMode", "3", 3, "3"},
        {"ReadBak", "y", 0, "0"},
        {"ReadBak", "1", 1, "1"},
        {"BillStart", "2", 0, "0"},
        {"StopBeep", "10", 1, "10"},
        {"Service", "15", 0, "0"},
        {"Service", "14", 14, "14"},
        {"WinPosX", "abc", 0, "abc"},
        {"WinPosY", "-20", -20, "-20"},
        {"Version", "1700", 1700, "1700"},
        {"Budget", "8000", 8000, "8000"},
        // Seven characters are read: at most 9999999 yen.
        {"Budget", "99999999", 9999999, "99999999"},
        // A budget the user wrote wrong means none, and is left for the user to mend.
        {"Budget", "-3", 0, "-3"},
        {"Budget", "abc", 0, "abc"},
        {"BudgetWarned", "1996-11-01 90", 90, "1996-11-01 90"},
        {"BudgetWarned", "1996-02-30 90", 0, "1996-02-30 90"},
        {"BudgetWarned", "1996-11-01 101", 0, "1996-11-01 101"},
        {"BudgetWarned", "1996-11-01 90x", 0, "1996-11-01 90x"},
        {"BudgetWarned", "90", 0, "90"},
    };
    for (const Case& c : cases) {
        // The file holds just the key under test; the load fills in the others, which these checks
        // do not look at.
        writeFile(std::string("[NUVO Env]\r\n") + c.key + "=" + c.storedValue + "\r\n");
        // Cleared so that a value loaded by the previous case cannot pass for this one's.
        settings_ = {};
        ASSERT_EQ(load(), 1) << c.key << "=" << c.storedValue;
        EXPECT_EQ(loadedValue(settings_, c.key), c.loaded) << c.key << "=" << c.storedValue;
        EXPECT_EQ(stored(kEnvSection, c.key), c.afterLoad) << c.key << "=" << c.storedValue;
    }
}

// GraphMode is the stored choice and viewMode the one currently shown. They agree right after a
// load but can differ later, as the environment save test shows.
TEST_F(SettingsFile, GraphModeSetsTheCurrentViewModeToo) {
    writeFile("[NUVO Env]\r\nGraphMode=2\r\n");
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(settings_.GraphMode, ViewMode::ConnectTime);
    EXPECT_EQ(settings_.viewMode, ViewMode::ConnectTime);
}

TEST_F(SettingsFile, HostRegisterIsLoadedPaddedAndSelected) {
    // Slot 1 has no keys at all and slot 2 has two values out of range and no NetServ, so one load
    // meets valid, missing and refused entries.
    writeFile(
        "[NUVO]\r\nNumofNet=3\r\n"
        "NetName00=NIFTY\r\nNetArea00=5\r\nNetType00=25\r\nNetServ00=1\r\n"
        "NetName02=PC-VAN TOKYO\r\nNetArea02=12\r\nNetType02=27\r\n");
    ASSERT_EQ(load(), 1);
    ASSERT_EQ(table_.NumofNet, 3);

    // The name is filled with blanks up to kHostNameLength, and the terminator follows at that
    // index.
    EXPECT_EQ(std::string(table_.hosts[0].name), "NIFTY                        ");
    EXPECT_EQ(table_.hosts[0].name[kHostNameLength], '\0');
    EXPECT_EQ(table_.hosts[0].distanceBand, 5);
    EXPECT_EQ(table_.hosts[0].billingType, 25);
    EXPECT_EQ(table_.hosts[0].discountTarget, 1);

    // A slot without a name gets one, and it is written.
    EXPECT_EQ(std::string(table_.hosts[1].name), "Net #01                      ");
    // The default name goes to the file without the padding it has in memory.
    EXPECT_EQ(stored(kHostSection, "NetName01"), "Net #01");
    EXPECT_EQ(stored(kHostSection, "NetArea01"), "0");

    EXPECT_EQ(table_.hosts[2].distanceBand, 0) << "NetArea 12 is out of range";
    EXPECT_EQ(stored(kHostSection, "NetArea02"), "0");
    EXPECT_EQ(table_.hosts[2].billingType, 0) << "NetType 27 is out of range";
    EXPECT_EQ(stored(kHostSection, "NetType02"), "0");
    EXPECT_EQ(stored(kHostSection, "NetServ02"), "0") << "a missing NetServ is written";

    // The file has no key for this flag here; the load sets it for every slot within the count,
    // the nameless one included.
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(table_.hosts[slot].selected, 1) << slot;
    EXPECT_EQ(stored(kHostSection, "NetName03"), "<missing>") << "nothing beyond the count";
}

TEST_F(SettingsFile, HostValuesAreTakenUpToTheirLimitsAndRefusedBeyond) {
    struct Case {
        const char* key;
        const char* value;
        std::int32_t loaded;
        const char* afterLoad;
    } cases[] = {
        {"NetArea00", "9", 9, "9"},  {"NetArea00", "10", 0, "0"}, {"NetArea00", "-1", 0, "0"},
        {"NetType00", "26", 26, "26"}, {"NetType00", "0", 0, "0"},  {"NetType00", "27", 0, "0"},
        {"NetServ00", "1", 1, "1"},  {"NetServ00", "2", 0, "0"},
    };
    for (const Case& c : cases) {
        std::string text = "[NUVO]\r\nNumofNet=1\r\nNetName00=HOST\r\n";
        for (const char* key : {"NetArea00", "NetType00", "NetServ00"}) {
            // The two keys not under test get 1, which is valid for each of them, so only the
            // chosen key can be refused.
            text += std::string(key) + "=" + (std::strcmp(key, c.key) == 0 ? c.value : "1") + "\r\n";
        }
        writeFile(text);
        table_ = {};
        ASSERT_EQ(load(), 1) << c.key << "=" << c.value;
        const HostEntry& host = table_.hosts[0];
        // The fourth letter tells the keys apart: A for NetArea, T for NetType, and otherwise
        // NetServ.
        const std::int32_t loaded = c.key[3] == 'A'   ? host.distanceBand
                                    : c.key[3] == 'T' ? host.billingType
                                                      : host.discountTarget;
        EXPECT_EQ(loaded, c.loaded) << c.key << "=" << c.value;
        EXPECT_EQ(stored(kHostSection, c.key), c.afterLoad) << c.key << "=" << c.value;
    }
}

// A NUL in a stored name would leave only blanks, or a cut name, once padded: such a name is
// taken as missing and gets the default name.
TEST_F(SettingsFile, AHostNameHoldingANulCountsAsMissing) {
    using namespace std::string_view_literals;
    // The sv suffix gives the literal its full length. Taken as a plain C string, the text would
    // end at the first NUL, and the file would stop right after the first NetName00= sign.
    writeFile(std::string("[NUVO]\r\nNumofNet=2\r\nNetName00=\0host\r\nNetName01=ho\0st\r\n"sv));
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(std::string(table_.hosts[0].name), "Net #00                      ");
    EXPECT_EQ(std::string(table_.hosts[1].name), "Net #01                      ");
    EXPECT_EQ(stored(kHostSection, "NetName00"), "Net #00");
    EXPECT_EQ(stored(kHostSection, "NetName01"), "Net #01");
}

// Some editors save the file with a byte-order mark: its first section must still be found,
// and no second one of defaults be added.
TEST_F(SettingsFile, AFileBeginningWithAByteOrderMarkKeepsItsFirstSection) {
    // Every key that a load would add is present, so an unchanged file shows both that the first
    // section was found and that no default was added.
    const std::string text =
        "\xEF\xBB\xBF[NUVO Env]\r\nPhoneTxt=calls.txt\r\nGraphMode=2\r\nStartDay=20\r\n"
        "ReadBak=0\r\nChangeScale=0\r\nAddKotei=0\r\nNoUseOldNTT=0\r\nExecOne=0\r\n"
        "StopBeep=0\r\nBillStart=0\r\nService=0\r\nWinPosX=30\r\nWinPosY=30\r\n"
        "[NUVO]\r\nNumofNet=0\r\n";
    writeFile(text);
    ASSERT_EQ(load(), 1);
    EXPECT_STREQ(settings_.PhoneTxt, "calls.txt");
    EXPECT_EQ(settings_.StartDay, 20);
    EXPECT_EQ(settings_.viewMode, ViewMode::ConnectTime);
    EXPECT_EQ(fileText(), text) << "nothing was missing, nothing is written";
}

TEST_F(SettingsFile, LongHostNamesAreCutTo29Characters) {
    writeFile("[NUVO]\r\nNumofNet=1\r\nNetName00=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\r\n");
    ASSERT_EQ(load(), 1);
    // The 26 letters and the digits 0, 1 and 2 make up the 29 characters.
    EXPECT_EQ(std::string(table_.hosts[0].name), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012");
}

// A count above the table's capacity is limited in memory only: 70 loads as 64, while the file
// keeps its count and the entries of slots 64 to 69. Writing the limited count back would lose
// those hosts.
TEST_F(SettingsFile, MoreThan64HostsLoadsTheFirst64AndLeavesTheFileAlone) {
    std::string text = "[NUVO]\r\nNumofNet=70\r\n";
    for (int slot = 0; slot < 70; ++slot) {
        char line[64];
        std::snprintf(line, sizeof line, "NetName%02d=host%02d\r\nNetArea%02d=1\r\n", slot, slot, slot);
        text += line;
    }
    writeFile(text);
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(table_.NumofNet, 64);
    EXPECT_EQ(std::string(table_.hosts[63].name, 6), "host63");
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "70");
    EXPECT_EQ(stored(kHostSection, "NetName69"), "host69");
    EXPECT_EQ(stored(kHostSection, "NetType64"), "<missing>") << "no defaults beyond slot 63";
}

// Unlike 70, which is cut to 64, a count of 101 is refused altogether and 0 is written in its
// place. The host entries themselves stay in the file.
TEST_F(SettingsFile, NumofNetOutOfRangeBecomesZero) {
    writeFile("[NUVO]\r\nNumofNet=101\r\nNetName00=kept\r\n");
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(table_.NumofNet, 0);
    EXPECT_EQ(stored(kHostSection, "NumofNet"), "0");
    EXPECT_EQ(stored(kHostSection, "NetName00"), "kept");
}

TEST_F(SettingsFile, OldLayoutIsMovedToTheEnvironmentSection) {
    // The old layout is a [NUVO] section holding everything, with no [NUVO Env] section beside it.
    // The values differ from the defaults, so a key that was not moved would show up as its
    // default.
    writeFile(
        "; written by an older version\r\n"
        "[NUVO]\r\nStartDay=15\r\nPhoneTxt=c:\\comm\\phone.txt\r\nStopBeep=1\r\n"
        "NoUseOldNTT=1\r\nVersion=1500\r\nNumofNet=1\r\nNetName00=ASCII\r\n"
        "WinPosX=-8\r\nWinPosY=77\r\nGraphMode=2\r\nReadBak=1\r\nChangeScale=1\r\n"
        "ExecOne=1\r\nAddKotei=1\r\nBillStart=1\r\nService=3\r\n");
    ASSERT_EQ(load(), 1);
    // Every one of the twelve keys is moved.
    struct Moved {
        const char* key;
        const char* value;
    } moved[] = {{"WinPosX", "-8"},   {"WinPosY", "77"},   {"GraphMode", "2"},
                 {"ReadBak", "1"},    {"ChangeScale", "1"}, {"ExecOne", "1"},
                 {"AddKotei", "1"},   {"BillStart", "1"},  {"Service", "3"}};
    // A moved key must be in the new section and gone from the old one; finding it in both would
    // mean that it was copied.
    for (const Moved& m : moved) {
        EXPECT_EQ(stored(kEnvSection, m.key), m.value) << m.key;
        EXPECT_EQ(stored(kHostSection, m.key), "<missing>") << m.key;
    }
    EXPECT_EQ(settings_.WinPosX, -8);
    EXPECT_EQ(settings_.WinPosY, 77);
    EXPECT_EQ(settings_.viewMode, ViewMode::ConnectTime);
    EXPECT_EQ(settings_.ReadBak, 1);
    EXPECT_EQ(settings_.ChangeScale, 1);
    EXPECT_EQ(settings_.ExecOne, 1);
    EXPECT_EQ(settings_.AddKotei, 1);
    EXPECT_EQ(settings_.BillStart, 1);
    EXPECT_EQ(settings_.Service, 3);
    EXPECT_EQ(settings_.StartDay, 15);
    EXPECT_STREQ(settings_.PhoneTxt, "c:\\comm\\phone.txt");
    EXPECT_EQ(settings_.StopBeep, 1);
    EXPECT_EQ(stored(kEnvSection, "StartDay"), "15");
    EXPECT_EQ(stored(kHostSection, "StartDay"), "<missing>");
    EXPECT_EQ(stored(kHostSection, "PhoneTxt"), "<missing>");
    EXPECT_EQ(stored(kHostSection, "StopBeep"), "<missing>");
    // These two are not moved: the option defaults, the old version is no longer seen.
    EXPECT_EQ(stored(kHostSection, "NoUseOldNTT"), "1");
    EXPECT_EQ(stored(kHostSection, "Version"), "1500");
    EXPECT_EQ(settings_.NoUseOldNTT, 0);
    EXPECT_EQ(settings_.Version, 0);
    EXPECT_EQ(std::string(table_.hosts[0].name, 5), "ASCII");
    // Searching backwards from position 0 can match only at the very start, so the comment must
    // still be the first line of the file.
    EXPECT_EQ(fileText().rfind("; written by an older version\r\n", 0), 0u) << fileText();
}

// A value within quotes keeps them when it moves, so that its blanks survive.
TEST_F(SettingsFile, AMigratedValueKeepsItsQuotesAndReadsBackTheSame) {
    // The blanks inside the double quotes are part of the path. StartDay uses single quotes, which
    // must not keep the 7 from being read as a number.
    writeFile("[NUVO]\r\nPhoneTxt=\" my log.txt \"\r\nStartDay='7'\r\nNumofNet=0\r\n");
    ASSERT_EQ(load(), 1);
    EXPECT_STREQ(settings_.PhoneTxt, " my log.txt ");
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), " my log.txt ");
    // The raw text is searched because reading the key through stored() takes the quotes off and
    // could not show whether they were kept.
    EXPECT_NE(fileText().find("[NUVO Env]\r\nPhoneTxt=\" my log.txt \"\r\n"), std::string::npos)
        << fileText();
    // By now [NUVO Env] exists, so this second load reads the moved keys from there without
    // migrating again.
    Settings again{};
    HostTable table{};
    ASSERT_EQ(loadSettings(again, table), 1);
    EXPECT_STREQ(again.PhoneTxt, " my log.txt ");
    EXPECT_EQ(again.StartDay, 7);
}

// The presence of the section decides, not that of single keys: StartDay=15 in [NUVO] is neither
// used nor removed.
TEST_F(SettingsFile, NoMigrationOnceTheEnvironmentSectionExists) {
    writeFile("[NUVO Env]\r\nStartDay=10\r\n[NUVO]\r\nStartDay=15\r\n");
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(settings_.StartDay, 10);
    EXPECT_EQ(stored(kHostSection, "StartDay"), "15");
}

TEST_F(SettingsFile, AFailedWriteBackFailsTheLoad) {
    // A regular file where the settings folder should be: nothing can be written below it,
    // whoever runs the test.
    fs::path blocked = folder_ / "blocked";
    std::ofstream(blocked) << "x";
    // The settings folder would have to be made below a regular file, which the file system
    // refuses even to root. The load still has defaults to write, so it must return 0.
    setenv("NUVO_CONFIG_DIR", (blocked / "nuvo").c_str(), 1);
    EXPECT_EQ(load(), 0);
}

// Renames of NUVO.INI into place while `run` runs, each one replacement of the file.
template <typename Run>
int replacementsDuring(const fs::path& folder, Run run) {
    // The watch has to be in place before run() starts, or its renames would be missed.
    // Nonblocking mode lets the reading loop below end once the queue is empty instead of waiting
    // for another event.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO) < 0) {
        ADD_FAILURE() << "no inotify";
        // No expected count is -1, so a caller's comparison fails as well.
        return -1;
    }
    run();
    int count = 0;
    // The kernel fills the buffer with inotify_event records, so it needs their alignment to be
    // read through a pointer to one.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Only a rename that ends in the name of the settings file counts. The name may be
            // padded with NULs, and the comparison stops at the first.
            if (event->len > 0 && std::string_view(event->name) == kSettingsFile) ++count;
            // Records vary in length: the fixed part is followed by len bytes of name, and the
            // next record begins after both.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    return count;
}

TEST_F(SettingsFile, TheDefaultsOfALoadAreWrittenInOneWriteInTheOrderOfTheKeys) {
    writeFile("[NUVO Env]\r\nVersion=1700\r\n[NUVO]\r\nNumofNet=64\r\n");
    // An ASSERT inside the lambda leaves only the lambda, so the count is still taken and checked
    // after a failed load.
    const int writes = replacementsDuring(folder_, [&] {
        ASSERT_EQ(loadSettingsAtStartUp(settings_, table_), 1);
    });
    EXPECT_EQ(writes, 1) << "the 257 defaults and the stamp are one write";
    EXPECT_EQ(settings_.Version, 1710);

    // Version keeps its place as the first key and only its value changes. The missing keys follow
    // at the end of their section in the order in which the load reads them.
    std::string expected =
        "[NUVO Env]\r\nVersion=1710\r\nPhoneTxt=phone.txt\r\nGraphMode=0\r\nStartDay=1\r\n"
        "ReadBak=0\r\nChangeScale=0\r\nAddKotei=0\r\nNoUseOldNTT=0\r\nExecOne=0\r\n"
        "StopBeep=0\r\nBillStart=0\r\nService=0\r\nWinPosX=30\r\nWinPosY=30\r\n"
        "[NUVO]\r\nNumofNet=64\r\n";
    // Each of the 64 slots gets its four keys together, name first, before the next slot begins.
    for (int slot = 0; slot < 64; ++slot) {
        char lines[128];
        std::snprintf(lines, sizeof lines,
                      "NetName%02d=Net #%02d\r\nNetArea%02d=0\r\nNetType%02d=0\r\nNetServ%02d=0\r\n",
                      slot, slot, slot, slot, slot);
        expected += lines;
    }
    EXPECT_EQ(fileText(), expected);

    // Loading the complete file again writes nothing.
    EXPECT_EQ(replacementsDuring(folder_, [&] { ASSERT_EQ(load(), 1); }), 0);
    // Saving values that equal the stored ones must not replace the file.
    EXPECT_EQ(replacementsDuring(folder_, [&] { ASSERT_EQ(saveEnvironment(settings_), 1); }), 0);
    settings_.StartDay = 5;
    settings_.ReadBak = 1;
    // Two changed options still make a single replacement, so the file cannot be seen with just
    // one of them changed.
    EXPECT_EQ(replacementsDuring(folder_, [&] { ASSERT_EQ(saveEnvironment(settings_), 1); }), 1);
    EXPECT_EQ(stored(kEnvSection, "StartDay"), "5");
    EXPECT_EQ(stored(kEnvSection, "ReadBak"), "1");
}

// Permission bits do not stop root, so this runs as an ordinary user only (CI runs it so).
class SettingsFileAsUser : public SettingsFile {
protected:
    void SetUp() override {
        // The skip returns before the folder is made, so folder_ stays empty and TearDown finds
        // nothing to remove.
        if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
        SettingsFile::SetUp();
    }
};

TEST_F(SettingsFileAsUser, AWriteProtectedFileIsReadButNotWritten) {
    writeFile("[NUVO Env]\r\nStartDay=12\r\nVersion=1700\r\n");
    // Renaming a new file into place needs write permission on the folder, not on the file it
    // replaces. The mode therefore protects the file only if the save itself respects it.
    ASSERT_EQ(::chmod((folder_ / "NUVO.INI").c_str(), 0444), 0);
    // A return of 0 does not mean that nothing was loaded: the values read from the file are in
    // the record, as the next two checks show.
    EXPECT_EQ(loadSettingsAtStartUp(settings_, table_), 0) << "its defaults could not be written";
    EXPECT_EQ(settings_.StartDay, 12);
    // The stamp could not be written, so the record keeps the version that the file still holds.
    EXPECT_EQ(settings_.Version, 1700);
    EXPECT_EQ(saveEnvironment(settings_), 0);
    EXPECT_EQ(saveWindowPosition(settings_), 0);
    EXPECT_EQ(fileText(), "[NUVO Env]\r\nStartDay=12\r\nVersion=1700\r\n");
}

TEST_F(SettingsFile, ACompleteFileLoadsWithoutWriting) {
    // The first load turns the empty file into a complete one; the second is the one under test.
    writeFile("");
    ASSERT_EQ(load(), 1);
    std::string before = fileText();
    struct stat first {};
    ASSERT_EQ(::stat((folder_ / "NUVO.INI").c_str(), &first), 0);
    Settings again{};
    HostTable table{};
    EXPECT_EQ(loadSettings(again, table), 1);
    EXPECT_EQ(fileText(), before);
    struct stat second {};
    ASSERT_EQ(::stat((folder_ / "NUVO.INI").c_str(), &second), 0);
    // A replacement by rename would bring a new inode even if the text were the same, which
    // comparing the text alone would not notice.
    EXPECT_EQ(first.st_ino, second.st_ino) << "the file was not replaced";
}

// The read-only load gives the settings a normal load gives, defaults and migration included,
// and leaves the file byte for byte as it was: never replaced, and never created.
TEST_F(SettingsFile, AReadOnlyLoadTakesTheSameValuesAndWritesNothing) {
    // One empty file, one with refused and missing values, and one in the old layout, so that
    // defaults, corrections and migration all take part in the comparison.
    const char* const files[] = {
        "",
        "[NUVO Env]\r\nStartDay=29\r\nGraphMode=7\r\nReadBak=x\r\nService=15\r\n"
        "Version=1500\r\n[NUVO]\r\nNumofNet=3\r\nNetName00=ONE\r\nNetType00=27\r\n"
        "NetName02=THREE\r\nNetArea02=4\r\n",
        "; an older version\r\n[NUVO]\r\nStartDay=15\r\nPhoneTxt=\" old log.txt \"\r\n"
        "BillStart=1\r\nGraphMode=2\r\nNoUseOldNTT=1\r\nNumofNet=1\r\nNetName00=ASCII\r\n",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        writeFile(text);
        struct stat before {};
        ASSERT_EQ(::stat((folder_ / "NUVO.INI").c_str(), &before), 0);
        Settings readOnly{};
        HostTable readOnlyTable{};
        // This has to come before the normal load, which changes the file that both are to read.
        loadSettingsReadOnly(readOnly, readOnlyTable);
        EXPECT_EQ(fileText(), text);
        struct stat after {};
        ASSERT_EQ(::stat((folder_ / "NUVO.INI").c_str(), &after), 0);
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);

        Settings loaded{};
        HostTable table{};
        ASSERT_EQ(loadSettings(loaded, table), 1);
        // Without this a text that needs no repair would slip in, and the read-only load would
        // have had nothing to hold back.
        EXPECT_NE(fileText(), text) << "the normal load wrote its defaults";
        // The records are compared as a whole, so that a field added later is covered too. Both
        // start out cleared, so bytes after the end of a string have to agree as well.
        EXPECT_EQ(std::memcmp(&readOnly, &loaded, sizeof loaded), 0);
        EXPECT_EQ(std::memcmp(&readOnlyTable, &table, sizeof table), 0);
    }

    fs::remove(folder_ / "NUVO.INI");
    Settings settings{};
    HostTable table{};
    loadSettingsReadOnly(settings, table);
    EXPECT_FALSE(fs::exists(folder_ / "NUVO.INI"));
    EXPECT_EQ(settings.StartDay, 1);
    EXPECT_STREQ(settings.PhoneTxt, "phone.txt");
    EXPECT_EQ(settings.WinPosX, 30);
}

// A load from the text of a settings file read elsewhere takes what the read-only load takes
// from that file, and reads or writes no file at all.
TEST_F(SettingsFile, ALoadFromTextTakesWhatTheFileWouldGiveAndTouchesNoFile) {
    const char* const texts[] = {
        "",
        "[NUVO Env]\r\nStartDay=29\r\nGraphMode=2\r\nService=9\r\n[NUVO]\r\nNumofNet=2\r\n"
        "NetName00=ONE\r\nNetType00=4\r\nNetServ01=1\r\n",
        "; an older version\r\n[NUVO]\r\nStartDay=15\r\nPhoneTxt=\" old log.txt \"\r\n"
        "NumofNet=1\r\nNetName00=ASCII\r\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        writeFile(text);
        Settings fromFile{};
        HostTable fromFileTable{};
        loadSettingsReadOnly(fromFile, fromFileTable);

        const std::string other = "[NUVO Env]\r\nStartDay=3\r\n";
        // The file now says StartDay=3, while the three texts give 1, 1 and 15. A load that looked
        // at the file instead of the text would differ from the first result.
        writeFile(other.c_str());
        Settings fromText{};
        HostTable fromTextTable{};
        loadSettingsFromText(text, fromText, fromTextTable);
        EXPECT_EQ(std::memcmp(&fromText, &fromFile, sizeof fromFile), 0);
        EXPECT_EQ(std::memcmp(&fromTextTable, &fromFileTable, sizeof fromFileTable), 0);
        EXPECT_EQ(fileText(), other);
    }
}

TEST_F(SettingsFile, EnvironmentSaveWritesTheDialogsOptionsOnly) {
    writeFile("");
    ASSERT_EQ(load(), 1);
    settings_.GraphMode = ViewMode::ConnectCount;
    settings_.viewMode = ViewMode::AccessCharges;  // the current mode is never stored
    settings_.StartDay = 21;
    settings_.ReadBak = 1;
    settings_.NoUseOldNTT = 1;
    settings_.BillStart = 1;
    // The service, the window position and the log path have saves of their own. They are changed
    // in memory here to show that this save leaves their stored values alone.
    settings_.Service = 7;
    settings_.WinPosX = 400;
    std::strcpy(settings_.PhoneTxt, "other.txt");
    ASSERT_EQ(saveEnvironment(settings_), 1);

    EXPECT_EQ(stored(kEnvSection, "GraphMode"), "3");
    EXPECT_EQ(stored(kEnvSection, "StartDay"), "21");
    EXPECT_EQ(stored(kEnvSection, "ReadBak"), "1");
    EXPECT_EQ(stored(kEnvSection, "NoUseOldNTT"), "1");
    EXPECT_EQ(stored(kEnvSection, "BillStart"), "1");
    EXPECT_EQ(stored(kEnvSection, "ExecOne"), "0");
    EXPECT_EQ(stored(kEnvSection, "Service"), "0");
    EXPECT_EQ(stored(kEnvSection, "WinPosX"), "30");
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), "phone.txt");

    Settings reloaded{};
    HostTable table{};
    ASSERT_EQ(loadSettings(reloaded, table), 1);
    // The mode saved as GraphMode comes back as the current one; AccessCharges, current at the
    // time of the save, is gone.
    EXPECT_EQ(reloaded.viewMode, ViewMode::ConnectCount);
    EXPECT_EQ(reloaded.StartDay, 21);
}

TEST_F(SettingsFile, SavesReportAFailedWrite) {
    writeFile("");
    ASSERT_EQ(load(), 1);
    fs::path blocked = folder_ / "blocked";
    std::ofstream(blocked) << "x";
    setenv("NUVO_CONFIG_DIR", (blocked / "nuvo").c_str(), 1);
    EXPECT_EQ(saveEnvironment(settings_), 0);
    EXPECT_EQ(saveWindowPosition(settings_), 0);
    EXPECT_EQ(saveVersionStamp(settings_), 0);
    // The version in memory may move on only once the stamp is in the file, so it is still the 0
    // of the load.
    EXPECT_EQ(settings_.Version, 0);
}

TEST_F(SettingsFile, WindowPositionAndVersionStampAreWritten) {
    writeFile("[NUVO Env]\r\nVersion=1700\r\n");
    ASSERT_EQ(load(), 1);
    settings_.WinPosX = -4;
    settings_.WinPosY = 120;
    EXPECT_EQ(saveWindowPosition(settings_), 1);
    EXPECT_EQ(stored(kEnvSection, "WinPosX"), "-4");
    EXPECT_EQ(stored(kEnvSection, "WinPosY"), "120");
    // The stamp writes the program's own version, not the 1700 that was loaded, and puts it into
    // the record as well.
    EXPECT_EQ(saveVersionStamp(settings_), 1);
    EXPECT_EQ(stored(kEnvSection, "Version"), "1710");
    EXPECT_EQ(settings_.Version, 1710);
}

// The stamp only ever raises the version: 1709 becomes 1710, 1710 stays, and 1711 or 1800, left by
// a newer program, is not lowered. An empty value counts as older.
TEST_F(SettingsFile, StartUpStampsAnOlderVersionOnly) {
    struct Case {
        const char* version;
        const char* afterStartUp;
    } cases[] = {{"1700", "1710"}, {"1709", "1710"}, {"", "1710"}, {"1710", "1710"},
                 {"1711", "1711"}, {"1800", "1800"}};
    for (const Case& c : cases) {
        writeFile(std::string("[NUVO Env]\r\nVersion=") + c.version + "\r\n");
        settings_ = {};
        ASSERT_EQ(loadSettingsAtStartUp(settings_, table_), 1) << c.version;
        EXPECT_EQ(stored(kEnvSection, "Version"), c.afterStartUp) << c.version;
    }
}

// The peek works without a load and so without migration: ExecOne=1 in the old [NUVO] section
// gives 0. The value 12 counts as set because its first character is 1.
TEST_F(SettingsFile, PeekExecOneLooksAtTheFirstCharacterOnly) {
    struct Case {
        const char* file;
        int expected;
    } cases[] = {
        {"[NUVO Env]\r\nExecOne=1\r\n", 1},
        {"[NUVO Env]\r\nExecOne=12\r\n", 1},
        {"[NUVO Env]\r\nExecOne=0\r\n", 0},
        {"[NUVO Env]\r\nExecOne=\r\n", 0},
        {"[NUVO]\r\nExecOne=1\r\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        writeFile(c.file);
        EXPECT_EQ(peekExecOne(), c.expected) << c.file;
        // A load would add defaults to each of these files, so unchanged text shows that the peek
        // does not go through one.
        EXPECT_EQ(fileText(), c.file) << "peeking writes nothing";
    }
}

TEST(HostKeyName, AppendsTheSlotsTwoDigits) {
    // Seven letters, two digits and the terminator fill the ten characters exactly, so a longer
    // prefix or a third digit would not fit.
    char key[10];
    hostKeyName("NetName", 0, key);
    EXPECT_STREQ(key, "NetName00");
    hostKeyName("NetServ", 63, key);
    EXPECT_STREQ(key, "NetServ63");
    hostKeyName("NetArea", 7, key);
    EXPECT_STREQ(key, "NetArea07");
}

}  // namespace
}  // namespace nuvo
