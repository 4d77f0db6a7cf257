#include "core/registration_dialog.h"

#include "core/registration.h"

namespace nuvo {
namespace {

RegistrationDialog replacement = nullptr;

}  // namespace

void setRegistrationDialog(RegistrationDialog dialog) noexcept {
    replacement = dialog;
}

int showRegistrationDialog(platform::HWND owner) {
    if (replacement != nullptr) return replacement(owner);
    // The dialog's window is not built yet: without a stand-in the host is left unregistered,
    // exactly as after Cancel, and its next line asks again.
    return AskAgain;
}

}  // namespace nuvo
