// The picture of `nuvo report --png` against the program itself: the same period rendered by
// the program on the headless front end, pixel for pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/ui/frontend_model.h"
#include "report/report.h"
#include "report/window_picture.h"
#include "tests/shell/shell_fixture.h"
#include "views/push_buttons.h"
#include "views/regions.h"

namespace nuvo::test {
namespace {

using namespace platform;

// A host of PC-VAN at 20 km covered by the discount service, and a NIFTY-Serve host nearby.
constexpr char kHosts[] =
    "NumofNet=2\nNetName00=HOST-A\nNetArea00=1\nNetType00=4\nNetServ00=1\n"
    "NetName01=HOST-B\nNetArea01=0\nNetType01=1\nNetServ01=0\n";

struct PictureCase {
    const char* name;
    std::map<std::string, std::string> settings;
    int back;  // periods before the current one, stepped back with the window's button
    bool yearView = false;  // chosen in the window first; --year for the report
};

const PictureCase kCases[] = {
    {"current_call_charges_from_the_1st", {{"StartDay", "1"}, {"GraphMode", "0"}}, 0},
    {"past_access_month_from_the_25th_with_service_and_fees",
     {{"StartDay", "25"},
      {"GraphMode", "1"},
      {"BillStart", "1"},
      {"Service", "1"},
      {"AddKotei", "1"}},
     1},
    {"connect_time_two_back_from_the_10th_scales_swapped",
     {{"StartDay", "10"}, {"GraphMode", "2"}, {"ChangeScale", "1"}, {"Service", "9"}},
     2},
    {"year_view_past_from_the_10th_with_service_and_fees",
     {{"StartDay", "10"}, {"GraphMode", "1"}, {"Service", "9"}, {"AddKotei", "1"}},
     1,
     true},
};

// Calls of both hosts every other day from January to today (20 May 1996), some at night.
std::string pictureLog() {
    std::string log;
    static constexpr int kDays[] = {31, 29, 31, 30, 20};
    for (int month = 1; month <= 5; ++month) {
        for (int day = 1; day <= kDays[month - 1]; day += 2) {
            const int seed = month * 31 + day;
            log += logLine("HOST-A", 1996, month, day, {9 + seed % 12, seed % 60, 0},
                           {10 + seed % 12, seed % 60, 30});
            log += logLine("HOST-B", 1996, month, day, {22, seed % 50, 0},
                           {22, seed % 50 + 3 + seed % 7, 5});
        }
    }
    return log;
}

class ReportPicture : public ShellRun, public ::testing::WithParamInterface<PictureCase> {
  protected:
    // The client area as the running program shows it: its off-screen bitmap copied, with the
    // push buttons drawn by the report's own routine; and what the front end's screen got.
    void capture() {
        const ShellState& s = shell();
        HDC copy = CreateCompatibleDC(s.surface);
        HBITMAP bitmap = CreateCompatibleBitmap(s.surface, kClientWidth, kClientHeight);
        HGDIOBJ previous = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, kClientWidth, kClientHeight, s.surface, 0, 0, SRCCOPY);
        report::drawPushButtonFaces(main(), copy);
        shown_.assign(static_cast<std::size_t>(kClientWidth) * kClientHeight, 0);
        screen_.assign(shown_.size(), 0);
        for (int y = 0; y < kClientHeight; ++y) {
            for (int x = 0; x < kClientWidth; ++x) {
                shown_[y * kClientWidth + x] = GetPixel(copy, x, y);
                screen_[y * kClientWidth + x] = pixel(x, y);
            }
        }
        SelectObject(copy, previous);
        DeleteDC(copy);
        DeleteObject(bitmap);
        buttons_.clear();
        for (int id = kButtonPreviousPeriod; id <= kButtonConnectCount; ++id)
            if (const auto* button = model::window(GetDlgItem(main(), id)))
                buttons_.push_back(button->rect);
    }

    bool underAButton(int x, int y) const {
        for (const RECT& r : buttons_)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        return false;
    }

    std::vector<COLORREF> shown_;
    std::vector<COLORREF> screen_;
    std::vector<RECT> buttons_;
};

TEST_P(ReportPicture, equalsTheProgramsOwnWindowPixelForPixel) {
    const PictureCase& c = GetParam();
    writeSettings(c.settings, kHosts);
    writeLog(pictureLog());
    if (c.yearView) ui.pressKey('Y', ModControl);
    for (int i = 0; i < c.back; ++i) ui.clickButton(kButtonPreviousPeriod);
    ui.then([this] { capture(); });
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(shown_.size(), static_cast<std::size_t>(kClientWidth) * kClientHeight);

    const std::string png = (folder_ / "window.png").string();
    std::vector<std::string> args = {
        "nuvo",    "report",     "--ini",  iniPath().string(),     "--log", logPath(),
        "--today", "1996-05-20", "--back", std::to_string(c.back), "--png", png};
    if (c.yearView) args.push_back("--year");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(reportMain(static_cast<int>(args.size()), argv.data()), 0);

    PngPixels picture;
    std::string error;
    ASSERT_EQ(readPng(png.c_str(), picture, error), 1) << error;
    ASSERT_EQ(picture.width, kClientWidth);
    ASSERT_EQ(picture.height, kClientHeight);
    int differing = 0, screenDiffering = 0, white = 0;
    std::string first;
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            const COLORREF p = picture.at(x, y);
            if (p == RGB(255, 255, 255)) ++white;
            if (p != shown_[y * kClientWidth + x] && differing++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
            // What the front end's screen received, wherever no button covers it.
            if (!underAButton(x, y) && p != screen_[y * kClientWidth + x]) ++screenDiffering;
        }
    }
    EXPECT_EQ(differing, 0) << "first differing pixel at " << first;
    // Not a blank picture that happens to match a blank window.
    EXPECT_LT(white, kClientWidth * kClientHeight * 9 / 10);
    EXPECT_EQ(screenDiffering, 0) << "the screen differs outside the buttons";
    EXPECT_EQ(buttons_.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Periods, ReportPicture, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace nuvo::test
