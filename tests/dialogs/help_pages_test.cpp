// The help pages against the dialogs they describe: each page names its dialog by the caption
// the person sees on its title bar, as the dialog sets it when it opens.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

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
#include "tests/dialogs/dialog_fixture.h"

#ifndef NUVO_HELP_SOURCE
#error "NUVO_HELP_SOURCE names the folder of the help pages"
#endif

namespace nuvo {
namespace {

using platform::HeadlessFrontEnd;
using platform::HWND;
namespace fs = std::filesystem;

// A file that can't be opened gives "". A missing page then fails the caption search, and a
// missing index fails the keyword lookup.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The keyword index of the help search, which the Help buttons look their keyword up in.
std::map<std::string, std::string> keywordPages() {
    // Maps each keyword to the file name of its page. A keyword listed twice keeps the later page.
    std::map<std::string, std::string> pages;
    std::istringstream lines(fileText(fs::path(NUVO_HELP_SOURCE) / "keywords.tsv"));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        // Skips empty lines, lines that begin with '#' and lines without a tab.
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        // Splits at the first tab: "KEY", a tab and "page.html" give pages["KEY"] = "page.html".
        pages[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return pages;
}

// One dialog to open and the way to its page. The functions may capture the test's locals by
// reference, so a case is valid only inside the test that builds it.
struct DialogCase {
    const char* name;
    const char* templateName;
    // Opens the dialog, modal, with the script already given.
    std::function<void()> open;
    // The script of a dialog the case's dialog is opened from, which comes first.
    std::function<void()> scriptBefore;
    int helpButton;         // 0: the dialog has none
    // The script ends with this button; the dialog is modal, and open() returns only once it is
    // closed.
    int closeButton;
    const char* page;       // the page of a dialog without a Help button
};

class HelpPages : public test::DialogTest {};

TEST_F(HelpPages, EachDialogsPageNamesTheCaptionItsTitleBarShows) {
    // The slot is kept for the service targets case, which marks this host.
    const int target = addHost("HOST-A");
    addHost("HOST-B");
    const CalendarDate april{1996, 4, 1, 1};
    const PeriodTotals totals{};
    char path[kPathBufferSize] = "/home/user/phone.txt";
    static PlanComparison comparison;
    static PlanTexts texts;
    // The figures come first and the texts are made from them; the plan comparison case only shows
    // the two.
    comparePlans(totals, PeriodForecast{}, april, 0, state::hostTable, state::hostTallies, nullptr,
                 comparison);
    planTexts(comparison, totals, april, 1, state::hostTable, nullptr, texts);
    const DialogCase cases[] = {
        {"log path", "SetPathDlgBox",
         [&] {
             registerLogPathDialog();
             askForLogPath(nullptr, "", path, sizeof path);
         },
         {}, IDC_PATH_HELP, IDC_PATH_CANCEL, nullptr},
        {"new host", "RegAreaDlgBox",
         [&] {
             addHost("NEW-HOST");
             showRegistrationDialog(nullptr);
             // Takes the added host off by lowering the count, so the later cases again see just
             // HOST-A and HOST-B.
             --state::hostTable.NumofNet;
         },
         {}, IDC_REG_HELP, IDC_REG_CANCEL, nullptr},
        {"host selection", kHostSelectionTemplate, [] { showHostSelectionDialog(nullptr); }, {},
         IDC_SEL_HELP, IDC_SEL_CANCEL, nullptr},
        {"per-host detail", "RankingDlgBox",
         [&] { showRankingDialog(nullptr, april, totals); }, {}, 0, IDC_RANK_OK, "ranking.html"},
        {"host settings", "SetAreaDlgBox", [] { showHostSettingsDialog(nullptr); }, {},
         IDC_AREA_HELP, IDC_AREA_CANCEL, nullptr},
        {"environment", "SetEnvDlgBox", [] { showEnvironmentDialog(nullptr); }, {}, IDC_ENV_HELP,
         IDC_ENV_CANCEL, nullptr},
        {"discount service", "ServiceDlgBox", [] { showDiscountServiceDialog(nullptr); }, {},
         IDC_SERV_HELP, IDC_SERV_CANCEL, nullptr},
        // The target hosts come up from the discount service's dialog, in the selection's
        // template with a caption of their own.
        {"service targets", kHostSelectionTemplate,
         [&] {
             // Service 9 uses target hosts, which enables the button that leads to this dialog.
             // The service and the mark stay set for the cases after this one.
             state::settings.Service = 9;
             state::hostTable.hosts[target].discountTarget = 1;
             showDiscountServiceDialog(nullptr);
         },
         [&] { ui.whenDialog("ServiceDlgBox").click(IDC_SERV_TARGETS).click(IDC_SERV_CANCEL); },
         IDC_SEL_HELP, IDC_SEL_CANCEL, nullptr},
        {"about", "AboutDlgBox", [] { showAboutDialog(nullptr); }, {}, 0, platform::IDOK, "about.html"},
        {"month", "MonthDlgBox",
         [&] {
             CalendarDate chosen{};
             showMonthDialog(nullptr, april, april, 1990, chosen);
         },
         {}, IDC_MONTH_HELP, IDC_MONTH_CANCEL, nullptr},
        {"call list", "CallListDlgBox",
         [&] { showCallListDialog(nullptr, CalendarDate{1996, 4, 10, 1}, 0, -1); }, {},
         IDC_CALLS_HELP, IDC_CALLS_OK, nullptr},
        {"budget", "BudgetDlgBox", [] { showBudgetDialog(nullptr); }, {}, IDC_BUDGET_HELP,
         IDC_BUDGET_CANCEL, nullptr},
        {"plan comparison", kPlanComparisonTemplate,
         [&] { showPlanComparisonDialog(nullptr, comparison, texts); }, {}, IDC_PLAN_HELP,
         IDC_PLAN_OK, nullptr},
    };
    // Read once, as the cases share one index.
    const std::map<std::string, std::string> pages = keywordPages();
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One front end serves all the cases and its list of help calls keeps growing, so each
        // case looks at the growth and expectHelp, which wants exactly one call, would not do.
        const std::size_t helpCallsBefore = ui.helpCalls().size();
        std::string caption;
        // Queued first because this dialog opens first; the case's own dialog comes up from it.
        if (c.scriptBefore) c.scriptBefore();
        auto& script = ui.whenDialog(c.templateName).then([&](HWND d) {
            // Runs while c.open() shows the dialog, so the local it fills is still alive. The
            // title is turned from Shift-JIS into UTF-8 to match the text of the pages.
            caption = HeadlessFrontEnd::utf8(test::DialogTest::caption(d));
        });
        // Help is clicked before the closing button, while the dialog is still up.
        if (c.helpButton != 0) script.click(c.helpButton);
        script.click(c.closeButton);
        c.open();
        // Still empty when the dialog never opened under this template name. The assertion leaves
        // the whole test, so the cases after it are not played.
        ASSERT_FALSE(caption.empty());

        std::string page = c.page ? c.page : "";
        if (c.helpButton != 0) {
            // Exactly one new call, so back() below is the call of this case's Help button and not
            // one from an earlier case.
            ASSERT_EQ(ui.helpCalls().size(), helpCallsBefore + 1);
            // The recorded keyword is in Shift-JIS and the index in UTF-8, so it is converted
            // before the lookup.
            const auto found = pages.find(HeadlessFrontEnd::utf8(ui.helpCalls().back().keyword));
            ASSERT_NE(found, pages.end()) << "no page for the keyword of its Help button";
            page = found->second;
        }
        const std::string text = fileText(fs::path(NUVO_HELP_SOURCE) / page);
        // The brackets are part of the search, so the whole caption has to match: a page that
        // names only 「動作環境の設定」 would not pass for the caption 動作環境. A page that fails here does
        // not stop the remaining cases.
        EXPECT_NE(text.find("「" + caption + "」"), std::string::npos)
            << page << " does not name the caption 「" << caption << "」";
    }
}

}  // namespace
}  // namespace nuvo
