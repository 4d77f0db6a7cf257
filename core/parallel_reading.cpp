#include "core/parallel_reading.h"

#include <bit>
#include <cstring>

#include "core/log_lines.h"
#include "core/reading_pool.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "records/records.h"

namespace nuvo {

namespace {

using loglines::LineResult;

// A well-formed line is at least 63 characters and LF: a part holds no more lines than this.
constexpr std::uint32_t kMaxPartLines = kMaxPartBytes / (logline::kCrAt + 1) + 2;

PartSizes sizes = kDefaultPartSizes;
PartCounts counts{};

// What one part read: its own tallies, the calls it left to be charged in order, and what the
// reading in order needs to know of its lines.
struct Part {
    enum class End : std::uint8_t { FileEnd, Boundary, Stopped, Interrupted };

    HostTally tallies[kHostCapacity];
    std::uint64_t booked;  // a bit per register slot whose tally holds anything
    // The day slots any tally of the part may hold anything in: a part is a day or two of a
    // month's log, and adding all 31 slots of every host's four daily arrays was the larger
    // share of putting the parts together.
    int firstDay;
    int lastDay;
    DeferredAccessCall deferred[kMaxPartLines];
    AccessUsage unused;  // what the charges that use none are charged with
    std::uint32_t deferredCount;
    AccessDay accessDays[kDaySlots];  // of the deferred calls, by access day index
    std::uint32_t accessDaysSet;
    std::uint32_t lines;
    bool realDateMet;
    std::int16_t noOlderDataAfter;  // of the first line of a real date
    End end;
    bool hasFirst;
    std::uint64_t firstLine;  // the first well-formed line read
    std::uint64_t nextLine;   // with Boundary: the first well-formed line at or after the end
    std::uint64_t interruptAt;
};

Part parts[ReadingPool::kMaxSlots];

struct Job {
    platform::HFILE file;
    std::uint64_t from;
    std::uint64_t to;
    std::uint64_t partBytes;
    const ReadingPeriod* p;
    const HostIndex* hosts;
};

std::uint64_t partBegin(const Job& job, int part) {
    return job.from + static_cast<std::uint64_t>(part) * job.partBytes;
}

std::uint64_t partEnd(const Job& job, int part) {
    const std::uint64_t end = partBegin(job, part) + job.partBytes;
    return end < job.to ? end : job.to;
}

bool sameDay(const AccessDay& a, const AccessDay& b) {
    return a.era == b.era && a.dayType == b.dayType && a.own == b.own;
}

void widenDays(Part& part, int first, int last) {
    if (first < part.firstDay) part.firstDay = first;
    if (last > part.lastDay) part.lastDay = last;
}

// The day slots a call of the date may be booked in: its start day's and the next day's of the
// period (a call past midnight), and its day of the access calendar.
void widenDays(Part& part, const DateFacts& date, const ReadingPeriod& p) {
    if (date.inPeriod) {
        const int day = date.dayIndex;
        widenDays(part, day < 0 ? 0 : day, day + 1 < p.periodDays ? day + 1 : day);
    }
    if (date.accessCharged) widenDays(part, date.accessIndex, date.accessIndex);
}

void startPart(Part& part) {
    for (std::uint64_t left = part.booked; left != 0; left &= left - 1)
        std::memset(&part.tallies[std::countr_zero(left)], 0, sizeof(HostTally));
    part.booked = 0;
    part.firstDay = kDaySlots;
    part.lastDay = -1;
    part.deferredCount = 0;
    part.accessDaysSet = 0;
    part.lines = 0;
    part.realDateMet = false;
    part.noOlderDataAfter = -1;
    part.end = Part::End::FileEnd;
    part.hasFirst = false;
    part.firstLine = part.nextLine = part.interruptAt = 0;
}

// Reads the part's lines from `start` (a line start of the reading when `exact`, else a place
// from which the next line end is sought) to the first well-formed line at or after `end`.
void readPart(const Job& job, Part& part, std::uint64_t start, bool exact, std::uint64_t end) {
    startPart(part);
    thread_local unsigned char buffer[loglines::LogStream::kBufferBytes];
    const ReadingPeriod& p = *job.p;
    const HostTable& table = state::hostTable;
    loglines::LogStream stream(job.file, exact ? start : start - 1, buffer,
                               end + logline::kLineBytes);
    // A part within one long damaged stretch has no line of its own: the part before reads on
    // through it.
    if (!exact && !stream.skipPastNextLfBefore(end + logline::kLineBytes)) return;
    DateCache dates;
    BookingTarget target{part.tallies, &part.unused, part.deferred, 0};
    bool conflict = false;
    loglines::WalkEnd walkEnd;
    const LineResult result = loglines::walkLines(
        stream, walkEnd,
        [&](const unsigned char* line, std::size_t size, std::uint64_t offset, auto)
            __attribute__((always_inline)) {
                if (offset >= end) {
                    part.end = Part::End::Boundary;
                    part.nextLine = offset;
                    return LineResult::Stop;
                }
                if (!part.hasFirst) {
                    part.hasFirst = true;
                    part.firstLine = offset;
                }
                const DateFacts& date = dates.factsOf(line, size, p, [&](const DateFacts& fresh) {
                    if (!part.realDateMet && fresh.exists) {
                        part.realDateMet = true;
                        part.noOlderDataAfter = nuvo::noOlderDataAfter(p, fresh);
                    }
                    widenDays(part, fresh, p);
                    if (!fresh.accessCharged) return;
                    const std::uint32_t bit = 1u << fresh.accessIndex;
                    if ((part.accessDaysSet & bit) == 0) {
                        part.accessDays[fresh.accessIndex] = fresh.accessDay;
                        part.accessDaysSet |= bit;
                    } else if (!sameDay(part.accessDays[fresh.accessIndex], fresh.accessDay)) {
                        conflict = true;
                    }
                });
                if (conflict || part.lines == kMaxPartLines) [[unlikely]] {
                    part.end = Part::End::Interrupted;
                    part.interruptAt = offset;
                    return LineResult::Stop;
                }
                ++part.lines;
                if (!date.booked) {
                    if (date.mapped == LineResult::Stop) part.end = Part::End::Stopped;
                    return date.mapped;
                }
                if (!date.inPeriod && !date.inAccess) return LineResult::Next;
                const int slot = job.hosts->find(table, reinterpret_cast<const char*>(line));
                if (slot < 0) {
                    if (registrationLeavesAll(table.NumofNet)) return LineResult::Next;
                    --part.lines;  // the caller's to read
                    part.end = Part::End::Interrupted;
                    part.interruptAt = offset;
                    return LineResult::Stop;
                }
                const HostEntry& host = table.hosts[slot];
                if (host.selected == 0) return LineResult::Next;
                part.booked |= std::uint64_t{1} << slot;
                bookCall(line, size, date, host, slot, p, target);
                return LineResult::Next;
            });
    if (result == LineResult::Next) part.end = Part::End::FileEnd;
    part.deferredCount = target.deferredCount;
}

void readPartOnWorker(int index, int slot, void* context) {
    const Job& job = *static_cast<const Job*>(context);
    readPart(job, parts[slot], index == 0 ? job.from : partBegin(job, index), index == 0,
             partEnd(job, index));
}

template <typename T>
void add(T& into, T from) {
    into = static_cast<T>(into + from);  // as the reading adds, wrapping alike
}

template <typename T, std::size_t n>
void add(T (&into)[n], const T (&from)[n], int first, int last) {
    for (int i = first; i <= last; ++i) add(into[i], from[i]);
}

void addTally(HostTally& into, const HostTally& from, int firstDay, int lastDay) {
    add(into.chargeByDay, from.chargeByDay, firstDay, lastDay);
    add(into.accessChargeByDay, from.accessChargeByDay, firstDay, lastDay);
    add(into.secondsByDay, from.secondsByDay, firstDay, lastDay);
    add(into.countByDay, from.countByDay, firstDay, lastDay);
    add(into.chargeTotal, from.chargeTotal);
    add(into.accessChargeTotal, from.accessChargeTotal);
    add(into.secondsTotal, from.secondsTotal);
    add(into.countTotal, from.countTotal);
    add(into.nightWeekendCharge, from.nightWeekendCharge);
    add(into.nightWeekendSeconds, from.nightWeekendSeconds);
    add(into.nightWeekendCount, from.nightWeekendCount);
    add(into.lateNightCharge, from.lateNightCharge);
    add(into.lateNightSeconds, from.lateNightSeconds);
    add(into.lateNightCount, from.lateNightCount);
}

// Puts a part read after every one before it into the reading.
void takeIn(const Part& part, bool& oldestDateMet) {
    linesRead += part.lines;
    if (!oldestDateMet && part.realDateMet) {
        oldestDateMet = true;
        if (part.noOlderDataAfter >= 0) noOlderData = part.noOlderDataAfter;
    }
    for (std::uint64_t left = part.booked; left != 0; left &= left - 1) {
        const int slot = std::countr_zero(left);
        addTally(state::hostTallies[slot], part.tallies[slot], part.firstDay, part.lastDay);
    }
    for (std::uint32_t i = 0; i < part.deferredCount; ++i) {
        const DeferredAccessCall& call = part.deferred[i];
        const std::uint32_t yen =
            computeAccessCharge(part.accessDays[call.accessIndex], call.startSeconds,
                                call.endSeconds, call.billingType, state::accessUsage);
        HostTally& tally = state::hostTallies[call.slot];
        tally.accessChargeByDay[call.accessIndex] += yen;
        tally.accessChargeTotal += yen;
    }
}

}  // namespace

PartCounts partCounts() noexcept {
    return counts;
}

void setPartSizes(PartSizes s) noexcept {
    if (s.partBytes > kMaxPartBytes) s.partBytes = kMaxPartBytes;
    sizes = s;
}

PartsOutcome readInParts(platform::HFILE file, const IndexStart& start, std::uint64_t to,
                         const ReadingPeriod& p, const HostIndex& hosts,
                         bool& oldestDateMet) noexcept {
    using End = PartsOutcome::End;
    const std::uint64_t from = start.offset;
    if (detail::callObserver != nullptr || to <= from) return {End::NotRead, from};
    ReadingPool* pool = ReadingPool::running();
    if (to - from < (pool != nullptr ? sizes.leastBytes : sizes.startBytes))
        return {End::NotRead, from};
    if (pool == nullptr) pool = ReadingPool::instance();
    if (pool == nullptr) return {End::NotRead, from};
    linesRead += start.lines;
    if (start.realDateBefore) oldestDateMet = true;
    std::uint64_t partBytes = sizes.partBytes;
    if (partBytes == 0) {
        partBytes = (to - from + pool->slots() - 1) / pool->slots();
        if (partBytes < kLeastPartBytes) partBytes = kLeastPartBytes;
        if (partBytes > kMaxPartBytes) partBytes = kMaxPartBytes;
    }
    Job job{file, from, to, partBytes, &p, &hosts};
    const int count = static_cast<int>((to - from + job.partBytes - 1) / job.partBytes);
    pool->begin(count, readPartOnWorker, &job);
    PartsOutcome outcome{End::Through, to};
    std::uint64_t next = from;  // the reading's first well-formed line at or after the part
    for (int index = 0; index < count; ++index) {
        pool->await(index);
        if (next >= partEnd(job, index)) {
            pool->release(index);  // the part before read on through this one
            continue;
        }
        Part& part = parts[index % pool->slots()];
        // A part that began elsewhere than where the one before stopped is read again from there.
        if (index > 0 && (!part.hasFirst || part.firstLine != next)) {
            readPart(job, part, next, true, partEnd(job, index));
            ++counts.readAgain;
        }
        takeIn(part, oldestDateMet);
        ++counts.taken;
        const Part::End end = part.end;
        next = part.nextLine;
        const std::uint64_t interruptAt = part.interruptAt;
        pool->release(index);  // the slot may be another part's from here on
        if (end == Part::End::Boundary) continue;
        if (end == Part::End::Stopped) outcome = {End::Stopped, 0};
        if (end == Part::End::Interrupted) outcome = {End::Interrupted, interruptAt};
        break;  // the file's end: no line is left after this part
    }
    pool->finish();
    return outcome;
}

}  // namespace nuvo
