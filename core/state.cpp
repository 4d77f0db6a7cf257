/*
 * Defines the settings, host register, tallies and access usage, value-initialised at load.
 */
#include "core/state.h"

namespace nuvo::state {

Settings settings{};
HostTable hostTable{};
HostTally hostTallies[kHostCapacity]{};
AccessUsage accessUsage{};

}  // namespace nuvo::state
