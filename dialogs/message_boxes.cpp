/*
 * Shows the program's message boxes, with ShowWarning and ShowError passing a fixed caption and
 * icon to messageBoxWithSound.
 */
#include "dialogs/message_boxes.h"

#include "core/run_state.h"
#include "platform/ui/messages.h"
#include "platform/ui/system.h"

namespace nuvo {

using namespace platform;

int messageBoxWithSound(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    // A StopBeep of 0 means sound is on; the mask leaves just the icon bits, which select the
    // sound.
    if (state::settings.StopBeep == 0) MessageBeep(type & MB_ICONMASK);
    return MessageBox(owner, text, caption, type);
}

void ShowWarning(HWND owner, std::string_view text) {
    messageBoxWithSound(owner, text, "NUVO", MB_OK | MB_ICONEXCLAMATION);
}

void ShowError(HWND owner, std::string_view text) {
    messageBoxWithSound(owner, text, "NUVO", MB_OK | MB_ICONSTOP);
}

}  // namespace nuvo
