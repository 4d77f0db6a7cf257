/*
 * Walks the backup, when it is wanted, and then the log once each, booking a call into whichever
 * of several periods its date belongs to. computePeriodSeries first sets up each period with its
 * calendar and empty tallies; readSeriesFile then carries the periods as bits of a mask and drops
 * one when a date ends its reading; last, the tallies are summed and projected. The tallies,
 * usages, host index and reading state are static and monthLength changes on the way, so one call
 * must finish before another starts.
 */
#include "core/period_series.h"

#include <bit>
#include <cstring>

#include "core/calendar.h"
#include "core/line_booking.h"
#include "core/log_index.h"
#include "core/log_lines.h"
#include "core/log_reader.h"
#include "core/period.h"
#include "core/run_state.h"
#include "core/totals.h"
#include "platform/file.h"
#include "tariffs/access_period.h"

namespace nuvo {

namespace {

using loglines::LineResult;
using Mask = std::uint16_t;  // one bit a period
static_assert(kSeriesPeriods <= 16);

// The tallies and usages of the twelve readings, and the register's names.
HostTally seriesTallies[kSeriesPeriods][kHostCapacity];
AccessUsage seriesUsage[kSeriesPeriods];
HostIndex seriesHosts;

// Entry k of each array belongs to period k of the output. The state lasts over both files, so
// linesRead adds up backup and log, and oldestDateMet lets the first real date of the two alone
// decide noOlderData.
struct SeriesReading {
    int count;
    ReadingPeriod period[kSeriesPeriods];
    BookingTarget target[kSeriesPeriods];
    std::int16_t noOlderData[kSeriesPeriods];
    std::uint32_t linesRead[kSeriesPeriods];
    Mask metData;  // periods that met a line of a real date not after them
    bool oldestDateMet;
};

// What the last date read means for every period, as masks: the periods it ends, those it is a
// date of data for (real and not after the period), and those whose tallies it may go to.
struct SeriesFacts {
    bool exists;
    Mask stops;
    Mask data;
    Mask books;
    DateFacts facts[kSeriesPeriods];
};

// Keeps the facts of the last date, so a run of lines with the same date bytes is worked out once.
// The returned reference is overwritten when a later call meets another date.
class SeriesDates {
  public:
    const SeriesFacts& factsOf(const unsigned char* line, std::size_t size,
                               const SeriesReading& r) {
        const loglines::DateBytes bytes = loglines::dateBytesOf(line);
        if (valid_ && bytes == bytes_) return facts_;
        facts_ = SeriesFacts{};
        const loglines::LineDate date = loglines::dateOf(line, size);
        facts_.exists = date.real;
        for (int k = 0; k < r.count; ++k) {
            const DateFacts& f = facts_.facts[k] = factsOfDate(date, r.period[k]);
            const Mask bit = static_cast<Mask>(1u << k);
            if (!f.exists) continue;
            // A date that ends a period gives it no data or books bit: one that ends period 0 and
            // lies in period 1 sets stops to binary 01 and data to 10.
            if (f.mapped == LineResult::Stop) {
                facts_.stops |= bit;
                continue;
            }
            facts_.data |= bit;
            if (f.booked && (f.inPeriod || f.inAccess)) facts_.books |= bit;
        }
        // Equal bytes serve as a key only after a line isPlainDate accepts; after another line the
        // next one is worked out afresh.
        valid_ = loglines::isPlainDate(line);
        bytes_ = bytes;
        return facts_;
    }

  private:
    SeriesFacts facts_{};
    loglines::DateBytes bytes_{};
    bool valid_ = false;
};

// Reads one file for every period: a period takes the file's lines up to the first that ends
// its reading, as its own reading would.
// The file's index lets every period begin at the place of the oldest one.
void readSeriesFile(platform::HFILE file, IndexedFile which, const char* logPath, const char* path,
                    const HostTable& table, SeriesReading& r) {
    LogIndex& index = indexFor(which, logPath, path, file);
    loglines::DateKey first = firstDateRead(r.period[0]);
    // The lowest start of all is needed, as a later one would pass over lines that some period
    // still has to read.
    for (int k = 1; k < r.count; ++k) {
        const loglines::DateKey own = firstDateRead(r.period[k]);
        if (own < first) first = own;
    }
    SeriesDates dates;
    const Mask all = static_cast<Mask>((1u << r.count) - 1);
    Mask active = all;
    std::uint32_t walked = 0;
    const auto onStart = [&](const IndexStart& start) {
        // Lines the index skips count as walked: a start after 500 lines and a stop on the third
        // line read give 503.
        walked = start.lines;
        if (!start.realDateBefore) return;
        r.oldestDateMet = true;  // it was passed over, by every period
        r.metData = all;
    };
    walkIndexed(
        file, index, first, onStart,
        [&](const unsigned char* line, std::size_t size, std::uint64_t) {
            ++walked;
            const SeriesFacts& f = dates.factsOf(line, size, r);
            // Comes before the stops, so that a period ended by this very line still gets its
            // noOlderData; a negative answer keeps the value it had.
            if (!r.oldestDateMet && f.exists) {
                r.oldestDateMet = true;
                for (int k = 0; k < r.count; ++k) {
                    const std::int16_t after = noOlderDataAfter(r.period[k], f.facts[k]);
                    if (after >= 0) r.noOlderData[k] = after;
                }
            }
            if ((f.stops & active) != 0) {
                // walked already includes the ending line. stops & (stops - 1) clears the lowest
                // bit, so 0110 leaves 0100 for the next turn.
                for (Mask stops = f.stops & active; stops != 0; stops &= stops - 1) {
                    const int k = std::countr_zero(stops);
                    r.linesRead[k] += walked;
                }
                active &= static_cast<Mask>(~f.stops);
                if (active == 0) return LineResult::Stop;
            }
            r.metData |= f.data & active;
            Mask books = f.books & active;
            if (books == 0) return LineResult::Next;
            const int slot = seriesHosts.find(table, reinterpret_cast<const char*>(line));
            if (slot < 0 || table.hosts[slot].selected == 0) return LineResult::Next;
            for (; books != 0; books &= books - 1) {
                const int k = std::countr_zero(books);
                bookCall(line, size, f.facts[k], table.hosts[slot], slot, r.period[k], r.target[k]);
            }
            return LineResult::Next;
        });
    // Periods that no date ended have read to the end of the file. After a Stop, active is 0 and
    // nothing is added twice.
    for (; active != 0; active &= active - 1) r.linesRead[std::countr_zero(active)] += walked;
}

platform::HFILE openForSeries(const char* path) {
    return path[0] == '\0' ? platform::HFILE_ERROR : platform::_lopen(path, platform::OF_READ);
}

}  // namespace

int computePeriodSeries(const Settings& settings, const HostTable& table, const CalendarDate& today,
                        int newestOffset, int count, PeriodSeries& out) {
    if (count < 1 || count > kSeriesPeriods) return 0;
    out = PeriodSeries{};
    out.count = count;
    static SeriesReading r;
    r = SeriesReading{};
    r.count = count;

    // Every calendar build sets February; the one the run state holds is put back after.
    const std::int16_t february = monthLength[1];
    for (int k = 0; k < count; ++k) {
        // With count 12 and newestOffset 0, k = 0 gives offset -11 and k = 11 gives 0.
        setUpPeriod(today, newestOffset - (count - 1 - k), settings, out.periodStart[k],
                    out.totals[k]);
        buildPeriodCalendar(out.periodStart[k], settings.StartDay, settings.BillStart != 0,
                            out.totals[k].calendar);
        // Must follow the calendar build, which leaves this period's February in monthLength[1].
        r.period[k] =
            readingPeriodOf(settings, out.periodStart[k], out.totals[k].calendar, monthLength[1]);
        std::memset(seriesTallies[k], 0, sizeof seriesTallies[k]);
        seriesUsage[k] = AccessUsage{};
        r.target[k] = BookingTarget{seriesTallies[k], &seriesUsage[k]};
    }
    monthLength[1] = february;

    const platform::HFILE log =
        logPathCancelled != 0 ? platform::HFILE_ERROR : openForSeries(settings.PhoneTxt);
    platform::HFILE backup = platform::HFILE_ERROR;
    char backupPath[kPhoneTxtLength + 4];
    if (log != platform::HFILE_ERROR && settings.ReadBak != 0 &&
        backupPathOf(settings.PhoneTxt, backupPath, sizeof backupPath))
        backup = openForSeries(backupPath);
    for (int k = 0; k < count; ++k) r.noOlderData[k] = log == platform::HFILE_ERROR ? 1 : 0;

    seriesHosts.rebuild(table);
    if (backup != platform::HFILE_ERROR) {
        // The backup goes first, so its first real date settles noOlderData. A period ended in the
        // backup is active again in the log, as the mask starts full for each file.
        readSeriesFile(backup, IndexedFile::Backup, settings.PhoneTxt, backupPath, table, r);
        platform::_lclose(backup);
    }
    if (log != platform::HFILE_ERROR) {
        readSeriesFile(log, IndexedFile::Log, settings.PhoneTxt, settings.PhoneTxt, table, r);
        platform::_lclose(log);
        saveIndexes();
    }

    const bool separate = accessMonthSeparate(settings.StartDay, settings.BillStart != 0);
    for (int k = 0; k < count; ++k) {
        const CalendarDate& start = out.periodStart[k];
        PeriodTotals& totals = out.totals[k];
        // forecastAccessCharges and forecastPeriod take the totals summed here, so the order of
        // the three is fixed.
        sumPeriodTotals(settings, start, table, seriesTallies[k], totals, out.aggregatedHost[k]);
        const std::uint32_t accessForecast =
            forecastAccessCharges(totals, start, table, seriesTallies[k], seriesUsage[k], separate);
        out.figures[k] = forecastPeriod(totals, start, settings, accessForecast);
        out.linesRead[k] = r.linesRead[k];
        out.noOlderData[k] = r.noOlderData[k];
        out.noData[k] = start.year < kEarliestYear || (r.metData & (1u << k)) == 0 ? 1 : 0;
    }
    return 1;
}

}  // namespace nuvo
