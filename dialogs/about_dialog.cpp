/*
 * Shows a fixed box with the icon, name and version until the user closes it. showAboutDialog
 * hands showDialog the template's name, the function that registers it and the dialog procedure,
 * which has no state of its own.
 */
#include "dialogs/about_dialog.h"

#include "dialogs/show_dialog.h"
#include "platform/ui/user.h"
#include "records/version.h"

namespace nuvo {

using namespace platform;

namespace {

constexpr std::string_view kTemplateName = "AboutDlgBox";
constexpr std::string_view kIconName = "NUVO_ICON";

// clang-format off
constexpr DialogControl kControls[] = {
    {-1, ControlKind::Icon, u8"NUVO_ICON", 0, 10, 10, 16, 16},
    {-1, ControlKind::Static, u8"NUVO 通信料金集計プログラム", SS_LEFT | SS_NOPREFIX, 38, 10, 140, 8},
    {-1, ControlKind::Static, kVersionText, SS_LEFT, 38, 22, 140, 8},
    {-1, ControlKind::BlackFrame, u8"", 0, 10, 36, 168, 1},
    {IDOK, ControlKind::DefPushButton, u8"OK", WS_GROUP, 69, 44, 50, 14},
};
// clang-format on

constexpr DialogTemplate kTemplate = {
    kTemplateName, u8"NUVO のバージョン情報", u8"ＭＳ Ｐゴシック", 9, 40, 40, 188, 64, kControls,
};

}  // namespace

void registerAboutDialog() {
    // The icon belongs to the program; the box shows it even before the main window is made.
    if (!iconResourceExists(kIconName)) registerIcon(kIconName);
    // The template refers to the icon by name, so the icon is registered before it.
    registerDialogTemplate(kTemplate);
}

BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                // OK and Cancel both end with 1, because the caller is told only that the box was
                // closed, not how.
                EndDialog(dialog, 1);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

int showAboutDialog(HWND owner) {
    return showDialog(kTemplateName, registerAboutDialog, owner, ABOUTDLGPROC);
}

}  // namespace nuvo
