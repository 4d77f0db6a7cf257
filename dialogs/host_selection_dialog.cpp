/*
 * Lets the user choose which hosts are counted, and supplies list helpers to any dialog that runs
 * the same template. initDialog saves the selected flags and marks the items as aggregatedHost
 * directs. The list alone holds the user's changes until ok accepts them and confirm writes them
 * to the hosts. Cancel copies the saved flags back, and the result is 1 only if a flag ended up
 * different.
 */
#include "dialogs/host_selection_dialog.h"

#include <cstdint>
#include <cstring>

#include "core/help_file.h"
#include "core/run_state.h"
#include "core/totals.h"
#include "dialogs/host_list.h"
#include "dialogs/message_boxes.h"
#include "dialogs/show_dialog.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"

namespace nuvo {

using namespace platform;

namespace {

// clang-format off
constexpr DialogControl kControls[] = {
    {IDC_SEL_PROMPT, ControlKind::Static, u8"集計対象とするホストを選択して下さい。（複数選択可）", SS_LEFT, 8, 6, 256, 8},
    {-1, ControlKind::Static, u8"ホスト名(&N) :", SS_LEFT, 8, 20, 60, 8},
    {IDC_SEL_LIST, ControlKind::ListBox, u8"", LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL, 8, 30, 196, 92},
    {IDC_SEL_OK, ControlKind::DefPushButton, u8"OK", WS_GROUP, 214, 30, 50, 14},
    {IDC_SEL_CANCEL, ControlKind::PushButton, u8"Cancel", 0, 214, 48, 50, 14},
    {IDC_SEL_ALL, ControlKind::PushButton, u8"&ALL", 0, 214, 72, 50, 14},
    {IDC_SEL_HELP, ControlKind::PushButton, u8"&Help", 0, 214, 90, 50, 14},
};
// clang-format on

constexpr DialogTemplate kTemplate = {
    kHostSelectionTemplate, u8"集計ホストの選択", u8"ＭＳ Ｐゴシック", 9, 40, 30, 272, 130,
    kControls,
};

const SjisText kHelpKeyword{u8"集計ホストの選択ダイアログボックス"};
const SjisText kNothingSelected{u8"一つ以上選択して下さい。"};

// The flags at opening: Cancel puts them back, OK compares with them.
std::int16_t savedSelected[kHostCapacity];

// Saves the flags by slot, fills the list, then marks items in one of three ways according to
// aggregatedHost. A value that fits none of them leaves the list unmarked.
void initDialog(HWND dialog) {
    for (int i = 0; i < detail::registeredHosts(); ++i)
        savedSelected[i] = state::hostTable.hosts[i].selected;
    detail::addHostNames(dialog, IDC_SEL_LIST);
    const int items = detail::itemCount(dialog);
    if (aggregatedHost == kAllHostsSelected) {
        // Item -1 marks the whole list in one message, without looking at the individual flags.
        detail::selectItem(dialog, -1, true);
    } else if (aggregatedHost >= 0 && aggregatedHost < kHostCapacity) {
        // One host is counted. The items are searched for a selected host rather than taking
        // aggregatedHost as an item number, because it is in slot range while the list is in
        // sorted order.
        for (int item = 0; item < items; ++item) {
            const int host = detail::hostOfItem(dialog, IDC_SEL_LIST, item);
            if (host < 0) continue;
            // Any host of that name that is selected marks the item; the first such item wins.
            const char* name = state::hostTable.hosts[host].name;
            bool selectedHost = false;
            for (int i = 0; i < detail::registeredHosts() && !selectedHost; ++i) {
                selectedHost = std::strcmp(state::hostTable.hosts[i].name, name) == 0 &&
                               state::hostTable.hosts[i].selected;
            }
            if (selectedHost) {
                detail::selectItem(dialog, item, true);
                // A single host is counted, so one marked item is enough.
                break;
            }
        }
    } else if (aggregatedHost == kSeveralHostsSelected) {
        for (int item = 0; item < items; ++item) {
            const int host = detail::hostOfItem(dialog, IDC_SEL_LIST, item);
            // With several hosts each item simply takes the flag of its slot; an item whose text
            // matches no slot is left alone.
            if (host >= 0) detail::selectItem(dialog, item, state::hostTable.hosts[host].selected);
        }
    }
    // Puts the keyboard focus mark on the first item, so that arrow keys start at the top wherever
    // the marked items are.
    if (items > 0) SendDlgItemMessage(dialog, IDC_SEL_LIST, LB_SETCARETINDEX, 0, 0);
}

// 1 when a flag now differs from the one at opening.
int confirm(HWND dialog) {
    // All items are written before any flag is compared, because the comparison goes by slot and
    // the list by sorted item.
    for (int item = 0; item < detail::itemCount(dialog); ++item) {
        const int host = detail::hostOfItem(dialog, IDC_SEL_LIST, item);
        if (host >= 0) state::hostTable.hosts[host].selected = detail::itemSelected(dialog, item);
    }
    for (int i = 0; i < detail::registeredHosts(); ++i)
        if (state::hostTable.hosts[i].selected != savedSelected[i]) return 1;
    return 0;
}

// Accepts the dialog only with at least one item marked. The check comes before confirm, so a
// refused OK changes no flag.
void ok(HWND dialog) {
    // With no registered host nothing could be marked, and the check below would never let OK
    // close the dialog.
    if (state::hostTable.NumofNet == 0) {
        EndDialog(dialog, 0);
        return;
    }
    if (SendDlgItemMessage(dialog, IDC_SEL_LIST, LB_GETSELCOUNT, 0, 0) <= 0) {
        ShowWarning(dialog, kNothingSelected.view());
        return;
    }
    EndDialog(dialog, confirm(dialog));
}

}  // namespace

namespace detail {

int itemCount(HWND dialog) {
    return static_cast<int>(SendDlgItemMessage(dialog, IDC_SEL_LIST, LB_GETCOUNT, 0, 0));
}

bool itemSelected(HWND dialog, int item) {
    // LB_GETSEL gives a positive value for a marked item, 0 for an unmarked one and a negative one
    // on error, so a bad item counts as unmarked.
    return SendDlgItemMessage(dialog, IDC_SEL_LIST, LB_GETSEL, static_cast<WPARAM>(item), 0) > 0;
}

// LB_SETSEL takes the state in wParam and the item in lParam, the reverse of messages such as
// LB_GETSEL that carry the item in wParam. It works only on lists that allow several selections.
void selectItem(HWND dialog, int item, bool select) {
    SendDlgItemMessage(dialog, IDC_SEL_LIST, LB_SETSEL, select ? TRUE : FALSE,
                       static_cast<LPARAM>(item));
}

// With 3 of 5 hosts marked the counts differ and all become marked; with 5 of 5 they agree and all
// marks are cleared.
void toggleAll(HWND dialog) {
    const LRESULT selected = SendDlgItemMessage(dialog, IDC_SEL_LIST, LB_GETSELCOUNT, 0, 0);
    selectItem(dialog, -1, selected != state::hostTable.NumofNet);
}

}  // namespace detail

void registerHostSelectionDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL SELNETDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            initDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_SEL_ALL:
                    detail::toggleAll(dialog);
                    return TRUE;
                case IDC_SEL_LIST: {
                    // Single clicks and selection changes need no action, since the marks are read
                    // only on OK.
                    if (HIWORD(wParam) != LBN_DBLCLK) return TRUE;
                    // The caret stands on the item just double-clicked. The other marks are
                    // cleared and this item is marked again, so a double click means "only this
                    // host", followed by OK.
                    const LRESULT caret =
                        SendDlgItemMessage(dialog, IDC_SEL_LIST, LB_GETCARETINDEX, 0, 0);
                    detail::selectItem(dialog, -1, false);
                    if (caret >= 0) detail::selectItem(dialog, static_cast<int>(caret), true);
                    ok(dialog);
                    return TRUE;
                }
                case IDC_SEL_OK:
                    ok(dialog);
                    return TRUE;
                case IDC_SEL_CANCEL:
                case IDCANCEL:
                    // Restores by slot from the copy made at opening; this relies on the dialog
                    // neither adding nor removing hosts.
                    for (int i = 0; i < detail::registeredHosts(); ++i)
                        state::hostTable.hosts[i].selected = savedSelected[i];
                    EndDialog(dialog, 0);
                    return TRUE;
                case IDC_SEL_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kHelpKeyword.view());
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

int showHostSelectionDialog(HWND owner) {
    return showDialog(kHostSelectionTemplate, registerHostSelectionDialog, owner, SELNETDLGPROC);
}

}  // namespace nuvo
