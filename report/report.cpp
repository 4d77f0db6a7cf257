#include "report/report.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "report/csv_report.h"
#include "report/json_report.h"
#include "report/output_file.h"
#include "report/period_figures.h"
#include "report/report_options.h"
#include "report/window_picture.h"
#include "settings/settings.h"

namespace nuvo {
namespace {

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
        std::printf("nuvo report %d\n", static_cast<int>(kVersionStamp));
        return 0;
    }

    // Large: the register and the 64 tallies.
    auto figures = std::make_unique<PeriodFigures>();
    if (!computeFigures(options, *figures, failure)) return failed(failure);

    OutputFiles files;
    std::string error;
    std::string json;
    if (options.json) json = jsonReport(*figures, options);
    if (options.json && !options.jsonPath.empty() && !files.stage(options.jsonPath, json, error))
        return failed({ReportExit::OutputFailed, error});
    if (!options.csvPath.empty() && !files.stage(options.csvPath, csvReport(*figures), error))
        return failed({ReportExit::OutputFailed, error});
    if (!options.pngPath.empty()) {
        const std::string temporary = files.stagePath(options.pngPath, error);
        if (temporary.empty()) return failed({ReportExit::OutputFailed, error});
        if (!writeWindowPicture(*figures, temporary, error))
            return failed({ReportExit::OutputFailed, options.pngPath + ": " + error});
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
