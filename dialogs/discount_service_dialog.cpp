/*
 * Runs two modal dialogs over one working copy of the discount settings. Opening the service
 * dialog loads workingService from the settings and pendingTargets from the host table. List
 * clicks change workingService alone, and the target dialog, opened on top of it, changes
 * pendingTargets alone. confirmService is the one place that writes either of them back, and its
 * EndDialog value tells the caller whether anything differed.
 */
#include "dialogs/discount_service_dialog.h"

#include <string>

#include "core/help_file.h"
#include "core/run_state.h"
#include "dialogs/host_list.h"
#include "dialogs/host_selection_dialog.h"
#include "dialogs/message_boxes.h"
#include "dialogs/show_dialog.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"
#include "tariffs/discount.h"

namespace nuvo {

using namespace platform;

std::int16_t pendingTargets[kHostCapacity];

namespace {

constexpr std::string_view kTemplateName = "ServiceDlgBox";

// clang-format off
constexpr DialogControl kControls[] = {
    {-1, ControlKind::Static, u8"割引サービス(&S) :", SS_LEFT, 8, 6, 80, 8},
    {IDC_SERV_LIST, ControlKind::ListBox, u8"", LBS_NOTIFY, 8, 16, 150, 70},
    {-1, ControlKind::GroupBox, u8"サービス内容の説明", 0, 8, 90, 220, 52},
    {IDC_SERV_DESCRIPTION, ControlKind::Static, u8"", SS_LEFT | SS_NOPREFIX, 14, 102, 208, 36},
    {IDC_SERV_TARGETS, ControlKind::PushButton, u8"ｻｰﾋﾞｽ対象ﾎｽﾄの指定(&T)...", WS_GROUP, 8, 148, 110, 14},
    {IDC_SERV_OK, ControlKind::DefPushButton, u8"OK", 0, 166, 16, 62, 14},
    {IDC_SERV_CANCEL, ControlKind::PushButton, u8"Cancel", 0, 166, 34, 62, 14},
    {IDC_SERV_HELP, ControlKind::PushButton, u8"&Help", 0, 166, 58, 62, 14},
};
// clang-format on

constexpr DialogTemplate kTemplate = {
    kTemplateName, u8"割引サービスの設定", u8"ＭＳ Ｐゴシック", 9, 40, 30, 236, 168, kControls,
};

const SjisText kHelpKeyword{u8"割引サービスの設定ダイアログボックス"};
const SjisText kTargetHelpKeyword{u8"サービス対象ホストの指定ダイアログボックス"};
const SjisText kTargetCaption{u8"サービス対象ホストの指定"};
const SjisText kTargetPrompt{u8"割引サービスの対象となるホストを指定して下さい。（複数選択可）"};
const SjisText kNoTargetQuestion{
    u8"サービス対象ホストが一つも指定されていません。\nこのまま継続する場合は「はい」を、ホストの指定をする\n"
    u8"場合は「いいえ」を押して下さい。"};

// The service picked in the list but not yet confirmed. It is kept apart from shownService, the
// service whose description is on screen, so that notifications which leave the choice alone do
// not set the text again.
std::int16_t workingService = 0;
std::int16_t shownService = 0;

// Loads the working flags from the host table, dropping unconfirmed marks. It runs when the
// service dialog opens, so marks left from a cancelled session do not come back, and again when
// the target dialog is cancelled.
void resetPendingTargets() {
    for (int i = 0; i < detail::registeredHosts(); ++i)
        pendingTargets[i] = state::hostTable.hosts[i].discountTarget;
}

// Brings the description, the targets button and shownService in line with one service. The text
// is the service's prefix followed by its description.
void showService(HWND dialog, std::int16_t service) {
    std::string text(discountServiceDescriptionPrefix(service).view());
    text += discountServiceDescription(service).view();
    SetDlgItemText(dialog, IDC_SERV_DESCRIPTION, text);
    // The target dialog can be opened only for a service that works with target hosts; for the
    // others the button is greyed.
    EnableWindow(GetDlgItem(dialog, IDC_SERV_TARGETS), serviceUsesTargetHosts(service));
    shownService = service;
}

// The list has no sort style, so rows keep the order in which they are added and row v is service
// v. Both LB_SETCURSEL here and LB_GETCURSEL in the dialog procedure depend on that equality.
void initServiceDialog(HWND dialog) {
    for (int v = 0; v < kDiscountServiceCount; ++v) {
        SendDlgItemMessage(dialog, IDC_SERV_LIST, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(discountServiceListName(v).c_str()));
    }
    workingService = state::settings.Service;
    SendDlgItemMessage(dialog, IDC_SERV_LIST, LB_SETCURSEL, static_cast<WPARAM>(workingService), 0);
    showService(dialog, workingService);
    resetPendingTargets();
}

// Checks the targets, commits both working values and closes the dialog with 1 if something
// differed, 0 if not. Nothing is written before the question is answered, so a return from it
// leaves the dialog open with all marks kept.
void confirmService(HWND dialog) {
    if (serviceUsesTargetHosts(workingService)) {
        bool anyTarget = false;
        for (int i = 0; i < detail::registeredHosts(); ++i)
            anyTarget = anyTarget || pendingTargets[i] != 0;
        // The question appears only when the service needs targets and no flag is set. Yes accepts
        // the empty choice; any other answer keeps the dialog open.
        if (!anyTarget && messageBoxWithSound(dialog, kNoTargetQuestion.view(), "NUVO",
                                              MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return;  // the user goes on to mark the targets
        }
    }
    int changed = 0;
    // The flags are committed whichever service is chosen, so marks made for one service are
    // stored even if the user then switches to a service that has no targets.
    for (int i = 0; i < detail::registeredHosts(); ++i) {
        HostEntry& host = state::hostTable.hosts[i];
        if (host.discountTarget != pendingTargets[i]) {
            host.discountTarget = pendingTargets[i];
            changed = 1;
        }
    }
    if (state::settings.Service != workingService) {
        state::settings.Service = workingService;
        changed = 1;
    }
    EndDialog(dialog, changed);
}

// Turns the shared host selection template into the target dialog by replacing its caption and
// prompt, then marks the items from pendingTargets. Marks from an earlier OK therefore reappear
// while the service dialog is still open.
void initTargetDialog(HWND dialog) {
    SetWindowText(dialog, kTargetCaption.view());
    SetDlgItemText(dialog, IDC_SEL_PROMPT, kTargetPrompt.view());
    detail::addHostNames(dialog, IDC_SEL_LIST);
    detail::selectItem(dialog, -1, false);
    for (int item = 0; item < detail::itemCount(dialog); ++item) {
        const int host = detail::hostOfItem(dialog, IDC_SEL_LIST, item);
        if (host >= 0 && pendingTargets[host] == 1) detail::selectItem(dialog, item, true);
    }
    if (detail::itemCount(dialog) > 0) SendDlgItemMessage(dialog, IDC_SEL_LIST, LB_SETCARETINDEX, 0, 0);
}

// Copies the marks to pendingTargets, not to the hosts. With no registered host there is nothing
// to copy and the dialog closes with 0.
void confirmTargets(HWND dialog) {
    if (state::hostTable.NumofNet == 0) {
        EndDialog(dialog, 0);
        return;
    }
    for (int item = 0; item < detail::itemCount(dialog); ++item) {
        const int host = detail::hostOfItem(dialog, IDC_SEL_LIST, item);
        // The list is sorted, so the item number is not the slot number; the slot is found through
        // the item's text.
        if (host >= 0) pendingTargets[host] = detail::itemSelected(dialog, item) ? 1 : 0;
    }
    int differs = 0;
    for (int i = 0; i < detail::registeredHosts(); ++i)
        differs |= pendingTargets[i] != state::hostTable.hosts[i].discountTarget;
    EndDialog(dialog, differs);
}

}  // namespace

void registerDiscountServiceDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL SERVICEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            initServiceDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                // Runs for every notification of the list, not only a changed selection. Without a
                // selection LB_GETCURSEL gives a negative value and the last valid choice stays.
                case IDC_SERV_LIST: {
                    const LRESULT sel = SendDlgItemMessage(dialog, IDC_SERV_LIST, LB_GETCURSEL, 0, 0);
                    if (sel >= 0 && sel < kDiscountServiceCount) {
                        workingService = static_cast<std::int16_t>(sel);
                    }
                    if (workingService != shownService) showService(dialog, workingService);
                    // A double click acts as OK. The selection is read first, so the service under
                    // the pointer is the one confirmed.
                    if (HIWORD(wParam) == LBN_DBLCLK) confirmService(dialog);
                    return TRUE;
                }
                case IDC_SERV_TARGETS:
                    // The result is not needed: the target dialog leaves its choice in
                    // pendingTargets, which confirmService compares with the hosts itself.
                    showDialog(kHostSelectionTemplate, registerHostSelectionDialog, dialog,
                               NETSERVDLGPROC);
                    return TRUE;
                case IDC_SERV_OK:
                    confirmService(dialog);
                    return TRUE;
                case IDC_SERV_CANCEL:
                // IDCANCEL is what Windows sends for Esc and the close box. Nothing has to be
                // undone, because the settings and the hosts are untouched until OK.
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
                case IDC_SERV_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kHelpKeyword.view());
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

BOOL NETSERVDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            initTargetDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_SEL_ALL:
                    detail::toggleAll(dialog);
                    return TRUE;
                // Clicks only change the marks, which are read on OK. A double click does not
                // close this dialog, unlike in SELNETDLGPROC.
                case IDC_SEL_LIST:
                    return TRUE;
                case IDC_SEL_OK:
                    confirmTargets(dialog);
                    return TRUE;
                case IDC_SEL_CANCEL:
                case IDCANCEL:
                    // Also drops what an earlier OK of this dialog chose.
                    resetPendingTargets();
                    EndDialog(dialog, 0);
                    return TRUE;
                case IDC_SEL_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kTargetHelpKeyword.view());
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

int showDiscountServiceDialog(HWND owner) {
    return showDialog(kTemplateName, registerDiscountServiceDialog, owner, SERVICEDLGPROC);
}

}  // namespace nuvo
