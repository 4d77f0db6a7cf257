// The settings of NUVO as they live in memory, and their file NUVO.INI: the environment options
// in section "NUVO Env", the host register in section "NUVO".
//
// The file is read once at start-up, every missing or invalid value replaced by its default and
// the defaults written back together, in one write; afterwards it is written by the operations
// below, each of them one write: all of its keys or, when it fails, none (the file then stays
// byte for byte as it was).
#pragma once

#include <cstdint>
#include <string>

#include "records/records.h"

namespace nuvo {

inline constexpr char kSettingsFile[] = "NUVO.INI";
inline constexpr char kEnvSection[] = "NUVO Env";
inline constexpr char kHostSection[] = "NUVO";

// This program stamps its version over any smaller one.
inline constexpr std::int32_t kVersionStamp = 1710;

inline constexpr int kPhoneTxtLength = 127;

// The monthly budget is whole yen up to this (setting Budget; 0: none).
inline constexpr std::int32_t kBudgetLimit = 9999999;

// The budget thresholds already warned of: the first day of the period they belong to and the
// highest share in percent told (80, 90 or 100); all 0 when none. Stored as "1996-11-01 90".
struct BudgetMark {
    std::int16_t year;
    std::int16_t month;
    std::int16_t day;
    std::int16_t share;
};

// One field per key of "NUVO Env", named like the key, and the current view mode.
struct Settings {
    std::int32_t Version;  // of the program that last stamped the file
    char PhoneTxt[kPhoneTxtLength + 1];  // the call-history log
    ViewMode GraphMode;  // view mode at start-up
    std::int16_t StartDay;  // first day of every billing period, 1..28
    std::int16_t ReadBak;  // also read phone.bak
    std::int16_t ChangeScale;  // swap the graph's left and right scales
    std::int16_t AddKotei;  // add the fixed fees to the access-charge graph
    std::int16_t NoUseOldNTT;  // tariff era always 0
    std::int16_t ExecOne;  // a second start brings the running instance to the top
    std::int16_t StopBeep;  // no beep before message boxes
    std::int16_t BillStart;  // access charges by calendar month
    std::int16_t Service;  // DiscountService in force, 0..14
    std::int32_t WinPosX;  // main window's left edge
    std::int32_t WinPosY;  // main window's top edge
    std::int32_t Budget;  // monthly budget in yen, 0..kBudgetLimit; 0: none
    BudgetMark BudgetWarned;  // what the window has warned of in which period
    ViewMode viewMode;  // current view mode; never written to the file
};

// Migrates the old layout, reads every option and the host register (names padded to 29
// characters, every host selected), writing back the defaults it had to use in one write that
// changes only their lines (none when nothing is missing). Returns 1, or 0 when that write
// failed; the settings are filled in either way.
int loadSettings(Settings& settings, HostTable& table);

// Reads what loadSettings reads, with the same defaults and the same migration of the old
// layout, in memory only: the file is not written and not created, not even for the defaults
// or the version stamp. For runs that report on the program's figures beside it.
void loadSettingsReadOnly(Settings& settings, HostTable& table);

// The same from `bytes`, the text of a settings file the caller has read (of any name, from
// anywhere): no file is opened, read or written.
void loadSettingsFromText(std::string bytes, Settings& settings, HostTable& table);

// Writes the options of the environment dialog, all in one write; 0 when it failed (nothing
// is written then).
int saveEnvironment(const Settings& settings);

// Writes WinPosX and WinPosY in one write; 0 when it failed (nothing is written then).
int saveWindowPosition(const Settings& settings);

// Writes Version = 1710 and takes it as the loaded version; 0 when the write failed.
int saveVersionStamp(Settings& settings);

// Start-up: loadSettings and, when the file's version is older, the version stamp, written
// together. 0 when the write failed, and the program cannot go on with its settings file.
int loadSettingsAtStartUp(Settings& settings, HostTable& table);

// 1 when ExecOne in "NUVO Env" begins with "1". Reads nothing else.
int peekExecOne();

// The writes that the commands and the log reader make after start-up; with the loading and
// the saves above, every key the program writes is written here.

// PhoneTxt, the path of the call-history log. 1 or 0 as the write.
int saveLogPath(const Settings& settings);

// A host registered while the log was read: NumofNet (the count including it), then NetName,
// NetArea and NetType of `slot`, in one write; NetServ is left to the next load. A name of
// blanks only is kept as one blank, so that it does not read as missing. 0 when the write
// failed (nothing is written then).
int saveNewHost(const HostTable& table, int slot);

// After the host settings dialog: for every slot below `oldCount` (the count before it) the
// four keys of the host, or none of them for a slot whose name is empty (a deleted host);
// then NumofNet when the count changed, all in one write. Names are written without their
// trailing blanks. 0 when the write failed (nothing is written then).
int saveHostRegister(const HostTable& table, int oldCount);

// After the discount-service dialog: Service, then NetServ of every registered host, in one
// write. 0 when it failed (nothing is written then).
int saveDiscountService(const Settings& settings, const HostTable& table);

// After the budget dialog: Budget, and BudgetWarned removed, as a new budget starts the
// warnings of the period over; one write. 0 when it failed (nothing is written then).
int saveBudget(const Settings& settings);

// After a budget warning was shown: BudgetWarned, so that a restart does not repeat it. 1 or
// 0 as the write.
int saveBudgetWarned(const Settings& settings);

// The stored form of a mark, "1996-11-01 90", and back: 1 when `text` is one (a day that is
// no date or a share outside 1..100 is none).
void budgetMarkText(const BudgetMark& mark, char (&text)[32]) noexcept;
int parseBudgetMark(const char* text, BudgetMark& mark) noexcept;

// Helpers for the writes that other parts of the program make to the same file.

// The key of a host slot: the seven letters of `prefix` ("NetName", ...) and the slot's two
// digits.
void hostKeyName(const char* prefix, int slot, char (&key)[10]) noexcept;

// Writes a number in plain decimal; 1 or 0 as the write.
int writeSettingNumber(const char* section, const char* key, std::int32_t value);

}  // namespace nuvo
