#include "core/reading_pool.h"

#include <sched.h>

#include <system_error>

namespace nuvo {

namespace {

// A few tens of microseconds: longer than a wake-up costs, short against a part.
constexpr int kSpins = 2000;

inline void pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

std::atomic<ReadingPool*> ReadingPool::running_{nullptr};

namespace {

// The cores this process may run on (a `taskset` or a container's share), not those of the
// machine.
unsigned usableCores() noexcept {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

}  // namespace

ReadingPool* ReadingPool::instance() noexcept {
    // Made once; the threads sleep between readings and cost nothing there.
    static ReadingPool* const pool = []() -> ReadingPool* {
        const unsigned cores = usableCores();
        if (cores < 2) return nullptr;
        const int wanted = static_cast<int>(cores - 1 < kMaxWorkers ? cores - 1 : kMaxWorkers);
        static ReadingPool made;
        if (made.start(wanted) == 0) return nullptr;
        running_.store(&made, std::memory_order_release);
        return &made;
    }();
    return pool;
}

ReadingPool* ReadingPool::running() noexcept {
    return running_.load(std::memory_order_acquire);
}

int ReadingPool::start(int workers) noexcept {
    for (auto& part : done_) part.store(-1, std::memory_order_relaxed);
    slots_ = 2 * workers;
    for (; workers_ < workers; ++workers_) {
        try {
            threads_[workers_] = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            break;  // the threads started so far will do
        }
    }
    return workers_;
}

ReadingPool::~ReadingPool() {
    quit_.store(true);
    signal();
    for (int i = 0; i < workers_; ++i) threads_[i].join();
}

void ReadingPool::signal() noexcept {
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_all();
}

bool ReadingPool::takeAndRead() noexcept {
    std::uint64_t next = next_.load(std::memory_order_acquire);
    const std::uint64_t limit = limit_.load(std::memory_order_acquire);
    if ((next >> 32) != (limit >> 32) || (next & kPartBits) >= (limit & kPartBits)) return false;
    if (!next_.compare_exchange_strong(next, next + 1, std::memory_order_acq_rel)) return true;
    const int part = static_cast<int>(next & kPartBits);
    const int slot = part % slots_;
    read_(part, slot, context_);
    done_[slot].store(part, std::memory_order_release);
    done_[slot].notify_one();
    return true;
}

void ReadingPool::work() noexcept {
    while (!quit_.load(std::memory_order_acquire)) {
        const std::uint32_t seen = signal_.load(std::memory_order_acquire);
        bool worked = false;
        for (int spin = 0; spin < kSpins && !worked; ++spin) {
            worked = takeAndRead();
            if (!worked) pause();
        }
        if (!worked) signal_.wait(seen, std::memory_order_acquire);
    }
}

void ReadingPool::begin(int parts, PartReader read, void* context) noexcept {
    read_ = read;
    context_ = context;
    parts_ = parts;
    awaited_ = 0;
    ++reading_;
    const int first = parts < slots_ ? parts : slots_;
    next_.store(reading_ << 32, std::memory_order_release);
    limit_.store(reading_ << 32 | static_cast<std::uint32_t>(first), std::memory_order_release);
    signal();
}

void ReadingPool::await(int part) noexcept {
    std::atomic<int>& done = done_[part % slots_];
    for (int spin = 0;; ++spin) {
        const int last = done.load(std::memory_order_acquire);
        if (last == part) break;
        // A part no worker has taken yet (the first, while they wake) the caller reads itself.
        std::uint64_t next = next_.load(std::memory_order_acquire);
        if (next == (reading_ << 32 | static_cast<std::uint32_t>(part)) &&
            next_.compare_exchange_strong(next, next + 1, std::memory_order_acq_rel)) {
            read_(part, part % slots_, context_);
            done.store(part, std::memory_order_release);
            break;
        }
        if (spin < kSpins) {
            pause();
        } else {
            done.wait(last, std::memory_order_acquire);
        }
    }
    awaited_ = part + 1;
}

void ReadingPool::release(int part) noexcept {
    const int more = part + 1 + slots_;
    const int limit = more < parts_ ? more : parts_;
    limit_.store(reading_ << 32 | static_cast<std::uint32_t>(limit), std::memory_order_release);
    signal();
}

void ReadingPool::finish() noexcept {
    const std::uint64_t last = next_.exchange(reading_ << 32 | kClosed, std::memory_order_acq_rel);
    const int taken = static_cast<int>(last & kPartBits);
    for (int part = awaited_; part < taken; ++part) await(part);
    for (auto& part : done_) part.store(-1, std::memory_order_relaxed);
    read_ = nullptr;
    context_ = nullptr;
}

}  // namespace nuvo
