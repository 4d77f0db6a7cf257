// The discount-service settings: "ServiceDlgBox" chooses the service in force (`Service`), and
// its target dialog, the host selection template run by NETSERVDLGPROC, marks the hosts whose
// numbers the service applies to. Both work on one copy of the target flags, made when the
// service dialog opens and copied to the hosts only by its OK. Saving is the caller's.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "records/records.h"

namespace nuvo {

enum DiscountServiceDialogId : int {
    IDC_SERV_LIST = 430,
    IDC_SERV_DESCRIPTION = 431,
    IDC_SERV_OK = 432,
    IDC_SERV_CANCEL = 433,
    IDC_SERV_HELP = 434,
    IDC_SERV_TARGETS = 435,
};

// The target flags being edited, one per host slot; only the service dialog's OK makes them
// the hosts' `discountTarget`.
extern std::int16_t pendingTargets[kHostCapacity];

void registerDiscountServiceDialog();

platform::BOOL SERVICEDLGPROC(platform::HWND dialog, platform::UINT message,
                              platform::WPARAM wParam, platform::LPARAM lParam);
platform::BOOL NETSERVDLGPROC(platform::HWND dialog, platform::UINT message,
                              platform::WPARAM wParam, platform::LPARAM lParam);

// Runs the service dialog modal to `owner` over the settings and register of the running
// program. 1 when `Service` or a host's `discountTarget` changed, 0 otherwise (also Cancel),
// -1 when it could not be shown.
int showDiscountServiceDialog(platform::HWND owner);

}  // namespace nuvo
