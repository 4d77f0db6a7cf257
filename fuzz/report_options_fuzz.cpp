// Any command line for `nuvo report` (the input's NUL bytes separate the arguments), with
// --today, --period, --back and --select among them: the parser either refuses it with a
// one-line message or gives options that hold together, and the period it asks for is either
// refused or the one the window's period set-up then gives.
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "core/period.h"
#include "records/records.h"
#include "report/period_figures.h"
#include "report/report_options.h"
#include "settings/settings.h"

using namespace nuvo;
using namespace nuvo::report;

namespace {

Settings settingsFrom1st{};
Settings settingsFrom25th{};

bool oneLine(const std::string& message) {
    if (message.empty()) return false;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

void checkPeriod(const ReportOptions& options, const Settings& settings) {
    CalendarDate today{};
    int offset = 1;
    ReportFailure failure;
    if (!choosePeriod(options, settings, today, offset, failure)) {
        NUVO_FUZZ_CHECK(failure.exit == ReportExit::BadArguments || failure.exit == ReportExit::UnknownPeriod);
        NUVO_FUZZ_CHECK(oneLine(failure.message));
        NUVO_FUZZ_CHECK(failure.exit != ReportExit::BadArguments || !options.today.empty());
        return;
    }
    NUVO_FUZZ_CHECK(offset <= 0);
    NUVO_FUZZ_CHECK(today.year >= 1900 && today.year <= 2099 && today.month >= 1 && today.month <= 12);
    CalendarDate start{};
    PeriodTotals totals{};
    setUpPeriod(today, offset, settings, start, totals);
    NUVO_FUZZ_CHECK(start.year >= 1970);
    // The period that begins in the month --period names.
    if (options.period == ReportOptions::Period::Month)
        NUVO_FUZZ_CHECK(start.year == options.periodYear && start.month == options.periodMonth);
    if (options.period == ReportOptions::Period::Back) NUVO_FUZZ_CHECK(offset == -options.back);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HostTable hosts{};
    loadSettingsFromText("", settingsFrom1st, hosts);
    loadSettingsFromText("[NUVO Env]\r\nStartDay=25\r\nBillStart=1\r\n", settingsFrom25th, hosts);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args = {"nuvo", "report"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] != 0) {
            current.push_back(static_cast<char>(data[i]));
            continue;
        }
        args.push_back(current);
        current.clear();
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    ReportOptions options;
    ReportFailure failure;
    if (!parseReportOptions(static_cast<int>(args.size()), argv.data(), 2, options, failure)) {
        NUVO_FUZZ_CHECK(failure.exit == ReportExit::BadArguments);
        NUVO_FUZZ_CHECK(oneLine(failure.message));
        return 0;
    }
    NUVO_FUZZ_CHECK(options.json || !options.csvPath.empty() || !options.pngPath.empty());
    NUVO_FUZZ_CHECK(options.jsonPath != "-");
    if (options.period == ReportOptions::Period::Month)
        NUVO_FUZZ_CHECK(options.periodMonth >= 1 && options.periodMonth <= 12 && options.periodYear >= 0 &&
              options.periodYear <= 9999);
    if (options.period == ReportOptions::Period::Back) NUVO_FUZZ_CHECK(options.back >= 0);
    NUVO_FUZZ_CHECK(options.selectAll || options.slots.any());

    // Every input starts from the same day, unless it names one.
    ::setenv("NUVO_TODAY", "1996-11-20", 1);
    checkPeriod(options, settingsFrom1st);
    checkPeriod(options, settingsFrom25th);
    return 0;
}
