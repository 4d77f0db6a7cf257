// The dialog "RegAreaDlgBox" in which the user gives a new host its distance band and billing
// type. It works on the slot NumofNet - 1 of the register, which registerNewHost has just
// filled.
#pragma once

#include "platform/types.h"

namespace nuvo {

// IDs of the dialog's controls. The four buttons that end it are the registration modes.
enum RegistrationDialogId : int {
    IDC_REG_HOST_NAME = 340,
    IDC_REG_OK = 341,
    IDC_REG_CANCEL = 2,
    IDC_REG_FIRST_BAND = 342,  // one radio button per distance band, 0 to 9
    IDC_REG_LAST_BAND = 351,
    IDC_REG_HELP = 352,
    IDC_REG_AUTO = 353,
    IDC_REG_SKIP_ALL = 354,
    IDC_REG_BILLING_TYPE = 355,
    IDC_REG_DESCRIPTION = 356,
};

// Registers the template "RegAreaDlgBox"; showRegistrationDialog does it whenever the template
// is missing, so nobody has to call it first.
void registerRegistrationDialog();

platform::BOOL REGAREADLGPROC(platform::HWND dialog, platform::UINT message,
                              platform::WPARAM wParam, platform::LPARAM lParam);

// Runs the dialog modal to `owner` and returns the ID of the button that ended it: 341 (OK,
// the slot holds the chosen band and type), 2 (Cancel), 353 (Auto) or 354 (Skip All); -1 when
// it could not be shown.
int showRegistrationDialog(platform::HWND owner);

}  // namespace nuvo
