// The run-state of the accounting core: every process-wide record and flag that the passes
// read or write, in one place. One instance of each, zero-filled at load and kept for the whole
// run; the shell loads the settings and the register at start-up and the passes fill the rest.
//
// The shell's own records (today, periodStart, the period totals, the month offset) are handed
// to the core by reference and are not kept here; neither are the two dialog hooks
// (setLogPathPrompt, setRegistrationDialog), which are wiring installed once, not state.
#pragma once

#include <cstdint>

#include "records/records.h"
#include "settings/settings.h"
#include "tariffs/access.h"

namespace nuvo {

namespace state {

extern Settings settings;
extern HostTable hostTable;
extern HostTally hostTallies[kHostCapacity];  // tally i belongs to host slot i
extern AccessUsage accessUsage;               // what the calls of the last reading used

}  // namespace state

// Flags of the log reader.
// 1 after the user cancelled the path dialog; no reading opens the log while it is set. The
// shell clears it before the first pass and when the user sets a new log path.
extern std::int16_t logPathCancelled;
// 1 when the log holds nothing older than the displayed period (the shell then disables the
// previous-month command).
extern std::int16_t noOlderData;
// Well-formed lines met in the last reading, both files together. 32 bits, so that a large
// log never seems to start over at its first line.
extern std::uint32_t linesRead;

// Summary of the host selection, written by every totals pass; read by the views and the shell.
extern AggregatedHost aggregatedHost;

// What happens to the next new host (a RegistrationMode of core/registration.h). Not saved:
// every run starts asking.
extern std::int16_t registrationMode;

// Everything above back to its state at load: empty settings and register, zero tallies and
// usage, the reader's flags clear, all hosts aggregated, and registration asking again.
void resetRunState() noexcept;

}  // namespace nuvo
