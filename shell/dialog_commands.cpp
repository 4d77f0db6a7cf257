// The commands that open a dialog and act on what it changed: saving, going back to the
// current period and redrawing.
#include <cstring>

#include "core/log_reader.h"
#include "core/state.h"
#include "dialogs/message_boxes.h"
#include "platform/file.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/user.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "dialogs/log_path_dialog.h"
#include "views/regions.h"

namespace nuvo {

using namespace platform;

namespace {

const SjisText kLogPathPrompt(u8"集計する通話履歴ファイルのパス名を指定して下さい。");
const SjisText kBadPath(u8"パス名が不正です。\nもう一度指定しなおして下さい。");

bool opensForReading(const char* path) {
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) return false;
    _lclose(file);
    return true;
}

}  // namespace

void logPathCommand(ShellState& shell) {
    Settings& settings = state::settings;
    char old[sizeof settings.PhoneTxt];
    std::memcpy(old, settings.PhoneTxt, sizeof old);
    // The dialog shows a rejected path again, so the user can correct it.
    char path[sizeof settings.PhoneTxt];
    std::memcpy(path, settings.PhoneTxt, sizeof path);
    for (;;) {
        const int button = askForLogPath(shell.main, kLogPathPrompt.c_str(), path, sizeof path);
        if (button != IDC_PATH_OK) {
            std::memcpy(settings.PhoneTxt, old, sizeof old);
            break;
        }
        path[sizeof path - 1] = '\0';
        std::memcpy(settings.PhoneTxt, path, sizeof path);
        if (opensForReading(settings.PhoneTxt)) break;
        ShowWarning(shell.main, kBadPath.view());
    }
    if (lstrcmpi(settings.PhoneTxt, old) == 0) return;

    showBusy();
    returnNotice(shell);
    backToCurrentPeriod(shell);
    accessMonthFromToday(shell);
    // Only remembered for the next start; this run goes on with the new path either way.
    saveLogPath(settings);
    clearGraphArea(shell.main, shell.surface);
    logPathCancelled = 0;
    if (!recalculateShown(shell)) return;
    previousPeriodStateFull(shell);
    UpdateWindow(shell.main);
}

}  // namespace nuvo
