// The dialogs that the accounting passes open through hooks: the log-path dialog when the log
// does not open, and the new-host dialog when the log names a host for the first time. The
// passes know only the hooks, which default to "no dialog"; the shell installs the real dialogs
// once at start-up, after its front end.
#pragma once

namespace nuvo {

// Registers the two dialog templates and installs askForLogPath as the reader's log-path prompt
// and showRegistrationDialog as the new-host dialog.
void installDialogHooks();

}  // namespace nuvo
