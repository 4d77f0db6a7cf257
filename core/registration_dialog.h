// The dialog "RegAreaDlgBox" in which the user gives a new host its distance band and billing
// type. It works on the slot NumofNet - 1 of the register, which registerNewHost has just
// filled.
#pragma once

#include "platform/types.h"

namespace nuvo {

// Runs the dialog modal to `owner` and returns the ID of the button that ended it: 341 (OK,
// the slot holds the chosen band and type), 2 (Cancel), 353 (Auto) or 354 (Skip All).
int showRegistrationDialog(platform::HWND owner);

// Stands in for the dialog: a front end without windows, or a test that plays the user.
// nullptr goes back to the dialog.
using RegistrationDialog = int (*)(platform::HWND owner);
void setRegistrationDialog(RegistrationDialog dialog) noexcept;

}  // namespace nuvo
