/*
 * Gives the process-wide records and flags their storage and starting values. resetRunState
 * assigns the same values again one by one, so a definition added here needs its own line there,
 * or it would survive a reset.
 */
#include "core/run_state.h"

#include "core/registration.h"

namespace nuvo {

namespace state {

Settings settings{};
HostTable hostTable{};
HostTally hostTallies[kHostCapacity]{};
AccessUsage accessUsage{};

}  // namespace state

std::int16_t logPathCancelled = 0;
std::int16_t noOlderData = 0;
std::uint32_t linesRead = 0;
AggregatedHost aggregatedHost = kAllHostsSelected;
std::int16_t registrationMode = AskEachTime;

void resetRunState() noexcept {
    state::settings = Settings{};
    state::hostTable = HostTable{};
    for (HostTally& tally : state::hostTallies) tally = HostTally{};
    state::accessUsage = AccessUsage{};
    logPathCancelled = 0;
    noOlderData = 0;
    linesRead = 0;
    aggregatedHost = kAllHostsSelected;
    registrationMode = AskEachTime;
}

}  // namespace nuvo
