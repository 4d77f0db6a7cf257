// Every text of every dialog fits the control that shows it: the template's own texts and the
// ones the dialogs put in at run time (prompts, descriptions). Measured as the program's cell
// fonts draw them: a single byte is half a double-byte character, 4 dialog units wide, and a
// line is 8 dialog units high; statics break lines anywhere, as Japanese text breaks.
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/about_dialog.h"
#include "dialogs/budget_dialog.h"
#include "dialogs/call_list_dialog.h"
#include "dialogs/discount_service_dialog.h"
#include "dialogs/environment_dialog.h"
#include "dialogs/host_selection_dialog.h"
#include "dialogs/host_settings_dialog.h"
#include "dialogs/log_path_dialog.h"
#include "dialogs/month_dialog.h"
#include "dialogs/plan_comparison_dialog.h"
#include "dialogs/ranking_dialog.h"
#include "dialogs/registration_dialog.h"
#include "platform/sjis.h"
#include "tariffs/billing_types.h"
#include "core/plan_texts.h"
#include "tariffs/discount.h"
#include "tests/dialogs/dialog_fixture.h"

namespace nuvo {
namespace {

using platform::ControlKind;
using platform::ControlResource;
using platform::DialogResource;

constexpr int kUnitsPerByte = 4;
constexpr int kLineHeight = 8;

// The text as drawn: "&x" shows x, "&&" shows '&' (unless the control shows '&' as it is).
std::string shown(std::string_view text, bool prefixes) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (prefixes && text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Lines the text takes in a box `width` units wide.
int linesNeeded(std::string_view text, int width) {
    int lines = 1, x = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++lines;
            x = 0;
            ++i;
            continue;
        }
        const std::size_t bytes = platform::isSjisLeadByte(c) && i + 1 < text.size() ? 2 : 1;
        const int w = kUnitsPerByte * static_cast<int>(bytes);
        if (x > 0 && x + w > width) {
            ++lines;
            x = 0;
        }
        x += w;
        i += bytes;
    }
    return lines;
}

int widthOf(std::string_view text) {
    return kUnitsPerByte * static_cast<int>(text.size());
}

// Why the text does not fit the control, or "" when it does.
std::string misfit(const ControlResource& c, std::string_view text) {
    const std::string s = shown(text, (c.flags & platform::SS_NOPREFIX) == 0 ||
                                          c.kind != ControlKind::Static);
    switch (c.kind) {
        case ControlKind::Static:
            if (linesNeeded(s, c.cx) * kLineHeight > c.cy)
                return std::to_string(linesNeeded(s, c.cx)) + " lines in " + std::to_string(c.cy);
            return "";
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            return widthOf(s) + 4 > c.cx ? "wider than the button" : "";
        case ControlKind::AutoCheckBox:
        case ControlKind::AutoRadioButton:
            return widthOf(s) + 12 > c.cx ? "wider than the box" : "";  // the mark and its gap
        case ControlKind::GroupBox:
            return widthOf(s) + 8 > c.cx ? "wider than the frame" : "";
        case ControlKind::ListBox:
            return widthOf(s) + 12 > c.cx ? "wider than the list" : "";  // its scroll bar
        default:
            return "";
    }
}

const ControlResource& control(const DialogResource& d, int id) {
    for (const ControlResource& c : d.controls)
        if (c.id == id) return c;
    ADD_FAILURE() << d.name << " has no control " << id;
    return d.controls.front();
}

class DialogLayoutTest : public test::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        registerAboutDialog();
        registerBudgetDialog();
        registerCallListDialog();
        registerDiscountServiceDialog();
        registerEnvironmentDialog();
        registerHostSelectionDialog();
        registerHostSettingsDialog();
        registerLogPathDialog();
        registerMonthDialog();
        registerPlanComparisonDialog();
        registerRankingDialog();
        registerRegistrationDialog();
    }
    static const DialogResource& dialog(std::string_view name) {
        const DialogResource* d = platform::findDialogResource(name);
        EXPECT_NE(d, nullptr) << name;
        return *d;
    }
    static void expectFits(const DialogResource& d, int id, std::string_view text) {
        EXPECT_EQ(misfit(control(d, id), text), "") << d.name << " " << id << ": " << text;
    }
};

TEST_F(DialogLayoutTest, EveryTemplateTextFitsItsControl) {
    for (const char* name : {"AboutDlgBox", "ServiceDlgBox", "SetEnvDlgBox", "SelNetDlgBox",
                             "SetAreaDlgBox", "SetPathDlgBox", "RankingDlgBox", "RegAreaDlgBox",
                             "BudgetDlgBox", "MonthDlgBox", "CallListDlgBox",
                             kPlanComparisonTemplate}) {
        const DialogResource& d = dialog(name);
        for (const ControlResource& c : d.controls)
            EXPECT_EQ(misfit(c, c.text), "") << name << " " << c.id << ": " << c.text;
    }
}

TEST_F(DialogLayoutTest, EveryTextPutInAtRunTimeFitsItsControl) {
    for (int v = 0; v < kBillingTypeCount; ++v) {
        const std::string_view text = billingTypeDescription(v).view();
        expectFits(dialog("SetAreaDlgBox"), IDC_AREA_DESCRIPTION, text);
        expectFits(dialog("RegAreaDlgBox"), IDC_REG_DESCRIPTION, text);
    }
    for (int v = 0; v < kDiscountServiceCount; ++v) {
        const std::string text = std::string(discountServiceDescriptionPrefix(v).view()) +
                                 std::string(discountServiceDescription(v).view());
        expectFits(dialog("ServiceDlgBox"), IDC_SERV_DESCRIPTION, text);
    }
    for (std::u8string_view prompt :
         {std::u8string_view(u8"集計する通話履歴ファイルのパス名を指定して下さい。"),
          std::u8string_view(u8"以下の通話履歴ファイルが見つかりません。\n正しいパスを指定して下さい。")})
        expectFits(dialog("SetPathDlgBox"), IDC_PATH_PROMPT, sj(prompt));

    // The target dialog replaces the selection's prompt by its own.
    std::string targetPrompt;
    ui.whenDialog("ServiceDlgBox").click(IDC_SERV_TARGETS).click(IDC_SERV_CANCEL);
    ui.whenDialog(kHostSelectionTemplate)
        .then([&](platform::HWND d) { targetPrompt = itemText(d, IDC_SEL_PROMPT); })
        .click(IDC_SEL_CANCEL);
    state::settings.Service = 9;
    EXPECT_EQ(showDiscountServiceDialog(nullptr), 0);
    ASSERT_FALSE(targetPrompt.empty());
    expectFits(dialog(kHostSelectionTemplate), IDC_SEL_PROMPT, targetPrompt);

    // The range of months the month dialog offers, at its longest.
    std::string range;
    ui.whenDialog("MonthDlgBox")
        .then([&](platform::HWND d) { range = itemText(d, IDC_MONTH_RANGE); })
        .click(IDC_MONTH_CANCEL);
    const CalendarDate latest{2099, 12, 28, 1};
    CalendarDate chosen{};
    EXPECT_EQ(showMonthDialog(nullptr, latest, latest, 1990, chosen), 0);
    ASSERT_FALSE(range.empty());
    expectFits(dialog("MonthDlgBox"), IDC_MONTH_RANGE, range);

    // The call list's count, at its longest: more calls than the list holds, and sums of a
    // period of eight figures.
    expectFits(dialog("CallListDlgBox"), IDC_CALLS_SUMMARY,
               sj(u8"8192件 (最初の8192件だけを表示)\n通話料金 99999999円  課金 99999999円"));
    // The comparison at its longest: five best targets of 29 characters, the longest service
    // name cheapest with a best choice and over the series, bills of 99,999,999 yen a period,
    // balances of -9,999,999 and sums of 999,999,999 over the series.
    {
        static PlanComparison c{};
        static PlanTexts texts{};
        c.inForce = 9;
        c.current = true;
        for (int v = 0; v < kDiscountServiceCount; ++v) {
            PlanFigures& plan = c.plans[v];
            plan.service = static_cast<std::int16_t>(v);
            plan.usesTargets = serviceUsesTargetHosts(plan.service);
            plan.marked = {-9999999, 99999999, -9999999, 99999999, 0, 0};
            plan.best.count = plan.usesTargets ? kMaxBestTargets : 0;
            for (int i = 0; i < plan.best.count; ++i) plan.best.slots[i] = static_cast<std::int16_t>(i);
            plan.best.figures = plan.marked;
            plan.year = {-99999999, 999999999};
            c.rows[c.rowCount++] = {plan.service, PlanTargets::Marked, 99999999};
            if (plan.usesTargets) c.rows[c.rowCount++] = {plan.service, PlanTargets::Best, 99999999};
        }
        c.rows[0] = {14, PlanTargets::Best, 99999999};
        c.saving = 99999999;
        c.yearPeriods = kSeriesPeriods;
        c.yearPeriodsWithData = kSeriesPeriods - 1;
        c.yearCheapest = 14;
        c.paysFrom = kSeriesPeriods - 1;
        static PeriodSeries series{};
        series.count = kSeriesPeriods;
        for (int k = 0; k < kSeriesPeriods; ++k)
            series.periodStart[k] = CalendarDate{1999, static_cast<std::int16_t>(k + 1), 28, 0};
        state::hostTable = HostTable{};
        for (int i = 0; i < kMaxBestTargets; ++i)
            addHost(std::string(kHostNameLength, 'W').c_str(), 0, 0, 1);
        PeriodTotals totals{};
        totals.chargeTotal = 99999999;
        totals.calendar.periodDays = 31;
        totals.calendar.shownDays = 30;
        planTexts(c, totals, CalendarDate{1999, 12, 28, 1}, 28, state::hostTable, &series, texts);
        const DialogResource& d = dialog(kPlanComparisonTemplate);
        expectFits(d, IDC_PLAN_PERIOD, texts.title);
        for (int id : {IDC_PLAN_HEAD_NAME, IDC_PLAN_HEAD_BILL, IDC_PLAN_HEAD_BALANCE,
                       IDC_PLAN_HEAD_YEAR})
            expectFits(d, id, texts.head[id == IDC_PLAN_HEAD_NAME ? 0 : id - IDC_PLAN_HEAD_BILL + 1]);
        expectFits(d, IDC_PLAN_SUMMARY, texts.summary);
        for (int i = 0; i < texts.rowCount; ++i) {
            expectFits(d, IDC_PLAN_LIST, texts.row[i]);
            expectFits(d, IDC_PLAN_DETAIL, texts.detail[i]);
        }
        EXPECT_EQ(texts.rowCount, c.rowCount);
    }

    // A host name takes its 29 characters in the lists and the detail's rows.
    const std::string name(kHostNameLength, 'W');
    expectFits(dialog("RankingDlgBox"), IDC_RANK_FIRST_NAME, name);
    expectFits(dialog("RegAreaDlgBox"), IDC_REG_HOST_NAME, name);
}

}  // namespace
}  // namespace nuvo
