// The aggregation host selection "SelNetDlgBox": which registered hosts the graph, the panel,
// the banner and the per-host detail count. It edits the hosts' `selected` flags in place and
// restores them on Cancel. The discount service's target dialog runs the same template.
#pragma once

#include "platform/types.h"

namespace nuvo {

enum HostSelectionDialogId : int {
    IDC_SEL_ALL = 380,
    IDC_SEL_LIST = 381,
    IDC_SEL_OK = 382,
    IDC_SEL_CANCEL = 383,
    IDC_SEL_HELP = 384,
    IDC_SEL_PROMPT = 385,
};

inline constexpr char kHostSelectionTemplate[] = "SelNetDlgBox";

void registerHostSelectionDialog();

platform::BOOL SELNETDLGPROC(platform::HWND dialog, platform::UINT message,
                             platform::WPARAM wParam, platform::LPARAM lParam);

// Runs the dialog modal to `owner` over the register of the running program and the summary
// of the last totals pass (aggregatedHost). 1 when OK changed at least one host's flag; 0 when
// cancelled, closed, no host is registered or nothing changed; -1 when it could not be shown.
int showHostSelectionDialog(platform::HWND owner);

namespace detail {
// Shared with the target dialog, which lists the same hosts in the same template.
int itemCount(platform::HWND dialog);
bool itemSelected(platform::HWND dialog, int item);
void selectItem(platform::HWND dialog, int item, bool select);  // -1: every item
// ALL: every item, or none when every host is already selected.
void toggleAll(platform::HWND dialog);
}  // namespace detail

}  // namespace nuvo
