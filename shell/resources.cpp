/*
 * Keeps the main window's menu and shortcut keys as constant tables and registers them with the
 * platform by name, together with the icon and the dialogs. The command ID ties the tables
 * together: a shortcut carries the ID of its menu item, so both ask for the same command. The key
 * names shown in the menu are plain text, while the keys themselves are bound in kAccelerators, so
 * a changed shortcut has to be changed in both tables.
 */
#include "shell/resources.h"

#include "platform/ui/messages.h"
#include "dialogs/about_dialog.h"
#include "dialogs/budget_dialog.h"
#include "dialogs/call_list_dialog.h"
#include "dialogs/dialog_hooks.h"
#include "dialogs/discount_service_dialog.h"
#include "dialogs/environment_dialog.h"
#include "dialogs/host_selection_dialog.h"
#include "dialogs/host_settings_dialog.h"
#include "dialogs/month_dialog.h"
#include "dialogs/plan_comparison_dialog.h"
#include "dialogs/ranking_dialog.h"

namespace nuvo {

using platform::AcceleratorEntry;
using platform::FCONTROL;
using platform::FVIRTKEY;
using platform::MenuEntry;
using platform::MenuEntryKind;

namespace {

// Short names that keep the rows of kMenu readable. The table is flat: a Popup row opens a menu,
// and the rows after it belong to that menu until the next Popup row. The first popup thus holds
// just IDM_EXIT.
constexpr MenuEntryKind Popup = MenuEntryKind::Popup;
constexpr MenuEntryKind Item = MenuEntryKind::Item;
// A complete entry rather than a kind, so it stands in kMenu without braces. Like the popups it
// has ID 0, which no command uses.
constexpr MenuEntry Separator{MenuEntryKind::Separator, 0, u8"", u8""};

// clang-format off
constexpr MenuEntry kMenu[] = {
    {Popup, 0, u8"ﾌｧｲﾙ(&F)", u8""},
    {Item, IDM_EXIT, u8"NUVO の終了(&X)", u8""},
    {Popup, 0, u8"表示(&V)", u8""},
    {Item, IDM_PREVIOUS_PERIOD, u8"前月(&P)", u8"Ctrl+S"},
    {Item, IDM_NEXT_PERIOD, u8"次月(&N)", u8"Ctrl+D"},
    {Item, IDM_CURRENT_PERIOD, u8"今月(&R)", u8"Ctrl+X"},
    {Item, IDM_CHOOSE_MONTH, u8"月の指定(&M)...", u8""},
    {Item, IDM_NEWEST_PERIOD, u8"最新の通話の月(&L)", u8""},
    Separator,
    {Item, IDM_CALL_CHARGES, u8"通話料金(&F)", u8"Ctrl+Q"},
    {Item, IDM_ACCESS_CHARGES, u8"課金情報(&B)", u8"Ctrl+W"},
    {Item, IDM_CONNECT_TIME, u8"接続時間(&T)", u8"Ctrl+E"},
    {Item, IDM_CONNECT_COUNT, u8"接続回数(&A)", u8"Ctrl+R"},
    Separator,
    {Item, IDM_YEAR_VIEW, u8"年間の推移(&Y)", u8"Ctrl+Y"},
    Separator,
    {Item, IDM_HOST_DETAIL, u8"ﾎｽﾄ別詳細(&H)...", u8"F7"},
    {Item, IDM_CALL_LIST, u8"通話明細(&D)...", u8""},
    Separator,
    {Item, IDM_HOST_SELECTION, u8"集計ﾎｽﾄの選択(&S)...", u8"F8"},
    {Popup, 0, u8"設定(&S)", u8""},
    {Item, IDM_ENVIRONMENT, u8"動作環境(&E)...", u8""},
    Separator,
    {Item, IDM_HOST_SETTINGS, u8"ホストの設定(&H)...", u8""},
    {Item, IDM_DISCOUNT_SERVICE, u8"割引ｻｰﾋﾞｽの設定(&S)...", u8""},
    {Item, IDM_PLAN_COMPARISON, u8"割引ｻｰﾋﾞｽの比較(&C)...", u8""},
    {Item, IDM_BUDGET, u8"予算の設定(&B)...", u8""},
    Separator,
    {Item, IDM_LOG_PATH, u8"通話履歴ﾌｧｲﾙの指定(&P)...", u8""},
    {Popup, 0, u8"ﾍﾙﾌﾟ(&H)", u8""},
    {Item, IDM_HELP_CONTENTS, u8"目次(&C)", u8""},
    {Item, IDM_HELP_SEARCH, u8"キーワードで検索(&S)", u8""},
    {Item, IDM_HELP_ON_HELP, u8"ヘルプの使い方(&H)", u8""},
    Separator,
    {Item, IDM_ABOUT, u8"NUVO について(&A)...", u8""},
};
// clang-format on

constexpr platform::BYTE kCtrl = FVIRTKEY | FCONTROL;

// clang-format off
constexpr AcceleratorEntry kAccelerators[] = {
    {kCtrl,    'Q',             IDM_CALL_CHARGES},
    {kCtrl,    'W',             IDM_ACCESS_CHARGES},
    {kCtrl,    'E',             IDM_CONNECT_TIME},
    {kCtrl,    'R',             IDM_CONNECT_COUNT},
    {kCtrl,    'S',             IDM_PREVIOUS_PERIOD},
    {kCtrl,    'D',             IDM_NEXT_PERIOD},
    {kCtrl,    'X',             IDM_CURRENT_PERIOD},
    {kCtrl,    'Y',             IDM_YEAR_VIEW},
    {FVIRTKEY, platform::VK_F7, IDM_HOST_DETAIL},
    {FVIRTKEY, platform::VK_F8, IDM_HOST_SELECTION},
};
// clang-format on

}  // namespace

// The span points at a constant array that lasts for the whole run, and its length follows the
// number of rows.
std::span<const MenuEntry> mainMenuEntries() noexcept {
    return kMenu;
}

// With FVIRTKEY a letter is given as a virtual key code, which equals its capital, so the rows
// must use 'S' and not 's'. Ctrl+S sends 120 just as the menu item does, whereas the push button
// for it sends 220.
std::span<const AcceleratorEntry> mainAcceleratorEntries() noexcept {
    return kAccelerators;
}

void registerShellResources() {
    // The names are the shared constants of the header, so whoever looks a resource up by the same
    // constant finds it.
    platform::registerMenu(kMenuName, kMenu);
    platform::registerAccelerators(kAcceleratorsName, kAccelerators);
    platform::registerIcon(kIconName);
    // The log-path and new-host dialogs that the reading opens, and the dialogs of the
    // commands.
    installDialogHooks();
    // Each dialog brings its own registration function, so a further dialog needs its call added
    // here before it can be opened by the shell.
    registerHostSelectionDialog();
    registerRankingDialog();
    registerEnvironmentDialog();
    registerHostSettingsDialog();
    registerDiscountServiceDialog();
    registerPlanComparisonDialog();
    registerAboutDialog();
    registerBudgetDialog();
    registerMonthDialog();
    registerCallListDialog();
}

}  // namespace nuvo
