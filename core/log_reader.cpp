#include "core/log_reader.h"

#include <cstring>

#include "core/calendar.h"
#include "core/line_booking.h"
#include "core/log_index.h"
#include "core/log_lines.h"
#include "core/parallel_reading.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/sjis.h"
#include "settings/settings.h"

namespace nuvo {

namespace {

using loglines::LineResult;
using platform::HFILE;
using platform::HFILE_ERROR;
using platform::HWND;

const platform::SjisText kLogNotFoundPrompt(
    u8"以下の通話履歴ファイルが見つかりません。\n正しいパスを指定して下さい。");

LogPathPrompt logPathPromptHook = nullptr;  // none: every question counts as Cancel

HostIndex hostIndex;

// Whether the reading has met a line of a real date: the first one decides noOlderData.
bool oldestDateMet = false;

// A line of a booked date: its host found, or registered when the register does not hold it,
// and its call booked when the host is selected.
[[gnu::noinline]] LineResult bookLine(HWND owner, const unsigned char* line, std::size_t size,
                                      const ReadingPeriod& p, const DateFacts& date) {
    if (!date.inPeriod && !date.inAccess) return LineResult::Next;
    HostTable& table = state::hostTable;
    const char* name = reinterpret_cast<const char*>(line);
    int slot = hostIndex.find(table, name);
    if (slot < 0) {
        char hostName[kHostNameLength + 1];
        std::memcpy(hostName, name, kHostNameLength);
        hostName[kHostNameLength] = '\0';
        switch (registerNewHost(owner, table.NumofNet, hostName)) {
            case kHostRegistered:
                slot = table.NumofNet - 1;
                hostIndex.rebuild(table);
                break;
            case kHostWriteFailed:
                return LineResult::Failed;
            default:
                return LineResult::Next;
        }
    }
    const HostEntry& host = table.hosts[slot];
    if (host.selected == 0) return LineResult::Next;
    BookingTarget target{state::hostTallies, &state::accessUsage};
    bookCall(line, size, date, host, slot, p, target);
    return LineResult::Next;
}

[[gnu::noinline]] void noteOldestDate(const ReadingPeriod& p, const DateFacts& date) {
    oldestDateMet = true;
    const std::int16_t after = noOlderDataAfter(p, date);
    if (after >= 0) noOlderData = after;
}

// One well-formed line of the reading: counted, and booked when its date is the period's; the
// line's date in `key` when it is another than the last line's (a line of the same date adds
// nothing to the index), else left as it was. Most lines of a long log lie before the period
// and end at their date. The first line of a real date has a date other than the last line's.
inline LineResult readLine(HWND owner, const unsigned char* line, std::size_t size,
                           const ReadingPeriod& p, DateCache& dates, loglines::DateKey& key) {
    ++linesRead;
    const DateFacts& date = dates.factsOf(line, size, p, [&](const DateFacts& fresh) {
        key = fresh.key;
        if (!oldestDateMet && fresh.exists) noteOldestDate(p, fresh);
    });
    if (!date.booked) return date.mapped;
    return bookLine(owner, line, size, p, date);
}

ReadingPeriod readingPeriodOf(const CalendarDate& periodStart, const PeriodTotals& totals) {
    return readingPeriodOf(state::settings, periodStart, totals.calendar, monthLength[1]);
}

// Reads one file from `offset`, where its read position is: 1, or 0 as readCallLog.
int readFrom(HWND owner, HFILE file, std::uint64_t offset, const ReadingPeriod& p) {
    loglines::LogStream stream(file, offset);
    loglines::WalkEnd end;
    DateCache dates;
    const LineResult result = loglines::walkLines(
        stream, end,
        [&](const unsigned char* line, std::size_t size, std::uint64_t, auto)
            __attribute__((always_inline)) {
                loglines::DateKey key;
                return readLine(owner, line, size, p, dates, key);
            });
    return result == LineResult::Failed ? 0 : 1;
}

// Opens the log, asking for its path for as long as it cannot be opened and the user does not
// cancel. `pathChanged` tells whether PhoneTxt now holds a path the user gave.
HFILE openLog(HWND owner, bool& pathChanged) {
    pathChanged = false;
    if (logPathCancelled != 0) return HFILE_ERROR;
    Settings& settings = state::settings;
    HFILE log = platform::_lopen(settings.PhoneTxt, platform::OF_READ);
    while (log == HFILE_ERROR) {
        char path[sizeof settings.PhoneTxt];
        std::memcpy(path, settings.PhoneTxt, sizeof path);
        const int button = logPathPromptHook == nullptr
                               ? 0
                               : logPathPromptHook(owner, kLogNotFoundPrompt.c_str(), path,
                                                   static_cast<int>(sizeof path));
        if (button != kPathDialogOk) {
            logPathCancelled = 1;
            return HFILE_ERROR;
        }
        path[sizeof path - 1] = '\0';
        std::memcpy(settings.PhoneTxt, path, sizeof path);
        pathChanged = true;
        log = platform::_lopen(settings.PhoneTxt, platform::OF_READ);
    }
    return log;
}

// The latest date of the file's well-formed lines, of a real date; kNoDate when it has none.
// The index knows it for the lines it covers; the reading from its last place, which every
// later line follows, brings it up to the file's end. Lines are framed as the reading frames
// them.
loglines::DateKey newestDateOf(HFILE file, IndexedFile which, const char* path) {
    LogIndex& index = indexFor(which, state::settings.PhoneTxt, path, file);
    loglines::DateKeyCache dates;
    loglines::DateKey newest = loglines::kNoDate;
    walkIndexed(
        file, index, ~loglines::DateKey{0}, [](const IndexStart&) {},
        [&](const unsigned char* line, std::size_t size, std::uint64_t, loglines::DateKey& key) {
            key = dates.keyOf(line, size);
            if (key > newest) newest = key;
            return LineResult::Next;
        });
    return index.largestDate > newest ? index.largestDate : newest;
}

// Reads the log or its backup, named `path`, from where its index lets the reading begin: the
// lines before that place are passed over in any reading from the first line, and the index
// tells how many well-formed lines they are. The lines the index covers are read in parts at
// once when they are many; the reading goes on line after line from where the parts end. 1, or
// 0 as readCallLog.
int readIndexed(HWND owner, HFILE file, IndexedFile which, const char* path,
                const ReadingPeriod& p) {
    hostIndex.rebuild(state::hostTable);
    LogIndex& index = indexFor(which, state::settings.PhoneTxt, path, file);
    DateCache dates;
    auto onLine = [&](const unsigned char* line, std::size_t size, std::uint64_t,
                      loglines::DateKey& key)
        __attribute__((always_inline)) { return readLine(owner, line, size, p, dates, key); };
    const IndexStart start = startFor(index, firstDateRead(p));
    const PartsOutcome parts = index.count == 0
                                   ? PartsOutcome{PartsOutcome::End::NotRead, 0}
                                   : readInParts(file, start, index.stableEnd, p, hostIndex,
                                                 oldestDateMet);
    LineResult result;
    switch (parts.end) {
        case PartsOutcome::End::Stopped:
            extendIndexToEnd(file, index);
            return 1;
        case PartsOutcome::End::Through:
        case PartsOutcome::End::Interrupted:
            result = continueIndexed(file, index, parts.resumeAt, onLine);
            break;
        default:
            result = walkIndexed(
                file, index, firstDateRead(p),
                [](const IndexStart& at) {
                    linesRead += at.lines;
                    if (at.realDateBefore) oldestDateMet = true;
                },
                onLine);
    }
    return result == LineResult::Failed ? 0 : 1;
}

}  // namespace

void setLogPathPrompt(LogPathPrompt prompt) noexcept {
    logPathPromptHook = prompt;
}

int backupPathOf(const char* logPath, char* backup, std::size_t size) noexcept {
    const std::size_t length = std::strlen(logPath);
    if (length < 3) return 0;
    std::size_t keep = length - 3;  // no dot: the last three characters give way
    for (std::size_t i = length; i > length - 3; --i) {
        if (logPath[i - 1] == '.') {
            keep = i;
            break;
        }
    }
    if (keep + 4 > size) return 0;
    std::memcpy(backup, logPath, keep);
    std::memcpy(backup + keep, "bak", 4);
    return 1;
}

int readLogFile(HWND owner, HFILE file, const CalendarDate& periodStart,
                const PeriodTotals& totals) {
    hostIndex.rebuild(state::hostTable);
    const std::int64_t offset = platform::_llseeki64(file, 0, platform::FILE_CURRENT);
    return readFrom(owner, file, offset > 0 ? static_cast<std::uint64_t>(offset) : 0,
                    readingPeriodOf(periodStart, totals));
}

int newestLineDate(CalendarDate& newest) {
    const Settings& settings = state::settings;
    loglines::DateKey key = loglines::kNoDate;
    char backupPath[kPhoneTxtLength + 4];
    if (settings.ReadBak != 0 && backupPathOf(settings.PhoneTxt, backupPath, sizeof backupPath)) {
        const HFILE backup = platform::_lopen(backupPath, platform::OF_READ);
        if (backup != HFILE_ERROR) {
            key = newestDateOf(backup, IndexedFile::Backup, backupPath);
            platform::_lclose(backup);
        }
    }
    const HFILE log = platform::_lopen(settings.PhoneTxt, platform::OF_READ);
    if (log != HFILE_ERROR) {
        const loglines::DateKey inLog = newestDateOf(log, IndexedFile::Log, settings.PhoneTxt);
        if (inLog > key) key = inLog;
        platform::_lclose(log);
        saveIndexes();
    }
    if (key == loglines::kNoDate) return 0;
    const loglines::LineDate date = loglines::dateOfKey(key);
    newest = CalendarDate{date.year, date.month, date.day, 0};
    return 1;
}

int readCallLog(HWND owner, const CalendarDate& periodStart, const PeriodTotals& totals) {
    bool pathChanged = false;
    const HFILE log = openLog(owner, pathChanged);
    HFILE backup = HFILE_ERROR;
    char backupPath[kPhoneTxtLength + 4];
    if (log != HFILE_ERROR) {
        if (state::settings.ReadBak != 0 &&
            backupPathOf(state::settings.PhoneTxt, backupPath, sizeof backupPath))
            backup = platform::_lopen(backupPath, platform::OF_READ);
        // The path is only remembered for the next start; the reading does not depend on it.
        if (pathChanged) saveLogPath(state::settings);
    }

    std::memset(state::hostTallies, 0, sizeof state::hostTallies);
    state::accessUsage = AccessUsage{};
    noOlderData = log == HFILE_ERROR ? 1 : 0;
    linesRead = 0;
    oldestDateMet = false;

    // The backup holds the older lines, so it is read first; a call listed in both files is
    // counted twice, as the two are simply added.
    const ReadingPeriod p = readingPeriodOf(periodStart, totals);
    int result = 1;
    if (backup != HFILE_ERROR)
        result = readIndexed(owner, backup, IndexedFile::Backup, backupPath, p);
    if (log != HFILE_ERROR && result == 1)
        result = readIndexed(owner, log, IndexedFile::Log, state::settings.PhoneTxt, p);

    if (backup != HFILE_ERROR) platform::_lclose(backup);
    if (log != HFILE_ERROR) {
        platform::_lclose(log);
        saveIndexes();
    }
    return result;
}

}  // namespace nuvo
