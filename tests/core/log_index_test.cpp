// The reading of a period from the place the index of the log gives, held against the literal
// reading of every line from the first (literal_reader.h): over generated logs with lines out of
// order, dates that jump back, damaged dates, a year of 9999, line ends of both kinds and a
// backup that overlaps the log; over a log that grows, is truncated or is replaced between two
// readings; over a log past 4 GiB; and with a cache file that is damaged, foreign or cannot be
// written. Every figure must be equal: the tallies, the access usage, the register and the
// order of its new hosts, linesRead and noOlderData.
#include "core/log_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "core/index_cache.h"
#include "core/line_booking.h"
#include "core/reading_pool.h"
#include "literal_reader.h"
#include "log_fixture.h"
#include "platform/cache_file.h"
#include "tools/loggen/log_generator.h"

namespace nuvo::test {
namespace {

loggen::LogOptions twoYears(std::uint64_t seed) {
    loggen::LogOptions options;
    options.lines = 40000;
    options.hosts = 40;
    options.newHosts = 4;
    options.damagedPpm = 20000;
    options.outOfOrderPpm = 300;
    options.clockSlipPpm = 300;
    options.seed = seed;
    options.startYear = 1995;
    options.startMonth = 1;
    options.startDay = 1;
    options.days = 365 + 366;
    options.lineEnds = loggen::LineEnds::Mixed;
    return options;
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Case {
    const char* what;
    std::int16_t startDay, billStart;
    std::int16_t registration;
    CalendarDate today;
    int monthOffset;
};

class IndexedReading : public LogFolder {
  protected:
    void SetUp() override {
        LogFolder::SetUp();
        ::setenv("NUVO_CACHE_DIR", (folder_ / "cache").c_str(), 1);
        forgetIndexes();
    }
    void TearDown() override {
        ::setenv("NUVO_CACHE_DIR", "/dev/null/nuvo-cache", 1);
        forgetIndexes();
        LogFolder::TearDown();
    }

    void useCase(const Case& c, bool withBackup) {
        resetRunState();
        setPhoneTxt(logPath());
        state::settings.StartDay = c.startDay;
        state::settings.BillStart = c.billStart;
        state::settings.ReadBak = withBackup ? 1 : 0;
        addGeneratedHosts(twoYears(1));
        usePeriod(c.today, c.monthOffset);
    }

    // The literal reading of the bytes of the log and the backup.
    Snapshot literal(const Case& c, const unsigned char* log, std::size_t logSize,
                     const unsigned char* backup, std::size_t backupSize, bool withBackup) {
        useCase(c, withBackup);
        HostTable before;
        std::memcpy(&before, &state::hostTable, sizeof before);
        return literalReading(before, c.registration, backup, backupSize, withBackup, log, logSize,
                              periodStart_, totals_.calendar);
    }

    // One reading of the files as they are now against `slow`.
    void expectReading(const Case& c, bool withBackup, const Snapshot& slow, const char* when) {
        SCOPED_TRACE(when);
        useCase(c, withBackup);
        registrationMode = c.registration;
        expectSameReading(take(read()), slow);
    }

    // One reading of the files as they are now against the literal reading of their bytes.
    void expectLiteral(const Case& c, const unsigned char* log, std::size_t logSize,
                       const unsigned char* backup, std::size_t backupSize, bool withBackup,
                       const char* when) {
        static Snapshot slow;
        slow = literal(c, log, logSize, backup, backupSize, withBackup);
        expectReading(c, withBackup, slow, when);
    }

    void expectLiteral(const Case& c, const std::string& log, const std::string& backup,
                       const char* when) {
        expectLiteral(c, bytesOf(log), log.size(), bytesOf(backup), backup.size(), !backup.empty(),
                      when);
    }

    // A reading that builds the indexes, one that uses them, and one of a new run that finds
    // them in the cache file; then the lines the index covers read in parts at once, of a
    // size that begins most parts inside a line, of less than a line, and of the program's
    // own share of the stretch.
    void expectLiteralThreeTimes(const Case& c, const std::string& log, const std::string& backup) {
        SCOPED_TRACE(c.what);
        expectLiteral(c, log, backup, "building the index");
        expectLiteral(c, log, backup, "with the index of the run");
        forgetIndexes();
        expectLiteral(c, log, backup, "with the index of the cache file");
        const struct {
            std::uint64_t bytes;
            const char* what;
        } sizes[] = {{4099, "in parts"}, {50, "in parts of 50 bytes"}, {0, "in shares"}};
        for (const auto& size : sizes) {
            const ReadingInParts parts(size.bytes);
            expectLiteral(c, log, backup, size.what);
        }
    }

    static const unsigned char* bytesOf(const std::string& s) {
        return reinterpret_cast<const unsigned char*>(s.data());
    }

    // The index kept for the log now, through the same call the reader makes.
    const LogIndex& logIndex() {
        const platform::HFILE file = platform::_lopen(logPath().c_str(), platform::OF_READ);
        EXPECT_NE(file, platform::HFILE_ERROR);
        const LogIndex& index =
            indexFor(IndexedFile::Log, logPath().c_str(), logPath().c_str(), file);
        platform::_lclose(file);
        return index;
    }

    // Whether the hashes the index keeps are the log's: a growth of the log would find the index
    // fitting it.
    bool fitsWhenGrown(const LogIndex& index) {
        const platform::HFILE file = platform::_lopen(logPath().c_str(), platform::OF_READ);
        platform::FileIdentity grown = index.identity;
        grown.size += 1;
        grown.modified += 1;
        const bool fits = indexFits(index, file, grown);
        platform::_lclose(file);
        return fits;
    }

    fs::path cacheFile() {
        char path[4096];
        EXPECT_NE(platform::cacheFileFor(logPath().c_str(), "index", path, sizeof path), 0);
        return path;
    }
};

// Periods over two years of a log and its overlapping backup: inside, at both ends, before and
// after, by every way of counting, with hosts passed over or registered (in order).
const Case kCases[] = {
    {"calendar month, early", 1, 0, SkipAll, {1995, 2, 10, 1}, -1},
    {"calendar month, March of a leap year", 1, 0, RegisterInMemory, {1996, 3, 30, 1}, 0},
    {"calendar month, late", 1, 0, SkipAll, {1996, 12, 30, 1}, -1},
    {"start day 20", 20, 0, SkipAll, {1995, 8, 25, 1}, 0},
    {"start day 20, access by month", 20, 1, RegisterInMemory, {1996, 1, 5, 1}, 0},
    {"start day 28, access by month, year end", 28, 1, SkipAll, {1996, 1, 10, 1}, -1},
    {"start day 2, access by month", 2, 1, SkipAll, {1996, 6, 1, 1}, 0},
    {"in the backup only", 5, 0, SkipAll, {1994, 11, 15, 1}, 0},
    {"before everything", 1, 0, SkipAll, {1993, 5, 15, 1}, 0},
    {"after everything", 10, 1, SkipAll, {1997, 3, 15, 1}, 0},
};

TEST_F(IndexedReading, EveryPeriodOfAnUnorderedLogAndItsBackupReadsAsTheLiteralReading) {
    std::string log = loggen::logBytes(twoYears(31));
    loggen::LogOptions older = twoYears(32);
    older.lines = 6000;
    older.startYear = 1994;
    older.startMonth = 9;
    older.days = 200;  // into the log's first months
    const std::string backup = loggen::logBytes(older);
    // A year read as 9999 late in the log, and dates of no calendar before it.
    const std::size_t at = log.find('\n', log.size() * 9 / 10) + 1;
    log.insert(at, logLine("FAR FUTURE", 9999, 1, 1) + logLine("NO SUCH DAY", 1996, 2, 30) +
                       logLine("NO SUCH MONTH", 1996, 13, 1));
    writeLog(log);
    writeLog(backup, "phone.bak");
    const PartCounts before = partCounts();
    for (const Case& c : kCases) {
        expectLiteralThreeTimes(c, log, "");
        expectLiteralThreeTimes(c, log, backup);
    }
    if (ReadingPool::instance() == nullptr) GTEST_SKIP() << "one core: no reading in parts";
    EXPECT_GT(partCounts().taken, before.taken + 10000);
}

// The lines before a place the index gives are all of earlier dates, however far back the
// dates jump: each period's reading starts close before it.
TEST_F(IndexedReading, AReadingBeginsAtTheLastCheckpointBeforeItsPeriod) {
    loggen::LogOptions options = twoYears(33);
    options.damagedPpm = 0;
    options.outOfOrderPpm = 0;
    options.clockSlipPpm = 2000;
    options.lineEnds = loggen::LineEnds::CrLf;
    writeLog(loggen::logBytes(options));
    const Case c{"August 1996", 1, 0, SkipAll, {1996, 8, 20, 1}, 0};
    useCase(c, false);
    ASSERT_EQ(read(), 1);
    const LogIndex& index = logIndex();
    ASSERT_GT(index.count, 24);
    const IndexStart start =
        startFor(index, firstDateRead(readingPeriodOf(state::settings, periodStart_,
                                                      totals_.calendar, monthLength[1])));
    // The reading begins less than a checkpoint's spacing before 31 July 1996, the day before
    // the period, whose first line is the 31,573rd (the lines are spread evenly over the days).
    const double lineOfJuly31 = 40000.0 * (365 + 212) / (365 + 366);
    EXPECT_GT(start.lines, lineOfJuly31 - kFirstSpacing);
    EXPECT_LE(start.lines, lineOfJuly31);
    EXPECT_TRUE(start.realDateBefore);
    // The index covers every line of the file, which ends with a whole line.
    EXPECT_EQ(index.linesBefore, 40000u);
    EXPECT_EQ(index.stableEnd, fs::file_size(logPath()));
}

TEST_F(IndexedReading, ALogThatGrowsIsReadAsTheLiteralReadingAndItsIndexExtended) {
    const std::string whole = loggen::logBytes(twoYears(34));
    const Case cases[] = {
        {"the month the log grows in", 1, 0, RegisterInMemory, {1996, 12, 31, 1}, 0},
        {"start day 25, access by month", 25, 1, SkipAll, {1996, 12, 31, 1}, 0},
        {"an older month", 1, 0, SkipAll, {1996, 6, 15, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetIndexes();
        std::size_t size = whole.size() / 2;
        writeLog(whole.substr(0, size));
        expectLiteral(c, whole.substr(0, size), "", "half");
        // As the terminal program appends: whole lines, a line cut short, then its rest.
        for (const std::size_t more : {650u, 30u, 35u, 6500u, 1u, 64u, 100000u}) {
            const std::size_t grown = std::min(whole.size(), size + more);
            {
                std::ofstream out(logPath(), std::ios::binary | std::ios::app);
                out << whole.substr(size, grown - size);
            }
            const std::uint64_t before = logIndex().linesBefore;
            size = grown;
            expectLiteral(c, whole.substr(0, size), "", "grown");
            EXPECT_GE(logIndex().linesBefore, before);  // extended, never lost
            EXPECT_TRUE(fitsWhenGrown(logIndex()));
            expectLiteral(c, whole.substr(0, size), "", "grown, read again");
            EXPECT_TRUE(fitsWhenGrown(logIndex()));
        }
    }
}

// A last line read with fewer bytes than a whole line (its CR there, its LF not yet, or LF
// alone) is read but not taken into the index: the next reading, of the grown file, takes it,
// and the readings after count it once.
TEST_F(IndexedReading, ALastLineCutShortIsIndexedOnlyOnceTheFileHasGrownPastIt) {
    loggen::LogOptions options = twoYears(44);
    options.damagedPpm = 0;
    options.lineEnds = loggen::LineEnds::CrLf;  // every line 65 bytes
    const std::string whole = loggen::logBytes(options);
    const std::size_t half = whole.size() / 2 / 65 * 65;
    const Case c{"the last month", 1, 0, SkipAll, {1996, 12, 31, 1}, 0};
    for (const std::size_t cut : {std::size_t{64}, std::size_t{63}}) {
        SCOPED_TRACE(cut == 64 ? "CR without its LF" : "LF alone");
        forgetIndexes();
        std::string first = whole.substr(0, half + cut);
        if (cut == 63) first += "\n";  // 63 characters and LF
        writeLog(first);
        expectLiteral(c, first, "", "cut short");
        EXPECT_EQ(logIndex().stableEnd, half);
        const std::string grown = first.substr(0, half + 63) + "\r\n" + whole.substr(half + 65);
        writeLog(grown);  // in place: the same inode, the bytes before the cut line kept
        expectLiteral(c, grown, "", "grown");
        expectLiteral(c, grown, "", "with the grown index");
        EXPECT_EQ(logIndex().linesBefore, whole.size() / 65);
    }
}

// A checkpoint can fall on the reading's earliest day itself (the day before the period): the
// reading begins there, and its first line, booked for the day before, is not the log's first
// line of a real date, which lay before and leaves older data found.
TEST_F(IndexedReading, AReadingFromACheckpointOnTheDayBeforeThePeriodFindsOlderData) {
    loggen::LogOptions options = twoYears(45);
    options.lines = 6000;
    options.days = 5;  // 1 to 5 January 1995, 1,200 lines a day: a checkpoint every day
    options.damagedPpm = 0;
    options.outOfOrderPpm = 0;
    options.clockSlipPpm = 0;
    const std::string log = loggen::logBytes(options);
    writeLog(log);
    for (const CalendarDate today : {CalendarDate{1995, 1, 4, 1}, CalendarDate{1995, 1, 5, 1}}) {
        const Case c{"a period from the 4th or the 5th", today.day, 0, SkipAll, today, 0};
        expectLiteral(c, log, "", "building the index");
        expectLiteral(c, log, "", "from the checkpoint");
        EXPECT_EQ(noOlderData, 0);
    }
}

TEST_F(IndexedReading, ALogTruncatedReplacedOrChangedInPlaceIsReadAsTheLiteralReading) {
    const std::string first = loggen::logBytes(twoYears(35));
    const std::string other = loggen::logBytes(twoYears(36));
    const Case c{"calendar month", 1, 0, RegisterInMemory, {1996, 4, 30, 1}, 0};
    writeLog(first);
    expectLiteral(c, first, "", "first");

    const std::string truncated = first.substr(0, first.size() * 2 / 3);
    fs::resize_file(logPath(), truncated.size());
    expectLiteral(c, truncated, "", "truncated");

    // The same size, a line of January moved into April in place, before every checkpoint the
    // index has in April: the index is built anew (kept, it would begin the reading after it).
    std::string changed = truncated;
    const std::size_t january = changed.find("1996/01/");
    ASSERT_NE(january, std::string::npos);
    const std::size_t line = changed.rfind('\n', january) + 1;
    changed.replace(line + 30, 10, "1996/04/15");
    {
        std::fstream out(logPath(), std::ios::binary | std::ios::in | std::ios::out);
        out << changed;
    }
    expectLiteral(c, changed, "", "changed in place");

    // Replaced by another file, as an editor saves one: a new inode.
    const fs::path fresh = folder_ / "phone.new";
    std::ofstream(fresh, std::ios::binary) << other;
    fs::rename(fresh, logPath());
    expectLiteral(c, other, "", "replaced");
}

// A log past 2 GiB, as a sparse file: a first part, a hole of NUL bytes, and lines beyond it at
// offsets that 31 bits do not hold. To the format the hole is one damaged stretch, passed over
// up to the LF after it; the literal reading of the two parts without the hole meets the same
// lines, and spares reading the 2 GiB.
TEST_F(IndexedReading, ALogPastTwoGigabytesIsReadAsTheLiteralReading) {
    loggen::LogOptions early = twoYears(37);
    early.lines = 3000;
    early.days = 59;  // January and February 1995
    loggen::LogOptions late = early;
    late.seed = 38;
    late.startMonth = 3;
    late.days = 61;  // March and April
    const std::string head = loggen::logBytes(early);
    const std::string tail = "\n" + loggen::logBytes(late);
    const std::uint64_t tailAt = (std::uint64_t{1} << 31) + 12345;
    {
        const int fd = ::open(logPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(tailAt)),
                  static_cast<ssize_t>(tail.size()));
        ::close(fd);
    }
    ASSERT_EQ(fs::file_size(logPath()), tailAt + tail.size());
    const std::string withoutHole = head + tail;
    static Snapshot slow;
    const Case april{"April, past 2 GiB", 1, 0, RegisterInMemory, {1995, 4, 20, 1}, 0};
    slow = literal(april, bytesOf(withoutHole), withoutHole.size(), nullptr, 0, false);
    EXPECT_GT(slow.tallies[0].countTotal + slow.tallies[1].countTotal, 0u);
    expectReading(april, false, slow, "building the index");
    expectReading(april, false, slow, "with the index");
    forgetIndexes();
    expectReading(april, false, slow, "with the cache file");
    const Case across{"start day 15, access by month", 15, 1, SkipAll, {1995, 3, 20, 1}, 0};
    slow = literal(across, bytesOf(withoutHole), withoutHole.size(), nullptr, 0, false);
    expectReading(across, false, slow, "from before the hole");
    const LogIndex& index = logIndex();
    ASSERT_GT(index.count, 1);
    EXPECT_GT(index.checkpoints[index.count - 1].offset, tailAt);
    EXPECT_EQ(index.stableEnd, tailAt + tail.size());
}

TEST_F(IndexedReading, ACacheFileThatIsDamagedForeignOrOfAnotherLogIsIgnoredAndWrittenAnew) {
    const std::string log = loggen::logBytes(twoYears(39));
    writeLog(log);
    writeLog(loggen::logBytes(twoYears(40)), "other.txt");
    const Case c{"calendar month", 1, 0, SkipAll, {1996, 5, 20, 1}, 0};
    expectLiteral(c, log, "", "writing the cache");
    const fs::path cache = cacheFile();
    const std::string good = fileBytes(cache);
    ASSERT_FALSE(good.empty());
    static LogIndex decoded[2];
    ASSERT_EQ(decodeIndexes(bytesOf(good), good.size(), logPath().c_str(), decoded), 1);

    // The cache of another log under this log's name.
    setPhoneTxt(logPath("other.txt"));
    ASSERT_EQ(read(), 1);
    char otherPath[4096];
    ASSERT_NE(
        platform::cacheFileFor(logPath("other.txt").c_str(), "index", otherPath, sizeof otherPath),
        0);
    const std::string foreignLog = fileBytes(otherPath);

    std::string otherVersion = good;
    otherVersion[8] = 2;
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"garbage", std::string(5000, 'x')},
        {"cut short", good.substr(0, good.size() - 20)},
        {"one byte flipped", flipped},
        {"another version", otherVersion},
        {"of another log", foreignLog},
        {"one byte more", good + "!"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << d.bytes;
        forgetIndexes();
        expectLiteral(c, log, "", "with the damaged cache");
        const std::string rewritten = fileBytes(cache);
        EXPECT_EQ(decodeIndexes(bytesOf(rewritten), rewritten.size(), logPath().c_str(), decoded),
                  1);
    }
}

TEST_F(IndexedReading, WithoutAWritableCacheFolderEveryReadingIsTheLiteralReading) {
    const std::string log = loggen::logBytes(twoYears(41));
    writeLog(log);
    writeLog("", "not-a-folder");
    ::setenv("NUVO_CACHE_DIR", (folder_ / "not-a-folder" / "cache").c_str(), 1);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        expectLiteral(c, log, "", "first");
        forgetIndexes();
        expectLiteral(c, log, "", "a new run");
    }
    EXPECT_TRUE(fs::is_regular_file(folder_ / "not-a-folder"));
}

TEST_F(IndexedReading, TheCacheFileIsWrittenOnlyWhenTheIndexChanged) {
    const std::string log = loggen::logBytes(twoYears(42));
    writeLog(log);
    const Case c{"calendar month", 1, 0, SkipAll, {1996, 5, 20, 1}, 0};
    expectLiteral(c, log, "", "first");
    const fs::path cache = cacheFile();
    struct stat before {};
    ASSERT_EQ(::stat(cache.c_str(), &before), 0);
    expectLiteral(c, log, "", "second");
    forgetIndexes();
    expectLiteral(c, log, "", "a new run");
    struct stat after {};
    ASSERT_EQ(::stat(cache.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // replaced files get new inodes
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// One cache file per log read would grow without end: the indexes of the logs read last are
// kept, kKeptIndexFiles of them, and a log read again after the others gets its index anew.
TEST_F(IndexedReading, TheCacheKeepsTheIndexesOfTheLogsWrittenLast) {
    const std::string log = logLine("HOST-A", 1996, 1, 10);
    const int logs = kKeptIndexFiles + 2;
    const std::time_t start = std::time(nullptr) - 1000;
    auto nameOf = [](int i) { return "log-" + std::to_string(i) + ".txt"; };
    auto cacheOf = [&](int i) {
        char path[4096];
        EXPECT_NE(platform::cacheFileFor(logPath(nameOf(i).c_str()).c_str(), "index", path,
                                         sizeof path), 0);
        return fs::path(path);
    };
    for (int i = 0; i < logs; ++i) {
        writeLog(log, nameOf(i).c_str());
        setPhoneTxt(logPath(nameOf(i).c_str()));
        ASSERT_EQ(read(), 1);
        // Written a second apart, whatever the file system's clock says between two writes.
        const timespec times[2] = {{start + i, 0}, {start + i, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, cacheOf(i).c_str(), times, 0), 0);
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder_ / "cache"))
        files += entry.path().filename().string().starts_with("index-") ? 1 : 0;
    EXPECT_EQ(files, kKeptIndexFiles);
    EXPECT_FALSE(fs::exists(cacheOf(0)));
    EXPECT_FALSE(fs::exists(cacheOf(1)));
    EXPECT_TRUE(fs::exists(cacheOf(2)));
    EXPECT_TRUE(fs::exists(cacheOf(logs - 1)));
}

// The newest line's date from the index: the largest date of every line, wherever lines out
// of order or a clock slip put it, as the log grows, and in a new run from the cache file.
TEST_F(IndexedReading, TheNewestDateIsTheLargestOfEveryLineAsTheLogGrows) {
    loggen::LogOptions options = twoYears(43);
    options.outOfOrderPpm = 20000;  // some lines dated up to 40 days after their place
    const std::string whole = loggen::logBytes(options);
    auto newestOf = [](const std::string& log) {
        int best = 0;
        for (std::size_t at = 0; at + 65 <= log.size(); at = log.find('\n', at) + 1) {
            const unsigned char* line = bytesOf(log) + at;
            const std::size_t length = loglines::wellFormedLength(line, 65);
            if (length == 0) continue;
            const loglines::LineDate d = loglines::dateOf(line, length);
            if (d.real) best = std::max(best, d.year * 10000 + d.month * 100 + d.day);
        }
        return best;
    };
    useCase({"calendar month", 1, 0, SkipAll, {1996, 12, 31, 1}, 0}, false);
    for (const std::size_t size : {whole.size() / 3, whole.size() / 3 + 5000, whole.size()}) {
        writeLog(whole.substr(0, size));
        for (const bool newRun : {false, true}) {
            if (newRun) forgetIndexes();
            CalendarDate newest{};
            ASSERT_EQ(newestLineDate(newest), 1);
            EXPECT_EQ(newest.year * 10000 + newest.month * 100 + newest.day,
                      newestOf(whole.substr(0, size)))
                << size << (newRun ? " from the cache file" : "");
        }
    }
}

// Every date before the reading's earliest is passed over and none of them ends the reading;
// every date that ends it comes after the earliest.
TEST(FirstDateRead, NoEarlierDateIsBookedOrEndsTheReading) {
    for (std::int16_t startDay = 1; startDay <= 28; ++startDay) {
        for (const bool billStart : {false, true}) {
            Settings settings{};
            settings.StartDay = startDay;
            settings.BillStart = billStart ? 1 : 0;
            for (const CalendarDate today :
                 {CalendarDate{1996, 3, 1, 1}, CalendarDate{1996, 1, 31, 1},
                  CalendarDate{1995, 12, 2, 1}, CalendarDate{1996, 2, 29, 1},
                  CalendarDate{1997, 3, 15, 1}}) {
                CalendarDate start{};
                PeriodTotals totals{};
                setUpPeriod(today, 0, settings, start, totals);
                buildPeriodCalendar(start, startDay, billStart, totals.calendar);
                const ReadingPeriod p =
                    readingPeriodOf(settings, start, totals.calendar, monthLength[1]);
                const loglines::DateKey first = firstDateRead(p);
                int booked = 0;
                for (std::int16_t y = 1995; y <= 1997; ++y)
                    for (std::int16_t m = 1; m <= 12; ++m)
                        for (std::int16_t d = 1; d <= 31; ++d) {
                            const loglines::LineDate date{y, m, d, isRealDate(y, m, d)};
                            if (!date.real) continue;
                            const DateFacts f = factsOfDate(date, p);
                            const loglines::DateKey key = loglines::dateKey(y, m, d);
                            booked += f.booked ? 1 : 0;
                            if (key < first) {
                                ASSERT_FALSE(f.booked) << y << m << d;
                            }
                            if (f.mapped == loglines::LineResult::Stop) {
                                ASSERT_GT(key, first) << y << m << d;
                            }
                        }
                EXPECT_GE(booked, 29) << startDay;
            }
        }
    }
}

}  // namespace
}  // namespace nuvo::test
