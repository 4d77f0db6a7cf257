/*
 * Edits the environment settings in a modal dialog, working on the live settings and a snapshot of
 * them. initDialog takes the snapshot before it fills the controls. A click on a mode button
 * writes GraphMode at once, while the start day and the check boxes are read only on OK. OK then
 * compares the settings with the snapshot to form the result, and Cancel copies the snapshot back.
 */
#include "dialogs/environment_dialog.h"

#include <cstdint>

#include "core/help_file.h"
#include "core/run_state.h"
#include "dialogs/message_boxes.h"
#include "dialogs/show_dialog.h"
#include "platform/sjis.h"
#include "platform/ui/user.h"

namespace nuvo {

using namespace platform;

namespace {

constexpr std::string_view kTemplateName = "SetEnvDlgBox";

// clang-format off
constexpr DialogControl kControls[] = {
    {-1, ControlKind::GroupBox, u8"集計開始日(&S)", 0, 8, 6, 120, 62},
    {-1, ControlKind::Static, u8"毎月", SS_RIGHT, 14, 20, 24, 8},
    {IDC_ENV_START_DAY, ControlKind::Edit, u8"", ES_RIGHT, 42, 18, 30, 12},
    {-1, ControlKind::Static, u8"日", SS_LEFT, 76, 20, 12, 8},
    {-1, ControlKind::Static, u8"( 1 ～ 28 )", SS_CENTER, 34, 33, 46, 8},
    {IDC_ENV_BILL_START, ControlKind::AutoCheckBox, u8"課金情報は常に&1日から", 0, 14, 48, 110, 10},
    {-1, ControlKind::GroupBox, u8"起動時のモード(&M)", WS_GROUP, 136, 6, 90, 62},
    {362, ControlKind::AutoRadioButton, u8"通話料金(&F)", WS_GROUP | WS_TABSTOP, 144, 18, 76, 10},
    {363, ControlKind::AutoRadioButton, u8"課金情報(&B)", 0, 144, 30, 76, 10},
    {364, ControlKind::AutoRadioButton, u8"接続時間(&T)", 0, 144, 42, 76, 10},
    {365, ControlKind::AutoRadioButton, u8"接続回数(&A)", 0, 144, 54, 76, 10},
    {IDC_ENV_READ_BAK, ControlKind::AutoCheckBox, u8"phone.bak も読み込む(&R)", WS_GROUP, 8, 76, 218, 10},
    {IDC_ENV_CHANGE_SCALE, ControlKind::AutoCheckBox, u8"左右の目盛りを入れ替える(&C)", WS_GROUP, 8, 88, 218, 10},
    {IDC_ENV_ADD_KOTEI, ControlKind::AutoCheckBox, u8"課金情報のグラフに固定料金も加える(&K)", WS_GROUP, 8, 100, 218, 10},
    {IDC_ENV_NO_USE_OLD_NTT, ControlKind::AutoCheckBox, u8"旧NTT通話料金区分を考慮しない(&N)", WS_GROUP, 8, 112, 218, 10},
    {IDC_ENV_EXEC_ONE, ControlKind::AutoCheckBox, u8"常に１つしか起動しない(&O)", WS_GROUP, 8, 124, 218, 10},
    {IDC_ENV_STOP_BEEP, ControlKind::AutoCheckBox, u8"警告音を鳴らさない(&P)", WS_GROUP, 8, 136, 218, 10},
    {IDC_ENV_OK, ControlKind::DefPushButton, u8"OK", WS_GROUP, 234, 8, 50, 14},
    {IDC_ENV_CANCEL, ControlKind::PushButton, u8"Cancel", 0, 234, 26, 50, 14},
    {IDC_ENV_HELP, ControlKind::PushButton, u8"&Help", 0, 234, 50, 50, 14},
};
// clang-format on

constexpr DialogTemplate kTemplate = {
    kTemplateName, u8"動作環境", u8"ＭＳ Ｐゴシック", 9, 40, 30, 292, 152, kControls,
};

const SjisText kHelpKeyword{u8"動作環境ダイアログボックス"};
const SjisText kBadStartDay{u8"集計開始日が不正です。\n１～２８の数字を入力して下さい。"};

// A check box and the option it shows.
struct OptionBox {
    int id;
    // A pointer to member lets one loop read or write each option, so a new check box needs only a
    // row in kOptionBoxes besides its control and id.
    std::int16_t Settings::*option;
};
// clang-format off
constexpr OptionBox kOptionBoxes[] = {
    {IDC_ENV_READ_BAK, &Settings::ReadBak},
    {IDC_ENV_CHANGE_SCALE, &Settings::ChangeScale},
    {IDC_ENV_ADD_KOTEI, &Settings::AddKotei},
    {IDC_ENV_NO_USE_OLD_NTT, &Settings::NoUseOldNTT},
    {IDC_ENV_EXEC_ONE, &Settings::ExecOne},
    {IDC_ENV_STOP_BEEP, &Settings::StopBeep},
    {IDC_ENV_BILL_START, &Settings::BillStart},
};
// clang-format on

// The nine settings as they were at opening, to compare with and to put back.
struct Recorded {
    // The view mode, the start day and the seven options of kOptionBoxes make up the nine.
    ViewMode GraphMode;
    std::int16_t StartDay;
    // Entry i belongs to kOptionBoxes[i], and the length follows that table, so the order of its
    // rows matters only in that all loops share it.
    std::int16_t options[std::size(kOptionBoxes)];
};
// Filled by initDialog. It is shared by all calls of the dialog procedure, so it serves one open
// dialog at a time.
Recorded recorded{};

// Reads the settings into a snapshot, used both to record them at opening and to compare them on
// OK.
Recorded current() {
    const Settings& s = state::settings;
    Recorded r{s.GraphMode, s.StartDay, {}};
    for (std::size_t i = 0; i < std::size(kOptionBoxes); ++i) r.options[i] = s.*kOptionBoxes[i].option;
    return r;
}

bool sameAsRecorded() {
    const Recorded now = current();
    if (now.GraphMode != recorded.GraphMode || now.StartDay != recorded.StartDay) return false;
    for (std::size_t i = 0; i < std::size(kOptionBoxes); ++i)
        if (now.options[i] != recorded.options[i]) return false;
    return true;
}

// The snapshot must come first: once the dialog is up, a mode click changes GraphMode directly and
// the old value would be lost.
void initDialog(HWND dialog) {
    recorded = current();
    const Settings& s = state::settings;
    SetDlgItemInt(dialog, IDC_ENV_START_DAY, static_cast<UINT>(s.StartDay), FALSE);
    // The radio buttons are numbered in mode order, so a GraphMode of 2 checks button 362 + 2 =
    // 364.
    CheckRadioButton(dialog, IDC_ENV_FIRST_MODE, IDC_ENV_LAST_MODE,
                     IDC_ENV_FIRST_MODE + static_cast<int>(s.GraphMode));
    for (const OptionBox& box : kOptionBoxes)
        CheckDlgButton(dialog, box.id, s.*box.option != 0 ? BST_CHECKED : BST_UNCHECKED);
}

// Validates the day before it writes anything. A rejected day leaves the start day and the options
// as they were and the dialog open.
void ok(HWND dialog) {
    BOOL translated = FALSE;
    // The field is read as an unsigned number. An empty field or one that is not a number clears
    // translated, so it is told apart from a typed 0, though both are refused.
    const UINT day = GetDlgItemInt(dialog, IDC_ENV_START_DAY, &translated, FALSE);
    // Days 1 to 28 exist in every month, February included, so a period can start on the same day
    // each month.
    if (!translated || day < 1 || day > 28) {
        ShowWarning(dialog, kBadStartDay.view());
        SetFocus(GetDlgItem(dialog, IDC_ENV_START_DAY));
        // Selects the first two characters, enough for a valid day, so that the user can type over
        // the rejected entry.
        SendDlgItemMessage(dialog, IDC_ENV_START_DAY, EM_SETSEL, 0, 2);
        return;
    }
    Settings& s = state::settings;
    s.StartDay = static_cast<std::int16_t>(day);
    // Options are stored as exactly 1 or 0, the form in which sameAsRecorded compares them.
    for (const OptionBox& box : kOptionBoxes)
        s.*box.option = IsDlgButtonChecked(dialog, box.id) == BST_CHECKED ? 1 : 0;
    // The comparison must follow the writes above, since it reads the settings and not the
    // controls. An option switched on and off again gives 0.
    EndDialog(dialog, sameAsRecorded() ? 0 : 1);
}

// GraphMode is the setting that can already have changed when Cancel comes; the others are put
// back with it so that the whole snapshot holds again.
void restore() {
    Settings& s = state::settings;
    s.GraphMode = recorded.GraphMode;
    s.StartDay = recorded.StartDay;
    for (std::size_t i = 0; i < std::size(kOptionBoxes); ++i) s.*kOptionBoxes[i].option = recorded.options[i];
}

}  // namespace

void registerEnvironmentDialog() {
    registerDialogTemplate(kTemplate);
}

BOOL SETENVDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            initDialog(dialog);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            // The mode buttons are handled as a range ahead of the switch: button 364 stores mode
            // 364 - 362 = 2. The buttons move their own mark, so only the setting has to follow.
            if (id >= IDC_ENV_FIRST_MODE && id <= IDC_ENV_LAST_MODE) {
                state::settings.GraphMode = static_cast<ViewMode>(id - IDC_ENV_FIRST_MODE);
                return TRUE;
            }
            switch (id) {
                case IDC_ENV_OK:
                    ok(dialog);
                    return TRUE;
                case IDC_ENV_CANCEL:
                case IDCANCEL:
                    restore();
                    EndDialog(dialog, 0);
                    return TRUE;
                case IDC_ENV_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kHelpKeyword.view());
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}

// Passes the registration function along with the template name, so callers need not register the
// template themselves.
int showEnvironmentDialog(HWND owner) {
    return showDialog(kTemplateName, registerEnvironmentDialog, owner, SETENVDLGPROC);
}

}  // namespace nuvo
