// The call list "CallListDlgBox": the calls of the displayed period one by one for the hosts
// counted, or for one of them, sortable by column, with the lines that explain the call
// picked (the rate periods, the day names, the access rule, the service's part) and a copy of
// the table to the clipboard as tab-separated text. It reads the log for itself (core's call
// list) and changes nothing.
#pragma once

#include "platform/types.h"
#include "records/records.h"

namespace nuvo {

enum CallListDialogId : int {
    IDC_CALLS_HOST = 460,  // drop-down list: every host counted, or one
    IDC_CALLS_SUMMARY = 461,
    IDC_CALLS_LIST = 462,
    IDC_CALLS_DETAIL = 463,
    IDC_CALLS_COPY = 464,
    IDC_CALLS_OK = 465,
    IDC_CALLS_HELP = 466,
    IDC_CALLS_FIRST_COLUMN = 470,  // the headings that sort: 470 + CallColumn
};

// The columns of the list, in their order; a heading's button sorts by its column.
enum class CallColumn : int { Date, Start, Length, Host, Charge, Access, RunningTotal };
inline constexpr int kCallColumns = 7;

// Where each column lies in the list, in dialog units from its left edge, and whether its
// figures end at the column's right edge: the list's tab stops, under the headings (which
// stand 8 units further right, where the list begins).
struct CallColumnPlace {
    int left, right;
    bool figures;
};
inline constexpr CallColumnPlace kCallColumnPlaces[kCallColumns] = {
    {0, 28, false},     {30, 62, false},    {62, 96, true},    {102, 218, false},
    {218, 250, true},   {250, 290, true},   {290, 330, true},
};
// The width of the explanation's lines in dialog units, the scroll bar left aside.
inline constexpr int kCallDetailWidth = 336;

void registerCallListDialog();

platform::BOOL CALLLISTDLGPROC(platform::HWND dialog, platform::UINT message,
                               platform::WPARAM wParam, platform::LPARAM lParam);

// Runs the dialog modal to `owner` over the period `monthOffset` periods before the one that
// holds `today`, with the register and settings of the running program; `hostSlot` the host
// to open with, or -1 for every host counted. Returns 0, or -1 when it could not be shown.
int showCallListDialog(platform::HWND owner, const CalendarDate& today, int monthOffset,
                       int hostSlot);

}  // namespace nuvo
