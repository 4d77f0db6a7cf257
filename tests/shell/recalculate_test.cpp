#include "shell/recalculate.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/period.h"
#include "core/registration.h"
#include "core/run_state.h"
#include "dialogs/dialog_hooks.h"
#include "dialogs/log_path_dialog.h"
#include "tests/core/log_fixture.h"
#include "tests/test_folder.h"
#include "tests/views/window_fixture.h"
#include "views/regions.h"

namespace nuvo {
namespace {

namespace fs = std::filesystem;
using platform::RGB;

// The main window, its surface and fonts, a folder for the log and the settings file, and a
// clean run state with one host of PC-VAN 9600 (one yen per begun 3 seconds) in May 1996,
// today the 10th.
class Recalculation : public testing::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        folder_ = test::freshTestFolder("nuvo-recalc");
        fs::create_directories(folder_ / "config");
        ::setenv("NUVO_CONFIG_DIR", (folder_ / "config").c_str(), 1);
        resetRunState();
        installDialogHooks();
        state::settings.StartDay = 1;
        usePhoneTxt(folder_ / "phone.txt");
        HostTable& table = state::hostTable;
        test::setName(table.hosts[0], "PC-VAN");
        table.hosts[0].billingType = 4;
        table.hosts[0].selected = 1;
        table.NumofNet = 1;
        setUpPeriod(kToday, 0, state::settings, periodStart, totals);
    }
    void TearDown() override {
        setLogPathPrompt(nullptr);
        setRegistrationDialog(nullptr);
        resetRunState();
        fs::remove_all(folder_);
        MainWindowTest::TearDown();
    }

    static void usePhoneTxt(const fs::path& path) {
        std::snprintf(state::settings.PhoneTxt, sizeof state::settings.PhoneTxt, "%s",
                      path.c_str());
    }
    void writeLog(const std::string& bytes) const {
        std::ofstream(folder_ / "phone.txt", std::ios::binary) << bytes;
    }

    // A 72-second call of the host on the 3rd: 60 billable seconds, 20 yen of access charges.
    static std::string oneCall() {
        return test::logLine("PC-VAN", 1996, 5, 3, {10, 0, 0}, {10, 1, 12});
    }

    std::string drawnAt(int x, int y) const {
        for (const auto& t : recorded.texts)
            if (t.x == x && t.y == y) return std::string(t.bytes, t.length);
        return "<nothing>";
    }
    static std::string sj(std::u8string_view text) {
        return platform::HeadlessFrontEnd::sjis(text);
    }

    bool surfaceIsWhite() const {
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x)
                if (pixel(x, y) != RGB(255, 255, 255)) return false;
        return true;
    }

    static constexpr CalendarDate kToday{1996, 5, 10, 1};
    fs::path folder_;
    CalendarDate periodStart{};
    PeriodTotals totals{};
};

TEST_F(Recalculation, aFailedLogReadingLeavesGraphAndPanelUndrawnAndReturnsZero) {
    // A new host is registered at once, and its write to a settings folder that cannot be made
    // fails the reading.
    std::ofstream(folder_ / "plain-file") << "x";
    ::setenv("NUVO_CONFIG_DIR", (folder_ / "plain-file" / "config").c_str(), 1);
    registrationMode = AutoRegister;
    writeLog(test::logLine("NEWHOST", 1996, 5, 2, {9, 0, 0}, {9, 5, 0}) + oneCall());

    EXPECT_EQ(recalculate(window, surface, state::settings, periodStart, totals, fonts), 0);
    EXPECT_TRUE(recorded.texts.empty());
    EXPECT_TRUE(surfaceIsWhite());
    testing::painted.clear();
    platform::UpdateWindow(window);
    EXPECT_TRUE(testing::painted.empty());  // nothing was invalidated
}

TEST_F(Recalculation, aCancelledLogPathStillSucceedsAndShowsAnEmptyPeriod) {
    usePhoneTxt(folder_ / "gone.txt");
    ui.whenDialog("SetPathDlgBox").click(IDC_PATH_CANCEL);
    state::settings.viewMode = ViewMode::CallCharges;

    EXPECT_EQ(recalculate(window, surface, state::settings, periodStart, totals, fonts), 1);
    EXPECT_EQ(logPathCancelled, 1);
    EXPECT_EQ(totals.chargeTotal, 0u);
    EXPECT_EQ(totals.countTotal, 0u);
    EXPECT_EQ(totals.calendar.periodDays, 31);  // the calendar was built all the same
    EXPECT_EQ(totals.calendar.shownDays, 10);
    EXPECT_EQ(drawnAt(418, 77), sj(u8"       0円 "));
    EXPECT_EQ(drawnAt(418, 117), sj(u8"       0円 "));  // the forecast of nothing
    EXPECT_NE(recorded.find(u8"1996年 5月"), nullptr);  // the graph's title
    // Both were invalidated: the next paint copies the graph's region and the panel's.
    EXPECT_EQ(paintedRect(), (platform::RECT{0, 41, 517, 270}));
}

TEST_F(Recalculation, drawsTheGraphThenThePanelWithTheForecastOfThePeriod) {
    writeLog(oneCall());
    state::settings.viewMode = ViewMode::AccessCharges;

    ASSERT_EQ(recalculate(window, surface, state::settings, periodStart, totals, fonts), 1);
    EXPECT_EQ(totals.accessChargeTotal, 20u);
    // 31 days over 10 shown: 62 yen, up to ten.
    EXPECT_EQ(drawnAt(418, 117), sj(u8"      70円 "));
    const auto* title = recorded.find(u8"1996年 5月");
    const auto* heading = recorded.find(u8"**** 課金情報 ****");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(heading, nullptr);
    EXPECT_LT(title, heading);  // recorded in drawing order
    // The graph's marker on the last day at the projected 70 yen (5 divisions of 15 yen): the
    // graph got the same forecast. At the 20 yen so far it would sit at y 175.
    const auto* marker = recorded.find(u8"*");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->x, 50 + 8 * 31);
    EXPECT_EQ(marker->y, 250 - 70 * 175 / 75 - 5);
}

TEST_F(Recalculation, aChangeOfViewModeRedrawsFromTheTotalsWithoutReadingTheLog) {
    writeLog(oneCall());
    state::settings.viewMode = ViewMode::CallCharges;
    ASSERT_EQ(recalculate(window, surface, state::settings, periodStart, totals, fonts), 1);
    fs::remove(folder_ / "phone.txt");  // a reading now would show nothing, or ask

    recorded.texts.clear();
    state::settings.viewMode = ViewMode::AccessCharges;
    clearGraphArea(window, surface);
    redrawFromTotals(window, surface, state::settings, periodStart, totals, fonts);
    EXPECT_EQ(drawnAt(418, 77), sj(u8"      20円 "));
    EXPECT_EQ(drawnAt(418, 117), sj(u8"      70円 "));
    EXPECT_TRUE(ui.dialogsOpened().empty());

    // The panel alone, as after a change of the discount service.
    recorded.texts.clear();
    clearSummaryArea(window, surface);
    redrawSummaryPanel(window, surface, state::settings, periodStart, totals, fonts);
    EXPECT_EQ(drawnAt(418, 117), sj(u8"      70円 "));
    EXPECT_EQ(recorded.find(u8"1996年 5月"), nullptr);  // the graph was left alone
}

}  // namespace
}  // namespace nuvo
