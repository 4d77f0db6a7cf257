// A long stretch of the log read in parts at once on the reading pool's threads, and booked
// exactly as the reading of one line after another books it.
//
// Each part is a stretch of bytes. A worker finds the first line start in it by the line end
// before, which is the reading's own line start unless damaged bytes lie there; the part is
// trusted only when its first well-formed line is the one the part before it stopped at, and is
// read again from there otherwise. A part books into tallies of its own; the calls whose access
// charge depends on the calls before them (allowances, caps) are kept and charged when the parts
// are put together, in the order of the log, as are the count of lines and the first line of a
// real date. A line of a host the register does not hold, when it would ask or register, hands
// the reading back to the thread that asked, from that line on.
#pragma once

#include <cstdint>

#include "core/line_booking.h"
#include "core/log_index.h"
#include "platform/types.h"

namespace nuvo {

struct PartsOutcome {
    enum class End : std::uint8_t {
        NotRead,      // too short, or no pool: the stretch is the caller's to read
        Through,      // every line before `to` is read: the reading goes on at `resumeAt`
        Stopped,      // a line after the period ended the reading
        Interrupted,  // the line at `resumeAt` is the caller's to read, and every one after it
    };
    End end;
    std::uint64_t resumeAt;
};

// The size of a part (0: a share of the stretch, so that every slot of the pool has a part, but
// of kLeastPartBytes to kMaxPartBytes); the least stretch read in parts once the pool runs; and
// the least that starts the pool, whose threads cost a few milliseconds to start on a busy
// machine: a short-lived `nuvo report` of a short period reads it line after line.
struct PartSizes {
    std::uint64_t partBytes;
    std::uint64_t leastBytes;
    std::uint64_t startBytes;
};
inline constexpr std::uint64_t kMaxPartBytes = 256 * 1024;
inline constexpr std::uint64_t kLeastPartBytes = 16 * 1024;
inline constexpr PartSizes kDefaultPartSizes{0, 128 * 1024, 4 * 1024 * 1024};

// Sets the sizes (partBytes 0..kMaxPartBytes), so that the tests can cut a small log into many
// parts of one size; the program keeps the default.
void setPartSizes(PartSizes sizes) noexcept;

// The parts put into readings since the process began, and of them those read again from the
// line the part before stopped at: for the tests, which must see both happen.
struct PartCounts {
    std::uint64_t taken;
    std::uint64_t readAgain;
};
PartCounts partCounts() noexcept;

// Reads the well-formed lines of `file` from where the index lets the reading begin (`start`)
// up to `to`, a line start of the reading too (the end the index covers), for the reading `p`
// with the register's `hosts`: into state::hostTallies, state::accessUsage, linesRead (the
// lines before `start` included), noOlderData and `oldestDateMet`, as readCallLog's line loop
// would. Calls are told to no observer here: with one installed the stretch is NotRead.
PartsOutcome readInParts(platform::HFILE file, const IndexStart& start, std::uint64_t to,
                         const ReadingPeriod& p, const HostIndex& hosts,
                         bool& oldestDateMet) noexcept;

}  // namespace nuvo
