/*
 * Edits the distance band and billing type of registered hosts, and deletes hosts, directly in the
 * live table. initDialog first copies the whole table; Cancel puts that copy back and OK compares
 * with it. Choosing a list entry runs lookUpHost, which sets currentSlot, and the band, type and
 * delete commands all act on that slot. currentSlot and listIndex must therefore be brought up to
 * date together whenever the list changes, which deleteHost does by sending the list's own
 * selection message.
 */
#include "dialogs/host_settings_dialog.h"

#include <cstdint>

#include "core/help_file.h"
#include "core/run_state.h"
#include "dialogs/host_list.h"
#include "dialogs/message_boxes.h"
#include "dialogs/show_dialog.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/user.h"
#include "tariffs/billing_types.h"

namespace nuvo {

using namespace platform;

namespace {

constexpr std::string_view kTemplateName = "SetAreaDlgBox";

// The band buttons stand in two columns of five, in band order down each column.
constexpr int bandX(int band) {
    return band < 5 ? 170 : 230;
}
constexpr int bandY(int band) {
    // Band 7, for example, stands at x 230 and y 32 + 12 * 2 = 56, the third button of the second
    // column.
    return 32 + 12 * (band % 5);
}

// clang-format off
constexpr DialogControl kControls[] = {
    {-1, ControlKind::Static, u8"各ホストの通話料金区分および課金種別を指定して下さい。", SS_LEFT, 8, 6, 280, 8},
    {-1, ControlKind::Static, u8"ホスト名(&N) :", SS_LEFT, 8, 20, 60, 8},
    {IDC_AREA_LIST, ControlKind::ListBox, u8"", LBS_SORT | LBS_NOTIFY | LBS_DISABLENOSCROLL, 8, 30, 150, 90},
    {-1, ControlKind::GroupBox, u8"課金種別(&B)", WS_GROUP, 8, 124, 290, 58},
    {IDC_AREA_BILLING_TYPE, ControlKind::ComboBox, u8"", WS_GROUP, 14, 136, 278, 120},
    {IDC_AREA_DESCRIPTION, ControlKind::Static, u8"", SS_LEFT | SS_NOPREFIX, 14, 152, 278, 26},
    {-1, ControlKind::GroupBox, u8"通話料金区分(&A)", WS_GROUP, 164, 20, 134, 96},
    {324, ControlKind::AutoRadioButton, u8"区域内", WS_GROUP | WS_TABSTOP, bandX(0), bandY(0), 58, 10},
    {325, ControlKind::AutoRadioButton, u8"隣接～20km", 0, bandX(1), bandY(1), 58, 10},
    {326, ControlKind::AutoRadioButton, u8"～30km", 0, bandX(2), bandY(2), 58, 10},
    {327, ControlKind::AutoRadioButton, u8"～40km", 0, bandX(3), bandY(3), 58, 10},
    {328, ControlKind::AutoRadioButton, u8"～60km", 0, bandX(4), bandY(4), 58, 10},
    {329, ControlKind::AutoRadioButton, u8"～80km", 0, bandX(5), bandY(5), 58, 10},
    {330, ControlKind::AutoRadioButton, u8"～100km", 0, bandX(6), bandY(6), 58, 10},
    {331, ControlKind::AutoRadioButton, u8"～160km", 0, bandX(7), bandY(7), 58, 10},
    {332, ControlKind::AutoRadioButton, u8"それ以上", 0, bandX(8), bandY(8), 58, 10},
    {333, ControlKind::AutoRadioButton, u8"(無料)", 0, bandX(9), bandY(9), 58, 10},
    {IDC_AREA_OK, ControlKind::DefPushButton, u8"OK", WS_GROUP, 306, 20, 50, 14},
    {IDC_AREA_CANCEL, ControlKind::PushButton, u8"Cancel", 0, 306, 38, 50, 14},
    {IDC_AREA_DELETE, ControlKind::PushButton, u8"削除(&D)", 0, 306, 62, 50, 14},
    {IDC_AREA_HELP, ControlKind::PushButton, u8"&Help", 0, 306, 86, 50, 14},
};
// clang-format on

constexpr DialogTemplate kTemplate = {
    kTemplateName, u8"ホストの設定", u8"ＭＳ Ｐゴシック", 9, 30, 20, 364, 188, kControls,
};

const SjisText kHelpKeyword{u8"ホストの設定ダイアログボックス"};
const SjisText kDeleteQuestion{u8"%s\n\nこのホストを削除します。"};

// The dialog's state; only one dialog of this kind is open at a time.
std::int16_t savedCount = 0;
// Whole entries are kept, not just the two edited fields, because a deletion moves one host into
// another's slot and clears a name.
HostEntry savedHosts[kHostCapacity];
// The table slot being edited. It differs from listIndex, the row in the sorted list, and is found
// from that row by name.
std::int16_t currentSlot = 0;
std::int16_t listIndex = 0;
// A position in billingTypeListOrder, not a billing type; it is also the row in the combo box.
// shownTypePosition is the position whose description is on screen.
std::int16_t typePosition = 0;
std::int16_t shownTypePosition = 0;

HostTable& table() {
    return state::hostTable;
}

// The position indexes billingTypeListOrder without a check, so callers pass one from positionOf,
// a checked combo row or 0.
void showDescription(HWND dialog, int position) {
    SetDlgItemText(dialog, IDC_AREA_DESCRIPTION,
                   billingTypeDescription(billingTypeListOrder[position]).view());
    shownTypePosition = static_cast<std::int16_t>(position);
}

// A billing type that is not in the list is shown as the first entry. The stored type stays as it
// is until the user picks one.
std::int16_t positionOf(std::int16_t billingType) {
    const int p = billingTypeListPosition(billingType);
    return static_cast<std::int16_t>(p < 0 ? 0 : p);
}

// Covers the controls that need a host. OK, Cancel and Help are left out, so the dialog can still
// be closed when the table is empty.
void enableHostControls(HWND dialog, bool enable) {
    for (int id : {int(IDC_AREA_LIST), int(IDC_AREA_BILLING_TYPE), int(IDC_AREA_DELETE)})
        EnableWindow(GetDlgItem(dialog, id), enable);
    for (int id = IDC_AREA_FIRST_BAND; id <= IDC_AREA_LAST_BAND; ++id)
        EnableWindow(GetDlgItem(dialog, id), enable);
}

// Finds the slot of list entry listIndex and marks its band. The bands that only the old
// tariff knew are shown as the next wider one; the stored band changes only by a click.
bool lookUpHost(HWND dialog) {
    const int slot = detail::hostOfItem(dialog, IDC_AREA_LIST, listIndex);
    // On failure currentSlot keeps its old value and no button is changed.
    if (slot < 0) return false;
    currentSlot = static_cast<std::int16_t>(slot);
    int band = table().hosts[slot].distanceBand;
    // Band 3 is shown as 4 and band 5 as 6. Only the local copy is raised, so looking at a host
    // does not alter it.
    if (band == 3 || band == 5) ++band;
    CheckRadioButton(dialog, IDC_AREA_FIRST_BAND, IDC_AREA_LAST_BAND, IDC_AREA_FIRST_BAND + band);
    return true;
}

void initDialog(HWND dialog) {
    // The copy is made before the early return for an empty table, because OK and Cancel use
    // savedCount in that case too.
    savedCount = table().NumofNet;
    for (int slot = 0; slot < usedSlots(savedCount); ++slot)
        savedHosts[slot] = table().hosts[slot];
    if (table().NumofNet == 0) {
        enableHostControls(dialog, false);
        return;
    }
    // Greys the buttons of bands 3 and 5, the same two that lookUpHost replaces by the next one,
    // so no host can be given them here.
    if (state::settings.NoUseOldNTT != 0) {
        EnableWindow(GetDlgItem(dialog, IDC_AREA_FIRST_BAND + 3), FALSE);
        EnableWindow(GetDlgItem(dialog, IDC_AREA_FIRST_BAND + 5), FALSE);
    }
    detail::addHostNames(dialog, IDC_AREA_LIST);
    listIndex = 0;
    SendDlgItemMessage(dialog, IDC_AREA_LIST, LB_SETCURSEL, 0, 0);
    // Setting the selection by message sends no notification, so the lookup is called directly. It
    // must come before the billing type is read below, which uses currentSlot.
    lookUpHost(dialog);
    // The combo box has no sort style, so its rows keep this order and a row number can be used as
    // a position in billingTypeListOrder.
    for (const std::int16_t billingType : billingTypeListOrder) {
        SendDlgItemMessage(dialog, IDC_AREA_BILLING_TYPE, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(billingTypeName(billingType).c_str()));
    }
    typePosition = positionOf(table().hosts[currentSlot].billingType);
    SendDlgItemMessage(dialog, IDC_AREA_BILLING_TYPE, CB_SETCURSEL,
                       static_cast<WPARAM>(typePosition), 0);
    showDescription(dialog, typePosition);
}

// Follows a change of list entry: finds the slot, marks its band, then shows its billing type.
void listCommand(HWND dialog) {
    const LRESULT selection = SendDlgItemMessage(dialog, IDC_AREA_LIST, LB_GETCURSEL, 0, 0);
    listIndex = static_cast<std::int16_t>(selection);
    // No entry selected (the list is empty): nothing to follow.
    if (selection < 0 || !lookUpHost(dialog)) return;
    typePosition = positionOf(table().hosts[currentSlot].billingType);
    // Neighbouring hosts often share a type; the combo box and the description are touched only
    // when the position differs from the one shown.
    if (typePosition != shownTypePosition) {
        SendDlgItemMessage(dialog, IDC_AREA_BILLING_TYPE, CB_SETCURSEL,
                           static_cast<WPARAM>(typePosition), 0);
        showDescription(dialog, typePosition);
    }
}

// Stores the chosen type in the current host at once. Notifications that arrive without a valid
// row, or with no host left, are ignored, so currentSlot is not used for an empty table.
void typeCommand(HWND dialog) {
    const LRESULT position = SendDlgItemMessage(dialog, IDC_AREA_BILLING_TYPE, CB_GETCURSEL, 0, 0);
    if (position < 0 || position >= kBillingTypeCount || table().NumofNet == 0) return;
    typePosition = static_cast<std::int16_t>(position);
    table().hosts[currentSlot].billingType = billingTypeListOrder[typePosition];
    if (typePosition != shownTypePosition) showDescription(dialog, typePosition);
}

// Removes the current host from both the table and the list after a confirmation. The table is
// compacted first, then the list row goes, and finally the selection moves to a neighbouring row.
void deleteHost(HWND dialog) {
    if (table().NumofNet <= 0) return;
    // Leaves 64 bytes beyond the longest name for the fixed text of the question and the
    // terminator.
    char text[kHostNameLength + 64];
    wsprintfN(text, kDeleteQuestion.c_str(), table().hosts[currentSlot].name);
    if (messageBoxWithSound(dialog, text, "NUVO", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    HostTable& t = table();
    // Lowering the count first makes it the index of the last used slot. Deleting slot 1 of 5
    // hosts gives 4: slot 4 is copied into slot 1 and its own name is then cleared.
    --t.NumofNet;
    // The last slot fills the gap, so the other slots keep their numbers.
    HostEntry& last = t.hosts[t.NumofNet];
    // When the host to delete is itself in the last slot there is nothing to move, and clearing
    // its name is enough.
    if (currentSlot != t.NumofNet) t.hosts[currentSlot] = last;
    last.name[0] = '\0';
    // listIndex still names the row of the deleted host here; it is adjusted only after the row is
    // gone.
    SendDlgItemMessage(dialog, IDC_AREA_LIST, LB_DELETESTRING, static_cast<WPARAM>(listIndex), 0);
    // The last host is gone: the controls are greyed and the type display returns to the first
    // entry, since no later lookup will set it.
    if (t.NumofNet == 0) {
        enableHostControls(dialog, false);
        typePosition = 0;
        SendDlgItemMessage(dialog, IDC_AREA_BILLING_TYPE, CB_SETCURSEL, 0, 0);
        showDescription(dialog, 0);
    }
    // Deleting the bottom row moves the selection up by one; otherwise the next host slides into
    // the same row. With no host left the index becomes -1, which LB_SETCURSEL takes as no
    // selection.
    if (listIndex >= t.NumofNet) --listIndex;
    SendDlgItemMessage(dialog, IDC_AREA_LIST, LB_SETCURSEL, static_cast<WPARAM>(listIndex), 0);
    // LB_SETCURSEL sends no notification, so the change is announced by hand. listCommand then
    // sets currentSlot for the newly selected host, which may be the one just moved to another
    // slot.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_AREA_LIST, LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_AREA_LIST)));
}

// The result of OK. An empty table counts as changed even if it was already empty at opening.
int changedResult() {
    const HostTable& t = table();
    // The dialog only removes hosts, so an equal count means that no deletion took place and each
    // slot still holds the same host. The loop may then compare slot by slot.
    if (t.NumofNet != savedCount || t.NumofNet == 0) return 1;
    for (int slot = 0; slot < usedSlots(t.NumofNet); ++slot) {
        if (t.hosts[slot].distanceBand != savedHosts[slot].distanceBand ||
            t.hosts[slot].billingType != savedHosts[slot].billingType)
            return 1;
    }
    return 0;
}

// Putting back the entries and the count together undoes edits and deletions alike, including the
// move of the last host.
void restore() {
    for (int slot = 0; slot < usedSlots(savedCount); ++slot)
        table().hosts[slot] = savedHosts[slot];
    table().NumofNet = savedCount;
}

}  // namespace

void registerHostSettingsDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL SETAREADLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            initDialog(dialog);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            // The band buttons are handled as a range ahead of the switch; the seventh button, at
            // IDC_AREA_FIRST_BAND + 6, stores band 6.
            if (id >= IDC_AREA_FIRST_BAND && id <= IDC_AREA_LAST_BAND) {
                // With an empty table currentSlot names no host, so the click is consumed without
                // a write.
                if (table().NumofNet > 0)
                    table().hosts[currentSlot].distanceBand =
                        static_cast<std::int16_t>(id - IDC_AREA_FIRST_BAND);
                return TRUE;
            }
            switch (id) {
                case IDC_AREA_LIST:
                    listCommand(dialog);
                    return TRUE;
                case IDC_AREA_BILLING_TYPE:
                    typeCommand(dialog);
                    return TRUE;
                case IDC_AREA_DELETE:
                    deleteHost(dialog);
                    return TRUE;
                case IDC_AREA_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kHelpKeyword.view());
                    return TRUE;
                case IDC_AREA_OK:
                    // The edits are already in the table, so OK only has to report whether they
                    // differ from the copy.
                    EndDialog(dialog, changedResult());
                    return TRUE;
                case IDC_AREA_CANCEL:
                // Cancel, Esc and the close box all restore the table before the dialog ends, so
                // the caller sees the old hosts as soon as it gets 0.
                case IDCANCEL:
                    restore();
                    EndDialog(dialog, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}

int showHostSettingsDialog(HWND owner) {
    return showDialog(kTemplateName, registerHostSettingsDialog, owner, SETAREADLGPROC);
}

}  // namespace nuvo
