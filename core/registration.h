// Registration of a host that the log names for the first time: ask for its distance band and
// billing type (or take the defaults, or skip it, as the user chose earlier in the run), add it
// to the register and write it to the settings file at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/run_state.h"
#include "platform/types.h"
#include "records/records.h"

namespace nuvo {

// What happens to the next new host. The values are the IDs of the dialog's buttons, and the
// dialog's result becomes the mode. Not saved: every run starts asking.
enum RegistrationMode : std::int16_t {
    AskEachTime = 341,   // OK: ask for the next new host too
    AskAgain = 2,        // Cancel: the host stays unknown, and its next line asks again
    AutoRegister = 353,  // register every further host as local and without access charge
    SkipAll = 354,       // ignore every further host for the rest of the run
    // Not a button: register every further host as local and without access charge in memory
    // only, writing nothing, for the runs that report beside the program.
    RegisterInMemory = -1,
};

// The current mode is registrationMode in core/run_state.h.

// Asks the user for the band and billing type of the new host in slot NumofNet - 1 (the
// new-host dialog, modal to `owner`) and returns the ID of the button that ended it: one of the
// modes above; anything else counts as Cancel. Without a dialog installed (the default; the
// shell installs it at start-up) every question counts as Cancel.
using RegistrationDialog = int (*)(platform::HWND owner);
void setRegistrationDialog(RegistrationDialog dialog) noexcept;

// A control byte (below 0x20) is no part of a host name: it comes from a damaged log line, and
// it could not be written to the settings file and read back. Looks at the 29 bytes of `name`,
// eight at a time, as every log line passes through this test: a byte below 0x20 borrows in
// the subtraction while its own top bit is clear, and a borrow can only start at such a byte,
// so the test is exact.
inline bool hasControlByteInHostName(const char* name) noexcept {
    constexpr std::uint64_t kBlanks = 0x2020202020202020u;
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    std::uint64_t w0, w1, w2, w3;  // the last word overlaps the third
    std::memcpy(&w0, name, 8);
    std::memcpy(&w1, name + 8, 8);
    std::memcpy(&w2, name + 16, 8);
    std::memcpy(&w3, name + kHostNameLength - 8, 8);
    const std::uint64_t found = ((w0 - kBlanks) & ~w0) | ((w1 - kBlanks) & ~w1) |
                                ((w2 - kBlanks) & ~w2) | ((w3 - kBlanks) & ~w3);
    return (found & kTopBits) != 0;
}

// Results of registerNewHost.
inline constexpr int kHostWriteFailed = 0;    // the settings file could not be written
inline constexpr int kHostRegistered = 1;     // the host is in the slot and selected
inline constexpr int kHostNotRegistered = 2;  // go on to the next line

// Registers `hostName` (the 29 bytes of the log line, NUL-terminated) in `slot`, which is the
// register's NumofNet. A full register, Skip All, Cancel and a name holding a control byte
// leave the register as it was. After a failed write the slot stays registered in memory.
int registerNewHost(platform::HWND owner, int slot, const char* hostName);

// Whether registerNewHost for `slot` of a well-formed line's host would ask nothing, change
// nothing and go on to the next line: every new host passed over, or the register full.
bool registrationLeavesAll(int slot) noexcept;

}  // namespace nuvo
