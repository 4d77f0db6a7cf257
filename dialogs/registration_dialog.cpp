#include "dialogs/registration_dialog.h"

#include "core/help_file.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "dialogs/message_boxes.h"
#include "dialogs/show_dialog.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"
#include "tariffs/billing_types.h"

namespace nuvo {

using namespace platform;

namespace {

constexpr std::string_view kTemplateName = "RegAreaDlgBox";

// The band buttons stand in two columns of five, in band order down each column.
constexpr int kBandColumnX[] = {16, 86};
constexpr int bandX(int band) {
    return kBandColumnX[band / 5];
}
constexpr int bandY(int band) {
    return 52 + 11 * (band % 5);
}

// clang-format off
constexpr DialogControl kControls[] = {
    {-1, ControlKind::Static, u8"未登録のホスト名が見つかりました。このホストの通話料金区分・課金種別を指定して下さい。", SS_LEFT, 8, 6, 244, 18},
    {-1, ControlKind::Static, u8"ホスト名 :", SS_LEFT, 8, 28, 40, 8},
    // A host name is shown as the log writes it: an '&' in it is no mnemonic.
    {IDC_REG_HOST_NAME, ControlKind::Static, u8"", SS_LEFT | SS_NOPREFIX, 50, 28, 202, 8},

    {-1, ControlKind::GroupBox, u8"通話料金区分(&A)", 0, 8, 40, 152, 74},
    {342, ControlKind::AutoRadioButton, u8"区域内", WS_GROUP | WS_TABSTOP, bandX(0), bandY(0), 64, 10},
    {343, ControlKind::AutoRadioButton, u8"隣接～20km", 0, bandX(1), bandY(1), 64, 10},
    {344, ControlKind::AutoRadioButton, u8"～30km", 0, bandX(2), bandY(2), 64, 10},
    {345, ControlKind::AutoRadioButton, u8"～40km", 0, bandX(3), bandY(3), 64, 10},
    {346, ControlKind::AutoRadioButton, u8"～60km", 0, bandX(4), bandY(4), 64, 10},
    {347, ControlKind::AutoRadioButton, u8"～80km", 0, bandX(5), bandY(5), 64, 10},
    {348, ControlKind::AutoRadioButton, u8"～100km", 0, bandX(6), bandY(6), 64, 10},
    {349, ControlKind::AutoRadioButton, u8"～160km", 0, bandX(7), bandY(7), 64, 10},
    {350, ControlKind::AutoRadioButton, u8"それ以上", 0, bandX(8), bandY(8), 64, 10},
    {351, ControlKind::AutoRadioButton, u8"(無料)", 0, bandX(9), bandY(9), 64, 10},

    // WS_GROUP here ends the group of band buttons.
    {-1, ControlKind::GroupBox, u8"課金種別(&B)", WS_GROUP, 8, 122, 244, 68},
    {IDC_REG_BILLING_TYPE, ControlKind::ComboBox, u8"", WS_GROUP, 16, 134, 228, 120},
    {IDC_REG_DESCRIPTION, ControlKind::Static, u8"", SS_LEFT | SS_NOPREFIX, 16, 152, 228, 34},

    {IDC_REG_OK, ControlKind::DefPushButton, u8"OK", WS_GROUP, 168, 42, 84, 14},
    {IDC_REG_CANCEL, ControlKind::PushButton, u8"Cancel", 0, 168, 58, 84, 14},
    {IDC_REG_AUTO, ControlKind::PushButton, u8"A&uto", 0, 168, 74, 84, 14},
    {IDC_REG_SKIP_ALL, ControlKind::PushButton, u8"&Skip All", 0, 168, 90, 84, 14},
    {IDC_REG_HELP, ControlKind::PushButton, u8"&Help", 0, 168, 106, 84, 14},
};
// clang-format on

constexpr DialogTemplate kTemplate = {
    kTemplateName, u8"通話料金区分の登録", u8"ＭＳ Ｐゴシック", 9, 30, 30, 260, 196, kControls,
};

const SjisText kHelpKeyword{u8"ホストの新規登録ダイアログボックス"};
const SjisText kAutoCaption{u8"自動登録"};
const SjisText kAutoText{
    u8"これ以降新たに見つけた未登録ホストを、全て\n自動的に「区域内」「課金なし」で登録します。\n"
    u8"後程「ホストの設定」で正しい区分を指定しな\nおして下さい。"};
const SjisText kSkipCaption{u8"登録のスキップ"};
const SjisText kSkipText{
    u8"これ以降新たに未登録ホストを\n見つけても登録せず無視します。\n"
    u8"もし新たに登録したくなった場\n合は、NUVO を再起動して下さい。"};

// The list position whose description 356 shows, so that a notification that does not move the
// selection leaves the text alone.
int shownPosition = 0;

// The slot that registerNewHost has just filled; null if the register is empty, which only a
// caller other than registerNewHost can bring about.
HostEntry* newHost() {
    HostTable& table = state::hostTable;
    if (table.NumofNet < 1 || table.NumofNet > kHostCapacity) return nullptr;
    return &table.hosts[table.NumofNet - 1];
}

bool isListPosition(LRESULT position) {
    return position >= 0 && position < kBillingTypeCount;
}

void showDescription(HWND dialog, int position) {
    SetDlgItemText(dialog, IDC_REG_DESCRIPTION,
                   billingTypeDescription(billingTypeListOrder[position]).view());
    shownPosition = position;
}

std::int16_t checkedBand(HWND dialog) {
    for (int band = 0; band <= IDC_REG_LAST_BAND - IDC_REG_FIRST_BAND; ++band)
        if (IsDlgButtonChecked(dialog, IDC_REG_FIRST_BAND + band) == BST_CHECKED)
            return static_cast<std::int16_t>(band);
    return 0;
}

void initDialog(HWND dialog) {
    const HostEntry* host = newHost();
    SetDlgItemText(dialog, IDC_REG_HOST_NAME, host != nullptr ? host->name : "");
    CheckRadioButton(dialog, IDC_REG_FIRST_BAND, IDC_REG_LAST_BAND, IDC_REG_FIRST_BAND);
    if (state::settings.NoUseOldNTT != 0) {
        // Not offered to a user who keeps to the current tariff only.
        EnableWindow(GetDlgItem(dialog, IDC_REG_FIRST_BAND + 3), FALSE);
        EnableWindow(GetDlgItem(dialog, IDC_REG_FIRST_BAND + 5), FALSE);
    }
    for (const std::int16_t billingType : billingTypeListOrder) {
        SendDlgItemMessage(dialog, IDC_REG_BILLING_TYPE, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(billingTypeName(billingType).c_str()));
    }
    SendDlgItemMessage(dialog, IDC_REG_BILLING_TYPE, CB_SETCURSEL, 0, 0);
    showDescription(dialog, 0);
}

void storeChoice(HWND dialog) {
    HostEntry* host = newHost();
    if (host == nullptr) return;
    host->distanceBand = checkedBand(dialog);
    const LRESULT position = SendDlgItemMessage(dialog, IDC_REG_BILLING_TYPE, CB_GETCURSEL, 0, 0);
    host->billingType = isListPosition(position) ? billingTypeListOrder[position] : 0;
}

// The two modes that last for the rest of the run are asked for once more.
bool confirmed(HWND dialog, const SjisText& text, const SjisText& caption) {
    return messageBoxWithSound(dialog, text.view(), caption.view(),
                               MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

}  // namespace

void registerRegistrationDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL REGAREADLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            initDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_REG_BILLING_TYPE: {
                    const LRESULT position =
                        SendDlgItemMessage(dialog, IDC_REG_BILLING_TYPE, CB_GETCURSEL, 0, 0);
                    if (isListPosition(position) && position != shownPosition)
                        showDescription(dialog, static_cast<int>(position));
                    return TRUE;
                }
                case IDC_REG_OK:
                    storeChoice(dialog);
                    EndDialog(dialog, IDC_REG_OK);
                    return TRUE;
                case IDC_REG_CANCEL:
                    EndDialog(dialog, IDC_REG_CANCEL);
                    return TRUE;
                case IDC_REG_AUTO:
                    if (confirmed(dialog, kAutoText, kAutoCaption)) {
                        // The automatic mode registers this host too, as local and free of
                        // access charges, whatever the dialog shows.
                        if (HostEntry* host = newHost()) {
                            host->distanceBand = 0;
                            host->billingType = 0;
                        }
                        EndDialog(dialog, IDC_REG_AUTO);
                    }
                    return TRUE;
                case IDC_REG_SKIP_ALL:
                    if (confirmed(dialog, kSkipText, kSkipCaption))
                        EndDialog(dialog, IDC_REG_SKIP_ALL);
                    return TRUE;
                case IDC_REG_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kHelpKeyword.view());
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

int showRegistrationDialog(HWND owner) {
    // Whoever cleared the resources (a new windowing model) gets the template back here.
    return showDialog(kTemplateName, registerRegistrationDialog, owner, REGAREADLGPROC);
}

}  // namespace nuvo
