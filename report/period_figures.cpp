#include "report/period_figures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/calendar.h"
#include "core/log_reader.h"
#include "core/period.h"
#include "core/period_series.h"
#include "core/plan_comparison.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "core/today.h"
#include "core/totals.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/sjis.h"
#include "report/read_progress.h"
#include "report/settings_file_check.h"
#include "tariffs/access_period.h"

namespace nuvo::report {
namespace {

constexpr int kFirstYear = 1970;  // the holiday calendar goes back no further

bool failWith(ReportFailure& failure, ReportExit exit, const std::string& message) {
    failure = {exit, message};
    return false;
}

enum class SettingsRead { Read, Missing, Failed };

// The settings file read whole. Only a regular file is read: anything else is refused before
// it is opened, as the log reader refuses it, since opening a FIFO waits for a writer and
// opening a device may act on it; O_NONBLOCK and the second check cover a file swapped in
// between. Only "no such file" is a missing file: one that is there but cannot be reached (a
// loop of links, a folder the user may not enter) is a failure.
SettingsRead readSettingsFile(const std::string& path, std::string& bytes, std::string& error) {
    struct stat info {};
    const auto failed = [&](const char* reason) {
        error = reason != nullptr ? reason : std::strerror(errno);
        return SettingsRead::Failed;
    };
    const auto kind = [&] { return S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file"; };
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? SettingsRead::Missing : failed(nullptr);
    if (!S_ISREG(info.st_mode)) return failed(kind());
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? SettingsRead::Missing : failed(nullptr);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed(kind());
    }
    bytes.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const SettingsRead result = failed(nullptr);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return SettingsRead::Read;
}

// The settings are loaded from the bytes read here, whatever the file is called: the file is
// read once, and no copy of it is made anywhere.
bool loadSettingsFile(const ReportOptions& options, PeriodFigures& figures, ReportFailure& failure) {
    figures.settingsPath = options.ini.empty() ? platform::profilePath(kSettingsFile) : options.ini;
    std::string bytes;
    std::string error = std::strerror(ENOENT);
    const SettingsRead read = figures.settingsPath.empty()
                                  ? SettingsRead::Missing
                                  : readSettingsFile(figures.settingsPath, bytes, error);
    figures.settingsFound = read == SettingsRead::Read;
    // The program's own file may be missing (every option then has its default); a file named
    // on the command line must be there.
    if (read == SettingsRead::Failed || (read == SettingsRead::Missing && !options.ini.empty()) ||
        (figures.settingsFound && !checkSettingsText(bytes, error)))
        return failWith(failure, ReportExit::SettingsUnreadable,
                        "settings file " + figures.settingsPath + ": " + error);
    state::settings = Settings{};
    state::hostTable = HostTable{};
    loadSettingsFromText(std::move(bytes), state::settings, state::hostTable);
    return true;
}

bool applySelection(const ReportOptions& options, ReportFailure& failure) {
    HostTable& table = state::hostTable;
    if (options.selectAll) return true;
    for (int slot = table.NumofNet; slot < kHostCapacity; ++slot) {
        if (options.slots.test(static_cast<std::size_t>(slot)))
            return failWith(failure, ReportExit::BadArguments,
                            "--select: slot " + std::to_string(slot) +
                                " is not registered (the register holds " +
                                std::to_string(table.NumofNet) + " hosts)");
    }
    for (int slot = 0; slot < table.NumofNet; ++slot)
        table.hosts[slot].selected = options.slots.test(static_cast<std::size_t>(slot)) ? 1 : 0;
    return true;
}

bool setUpReportPeriod(const ReportOptions& options, PeriodFigures& figures, ReportFailure& failure) {
    int offset = 0;
    if (!choosePeriod(options, state::settings, figures.today, offset, failure)) return false;
    figures.monthOffset = offset;
    setUpPeriod(figures.today, offset, state::settings, figures.periodStart, figures.totals);
    return true;
}

bool checkLog(const ReportOptions& options, PeriodFigures& figures, ReportFailure& failure) {
    Settings& settings = state::settings;
    if (!options.log.empty()) {
        // PhoneTxt holds code page 932 bytes, as the settings file does.
        std::string sjis;
        if (!platform::utf8ToSjis(options.log, sjis))
            return failWith(failure, ReportExit::BadArguments,
                            "--log: the path " + options.log + " has characters code page 932 lacks");
        if (sjis.size() > kPhoneTxtLength)
            return failWith(failure, ReportExit::BadArguments,
                            "--log: the path is longer than " + std::to_string(kPhoneTxtLength) +
                                " bytes");
        std::snprintf(settings.PhoneTxt, sizeof settings.PhoneTxt, "%s", sjis.c_str());
    }
    if (!platform::sjisToUtf8(settings.PhoneTxt, figures.logPath)) figures.logPath = settings.PhoneTxt;
    // Opened as the reader opens it; the reason of a failure is asked of the system after.
    const platform::HFILE log = platform::_lopen(settings.PhoneTxt, platform::OF_READ);
    if (log != platform::HFILE_ERROR) {
        platform::_lclose(log);
    } else {
        struct stat info {};
        std::string error = "cannot be read";
        if (::stat(figures.logPath.c_str(), &info) != 0) {
            error = std::strerror(errno);
        } else if (S_ISDIR(info.st_mode)) {
            error = "is a folder";
        } else if (!S_ISREG(info.st_mode)) {
            error = "is not a regular file";
        } else if (::access(figures.logPath.c_str(), R_OK) != 0) {
            error = std::strerror(errno);
        }
        return failWith(failure, ReportExit::LogUnreadable,
                        "call-history log " + figures.logPath + ": " + error);
    }
    char backup[kPhoneTxtLength + 4];
    figures.backupRead = false;
    if (settings.ReadBak != 0 && backupPathOf(settings.PhoneTxt, backup, sizeof backup)) {
        const platform::HFILE file = platform::_lopen(backup, platform::OF_READ);
        figures.backupRead = file != platform::HFILE_ERROR;
        if (figures.backupRead) platform::_lclose(file);
        if (!platform::sjisToUtf8(backup, figures.backupPath)) figures.backupPath = backup;
    }
    return true;
}

}  // namespace

int choosePeriod(const ReportOptions& options, const Settings& settings, CalendarDate& today,
                 int& offset, ReportFailure& failure) {
    if (!options.today.empty()) ::setenv("NUVO_TODAY", options.today.c_str(), 1);
    std::string error;
    if (!readToday(today, &error)) {
        if (!options.today.empty())
            error = "--today: a date in the form YYYY-MM-DD from 1900-01-01 to 2099-12-31 is "
                    "expected, not \"" + shownArgument(options.today) + "\"";
        return failWith(failure, ReportExit::BadArguments, error);
    }
    // The period set-up of the window itself, so that the report and the window always show
    // the same days: first the current period, to turn --period into an offset and to refuse
    // periods the window cannot reach either.
    CalendarDate current{};
    PeriodTotals scratch{};
    setUpPeriod(today, 0, settings, current, scratch);
    // Months counted from January of year 0.
    const int currentMonth = current.year * 12 + current.month - 1;
    offset = 0;
    if (options.period == ReportOptions::Period::Back) offset = -options.back;
    if (options.period == ReportOptions::Period::Month)
        offset = options.periodYear * 12 + options.periodMonth - 1 - currentMonth;
    const int askedMonth = currentMonth + offset;
    char asked[32];
    std::snprintf(asked, sizeof asked, "%04d-%02d", askedMonth / 12, askedMonth % 12 + 1);
    char now[16];
    std::snprintf(now, sizeof now, "%04d-%02d", current.year, current.month);
    if (offset > 0)
        return failWith(failure, ReportExit::UnknownPeriod,
                        std::string("period ") + asked + ": after the current period " + now);
    if (askedMonth < kFirstYear * 12)
        return failWith(failure, ReportExit::UnknownPeriod,
                        std::string("period ") + (options.period == ReportOptions::Period::Back
                                                      ? "--back " + std::to_string(options.back)
                                                      : std::string(asked)) +
                            ": before " + std::to_string(kFirstYear) + ", which the calendar does not cover");
    return 1;
}

bool accessMonthSeparate(const PeriodFigures& figures) noexcept {
    return nuvo::accessMonthSeparate(figures.settings.StartDay, figures.settings.BillStart != 0);
}

int prepareFigures(const ReportOptions& options, PeriodFigures& figures, ReportFailure& failure) {
    if (!loadSettingsFile(options, figures, failure)) return 0;
    figures.registeredHosts = state::hostTable.NumofNet;
    if (options.mode) state::settings.viewMode = *options.mode;
    if (!applySelection(options, failure)) return 0;
    if (!setUpReportPeriod(options, figures, failure)) return 0;
    return checkLog(options, figures, failure) ? 1 : 0;
}

int computeFigures(const ReportOptions& options, PeriodFigures& figures, ReportFailure& failure) {
    // No dialog can be shown: the path question is answered by the check above, and new hosts
    // are passed over or counted in memory.
    setLogPathPrompt(nullptr);
    logPathCancelled = 0;
    registrationMode = options.countNewHosts ? RegisterInMemory : SkipAll;

    // The computing half of the window's recalculation pass, step for step.
    int computed = 0;
    {
        ReadProgress progress(figures.logPath);
        computed = computePeriod(nullptr, state::settings, figures.periodStart, figures.totals,
                                 figures.forecast);
    }
    if (computed != 1)
        return failWith(failure, ReportExit::ComputeFailed,
                        "call-history log " + figures.logPath + ": the figures could not be computed");
    figures.settings = state::settings;
    figures.hosts = state::hostTable;
    std::memcpy(figures.tallies, state::hostTallies, sizeof figures.tallies);
    figures.aggregatedHost = aggregatedHost;
    figures.linesRead = linesRead;
    figures.noOlderData = noOlderData;

    figures.seriesRead = false;
    if (options.plans || options.year) {
        int read = 0;
        {
            ReadProgress progress(figures.logPath);
            read = computePeriodSeries(state::settings, state::hostTable, figures.today,
                                       figures.monthOffset, kSeriesPeriods, figures.series);
        }
        if (read != 1)
            return failWith(failure, ReportExit::ComputeFailed,
                            "call-history log " + figures.logPath +
                                ": the twelve periods could not be computed");
        figures.seriesRead = true;
    }
    if (options.plans)
        comparePlans(figures.totals, figures.forecast, figures.periodStart,
                     figures.settings.Service, figures.hosts, figures.tallies, &figures.series,
                     figures.plans);
    return 1;
}

}  // namespace nuvo::report

namespace nuvo::report {

std::vector<ReportDay> reportDays(const PeriodFigures& figures) {
    const PeriodCalendar& calendar = figures.totals.calendar;
    const Date first{figures.periodStart.year, figures.periodStart.month, figures.periodStart.day};
    const bool separate = accessMonthSeparate(figures);
    std::vector<ReportDay> days;
    for (int i = 0; i < calendar.periodDays && i < kDaySlots; ++i)
        days.push_back({dateAfter(first, i), i, separate ? -1 : i, calendar.dayType[i],
                        calendar.dayType[i]});
    if (!separate) return days;
    auto key = [](Date d) { return d.year * 10000 + d.month * 100 + d.day; };
    for (int i = 0; i < calendar.accessMonthDays && i < kDaySlots; ++i) {
        const Date date{calendar.accessYear, calendar.accessMonth, i + 1};
        auto at = days.begin();
        while (at != days.end() && key(at->date) < key(date)) ++at;
        if (at != days.end() && key(at->date) == key(date)) {
            at->accessIndex = i;
            at->accessType = calendar.accessDayType[i];
        } else {
            days.insert(at, {date, -1, i, calendar.accessDayType[i], calendar.accessDayType[i]});
        }
    }
    return days;
}

}  // namespace nuvo::report
