// The platform's message boxes on Qt: the kind's icon, the buttons of the type with their
// answers, the default and the escape button; and the sound of each kind of box.
#pragma once

#include <QString>

#include "platform/types.h"

class QWidget;

namespace platform::qt {

class EventPump;
class EventSounds;

// Shows a message box of `type` (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, ...) modal to
// `owner` and returns the ID of the button pressed, or the type's Cancel answer when the box
// was closed otherwise.
int runMessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type,
                  EventPump& pump);

// The sound of a kind of message box (MB_ICONHAND, MB_ICONQUESTION, ..., 0 for the plain
// beep): the desktop's event sound for it, or the plain beep where none can be played. True
// when the event sound played.
bool messageBeep(UINT type, EventSounds& sounds);

}  // namespace platform::qt
