#include "report/period_figures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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
#include "report/interrupt_cleanup.h"
#include "report/read_progress.h"
#include "report/settings_file_check.h"
#include "tariffs/access_period.h"

namespace nuvo::report {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstYear = 1970;  // the holiday calendar goes back no further

bool failWith(ReportFailure& failure, ReportExit exit, const std::string& message) {
    failure = {exit, message};
    return false;
}

// A file of settings given by name other than NUVO.INI is read from a private copy, as the
// settings store only knows that name; the copy goes when the report ends.
class SettingsFolder {
  public:
    ~SettingsFolder() {
        if (!copy_.empty()) {
            std::error_code ignored;
            fs::remove_all(copy_, ignored);
        }
        forgetCleanup(cleanup_);
    }

    bool use(const std::string& path, const std::string& bytes, ReportFailure& failure) {
        const fs::path file = fs::absolute(path);
        if (file.filename() == "NUVO.INI") {
            ::setenv("NUVO_CONFIG_DIR", file.parent_path().c_str(), 1);
            return true;
        }
        std::string folder = (fs::temp_directory_path() / "nuvo-report-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr)
            return failWith(failure, ReportExit::SettingsUnreadable,
                            "settings file " + path + ": no private copy: " + std::strerror(errno));
        copy_ = folder;
        cleanup_ = removeOnInterrupt((fs::path(folder) / "NUVO.INI").c_str(), folder.c_str());
        std::ofstream(fs::path(folder) / "NUVO.INI", std::ios::binary) << bytes;
        ::setenv("NUVO_CONFIG_DIR", folder.c_str(), 1);
        return true;
    }

  private:
    fs::path copy_;
    int cleanup_ = -1;
};

bool readWhole(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
        ::close(fd);
        return false;
    }
    bytes.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool loadSettingsFile(const ReportOptions& options, SettingsFolder& folder, PeriodFigures& figures,
                      ReportFailure& failure) {
    figures.settingsPath = options.ini.empty() ? platform::profilePath(kSettingsFile) : options.ini;
    std::string bytes;
    std::string error;
    struct stat info {};
    const bool exists = ::stat(figures.settingsPath.c_str(), &info) == 0;
    figures.settingsFound = exists;
    // The program's own file may be missing (every option then has its default); a file named
    // on the command line must be there.
    if (exists || !options.ini.empty()) {
        if (!readWhole(figures.settingsPath, bytes, error))
            return failWith(failure, ReportExit::SettingsUnreadable,
                            "settings file " + figures.settingsPath + ": " + error);
        if (!checkSettingsText(bytes, error))
            return failWith(failure, ReportExit::SettingsUnreadable,
                            "settings file " + figures.settingsPath + ": " + error);
        if (!options.ini.empty() && !folder.use(options.ini, bytes, failure)) return false;
    }
    state::settings = Settings{};
    state::hostTable = HostTable{};
    loadSettingsReadOnly(state::settings, state::hostTable);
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
    if (!options.today.empty()) ::setenv("NUVO_TODAY", options.today.c_str(), 1);
    std::string error;
    if (!readToday(figures.today, &error)) {
        if (!options.today.empty())
            error = "--today: a date in the form YYYY-MM-DD from 1900-01-01 to 2099-12-31 is "
                    "expected, not \"" + options.today + "\"";
        return failWith(failure, ReportExit::BadArguments, error);
    }
    // The period set-up of the window itself, so that the report and the window always show
    // the same days: first the current period, to turn --period into an offset and to refuse
    // periods the window cannot reach either.
    const Settings& settings = state::settings;
    CalendarDate current{};
    PeriodTotals scratch{};
    setUpPeriod(figures.today, 0, settings, current, scratch);
    // Months counted from January of year 0.
    const int currentMonth = current.year * 12 + current.month - 1;
    int offset = 0;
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

    figures.monthOffset = offset;
    setUpPeriod(figures.today, offset, settings, figures.periodStart, figures.totals);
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

bool accessMonthSeparate(const PeriodFigures& figures) noexcept {
    return nuvo::accessMonthSeparate(figures.settings.StartDay, figures.settings.BillStart != 0);
}

int computeFigures(const ReportOptions& options, PeriodFigures& figures, ReportFailure& failure) {
    SettingsFolder folder;
    if (!loadSettingsFile(options, folder, figures, failure)) return 0;
    figures.registeredHosts = state::hostTable.NumofNet;
    if (options.mode) state::settings.viewMode = *options.mode;
    if (!applySelection(options, failure)) return 0;
    if (!setUpReportPeriod(options, figures, failure)) return 0;
    if (!checkLog(options, figures, failure)) return 0;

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
        days.push_back({dateAfter(first, i), i, separate ? -1 : i, calendar.dayType[i]});
    if (!separate) return days;
    auto key = [](Date d) { return d.year * 10000 + d.month * 100 + d.day; };
    for (int i = 0; i < calendar.accessMonthDays && i < kDaySlots; ++i) {
        const Date date{calendar.accessYear, calendar.accessMonth, i + 1};
        auto at = days.begin();
        while (at != days.end() && key(at->date) < key(date)) ++at;
        if (at != days.end() && key(at->date) == key(date)) {
            at->accessIndex = i;
        } else {
            days.insert(at, {date, -1, i, calendar.accessDayType[i]});
        }
    }
    return days;
}

}  // namespace nuvo::report
