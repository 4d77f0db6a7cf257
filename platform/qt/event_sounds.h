// The desktop's event sounds for the kinds of message box: the sound theme's dialog-warning,
// dialog-error, dialog-question and dialog-information (freedesktop sound naming), played
// through libcanberra, which picks the desktop's sound system and theme. Where no sound can be
// played (no sound system, no such sound in the theme) the caller beeps instead.
#pragma once

#include <string_view>

#include "platform/types.h"

struct ca_context;

namespace platform::qt {

// The sound theme's name for the sound of a message-box type (MB_ICONHAND, MB_ICONQUESTION,
// ... with or without button bits); empty for the plain beep (0, 0xFFFFFFFF, other values).
std::string_view eventSoundOf(UINT type);

class EventSounds {
  public:
    EventSounds() = default;
    ~EventSounds();
    EventSounds(const EventSounds&) = delete;
    EventSounds& operator=(const EventSounds&) = delete;

    // Starts the named event sound and returns at once; false when it cannot be played. The
    // sound system is opened at the first call, and its complaints are not printed.
    bool play(std::string_view id);

  private:
    ca_context* context_ = nullptr;
    bool failed_ = false;  // the context could not be made
};

}  // namespace platform::qt
