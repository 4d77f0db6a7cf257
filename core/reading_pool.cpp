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

ReadingPool& ReadingPool::made() noexcept {
    // The threads sleep between readings and cost nothing there; they end with the process.
    static ReadingPool pool;
    return pool;
}

void ReadingPool::startOnce() noexcept {
    ReadingPool& pool = made();
    std::call_once(pool.started_, [&pool] {
        const unsigned cores = usableCores();
        if (cores < 2) return;
        const int wanted = static_cast<int>(cores - 1 < kMaxWorkers ? cores - 1 : kMaxWorkers);
        if (pool.start(wanted) == 0) return;
        running_.store(&pool, std::memory_order_release);
    });
}

ReadingPool* ReadingPool::instance() noexcept {
    startOnce();
    return running();
}

ReadingPool* ReadingPool::running() noexcept {
    return running_.load(std::memory_order_acquire);
}

void ReadingPool::startSoon() noexcept {
    ReadingPool& pool = made();
    static std::once_flag asked;
    std::call_once(asked, [&pool] {
        try {
            pool.starter_ = std::thread(startOnce);
        } catch (const std::system_error&) {
            // No thread to start them from: the first long reading starts them.
        }
    });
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
    if (starter_.joinable()) starter_.join();
    quit_.store(true);
    signal_.fetch_add(1);
    signal_.notify_all();
    for (int i = 0; i < workers_; ++i) threads_[i].join();
}

// Wakes a sleeping worker, and only when one sleeps: waking a thread costs the waker a call into
// the kernel, and on a virtual machine a message to another processor. The order of the two
// counts (sequentially consistent on both sides) means that either the signal sees the sleeper,
// or the sleeper's wait sees the signal moved on.
void ReadingPool::signal(bool all) noexcept {
    signal_.fetch_add(1);
    if (sleepers_.load() == 0) return;
    if (all) {
        signal_.notify_all();
    } else {
        signal_.notify_one();
    }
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
        if (worked) continue;
        sleepers_.fetch_add(1);
        signal_.wait(seen);
        sleepers_.fetch_sub(1);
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
    signal(/*all=*/true);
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
    signal(/*all=*/false);  // one part more to hand out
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
