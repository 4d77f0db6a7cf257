// Whole frames of the main window (mode lamps, panel frame, graph, summary panel, host banner,
// service caption) for fixed logs and settings, compared pixel for pixel with reference
// images in tests/data/frames/.
//
// To regenerate the references after an intended change of the picture, run
//     NUVO_UPDATE_FRAMES=1 build/tests/shell/nuvo_shell_tests --gtest_filter='Frames*'
// then look at every changed PNG before committing it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/period.h"
#include "core/run_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "shell/recalculate.h"
#include "tests/core/log_fixture.h"
#include "tests/views/window_fixture.h"
#include "views/host_banner.h"
#include "views/mode_lamps.h"
#include "views/panel_frame.h"
#include "views/service_caption.h"

#ifndef NUVO_TEST_DATA
#error "NUVO_TEST_DATA names the folder of the tests' data files"
#endif

namespace nuvo {
namespace {

namespace fs = std::filesystem;
using namespace platform;

struct FrameHost {
    const char* name;
    std::int16_t band;
    std::int16_t billingType;
    std::int16_t discountTarget;
    std::int16_t selected;
};

struct FrameCase {
    const char* name;  // of the reference image
    CalendarDate today;
    int monthOffset;
    ViewMode mode;
    std::int16_t startDay;
    std::int16_t service;
    std::int16_t changeScale;
    std::int16_t addKotei;
    std::int16_t billStart;
    FrameHost hosts[4];
    int hostCount;
    int logMonths = 3;  // up to today's, with today's
    bool yearView = false;
};

// clang-format off
const FrameCase kFrames[] = {
    // All hosts, the current period on its 20th day, テレホーダイ 1800 for two of them.
    {"call_charges_current_telehoudai", {1996, 5, 20, 1}, 0, ViewMode::CallCharges, 1, 9, 0, 0, 0,
     {{"TOKYO BBS", 0, 11, 1, 1}, {"NIFTY-Serve", 0, 1, 1, 1}, {"FAR NET", 4, 9, 0, 1}}, 3},
    // The period before the current one, from the 25th, with the fixed fees added to the
    // total axis; two hosts of three counted.
    {"access_charges_past_from_25th_with_fees", {1996, 5, 20, 1}, -1, ViewMode::AccessCharges,
     25, 0, 0, 1, 0,
     {{"NIFTY-Serve", 0, 1, 0, 1}, {"NIKKEI MIX", 3, 7, 0, 1}, {"PC-VAN", 0, 4, 0, 0}}, 3},
    // One host, scales swapped, テレワイズ 10 covering its distant calls.
    {"connect_time_current_one_host_swapped_scales", {1996, 7, 12, 1}, 0, ViewMode::ConnectTime,
     1, 1, 1, 0, 0,
     {{"PEOPLE", 2, 9, 0, 1}, {"ASCII-NET", 0, 6, 0, 0}}, 2},
    // A period across the year's end, from the 10th.
    {"connect_count_current_across_new_year", {1996, 12, 20, 1}, 0, ViewMode::ConnectCount, 10,
     0, 0, 0, 0,
     {{"TOKYO BBS", 0, 11, 0, 1}, {"PC-VAN", 1, 3, 0, 1}}, 2},
    // Access charges by calendar month in a period from the 25th: the current access month
    // up to today, scaled over its 31 days, with a per-minute, an allowance and a capped scheme.
    {"access_charges_current_by_calendar_month", {1996, 5, 20, 1}, 0, ViewMode::AccessCharges,
     25, 0, 0, 0, 1,
     {{"NIFTY-Serve", 0, 1, 0, 1}, {"ASCII-NET", 0, 6, 0, 1}, {"NIKKEI MIX", 3, 7, 0, 1}}, 3},
    // The year view of the current period: nine months of calls, so that the three periods
    // before them stand empty, the fixed fees on the bars, テレホーダイ 1800's bill.
    {"year_current_telehoudai_with_fees", {1996, 11, 20, 1}, 0, ViewMode::CallCharges, 1, 9, 0,
     1, 0, {{"TOKYO BBS", 0, 11, 1, 1}, {"NIFTY-Serve", 0, 1, 1, 1}, {"FAR NET", 4, 9, 0, 1}}, 3,
     9, true},
    // The year view of a past period from the 25th across a year's end, access charges by
    // calendar month, the panel in the access-charge mode.
    {"year_past_from_25th_access_by_month", {1997, 2, 10, 1}, -1, ViewMode::AccessCharges, 25,
     0, 0, 0, 1, {{"NIFTY-Serve", 0, 1, 0, 1}, {"NIKKEI MIX", 3, 7, 0, 1}}, 2, 15, true},
};
// clang-format on

int daysOf(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Calls of every host on most days of the three months up to today, in date order: a few a
// day, of one to forty minutes, some at night, one past midnight now and then.
std::string frameLog(const FrameCase& c) {
    std::string log;
    int year = c.today.year;
    int month = c.today.month - (c.logMonths - 1);
    while (month < 1) {
        month += 12;
        --year;
    }
    for (;;) {
        for (int day = 1; day <= daysOf(year, month); ++day) {
            const bool last = year == c.today.year && month == c.today.month && day == c.today.day;
            for (int h = 0; h < c.hostCount; ++h) {
                const int seed = year * 372 + month * 31 + day + h * 7;
                if (seed % 5 == 0) continue;
                const int start = (8 + seed % 16) * 3600 + (seed * 13 % 60) * 60 + seed % 60;
                const int length = 60 + (seed * 37 % 40) * 55;
                const int end = (start + length) % 86400;
                log += test::logLine(c.hosts[h].name, year, month, day,
                                     {start / 3600, start / 60 % 60, start % 60},
                                     {end / 3600, end / 60 % 60, end % 60});
            }
            if (last) return log;
        }
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

class Frames : public testing::MainWindowTest, public ::testing::WithParamInterface<FrameCase> {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        folder_ = fs::temp_directory_path() /
                  ("nuvo-frames-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "config");
        ::setenv("NUVO_CONFIG_DIR", (folder_ / "config").c_str(), 1);
        resetRunState();
    }
    void TearDown() override {
        resetRunState();
        fs::remove_all(folder_);
        MainWindowTest::TearDown();
    }

    // The window's frame as creation and the first pass leave it.
    void drawFrame(const FrameCase& c) {
        Settings& s = state::settings;
        s.StartDay = c.startDay;
        s.Service = c.service;
        s.ChangeScale = c.changeScale;
        s.AddKotei = c.addKotei;
        s.BillStart = c.billStart;
        s.viewMode = c.mode;
        const std::string log = (folder_ / "phone.txt").string();
        std::snprintf(s.PhoneTxt, sizeof s.PhoneTxt, "%s", log.c_str());
        std::ofstream(log, std::ios::binary) << frameLog(c);
        for (int h = 0; h < c.hostCount; ++h) {
            HostEntry& entry = state::hostTable.hosts[h];
            test::setName(entry, c.hosts[h].name);
            entry.distanceBand = c.hosts[h].band;
            entry.billingType = c.hosts[h].billingType;
            entry.discountTarget = c.hosts[h].discountTarget;
            entry.selected = c.hosts[h].selected;
        }
        state::hostTable.NumofNet = static_cast<std::int16_t>(c.hostCount);

        CalendarDate periodStart{};
        PeriodTotals totals{};
        setUpPeriod(c.today, c.monthOffset, s, periodStart, totals);
        drawModeLamps(window, surface, c.mode);
        drawPanelFrame(surface);
        if (c.yearView) {
            static PeriodSeries series;
            ASSERT_EQ(recalculateYear(window, surface, state::settings, c.today, c.monthOffset,
                                      periodStart, totals, series, fonts),
                      1);
        } else {
            ASSERT_EQ(recalculate(window, surface, state::settings, periodStart, totals, fonts), 1);
        }
        drawHostBanner(window, surface, fonts);
        drawServiceCaption(window, surface, fonts);
    }

    fs::path folder_;
};

TEST_P(Frames, matchTheReferenceImagePixelForPixel) {
    const FrameCase& c = GetParam();
    drawFrame(c);
    const std::string reference = std::string(NUVO_TEST_DATA) + "/frames/" + c.name + ".png";
    std::string error;
    if (std::getenv("NUVO_UPDATE_FRAMES") != nullptr) {
        fs::create_directories(fs::path(reference).parent_path());
        ASSERT_EQ(writePng(surface, nullptr, reference.c_str(), error), 1) << error;
        GTEST_SKIP() << "wrote " << reference;
    }
    PngPixels expected;
    ASSERT_EQ(readPng(reference.c_str(), expected, error), 1) << error;
    ASSERT_EQ(expected.width, kClientWidth);
    ASSERT_EQ(expected.height, kClientHeight);
    int differing = 0;
    std::string first;
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            if (pixel(x, y) == expected.at(x, y)) continue;
            if (differing++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    EXPECT_EQ(differing, 0) << "first differing pixel at " << first;
}

std::string frameName(const ::testing::TestParamInfo<FrameCase>& param) {
    return param.param.name;
}
INSTANTIATE_TEST_SUITE_P(Fixtures, Frames, ::testing::ValuesIn(kFrames), frameName);

}  // namespace
}  // namespace nuvo
