/*
 * Adds a new host to the register according to registrationMode, which persists between calls, so
 * one answer can decide for later hosts. registerNewHost fills the slot first, asks if the mode
 * calls for it, then either takes the entry back or saves it.
 */
#include "core/registration.h"

#include <cstring>

#include "core/run_state.h"
#include "settings/settings.h"

namespace nuvo {

namespace {

RegistrationDialog registrationDialogHook = nullptr;  // none: every question is Cancel

// Only the four buttons end the dialog; anything else (a dialog that could not be shown) is
// taken as Cancel, never as a choice to register.
std::int16_t modeAfterDialog(int result) noexcept {
    switch (result) {
        case AskEachTime:
        case AutoRegister:
        case SkipAll:
            return static_cast<std::int16_t>(result);
        default:
            return AskAgain;
    }
}

}  // namespace

void setRegistrationDialog(RegistrationDialog dialog) noexcept {
    registrationDialogHook = dialog;
}

bool registrationLeavesAll(int slot) noexcept {
    return registrationMode == SkipAll || slot < 0 || slot >= kHostCapacity;
}

int registerNewHost(platform::HWND owner, int slot, const char* hostName) {
    if (registrationLeavesAll(slot)) return kHostNotRegistered;
    if (hasControlByteInHostName(hostName)) return kHostNotRegistered;

    HostTable& table = state::hostTable;
    HostEntry& host = table.hosts[slot];
    // Counted and filled before the question, because the dialog works on slot NumofNet - 1.
    table.NumofNet = static_cast<std::int16_t>(table.NumofNet + 1);
    std::memcpy(host.name, hostName, kHostNameLength);
    host.name[kHostNameLength] = '\0';
    host.distanceBand = 0;
    host.billingType = 0;
    host.discountTarget = 0;

    if (registrationMode == RegisterInMemory) {
        host.selected = 1;
        return kHostRegistered;
    }
    // AutoRegister skips the question and goes on to the save with the zeros set above.
    if (registrationMode == AskEachTime || registrationMode == AskAgain)
        registrationMode = modeAfterDialog(
            registrationDialogHook == nullptr ? AskAgain : registrationDialogHook(owner));

    // Lowering the count and clearing the name undoes the provisional entry.
    if (registrationMode == AskAgain || registrationMode == SkipAll) {
        table.NumofNet = static_cast<std::int16_t>(table.NumofNet - 1);
        std::memset(host.name, 0, sizeof host.name);
        return kHostNotRegistered;
    }

    // A failed write returns with the slot still counted and named, but before selected is set
    // here.
    if (!saveNewHost(table, slot)) return kHostWriteFailed;
    host.selected = 1;
    return kHostRegistered;
}

}  // namespace nuvo
