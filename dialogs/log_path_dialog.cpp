#include "dialogs/log_path_dialog.h"

#include <cstring>

#include "core/help_file.h"
#include "dialogs/message_boxes.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/user.h"

namespace nuvo {

using namespace platform;

char logPathBuffer[kPathBufferSize];
char logPathPrompt[256];

namespace {

// clang-format off
constexpr DialogControl kControls[] = {
    {IDC_PATH_PROMPT, ControlKind::Static, u8"", SS_LEFT | SS_NOPREFIX, 8, 6, 236, 18},
    {-1, ControlKind::Static, u8"&Path :", SS_LEFT, 8, 30, 28, 8},
    {IDC_PATH_EDIT, ControlKind::Edit, u8"", ES_AUTOHSCROLL | WS_TABSTOP, 38, 28, 206, 12},
    {IDC_PATH_OK, ControlKind::DefPushButton, u8"OK", WS_TABSTOP, 8, 48, 54, 14},
    {IDC_PATH_CANCEL, ControlKind::PushButton, u8"Cancel", WS_TABSTOP, 68, 48, 54, 14},
    {IDC_PATH_BROWSE, ControlKind::PushButton, u8"参照(&D)...", WS_TABSTOP, 128, 48, 54, 14},
    {IDC_PATH_HELP, ControlKind::PushButton, u8"&Help", WS_TABSTOP, 190, 48, 54, 14},
};
// clang-format on

constexpr DialogTemplate kTemplate = {
    "SetPathDlgBox", u8"通話履歴ファイルの指定", u8"ＭＳ Ｐゴシック", 9, 40, 40, 252, 70, kControls,
};

const SjisText kHelpKeyword{u8"通話履歴ﾌｧｲﾙの指定ダイアログボックス"};
const SjisText kChooserTitle{u8"ファイルの指定"};
const SjisText kBadPath{u8"パス名が不正です。\nもう一度指定しなおして下さい。"};

// OK found more text in the edit than logPathBuffer holds: the buffer has only its start.
bool typedPathCut = false;

// Does the text end in a single-byte folder separator? A trailing 0x5C can be the second byte
// of a double-byte character ("表" is 95 5C), which does not end a folder.
bool endsInFolderSeparator(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    bool lastIsSeparator = false;
    for (std::size_t i = 0; bytes[i] != 0; ++i) {
        if (isSjisLeadByte(bytes[i]) && bytes[i + 1] != 0) {
            ++i;
            lastIsSeparator = false;
            continue;
        }
        lastIsSeparator = bytes[i] == '\\' || bytes[i] == '/';
    }
    return lastIsSeparator;
}

}  // namespace

void registerLogPathDialog() {
    registerDialogTemplate(kTemplate);
}

void ChooseLogFile(HWND owner) {
    static constexpr char kFilter[] = "phone.txt\0phone.txt\0ALL(*.*)\0*.*\0";
    char fileTitle[13] = {};
    OPENFILENAME request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner;
    request.lpstrFilter = kFilter;
    request.nFilterIndex = 1;
    request.lpstrFile = logPathBuffer;
    request.nMaxFile = kPathBufferSize;
    request.lpstrFileTitle = fileTitle;
    request.nMaxFileTitle = sizeof(fileTitle);
    request.lpstrInitialDir = nullptr;
    request.lpstrDefExt = "txt";
    request.lpstrTitle = kChooserTitle.c_str();
    request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    GetOpenFileName(&request);  // a cancelled choice leaves the buffer as it was
}

BOOL SETPATHDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            // A folder stands for the log file in it. File names on this system are
            // case-sensitive, so the path is shown as it is, never lower-cased.
            static constexpr char kDefaultName[] = "phone.txt";
            const std::size_t length = std::strlen(logPathBuffer);
            if (length > 0 && endsInFolderSeparator(logPathBuffer) &&
                length + sizeof(kDefaultName) <= kPathBufferSize) {
                lstrcat(logPathBuffer, kDefaultName);
            }
            SetDlgItemText(dialog, IDC_PATH_EDIT, logPathBuffer);
            SetDlgItemText(dialog, IDC_PATH_PROMPT, logPathPrompt);
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_PATH_OK:
                    typedPathCut = GetWindowTextLength(GetDlgItem(dialog, IDC_PATH_EDIT)) >=
                                   kPathBufferSize;
                    GetDlgItemText(dialog, IDC_PATH_EDIT, logPathBuffer, kPathBufferSize);
                    EndDialog(dialog, IDC_PATH_OK);
                    return TRUE;
                case IDC_PATH_CANCEL:
                case IDCANCEL:
                    EndDialog(dialog, LOWORD(wParam));
                    return TRUE;
                case IDC_PATH_BROWSE:
                    ChooseLogFile(dialog);
                    SetDlgItemText(dialog, IDC_PATH_EDIT, logPathBuffer);
                    return TRUE;
                case IDC_PATH_HELP:
                    WinHelp(dialog, HelpFilePath, HELP_KEY, kHelpKeyword.view());
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

int askForLogPath(HWND owner, const char* prompt, char* path, int pathSize) {
    lstrcpyn(logPathPrompt, prompt, sizeof(logPathPrompt));
    lstrcpyn(logPathBuffer, path, sizeof(logPathBuffer));
    for (;;) {
        typedPathCut = false;
        const int result = DialogBox(nullptr, "SetPathDlgBox", owner, SETPATHDLGPROC);
        if (result != IDC_PATH_OK) return result;
        if (!typedPathCut && static_cast<int>(std::strlen(logPathBuffer)) < pathSize) {
            lstrcpy(path, logPathBuffer);
            return result;
        }
        // The same words as for a path that does not open, so the person knows why.
        ShowWarning(owner, kBadPath.view());
    }
}

}  // namespace nuvo
