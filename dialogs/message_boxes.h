// The two message boxes through which the program reports its failures, and the sound rule
// that every other box of the program follows too.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace nuvo {

// Caption "NUVO", one OK button, the exclamation icon; the program goes on afterwards.
void ShowWarning(platform::HWND owner, std::string_view text);
// The same with the stop icon, for the failures after which the program ends.
void ShowError(platform::HWND owner, std::string_view text);
// Plays the sound of `icon` (an MB_ICON value) unless the user turned sounds off with StopBeep,
// then shows the box. For the boxes whose caption or buttons differ from the two above.
int messageBoxWithSound(platform::HWND owner, std::string_view text, std::string_view caption,
                        platform::UINT type);

}  // namespace nuvo
