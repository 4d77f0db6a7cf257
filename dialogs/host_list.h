// The list boxes of registered host names that the host dialogs show: filled from the register
// of the running program, each item traced back to its slot by its text (the lists are sorted).
#pragma once

#include "platform/types.h"

namespace nuvo::detail {

// The slots in use of the register of the running program.
int registeredHosts();
// Adds every registered name to the list `listId` of `dialog`.
void addHostNames(platform::HWND dialog, int listId);
// The first slot whose stored name equals the item's text exactly, or -1.
int hostOfItem(platform::HWND dialog, int listId, int item);

}  // namespace nuvo::detail
