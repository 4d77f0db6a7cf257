/*
 * Fills list boxes with the registered host names and finds the table slot behind an item by
 * comparing its text with the stored names.
 */
#include "dialogs/host_list.h"

#include <cstring>

#include "core/run_state.h"
#include "platform/ui/user.h"

namespace nuvo::detail {

using namespace platform;

int registeredHosts() { return usedSlots(state::hostTable); }

void addHostNames(HWND dialog, int listId) {
    for (int i = 0; i < registeredHosts(); ++i) {
        SendDlgItemMessage(dialog, listId, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(state::hostTable.hosts[i].name));
    }
}

int hostOfItem(HWND dialog, int listId, int item) {
    char text[kHostNameLength + 1] = {};
    // Only a text of exactly kHostNameLength bytes is fetched, so it fits the buffer with its
    // terminator. Any other length, or an error for a bad item, gives -1.
    if (SendDlgItemMessage(dialog, listId, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0) !=
        kHostNameLength)
        return -1;
    SendDlgItemMessage(dialog, listId, LB_GETTEXT, static_cast<WPARAM>(item),
                       reinterpret_cast<LPARAM>(text));
    for (int i = 0; i < registeredHosts(); ++i)
        if (std::strcmp(state::hostTable.hosts[i].name, text) == 0) return i;
    return -1;
}

}  // namespace nuvo::detail
