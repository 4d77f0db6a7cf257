/*
 * Registers both dialog templates, then points the two hooks at the functions that open them;
 * nothing is shown here.
 */
#include "dialogs/dialog_hooks.h"

#include "core/log_reader.h"
#include "core/registration.h"
#include "dialogs/log_path_dialog.h"
#include "dialogs/registration_dialog.h"

namespace nuvo {

void installDialogHooks() {
    registerLogPathDialog();
    registerRegistrationDialog();
    setLogPathPrompt(&askForLogPath);
    setRegistrationDialog(&showRegistrationDialog);
}

}  // namespace nuvo
