// How every dialog of the program is shown: its template is registered the first time.
#pragma once

#include <string_view>

#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"

namespace nuvo {

// Registers the template through registerTemplate unless it is there already, then runs the
// dialog modally and returns what DialogBox returns.
inline int showDialog(std::string_view templateName, void (*registerTemplate)(),
                      platform::HWND owner, platform::DLGPROC procedure) {
    if (platform::findDialogResource(templateName) == nullptr) registerTemplate();
    return platform::DialogBox(nullptr, templateName, owner, procedure);
}

}  // namespace nuvo
