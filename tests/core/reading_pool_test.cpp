// The pool that reads the parts of a long stretch of the log at once: every part read once, into
// its own slot, never more parts ahead of the taking back than there are slots, and nothing
// left running once a reading is finished, however early it ends; and the threads started ahead
// from a thread of their own.
#include "core/reading_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace nuvo {
namespace {

struct Record {
    std::atomic<int> reads[1000];
    std::atomic<int> slotOf[1000];
    std::atomic<int> taken{0};     // parts taken back so far, by the test
    std::atomic<int> ahead{0};     // the most parts begun beyond those taken back
    std::atomic<int> running{0};
    int slots = 0;
    std::thread::id caller;         // when set, its parts are slow, so that workers must wake
    std::atomic<int> byWorkers{0};  // parts read by the pool's threads
};

void readPart(int part, int slot, void* context) {
    Record& r = *static_cast<Record*>(context);
    ++r.running;
    r.reads[part].fetch_add(1);
    r.slotOf[part].store(slot);
    const int beyond = part - r.taken.load() + 1;
    for (int seen = r.ahead.load(); beyond > seen && !r.ahead.compare_exchange_weak(seen, beyond);) {
    }
    // Some parts take longer, so that the workers overtake each other.
    if (part % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (std::this_thread::get_id() == r.caller) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
        ++r.byWorkers;
    }
    --r.running;
}

TEST(ReadingPool, EveryPartIsReadOnceIntoItsSlotAndNoneFurtherAheadThanTheSlots) {
    ReadingPool* pool = ReadingPool::instance();
    if (pool == nullptr) GTEST_SKIP() << "one core: no pool";
    for (const int parts : {1, 5, 1000}) {
        SCOPED_TRACE(parts);
        static Record r;
        for (int i = 0; i < 1000; ++i) r.reads[i] = 0;
        r.taken = 0;
        r.ahead = 0;
        pool->begin(parts, readPart, &r);
        for (int part = 0; part < parts; ++part) {
            pool->await(part);
            EXPECT_EQ(r.reads[part].load(), 1);
            r.taken = part + 1;
            pool->release(part);
        }
        pool->finish();
        for (int part = 0; part < parts; ++part) {
            EXPECT_EQ(r.reads[part].load(), 1) << part;
            EXPECT_EQ(r.slotOf[part].load(), part % pool->slots()) << part;
        }
        EXPECT_LE(r.ahead.load(), pool->slots());
    }
}

TEST(ReadingPool, AReadingEndedEarlyLeavesNoPartBeingReadAndTheNextStartsAfresh) {
    ReadingPool* pool = ReadingPool::instance();
    if (pool == nullptr) GTEST_SKIP() << "one core: no pool";
    static Record r;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 1000; ++i) r.reads[i] = 0;
        r.taken = 0;
        pool->begin(1000, readPart, &r);
        const int stopAt = round % 10;
        for (int part = 0; part <= stopAt; ++part) {
            pool->await(part);
            r.taken = part + 1;
            pool->release(part);
        }
        pool->finish();
        EXPECT_EQ(r.running.load(), 0);
        // Parts begun beyond the stop are read whole; none is read after finish().
        int read = 0;
        for (int i = 0; i < 1000; ++i) read += r.reads[i].load();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int later = 0;
        for (int i = 0; i < 1000; ++i) later += r.reads[i].load();
        EXPECT_EQ(later, read);
        EXPECT_LE(read, stopAt + 1 + pool->slots());
    }
}

// The window starts the threads ahead, from a thread of their own; a reading that comes first
// waits for the start and finds them running.
TEST(ReadingPool, ThreadsStartedAheadServeTheReadingsAfter) {
    ReadingPool::startSoon();
    ReadingPool::startSoon();  // asked again: started once
    ReadingPool* pool = ReadingPool::instance();
    if (pool == nullptr) GTEST_SKIP() << "one core: no pool";
    EXPECT_EQ(ReadingPool::running(), pool);
    static Record r;
    r.caller = std::this_thread::get_id();
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 1000; ++i) r.reads[i] = 0;
        r.taken = 0;
        r.byWorkers = 0;
        pool->begin(40, readPart, &r);
        for (int part = 0; part < 40; ++part) {
            pool->await(part);
            r.taken = part + 1;
            pool->release(part);
        }
        pool->finish();
        for (int part = 0; part < 40; ++part) EXPECT_EQ(r.reads[part].load(), 1) << part;
        // Woken, asleep or not: a part the caller reads itself takes it a millisecond.
        EXPECT_GT(r.byWorkers.load(), 0) << "round " << round;
        // The workers fall asleep between some readings, and must be woken for the next.
        if (round % 4 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    r.caller = std::thread::id{};
}

}  // namespace
}  // namespace nuvo
