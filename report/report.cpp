#include "report/report.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "records/version.h"
#include "report/csv_report.h"
#include "report/json_report.h"
#include "report/output_file.h"
#include "report/period_figures.h"
#include "report/report_options.h"
#include "report/window_picture.h"

namespace nuvo {
namespace {

// Whether two paths name one file: the same file when both exist, else the same place.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    const bool aExists = ::stat(a.c_str(), &first) == 0;
    const bool bExists = ::stat(b.c_str(), &second) == 0;
    if (aExists && bExists) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    if (aExists || bExists) return false;
    std::error_code ignored;
    const auto where = [&](const std::string& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
    };
    return where(a) == where(b);
}

bool isStream(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// An output never replaces a file the report has read, nor another output's file: a mistyped
// name must not turn the settings file or the log into a report. Streams (a pipe, a device)
// are written into, not replaced, and may take several outputs.
bool checkOutputsApart(const report::ReportOptions& options, const report::PeriodFigures& figures,
                       report::ReportFailure& failure) {
    struct Named {
        std::string what;
        const std::string* path;
        bool output;
    };
    std::vector<Named> taken;
    if (figures.settingsFound) taken.push_back({"the settings file", &figures.settingsPath, false});
    taken.push_back({"the call-history log", &figures.logPath, false});
    if (figures.backupRead) taken.push_back({"the previous log", &figures.backupPath, false});
    const Named outputs[] = {{"--json", &options.jsonPath, true},
                             {"--csv", &options.csvPath, true},
                             {"--png", &options.pngPath, true}};
    for (const Named& output : outputs) {
        const std::string& path = *output.path;
        if (path.empty()) continue;
        for (const Named& other : taken) {
            if (!sameFile(path, *other.path) || (other.output && isStream(path))) continue;
            failure = {report::ReportExit::BadArguments,
                       output.what + " " + path + ": is " +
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

    // Large: the register and the 64 tallies.
    auto figures = std::make_unique<PeriodFigures>();
    if (!computeFigures(options, *figures, failure)) return failed(failure);
    if (!checkOutputsApart(options, *figures, failure)) return failed(failure);

    OutputFiles files;
    std::string error;
    std::string json;
    if (options.json) json = jsonReport(*figures, options);
    // Each message names the option as well as the file, as the user gave both.
    const auto outputFailed = [&](const char* option) {
        return failed({ReportExit::OutputFailed, std::string(option) + " " + error});
    };
    if (options.json && !options.jsonPath.empty() && !files.stage(options.jsonPath, json, error))
        return outputFailed("--json");
    if (!options.csvPath.empty()) {
        const std::string csv = options.plans  ? plansCsv(*figures)
                                : options.year ? yearCsv(*figures)
                                               : csvReport(*figures);
        if (!files.stage(options.csvPath, csv, error)) return outputFailed("--csv");
    }
    if (!options.pngPath.empty()) {
        const std::string temporary = files.stagePath(options.pngPath, error);
        if (temporary.empty()) return outputFailed("--png");
        if (!writeWindowPicture(*figures, options.year, temporary, error)) {
            error = options.pngPath + ": " + error;
            return outputFailed("--png");
        }
    }
    if (!files.commit(error)) return failed({ReportExit::OutputFailed, error});
    if (options.json && options.jsonPath.empty()) {
        if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() ||
            std::fflush(stdout) != 0)
            return failed({ReportExit::OutputFailed, "standard output: the JSON could not be written"});
    }
    return 0;
}

}  // namespace nuvo
