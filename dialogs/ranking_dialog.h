// The per-host detail "RankingDlgBox": the aggregated hosts of the displayed period ranked by
// the quantity of the current view mode, the five largest with their shares and the rest as one
// line. It reads the tallies of the last recalculation and changes nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "core/ranking.h"
#include "platform/types.h"
#include "records/records.h"

namespace nuvo {

enum RankingDialogId : int {
    IDC_RANK_OK = 400,
    IDC_RANK_HEADER = 401,  // the value column's header
    IDC_RANK_FIRST_NAME = 402,  // rows 1..5: name 401 + r, value 407 + r, rank 413 + r,
    IDC_RANK_OTHERS_LABEL = 407,  //   share 418 + r
    IDC_RANK_FIRST_VALUE = 408,
    IDC_RANK_OTHERS_VALUE = 413,
    IDC_RANK_FIRST_RANK = 414,
    IDC_RANK_FIRST_SHARE = 419,
    IDC_RANK_OTHERS_SHARE = 424,  // stays blank
    IDC_RANK_FIRST_CALLS = 425,  // rows 1..5: the button that lists the row's calls, 424 + r
};

// The period the call list of a row's host is of, the one the dialog shows.
struct CallListPeriod {
    CalendarDate today;
    int monthOffset;
};

void registerRankingDialog();

platform::BOOL RANKINGDLGPROC(platform::HWND dialog, platform::UINT message,
                              platform::WPARAM wParam, platform::LPARAM lParam);

// Runs the dialog modal to `owner` over the displayed period: the register, tallies, settings
// and view mode of the running program, the period's first day and its calendar (the access
// month). With `calls`, each row's button opens the call list of its host for that period;
// without, the buttons are disabled. Returns 0, or -1 when it could not be shown.
int showRankingDialog(platform::HWND owner, const CalendarDate& periodStart,
                      const PeriodTotals& totals, std::optional<CallListPeriod> calls = {});

}  // namespace nuvo
