// Threads that read the parts of a long stretch of the log at once, each part into a slot of
// its own, while the thread that asked takes the slots back in the order of the parts. The
// workers run ahead of it by at most `slots()` parts, so that the slots are few and fixed.
//
// A part takes a fraction of a millisecond, about what waking a sleeping thread can cost on a
// virtual machine, so the hand-over is by atomics, and a thread spins a little before it sleeps.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace nuvo {

class ReadingPool {
  public:
    static constexpr int kMaxWorkers = 8;
    static constexpr int kMaxSlots = 2 * kMaxWorkers;

    using PartReader = void (*)(int part, int slot, void* context);

    // The pool of the process, its threads started at the first call and kept to the end;
    // nullptr on a machine of one core, or when no thread could be started.
    static ReadingPool* instance() noexcept;
    // The same once instance() or startSoon() has started it; nullptr before, starting nothing.
    static ReadingPool* running() noexcept;
    // Starts the pool's threads from a thread of its own and returns at once: for a process that
    // will read many periods (the window a person uses), so that its readings of a month, too
    // short to pay for starting the threads, find them running. instance() meanwhile waits for
    // the start.
    static void startSoon() noexcept;

    int slots() const noexcept { return slots_; }

    // Hands out parts 0..parts-1 to the workers, each read by `read(part, slot, context)` into
    // slot part % slots(). One reading at a time, from one thread.
    void begin(int parts, PartReader read, void* context) noexcept;
    // Waits until `part` (the next one not yet taken back) has been read, reading it itself
    // when no worker has taken it yet; its slot is the caller's until release().
    void await(int part) noexcept;
    // Gives the slot of `part`, taken back, to a part further on.
    void release(int part) noexcept;
    // Hands out no more parts and waits for the ones being read: after it nothing touches the
    // slots or the context.
    void finish() noexcept;

    ReadingPool(const ReadingPool&) = delete;
    ReadingPool& operator=(const ReadingPool&) = delete;

  private:
    static std::atomic<ReadingPool*> running_;

    // next_ and limit_ hold the reading's number in their upper half and a part in the lower:
    // a part is handed out only by the reading that counts it.
    static constexpr std::uint64_t kPartBits = 0xFFFFFFFFu;
    static constexpr std::uint32_t kClosed = 0xFFFFFFFFu;  // the part of next_ after finish()

    ReadingPool() = default;
    ~ReadingPool();
    static ReadingPool& made() noexcept;
    static void startOnce() noexcept;
    int start(int workers) noexcept;
    void work() noexcept;
    bool takeAndRead() noexcept;
    void signal(bool all) noexcept;

    std::once_flag started_;
    std::thread starter_;  // of startSoon()
    std::thread threads_[kMaxWorkers];
    int workers_ = 0;
    int slots_ = 0;
    PartReader read_ = nullptr;
    void* context_ = nullptr;
    int parts_ = 0;
    std::uint64_t reading_ = 0;
    int awaited_ = 0;                           // the caller's: parts before it are taken back
    std::atomic<std::uint64_t> next_{kClosed};  // the next part to hand out
    std::atomic<std::uint64_t> limit_{0};       // parts below it may be handed out
    std::atomic<std::uint32_t> signal_{0};      // moves on with every new part to hand out
    std::atomic<int> sleepers_{0};              // workers waiting on signal_
    std::atomic<bool> quit_{false};
    std::atomic<int> done_[kMaxSlots];  // the part last read into each slot, -1 for none
};

}  // namespace nuvo
