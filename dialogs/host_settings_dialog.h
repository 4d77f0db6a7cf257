// The host settings "SetAreaDlgBox": the registered hosts one at a time, each with its distance
// band and billing type, and the deletion of hosts. It edits the register in place and restores
// it on Cancel; the caller saves the register (saveHostRegister) and recalculates.
#pragma once

#include "platform/types.h"

namespace nuvo {

enum HostSettingsDialogId : int {
    IDC_AREA_LIST = 321,
    IDC_AREA_OK = 322,
    IDC_AREA_CANCEL = 323,
    IDC_AREA_FIRST_BAND = 324,  // band b is 324 + b
    IDC_AREA_LAST_BAND = 333,
    IDC_AREA_HELP = 334,
    IDC_AREA_BILLING_TYPE = 335,
    IDC_AREA_DESCRIPTION = 336,
    IDC_AREA_DELETE = 337,
};

void registerHostSettingsDialog();

platform::BOOL SETAREADLGPROC(platform::HWND dialog, platform::UINT message,
                              platform::WPARAM wParam, platform::LPARAM lParam);

// Runs the dialog modal to `owner` over the register of the running program. 1 when the
// register changed in a way to save (a band, a type or the count, or no host at all), 0 when
// nothing is to be saved (also Cancel), -1 when it could not be shown.
int showHostSettingsDialog(platform::HWND owner);

}  // namespace nuvo
