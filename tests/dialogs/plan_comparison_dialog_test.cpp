/*
 * Plays the plan comparison dialog against a comparison computed from three hosts, and checks both
 * what it displays and what it changes. The fixture fills the host table and tallies, derives the
 * totals, ranks the plans and builds their texts, in that order, since each step reads the results
 * of the one before. Each test then queues a script and calls run(), whose result tells whether
 * the dialog changed the service or the targets in the shared state.
 */
#include "dialogs/plan_comparison_dialog.h"

#include <vector>

#include "tariffs/discount.h"
#include "tests/dialogs/dialog_fixture.h"

namespace nuvo {
namespace {

using platform::HWND;

// Three counted hosts of a past 30-day period: two local ones with late-night calls (one marked),
// and one 80 km away with daytime calls only.
class PlanComparisonDialogTest : public test::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        host(addHost("LOCAL-A", 0, 0, 1), 3000, 2500);
        host(addHost("LOCAL-B", 0, 0, 0), 1200, 1000);
        host(addHost("FAR-C", 5, 0, 0), 9000, 0);
        // The period is as long as the days shown, which goes with the 30/30 ratio in compare():
        // nothing is left to forecast.
        totals_.calendar.periodDays = totals_.calendar.shownDays = 30;
        for (int slot = 0; slot < 3; ++slot) {
            totals_.chargeTotal += state::hostTallies[slot].chargeTotal;
            // Only FAR-C has a band other than 0, so the non-local part is 9000 of the total 3000
            // + 1200 + 9000 = 13200.
            if (state::hostTable.hosts[slot].distanceBand != 0)
                totals_.nonLocalCharge += state::hostTallies[slot].chargeTotal;
        }
        // Needs the tallies and the target marks in place, and must come before compare(), which
        // reads these totals.
        sumDiscountTargets(totals_);
        state::settings.Service = 1;
        compare();
    }
    static void host(int slot, std::uint32_t charge, std::uint32_t lateNight) {
        state::hostTallies[slot].chargeTotal = charge;
        state::hostTallies[slot].lateNightCharge = lateNight;
    }
    void compare() {
        PeriodForecast forecast{};
        forecast.periodRatio = DayRatio{30, 30};
        comparePlans(totals_, forecast, start_, state::settings.Service, state::hostTable,
                     state::hostTallies, nullptr, comparison_);
        planTexts(comparison_, totals_, start_, 1, state::hostTable, nullptr, texts_);
    }
    int run() { return showPlanComparisonDialog(nullptr, comparison_, texts_); }
    // The row of the ranking that holds this service with these targets.
    int rowOf(std::int16_t service, PlanTargets targets) const {
        // The service alone does not identify a row: service 9 is ranked once with the best
        // targets and once with the marked ones.
        for (int i = 0; i < comparison_.rowCount; ++i)
            if (comparison_.rows[i].service == service && comparison_.rows[i].targets == targets)
                return i;
        // FAIL() cannot be used in a function that returns a value. ADD_FAILURE records the
        // failure and lets the test go on with row 0.
        ADD_FAILURE() << "no row of service " << service;
        return 0;
    }
    static std::vector<std::int16_t> targets() {
        // The marks in slot order, so {1, 0, 0} means that only LOCAL-A is a target.
        std::vector<std::int16_t> out;
        for (int i = 0; i < state::hostTable.NumofNet; ++i)
            out.push_back(state::hostTable.hosts[i].discountTarget);
        return out;
    }

    CalendarDate start_{1996, 10, 1, 0};
    PeriodTotals totals_{};
    PlanComparison comparison_{};
    PlanTexts texts_{};
};

TEST_F(PlanComparisonDialogTest, OpensOnTheCheapestLineWithEveryRankedLineAndItsTargets) {
    // The row numbers in the script are looked up while it is being built, before the dialog
    // opens. That works because SetUp has already ranked the plans.
    ui.whenDialog(kPlanComparisonTemplate)
        .then([&](HWND d) {
            // The texts are compared as Shift-JIS bytes, the form in which the dialog holds them.
            EXPECT_EQ(caption(d), sj(u8"割引サービスの比較"));
            EXPECT_EQ(itemText(d, IDC_PLAN_PERIOD), sj(u8"1996年10月の通話料金 13,200円"));
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_PLAN_LIST, platform::LB_GETCOUNT, 0, 0),
                      comparison_.rowCount);
            EXPECT_EQ(platform::SendDlgItemMessage(d, IDC_PLAN_LIST, platform::LB_GETCURSEL, 0, 0), 0);
            for (int i = 0; i < comparison_.rowCount; ++i)
                EXPECT_EQ(listItem(d, IDC_PLAN_LIST, i), texts_.row[i]);
            // テレホーダイ 1800 with both local hosts is the cheapest: 1800 - 3500.
            EXPECT_EQ(listItem(d, IDC_PLAN_LIST, 0).substr(0, 26), sj(u8"  テレホーダイ 1800 (最適)"));
            EXPECT_EQ(itemText(d, IDC_PLAN_DETAIL),
                      sj(u8"最適な対象ホスト (区域内のホストから2つまで): LOCAL-A, LOCAL-B"));
            EXPECT_EQ(itemText(d, IDC_PLAN_SUMMARY),
                      sj(u8"「テレホーダイ 1800」にして対象ホストを選び直していれば 1,350円 安くなりました。"));
        })
        .clickItem(IDC_PLAN_LIST, rowOf(9, PlanTargets::Marked))
        .then([](HWND d) {
            EXPECT_EQ(itemText(d, IDC_PLAN_DETAIL), sj(u8"指定済みの対象ホスト: LOCAL-A"));
        })
        .clickItem(IDC_PLAN_LIST, rowOf(1, PlanTargets::Marked))
        .then([](HWND d) {
            EXPECT_EQ(listItem(d, IDC_PLAN_LIST,
                               static_cast<int>(platform::SendDlgItemMessage(
                                   d, IDC_PLAN_LIST, platform::LB_GETCURSEL, 0, 0)))
                          .substr(0, 2),
                      "* ");  // the service in force
            EXPECT_EQ(itemText(d, IDC_PLAN_DETAIL), std::string(discountServiceDescription(1).view()));
        })
        .click(IDC_PLAN_HELP)
        .click(IDC_PLAN_OK);
    // Moving the selection and leaving with OK is only browsing: the result is 0, and service and
    // targets stay as SetUp left them.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(state::settings.Service, 1);
    EXPECT_EQ(targets(), (std::vector<std::int16_t>{1, 0, 0}));
    expectHelp(u8"割引サービスの比較ダイアログボックス");
}

TEST_F(PlanComparisonDialogTest, TheButtonMakesTheChosenServiceTheOneInForceAndABestLineItsTargetsToo) {
    ui.whenDialog(kPlanComparisonTemplate).click(IDC_PLAN_USE);  // the cheapest, a best choice
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(state::settings.Service, 9);
    // LOCAL-B is marked now as well, because the chosen line was a best choice and brought its own
    // targets along.
    EXPECT_EQ(targets(), (std::vector<std::int16_t>{1, 1, 0}));

    // A double click acts like the button. The comparison is still the one from SetUp, but the
    // shared state already holds service 9 and two targets from the first run.
    ui.whenDialog(kPlanComparisonTemplate).doubleClickItem(IDC_PLAN_LIST, rowOf(4, PlanTargets::Marked));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(state::settings.Service, 4);
    EXPECT_EQ(targets(), (std::vector<std::int16_t>{1, 1, 0}));  // a marked line keeps them
}

TEST_F(PlanComparisonDialogTest, TheButtonOnTheServiceInForceWithItsOwnTargetsChangesNothing) {
    ui.whenDialog(kPlanComparisonTemplate)
        .clickItem(IDC_PLAN_LIST, rowOf(1, PlanTargets::Marked))
        .click(IDC_PLAN_USE);
    // Pressing the button is not enough for a result of 1; the line must differ from what is
    // already in force.
    EXPECT_EQ(run(), 0);
    ui.whenDialog(kPlanComparisonTemplate).close();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(state::settings.Service, 1);
    EXPECT_EQ(targets(), (std::vector<std::int16_t>{1, 0, 0}));
}

}  // namespace
}  // namespace nuvo
