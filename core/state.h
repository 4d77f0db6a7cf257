// The process-wide records of the running program: the settings as loaded, the host register,
// the 64 host tallies of the displayed period and the running state of the access-charge
// schemes. One instance of each, zero-filled at load and kept for the whole run; the shell
// loads them at start-up and the core fills the tallies on every pass.
//
// The shell's own records (today, periodStart, the period totals) are handed to the core by
// reference and are not kept here.
#pragma once

#include "core/records.h"
#include "settings/settings.h"
#include "tariffs/access.h"

namespace nuvo::state {

extern Settings settings;
extern HostTable hostTable;
extern HostTally hostTallies[kHostCapacity];  // tally i belongs to host slot i
extern AccessUsage accessUsage;               // what the calls of the last reading used

}  // namespace nuvo::state
