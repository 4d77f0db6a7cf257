#include "report/report.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/budget.h"
#include "records/version.h"
#include "report/calls_report.h"
#include "report/csv_report.h"
#include "report/json_report.h"
#include "report/output_file.h"
#include "report/period_figures.h"
#include "report/report_options.h"
#include "report/window_picture.h"
#include "views/fonts.h"

namespace nuvo {
namespace {

// A file as the report names it: a path, or standard output when `standardOutput` is set.
struct Named {
    std::string what;
    const std::string* path;
    bool output;
    bool standardOutput = false;
};

bool identityOf(const Named& file, struct stat& info) {
    return file.standardOutput ? ::fstat(STDOUT_FILENO, &info) == 0
                               : ::stat(file.path->c_str(), &info) == 0;
}

// Whether two names are one file: the same file when both exist, else the same place.
bool sameFile(const Named& a, const Named& b) {
    struct stat first {}, second {};
    const bool aExists = identityOf(a, first);
    const bool bExists = identityOf(b, second);
    if (aExists && bExists) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    if (aExists || bExists || a.standardOutput || b.standardOutput) return false;
    std::error_code ignored;
    const auto where = [&](const std::string& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
    };
    return where(*a.path) == where(*b.path);
}

// An output never replaces a file the report has read, nor another output's file: a mistyped
// name must not turn the settings file or the log into a report. Two outputs are never one
// stream either: a FIFO would be opened twice, the second open waiting for a reader that has
// gone, and a device or standard output would get the two mixed.
bool checkOutputsApart(const report::ReportOptions& options, const report::PeriodFigures& figures,
                       report::ReportFailure& failure) {
    std::vector<Named> taken;
    if (figures.settingsFound) taken.push_back({"the settings file", &figures.settingsPath, false});
    taken.push_back({"the call-history log", &figures.logPath, false});
    if (figures.backupRead) taken.push_back({"the previous log", &figures.backupPath, false});
    const bool jsonToStandardOutput = options.json && options.jsonPath.empty();
    const Named outputs[] = {{"--json", &options.jsonPath, true, jsonToStandardOutput},
                             {"--csv", &options.csvPath, true},
                             {"--png", &options.pngPath, true}};
    for (const Named& output : outputs) {
        if (output.path->empty() && !output.standardOutput) continue;
        const std::string name = output.standardOutput ? "standard output" : *output.path;
        for (const Named& other : taken) {
            if (!sameFile(output, other)) continue;
            failure = {report::ReportExit::BadArguments,
                       output.what + " " + name + ": is " +
                           (other.output ? "also the output of " + other.what
                                         : other.what + ", which a report never writes")};
            return false;
        }
        taken.push_back(output);
    }
    return true;
}

int failed(const report::ReportFailure& failure) {
    std::fprintf(stderr, "nuvo report: %s\n", failure.message.c_str());
    return static_cast<int>(failure.exit);
}

}  // namespace

int reportMain(int argc, char** argv) {
    using namespace report;
    const int first = argc > 1 && std::strcmp(argv[1], "report") == 0 ? 2 : 1;
    ReportOptions options;
    ReportFailure failure;
    if (!parseReportOptions(argc, argv, first, options, failure)) return failed(failure);
    if (options.help) {
        std::fputs(reportUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(kVersionLine, stdout);
        return 0;
    }
    // A write into a pipe whose reader has gone, or past a file-size limit (ulimit -f), then
    // fails (EPIPE, EFBIG) instead of ending the report: it says so, with its exit code, and
    // removes what it has staged.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);

    // The picture's fonts are read while the log is.
    if (!options.pngPath.empty()) readFontsAhead();
    // Large: the register and the 64 tallies.
    auto figures = std::make_unique<PeriodFigures>();
    if (!prepareFigures(options, *figures, failure)) return failed(failure);
    if (!checkOutputsApart(options, *figures, failure)) return failed(failure);
    if (!computeFigures(options, *figures, failure)) return failed(failure);

    // The calls one by one: the same period read once more, with an observer on the booking.
    const CallList* calls = nullptr;
    if (options.calls) {
        static CallList list;
        listPeriodCalls(figures->settings, figures->hosts, figures->today, -figures->monthOffset,
                        list);
        calls = &list;
    }

    OutputFiles files;
    std::string error;
    const auto outputFailed = [&] { return failed({ReportExit::OutputFailed, error}); };
    if (options.json &&
        !files.stage("--json", options.jsonPath, jsonReport(*figures, options, calls), error))
        return outputFailed();
    if (!options.csvPath.empty()) {
        std::string csv = calls != nullptr ? callsCsv(*calls, *figures)
                          : options.plans  ? plansCsv(*figures)
                          : options.year   ? yearCsv(*figures)
                                           : csvReport(*figures);
        if (!files.stage("--csv", options.csvPath, std::move(csv), error)) return outputFailed();
    }
    if (!options.pngPath.empty()) {
        std::string png;
        if (!windowPicture(*figures, options.year, png, error)) {
            error = "--png " + options.pngPath + ": " + error;
            return outputFailed();
        }
        if (!files.stage("--png", options.pngPath, std::move(png), error)) return outputFailed();
    }
    if (!files.commit(error)) return outputFailed();
    if (options.alert) {
        const Settings& s = figures->settings;
        const BudgetShare share = budgetShare(s.Budget, budgetedBill(figures->forecast, s.Service));
        if (share.passes(100)) {
            std::fprintf(stderr, "nuvo report: the forecast bill of %ld yen passes the budget of %ld yen\n",
                         static_cast<long>(share.forecastBill), static_cast<long>(share.budget));
            return static_cast<int>(ReportExit::BudgetPassed);
        }
    }
    return 0;
}

}  // namespace nuvo
