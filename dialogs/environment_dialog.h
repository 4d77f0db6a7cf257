// The environment "SetEnvDlgBox": the start day of the billing period, the view mode at
// start-up and seven on/off options. It changes the settings in memory and restores them on
// Cancel; the caller saves them (saveEnvironment) and decides what to redraw.
#pragma once

#include "platform/types.h"

namespace nuvo {

enum EnvironmentDialogId : int {
    IDC_ENV_OK = 360,
    IDC_ENV_CANCEL = 361,
    IDC_ENV_FIRST_MODE = 362,  // GraphMode m is 362 + m
    IDC_ENV_LAST_MODE = 365,
    IDC_ENV_HELP = 366,
    IDC_ENV_START_DAY = 367,
    IDC_ENV_READ_BAK = 368,
    IDC_ENV_CHANGE_SCALE = 369,
    IDC_ENV_ADD_KOTEI = 370,
    IDC_ENV_EXEC_ONE = 371,
    IDC_ENV_STOP_BEEP = 372,
    IDC_ENV_BILL_START = 373,
    IDC_ENV_NO_USE_OLD_NTT = 374,
};

void registerEnvironmentDialog();

platform::BOOL SETENVDLGPROC(platform::HWND dialog, platform::UINT message,
                             platform::WPARAM wParam, platform::LPARAM lParam);

// Runs the dialog modal to `owner` over the settings of the running program. 1 when OK left
// at least one of the nine settings different, 0 otherwise (also Cancel), -1 when it could not
// be shown.
int showEnvironmentDialog(platform::HWND owner);

}  // namespace nuvo
