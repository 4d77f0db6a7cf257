// The commands of the main window: stepping between periods within the limits, the double
// click, the view modes from menu, button and shortcut, help and the log path.
#include "dialogs/month_dialog.h"
#include "tests/shell/shell_fixture.h"
#include "views/regions.h"
#include "views/year_graph.h"

namespace nuvo::test {
namespace {

using namespace platform;

// Both bits together, since a menu item can be disabled without being greyed. Masking with the
// pair and comparing with 0 proves the item open; comparing with MF_DISABLED proves it disabled
// but not grey.
constexpr UINT kGreyedOrDisabled = MF_GRAYED | MF_DISABLED;

// The chain on ui only queues steps. They are carried out in order inside run(), so the
// expectations in the lambdas are checked while the program is running, not where they are
// written.
TEST_F(ShellRun, TwelvePeriodsBackAndForthReturnToTheCurrentOneWithTheAccessMonth) {
    // Start day 25 lies after today's 20th, so the current period began in April while the access
    // month is May. The two stay one month apart on every step, and a mix-up of the two shows.
    writeSettings({{"BillStart", "1"}, {"StartDay", "25"}});
    // The 1990 line is older than the twelfth period back, so the end of the log does not close
    // the way during the loop.
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 5, 3));
    // 1996-05-20 lies in the period that began on 1996-04-25.
    for (int i = 1; i <= 12; ++i) {
        // i is captured by value: the lambda runs inside run(), when the loop variable no longer
        // exists.
        ui.chooseMenu(IDM_PREVIOUS_PERIOD).then([&, i] {
            EXPECT_EQ(shell().MonthOffset, i);
            // Months counted from year 0 let division and remainder cross the turn of the year.
            // For i = 4: 23955 - 4 = 23951, which is year 1995, remainder 11, so December 1995.
            const int months = 1996 * 12 + 3 - i;  // April 1996 is month index 3
            EXPECT_EQ(shell().periodStart.year, months / 12) << i;
            EXPECT_EQ(shell().periodStart.month, months % 12 + 1) << i;
            EXPECT_EQ(shell().periodStart.day, 25);
            EXPECT_EQ(shell().periodStart.isCurrent, 0);
            // For i = 4 this is 23956 - 4 = 23952, January 1996, while the period began in
            // December 1995: year and month of the access charges are kept apart from those of the
            // period.
            const int access = 1996 * 12 + 4 - i;  // the access month is today's, moved back
            EXPECT_EQ(shell().totals.calendar.accessYear, access / 12) << i;
            EXPECT_EQ(shell().totals.calendar.accessMonth, access % 12 + 1) << i;
            EXPECT_TRUE(buttonEnabled(221));
            EXPECT_EQ(item(IDM_NEXT_PERIOD) & kGreyedOrDisabled, 0u);
            EXPECT_EQ(item(IDM_CURRENT_PERIOD) & kGreyedOrDisabled, 0u);
        });
    }
    // Twelve clicks undo the twelve steps; the offset expected after the first is 11, after the
    // last 0. Button 221 must stay enabled until that last click.
    for (int i = 11; i >= 0; --i) {
        ui.clickButton(221).then([&, i] {
            EXPECT_EQ(shell().MonthOffset, i);
            EXPECT_EQ(GetFocus(), main());  // the button gave the keyboard back
        });
    }
    // Back at offset 0 the start must be 1996-04-25 again and be marked current, and the ways
    // forward must have closed with it.
    ui.then([&] {
        EXPECT_EQ(shell().periodStart.year, 1996);
        EXPECT_EQ(shell().periodStart.month, 4);
        EXPECT_EQ(shell().periodStart.isCurrent, 1);
        EXPECT_EQ(shell().totals.calendar.accessYear, 1996);
        EXPECT_EQ(shell().totals.calendar.accessMonth, 5);
        EXPECT_FALSE(buttonEnabled(221));
        EXPECT_EQ(item(IDM_NEXT_PERIOD) & MF_GRAYED, MF_GRAYED);
        EXPECT_EQ(item(IDM_CURRENT_PERIOD) & MF_GRAYED, MF_GRAYED);
    });
    // Here the queued steps take place. What the lambdas capture by reference must still be alive
    // at this call.
    EXPECT_EQ(run(), 0);
}

TEST_F(ShellRun, StepsBackStopAfterDecember1989AndComeBackInJanuary1990) {
    ::setenv("NUVO_TODAY", "1990-02-10", 1);
    // No start day is given, and the checks below rest on the period of February 10 beginning in
    // February: one step back is January, two are December 1989.
    writeSettings();
    // The 1985 line keeps older data in the log, so what stops the steps here is the date limit
    // and not the end of the log.
    writeLog(logLine("HOST-A", 1985, 1, 1) + logLine("HOST-A", 1990, 2, 3));
    // Ctrl+S is the shortcut of the previous period and Ctrl+D that of the next one.
    ui.pressKey('S', ModControl)
        .then([&] {
            EXPECT_EQ(shell().periodStart.month, 1);
            EXPECT_TRUE(buttonEnabled(220));  // January 1990: one more step is allowed
        })
        .pressKey('S', ModControl)
        .then([&] {
            // December 1989 itself is still shown; only the step beyond it is refused, by the
            // button as well as by the menu item.
            EXPECT_EQ(shell().periodStart.year, 1989);
            EXPECT_EQ(shell().periodStart.month, 12);
            EXPECT_FALSE(buttonEnabled(220));
            EXPECT_EQ(item(IDM_PREVIOUS_PERIOD) & MF_GRAYED, MF_GRAYED);
        })
        .pressKey('S', ModControl)  // swallowed: the item is greyed
        .then([&] { EXPECT_EQ(shell().MonthOffset, 2); })
        .pressKey('D', ModControl)
        .then([&] {
            // One step forward to January 1990 must open both the button and the menu item again,
            // so the limit is worked out anew for each period shown.
            EXPECT_EQ(shell().periodStart.year, 1990);
            EXPECT_TRUE(buttonEnabled(220));
            EXPECT_EQ(item(IDM_PREVIOUS_PERIOD) & kGreyedOrDisabled, 0u);
        });
    EXPECT_EQ(run(), 0);
}

// The way back closes at the period that holds the log's first line, and opens again after 次月.
TEST_F(ShellRun, StepsBackStopAtTheOldestPeriodTheLogHolds) {
    writeSettings();
    // From May, one step reaches April, which has no call of its own but still has March before
    // it. The second step reaches March, where the first line lies.
    writeLog(logLine("HOST-A", 1996, 3, 10) + logLine("HOST-A", 1996, 5, 3));
    ui.chooseMenu(IDM_PREVIOUS_PERIOD)
        .then([&] {
            EXPECT_EQ(shell().periodStart.month, 4);
            EXPECT_TRUE(buttonEnabled(220));
            EXPECT_EQ(item(IDM_PREVIOUS_PERIOD) & kGreyedOrDisabled, 0u);
        })
        .clickButton(220)
        .then([&] {
            EXPECT_EQ(shell().periodStart.month, 3);
            // noOlderData is a global of the program: 1 once the log has nothing before the period
            // shown. The button and the menu item are expected to follow it.
            EXPECT_EQ(noOlderData, 1);
            EXPECT_FALSE(buttonEnabled(220));
            EXPECT_EQ(item(IDM_PREVIOUS_PERIOD) & MF_GRAYED, MF_GRAYED);
        })
        .pressKey('S', ModControl)  // swallowed: the item is greyed
        .clickButton(220)           // refused: disabled
        .then([&] { EXPECT_EQ(shell().MonthOffset, 2); })
        .chooseMenu(IDM_NEXT_PERIOD)
        .then([&] {
            EXPECT_EQ(shell().periodStart.month, 4);
            EXPECT_TRUE(buttonEnabled(220));
            EXPECT_EQ(item(IDM_PREVIOUS_PERIOD) & kGreyedOrDisabled, 0u);
        });
    EXPECT_EQ(run(), 0);
    // Only the click on the disabled button counts as refused. The shortcut of the greyed item is
    // swallowed without an entry, so the count is 1 and not 2.
    EXPECT_EQ(ui.refusedActions().size(), 1u);
}

// With access charges by calendar month, 今月 takes the access month from today: also when the
// period began in the month before, on a start day after today's.
TEST_F(ShellRun, TheCurrentPeriodCommandTakesTheAccessMonthFromToday) {
    // The start day is text because it goes into the settings file as it stands.
    struct Case {
        const char* startDay;
        std::int16_t periodMonth;  // of the current period's first day
    };
    // Start day 1 gives a period from May 1, start day 25 one from April 25. The access month must
    // come out as May in both.
    for (const Case c : {Case{"1", 5}, Case{"25", 4}}) {
        SCOPED_TRACE(c.startDay);
        // Each round starts the program again in the same process, so window state and settings
        // left by the round before are reset first, and the front end is set again after that
        // reset.
        platform::resetUiState();
        platform::setFrontEnd(&ui);
        state::settings = Settings{};
        writeSettings({{"BillStart", "1"}, {"StartDay", c.startDay}});
        writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 5, 3));
        // Two steps back from May make the access month March for both start days, because it is
        // counted from today and not from the start of the period.
        ui.chooseMenu(IDM_PREVIOUS_PERIOD)
            .chooseMenu(IDM_PREVIOUS_PERIOD)
            .then([&] { EXPECT_EQ(shell().totals.calendar.accessMonth, 3); })
            .chooseMenu(IDM_CURRENT_PERIOD)
            .then([&] {
                EXPECT_EQ(shell().MonthOffset, 0);
                EXPECT_EQ(shell().periodStart.isCurrent, 1);
                EXPECT_EQ(shell().periodStart.month, c.periodMonth);
                EXPECT_EQ(shell().totals.calendar.accessYear, 1996);
                EXPECT_EQ(shell().totals.calendar.accessMonth, 5);
                EXPECT_FALSE(buttonEnabled(221));
            });
        EXPECT_EQ(run(), 0);
        // Read inside the loop, while the trace still names the start day, then cleared so that a
        // failure of the first round is not reported again in the second.
        EXPECT_EQ(ui.failureReport(), "");
        ui.clearFailures();
    }
}

TEST_F(ShellRun, WithNothingOlderInTheLogThePreviousPeriodCannotBeChosen) {
    writeSettings();
    writeLog(logLine("HOST-A", 1996, 5, 3));
    // The first step already sees the result of the pass made at start: the only call lies in the
    // current period, so the way back is closed before a command is given.
    ui.then([&] {
          EXPECT_EQ(noOlderData, 1);
          EXPECT_FALSE(buttonEnabled(220));
          EXPECT_EQ(item(IDM_PREVIOUS_PERIOD) & MF_GRAYED, MF_GRAYED);
      })
        .pressKey('S', ModControl)
        .clickButton(220)  // refused: disabled
        .then([&] { EXPECT_EQ(shell().MonthOffset, 0); });
    EXPECT_EQ(run(), 0);
    // The one entry is the click on button 220; the shortcut before it leaves none.
    EXPECT_EQ(ui.refusedActions().size(), 1u);
}

TEST_F(ShellRun, ShortcutsOfGreyedItemsDoNothingAtTheCurrentPeriod) {
    writeSettings();
    writeLog(logLine("HOST-A", 1990, 1, 1));
    ui.clearScreenUpdates();
    // Ctrl+D and Ctrl+X belong to the next period and the current period, both greyed while the
    // offset is 0. An accepted Ctrl+D would show as a changed offset.
    ui.pressKey('D', ModControl).pressKey('X', ModControl).then([&] {
        EXPECT_EQ(shell().MonthOffset, 0);
        EXPECT_EQ(shell().periodStart.isCurrent, 1);
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(ShellRun, ADoubleClickReturnsToTheCurrentPeriodExceptOnThePreviousButton) {
    writeSettings();
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 5, 3));
    // The point 100, 100 is away from the button. The first double click finds offset 0 and must
    // leave it; the one after two steps back must bring it from 2 to 0 in a single move.
    ui.doubleClickAt(100, 100)  // at the current period: nothing
        .then([&] { EXPECT_EQ(shell().MonthOffset, 0); })
        .chooseMenu(IDM_PREVIOUS_PERIOD)
        .chooseMenu(IDM_PREVIOUS_PERIOD)
        .then([&] { EXPECT_EQ(shell().MonthOffset, 2); })
        .doubleClickAt(434, 270)  // just right of the 前月 button: back, without the notice
        .then([&] {
            EXPECT_EQ(shell().MonthOffset, 0);
            EXPECT_EQ(shell().periodStart.month, 5);
            EXPECT_FALSE(buttonEnabled(221));
        });
    EXPECT_EQ(run(), 0);
    // The return notice belongs to a changed log path; going back by double click must not bring
    // it up.
    EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(ShellRun, ADoubleClickOnTheDisabledPreviousButtonDoesNotReturn) {
    ::setenv("NUVO_TODAY", "1990-01-10", 1);
    writeSettings();
    writeLog(logLine("HOST-A", 1985, 1, 1));
    // One step from January 1990 reaches December 1989, where the button is disabled. Windows
    // passes mouse input over a disabled child to its parent, so the main window gets this double
    // click and has to leave out the button's area itself. The point 390, 270 is on the button,
    // while 434, 270 in the test before is just beside it.
    ui.chooseMenu(IDM_PREVIOUS_PERIOD)
        .then([&] { EXPECT_FALSE(buttonEnabled(220)); })
        .doubleClickAt(390, 270)
        .then([&] { EXPECT_EQ(shell().MonthOffset, 1); });
    EXPECT_EQ(run(), 0);
}

TEST_F(ShellRun, EveryViewModeFromMenuButtonAndShortcutMovesTheCheckAndTheLamp) {
    writeSettings();
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 5, 3));
    // how names the step in a failure message, act queues the input, and mode is what must be
    // active afterwards.
    struct Step {
        const char* how;
        std::function<void()> act;
        ViewMode mode;
    };
    // Each mode is reached twice, by different means, and each step asks for another mode than the
    // step before. That matters because choosing the active mode again redraws nothing.
    const Step steps[] = {
        {"menu 126", [&] { ui.chooseMenu(IDM_ACCESS_CHARGES); }, ViewMode::AccessCharges},
        {"button 227", [&] { ui.clickButton(227); }, ViewMode::ConnectTime},
        {"Ctrl+R", [&] { ui.pressKey('R', ModControl); }, ViewMode::ConnectCount},
        {"Ctrl+Q", [&] { ui.pressKey('Q', ModControl); }, ViewMode::CallCharges},
        {"button 226", [&] { ui.clickButton(226); }, ViewMode::AccessCharges},
        {"menu 128", [&] { ui.chooseMenu(IDM_CONNECT_COUNT); }, ViewMode::ConnectCount},
        {"Ctrl+E", [&] { ui.pressKey('E', ModControl); }, ViewMode::ConnectTime},
        {"button 225", [&] { ui.clickButton(225); }, ViewMode::CallCharges},
    };
    for (const Step& s : steps) {
        s.act();
        // Capturing s by reference works because it refers to an element of steps, and that array
        // lives until after run().
        ui.then([&] {
            EXPECT_EQ(state::settings.viewMode, s.mode) << s.how;
            // The number of the mode serves as offset from IDM_CALL_CHARGES and as index of the
            // lamp, so the enumerators, the menu ids and the lamps must keep the same order from 0
            // to 3.
            const int lit = static_cast<int>(s.mode);
            for (int m = 0; m < 4; ++m) {
                EXPECT_EQ(item(IDM_CALL_CHARGES + UINT(m)) & MF_CHECKED,
                          m == lit ? MF_CHECKED : 0u)
                    << s.how << " item " << m;
                // The lamps stand 79 pixels apart and are sampled one pixel inside: for m = 1 at x
                // = 29 + 79 + 1 = 109. Comparing with m == lit also proves the other three dark.
                EXPECT_EQ(pixel(29 + 79 * m + 1, 282) == RGB(0, 255, 255), m == lit)
                    << s.how << " lamp " << m;
            }
        });
    }
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(stored(kEnvSection, "GraphMode"), "0");  // the current mode is never written
}

TEST_F(ShellRun, TheActiveViewModeChosenAgainRedrawsNothing) {
    // GraphMode 1 starts the program in AccessCharges, the mode that the next three inputs choose
    // again.
    writeSettings({{"GraphMode", "1"}});
    writeLog(logLine("HOST-A", 1996, 5, 3));
    // The updates of the first drawing are dropped once the window is up, so the empty list below
    // speaks only of the three repeated choices. The change to another mode at the end proves that
    // updates are being recorded at all.
    ui.then([&] { ui.clearScreenUpdates(); })
        .chooseMenu(IDM_ACCESS_CHARGES)
        .clickButton(226)
        .pressKey('W', ModControl)
        .then([&] { EXPECT_TRUE(ui.screenUpdates().empty()); })
        .chooseMenu(IDM_CALL_CHARGES)
        .then([&] { EXPECT_FALSE(ui.screenUpdates().empty()); });
    EXPECT_EQ(run(), 0);
}

TEST_F(ShellRun, TheHelpCommandsOpenTheContentsTheSearchAndHelpOnHelp) {
    writeSettings();
    writeLog("");
    ui.chooseMenu(IDM_HELP_CONTENTS).chooseMenu(IDM_HELP_SEARCH).chooseMenu(IDM_HELP_ON_HELP);
    EXPECT_EQ(run(), 0);
    // ASSERT and not EXPECT: with fewer calls the indexing below would read past the end.
    ASSERT_EQ(ui.helpCalls().size(), 3u);
    EXPECT_EQ(ui.helpCalls()[0].file, "/opt/nuvo/nuvo.HLP");
    EXPECT_EQ(ui.helpCalls()[0].command, HELP_CONTENTS);
    EXPECT_EQ(ui.helpCalls()[1].file, "/opt/nuvo/nuvo.HLP");
    EXPECT_EQ(ui.helpCalls()[1].command, HELP_PARTIALKEY);
    EXPECT_EQ(ui.helpCalls()[1].keyword, "");
    // Help on help opens the help file of Windows itself, so no program folder stands before the
    // name.
    EXPECT_EQ(ui.helpCalls()[2].file, "winhelp.hlp");
    EXPECT_EQ(ui.helpCalls()[2].command, HELP_HELPONHELP);
}

TEST_F(ShellRun, ANewLogPathGivesTheReturnNoticeSavesThePathAndShowsTheCurrentPeriod) {
    writeSettings();
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 5, 3));
    // The new log has a May call only, so after the change nothing older than the current period
    // is left.
    writeLog(logLine("HOST-B", 1996, 5, 4), "new.txt");
    const std::string newPath = logPath("new.txt");
    // Two dialog scripts are queued but the menu command is chosen once: after the rejected path
    // the command has to open the dialog again by itself. Field 300 takes the path and 301
    // confirms it.
    ui.whenDialog("SetPathDlgBox")
        .type(300, std::u8string(newPath.begin(), newPath.end()) + u8".missing")
        .click(301);
    ui.answerMessageBox(IDOK)
        .expectText(u8"パス名が不正です。\nもう一度指定しなおして下さい。")
        .expectIcon(MB_ICONEXCLAMATION);
    ui.whenDialog("SetPathDlgBox").type(300, std::u8string(newPath.begin(), newPath.end())).click(301);
    ui.answerMessageBox(IDOK)
        .expectText(u8"今月の表示に戻って再計算します。")
        .expectIcon(MB_ICONASTERISK);
    // One step back comes first, so that the return shows as the offset going from 1 to 0.
    ui.chooseMenu(IDM_PREVIOUS_PERIOD).chooseMenu(IDM_LOG_PATH).then([&] {
        EXPECT_EQ(shell().MonthOffset, 0);
        EXPECT_EQ(shell().periodStart.isCurrent, 1);
        EXPECT_STREQ(state::settings.PhoneTxt, newPath.c_str());
        // The new log holds nothing older: 前月 cannot be chosen but is not greyed.
        EXPECT_FALSE(buttonEnabled(220));
        // The mask holds both bits, so the check fails if the item is greyed as well as if it is
        // open.
        EXPECT_EQ(item(IDM_PREVIOUS_PERIOD) & kGreyedOrDisabled, MF_DISABLED);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), newPath);
    // The rejected path comes before the return notice, so its exclamation sound must be the first
    // one.
    EXPECT_EQ(ui.beeps().front(), MB_ICONEXCLAMATION);
}

// A new log brings back the current period with today's access month, also when the period
// began in the month before.
TEST_F(ShellRun, ANewLogPathTakesTheAccessMonthFromToday) {
    writeSettings({{"BillStart", "1"}, {"StartDay", "25"}});
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 5, 3));
    // The new log also reaches back to 1990, so the two logs differ in the May call and its host
    // but not in how far back the steps can go.
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-B", 1996, 5, 4), "new.txt");
    const std::string newPath = logPath("new.txt");
    ui.whenDialog("SetPathDlgBox").type(300, std::u8string(newPath.begin(), newPath.end())).click(301);
    ui.answerMessageBox(IDOK).expectText(u8"今月の表示に戻って再計算します。");
    // The step back moves the access month to April. Keeping that value, or taking the month of
    // the period start, would both give 4 after the change; only today's date gives 5.
    ui.chooseMenu(IDM_PREVIOUS_PERIOD)
        .then([&] { EXPECT_EQ(shell().totals.calendar.accessMonth, 4); })
        .chooseMenu(IDM_LOG_PATH)
        .then([&] {
            EXPECT_EQ(shell().MonthOffset, 0);
            EXPECT_EQ(shell().periodStart.month, 4);  // from 1996-04-25
            EXPECT_EQ(shell().totals.calendar.accessYear, 1996);
            EXPECT_EQ(shell().totals.calendar.accessMonth, 5);
        });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), newPath);
}

TEST_F(ShellRun, TheSameLogPathInOtherLetterCaseOrACancelChangesNothing) {
    writeSettings();
    writeLog(logLine("HOST-A", 1990, 1, 1));
    // A file is written under the upper-case name too, so the path typed below exists and only the
    // comparison of the names decides.
    writeLog(logLine("HOST-A", 1990, 1, 1), "PHONE.TXT");
    const std::string same = logPath("PHONE.TXT");
    // The first opening confirms the same path in capitals, the second is left with 303, the
    // cancel button. Each of the two menu choices below uses up one of them.
    ui.whenDialog("SetPathDlgBox").type(300, std::u8string(same.begin(), same.end())).click(301);
    ui.whenDialog("SetPathDlgBox").click(303);
    ui.chooseMenu(IDM_PREVIOUS_PERIOD).chooseMenu(IDM_LOG_PATH).chooseMenu(IDM_LOG_PATH).then([&] {
        EXPECT_EQ(shell().MonthOffset, 1);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.messageBoxes().empty());
    // The spelling already stored stays; the capitals typed in the dialog are not taken over.
    EXPECT_EQ(stored(kEnvSection, "PhoneTxt"), logPath());
}

TEST_F(ShellRun, TheYearViewShowsTheTwelvePeriodsEndingWithTheDisplayedOneUntilItIsChosenAgain) {
    writeSettings();
    std::string log;
    // One call in each month from January to May 1996 gives five periods with data and leaves the
    // seven before them without.
    for (int month = 1; month <= 5; ++month) log += logLine("HOST-A", 1996, month, 3);
    writeLog(log);
    // Whether a pixel of the graph region has this colour.
    auto shows = [&](COLORREF colour) {
        // Scans the region pixel by pixel and stops at the first match; right and bottom are
        // exclusive, as in a Windows RECT. A false result means that the whole region was
        // searched.
        for (int y = kGraphRect.top; y < kGraphRect.bottom; ++y)
            for (int x = kGraphRect.left; x < kGraphRect.right; ++x)
                if (pixel(x, y) == colour) return true;
        return false;
    };
    ui.then([&] { EXPECT_FALSE(shows(kYearChargeColour)); })
        .pressKey('Y', ModControl)
        .then([&] {
            EXPECT_TRUE(shell().yearView);
            EXPECT_EQ(item(IDM_YEAR_VIEW) & MF_CHECKED, MF_CHECKED);
            EXPECT_TRUE(shows(kYearChargeColour));
            EXPECT_TRUE(shows(kYearNoDataColour));  // 1995: before the log
            // The slots run from oldest to newest with the displayed period last. With May 1996 in
            // slot 11, slot 0 is eleven months earlier, June 1995, and the turn of the year falls
            // between slots 6 and 7.
            const PeriodSeries& s = shell().series;
            // ASSERT leaves only this lambda; the queued steps after it still run.
            ASSERT_EQ(s.count, 12);
            EXPECT_EQ(s.periodStart[11].month, 5);
            EXPECT_EQ(s.periodStart[11].isCurrent, 1);
            EXPECT_EQ(s.periodStart[0].year, 1995);
            EXPECT_EQ(s.periodStart[0].month, 6);
            EXPECT_EQ(s.noData[6], 1);   // December 1995
            EXPECT_EQ(s.noData[7], 0);   // January 1996
            // The last slot and the panel describe the same period, so their counts must agree.
            EXPECT_EQ(s.totals[11].countTotal, shell().totals.countTotal);
        })
        .chooseMenu(IDM_PREVIOUS_PERIOD)
        .then([&] {
            EXPECT_TRUE(shell().yearView);
            // The twelve periods move with the navigation: after one step back the last slot holds
            // April, no longer the current period.
            EXPECT_EQ(shell().series.periodStart[11].month, 4);
            EXPECT_EQ(shell().series.periodStart[11].isCurrent, 0);
        })
        .clickButton(226)  // 課金情報: the panel's figures; the year stays
        .then([&] {
            EXPECT_EQ(state::settings.viewMode, ViewMode::AccessCharges);
            EXPECT_TRUE(shell().yearView);
            EXPECT_TRUE(shows(kYearChargeColour));
        })
        .chooseMenu(IDM_YEAR_VIEW)
        .then([&] {
            EXPECT_FALSE(shell().yearView);
            EXPECT_EQ(item(IDM_YEAR_VIEW) & MF_CHECKED, 0u);
            EXPECT_FALSE(shows(kYearChargeColour));
        });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(stored(kEnvSection, "GraphMode"), "0");  // nothing of the view is written
}

}  // namespace
}  // namespace nuvo::test

namespace nuvo::test {
namespace {

using namespace platform;

// Both parameters are sent as 0, so this suits plain queries such as CB_GETCOUNT and CB_GETCURSEL,
// whose answers are a count and an index from 0.
LRESULT comboOf(HWND dialog, int id, UINT message) {
    return SendDlgItemMessage(dialog, id, message, 0, 0);
}

// The period picked in the month dialog is shown as the navigation shows one: the access
// month moves with it, 次月 and 今月 open, and 前月 follows the reading; picking the current
// period's month closes 次月 and 今月 again.
TEST_F(ShellRun, AMonthPickedInItsDialogIsShownWithTheAccessMonthAndTheNavigationState) {
    writeSettings({{"BillStart", "1"}, {"StartDay", "25"}});
    // The call of 1995-12-28 lies in the period from 1995-12-25, the one picked below, and is the
    // only call in it.
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1995, 12, 28) +
             logLine("HOST-A", 1996, 5, 3));
    // 1996-05-20: the current period began on 1996-04-25; the years run from 1990.
    ui.whenDialog("MonthDlgBox")
        .then([](HWND d) {
            // 1990 to 1996 makes seven entries, so index 6 is 1996 and index 5 is 1995. The months
            // of 1996 end with April because the current period began in that month; choosing 1995
            // must fill the list up to twelve.
            EXPECT_EQ(comboOf(d, IDC_MONTH_YEAR, CB_GETCOUNT), 7);
            EXPECT_EQ(comboOf(d, IDC_MONTH_YEAR, CB_GETCURSEL), 6);  // 1996, the shown period
            EXPECT_EQ(comboOf(d, IDC_MONTH_MONTH, CB_GETCOUNT), 4);  // up to April
            EXPECT_EQ(comboOf(d, IDC_MONTH_MONTH, CB_GETCURSEL), 3);
        })
        .choose(IDC_MONTH_YEAR, 5)
        .then([](HWND d) { EXPECT_EQ(comboOf(d, IDC_MONTH_MONTH, CB_GETCOUNT), 12); })
        .choose(IDC_MONTH_MONTH, 11)
        .click(IDC_MONTH_OK);
    ui.chooseMenu(IDM_CHOOSE_MONTH).then([&] {
        // From April 1996 back to December 1995 is four months, and the access month goes the same
        // four back from May, to January 1996.
        EXPECT_EQ(shell().MonthOffset, 4);
        EXPECT_EQ(shell().periodStart.year, 1995);
        EXPECT_EQ(shell().periodStart.month, 12);
        EXPECT_EQ(shell().periodStart.day, 25);
        EXPECT_EQ(shell().periodStart.isCurrent, 0);
        EXPECT_EQ(shell().totals.calendar.accessYear, 1996);  // today's month, 4 back
        EXPECT_EQ(shell().totals.calendar.accessMonth, 1);
        EXPECT_EQ(shell().totals.countTotal, 1);
        EXPECT_TRUE(buttonEnabled(221));
        EXPECT_EQ(item(IDM_NEXT_PERIOD) & kGreyedOrDisabled, 0u);
        EXPECT_EQ(item(IDM_CURRENT_PERIOD) & kGreyedOrDisabled, 0u);
        EXPECT_TRUE(buttonEnabled(220));
    });
    // 次月 steps on from the period picked.
    ui.chooseMenu(IDM_NEXT_PERIOD).then([&] {
        // The picked offset is the starting point of the next step: 4 becomes 3, the period of
        // January with the access month February.
        EXPECT_EQ(shell().MonthOffset, 3);
        EXPECT_EQ(shell().periodStart.month, 1);
        EXPECT_EQ(shell().totals.calendar.accessMonth, 2);
    });
    // The dialog opens on the period shown; the current period's month closes the way on.
    ui.whenDialog("MonthDlgBox")
        .then([](HWND d) {
            EXPECT_EQ(comboOf(d, IDC_MONTH_YEAR, CB_GETCURSEL), 6);
            EXPECT_EQ(comboOf(d, IDC_MONTH_MONTH, CB_GETCURSEL), 0);
        })
        .choose(IDC_MONTH_MONTH, 3)
        .click(IDC_MONTH_OK);
    ui.chooseMenu(IDM_CHOOSE_MONTH).then([&] {
        // Index 3 is April, the month in which the current period began, so this choice has to end
        // in the same state as the command for the current period.
        EXPECT_EQ(shell().MonthOffset, 0);
        EXPECT_EQ(shell().periodStart.isCurrent, 1);
        EXPECT_EQ(shell().periodStart.month, 4);
        EXPECT_EQ(shell().totals.calendar.accessMonth, 5);
        EXPECT_FALSE(buttonEnabled(221));
        EXPECT_EQ(item(IDM_NEXT_PERIOD) & MF_GRAYED, MF_GRAYED);
        EXPECT_EQ(item(IDM_CURRENT_PERIOD) & MF_GRAYED, MF_GRAYED);
    });
    // Cancel, and OK on the month shown, move nothing.
    ui.whenDialog("MonthDlgBox").choose(IDC_MONTH_YEAR, 0).click(IDC_MONTH_CANCEL);
    // The first dialog changes the year and is cancelled, the second is confirmed untouched; each
    // belongs to one of the two menu choices below.
    ui.whenDialog("MonthDlgBox").click(IDC_MONTH_OK);
    ui.chooseMenu(IDM_CHOOSE_MONTH).chooseMenu(IDM_CHOOSE_MONTH).then([&] {
        EXPECT_EQ(shell().MonthOffset, 0);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.messageBoxes().empty());  // the user chose: no return notice
}

// January 1990 is the oldest month offered; the log's oldest period closes 前月 as 今月 does.
TEST_F(ShellRun, TheMonthDialogReachesJanuary1990AndThePreviousPeriodFollowsTheLog) {
    writeSettings();
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 5, 3));
    // The year is chosen before the month, because the month list depends on it. Index 0 in both
    // lists is January 1990.
    ui.whenDialog("MonthDlgBox").choose(IDC_MONTH_YEAR, 0).choose(IDC_MONTH_MONTH, 0).click(IDC_MONTH_OK);
    ui.chooseMenu(IDM_CHOOSE_MONTH).then([&] {
        EXPECT_EQ(shell().periodStart.year, 1990);
        EXPECT_EQ(shell().periodStart.month, 1);
        // The first line of the log is of 1990-01-01, inside the period shown, so nothing older is
        // left.
        EXPECT_EQ(noOlderData, 1);
        EXPECT_FALSE(buttonEnabled(220));
        EXPECT_EQ(item(IDM_PREVIOUS_PERIOD) & MF_DISABLED, MF_DISABLED);
    });
    // After it a double-click brings the current period back, without the notice.
    ui.doubleClickAt(100, 100).then([&] {
        // Leaving January 1990 for the current period must also open the way back again.
        EXPECT_EQ(shell().MonthOffset, 0);
        EXPECT_TRUE(buttonEnabled(220));
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(ShellRun, TheNewestCallCommandShowsThePeriodOfTheLatestLine) {
    // With start day 10, a call belongs to the period of the month before if its day is below 10:
    // HOST-B's call of January 5 lies in the period from 1995-12-10.
    writeSettings({{"StartDay", "10"}});
    // Out of order: the latest date is not the last line. 1996-02-12 is in the period that
    // began on 1996-02-10; today, 1996-05-20, is in the one of 1996-05-10.
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 2, 12) +
             logLine("HOST-B", 1996, 1, 5) + logLine("HOST-A", 1996, 2, 30));
    ui.chooseMenu(IDM_NEWEST_PERIOD).then([&] {
        // From the period of May 10 to that of February 10 is three months.
        EXPECT_EQ(shell().MonthOffset, 3);
        EXPECT_EQ(shell().periodStart.month, 2);
        EXPECT_EQ(shell().periodStart.day, 10);
        EXPECT_TRUE(buttonEnabled(221));
        // Cleared within the step, after the move has been drawn, so that the next step sees only
        // what the repeated command draws.
        ui.clearScreenUpdates();
    });
    // Shown already: nothing moves.
    ui.chooseMenu(IDM_NEWEST_PERIOD).then([&] {
        EXPECT_EQ(shell().MonthOffset, 3);
        EXPECT_TRUE(ui.screenUpdates().empty());
    });
    // A line of today's period makes it the current one.
    ui.then([&] { writeLog(logLine("HOST-A", 1996, 2, 12) + logLine("HOST-A", 1996, 5, 19)); })
        .chooseMenu(IDM_NEWEST_PERIOD)
        .then([&] {
            // The log was rewritten while the program was running, so the command has to read it
            // afresh. May 19 lies in the period from May 10, hence offset 0.
            EXPECT_EQ(shell().MonthOffset, 0);
            EXPECT_EQ(shell().periodStart.isCurrent, 1);
            EXPECT_FALSE(buttonEnabled(221));
        });
    // A log without a call says so and stays.
    ui.then([&] { writeLog(""); });
    // The answer is queued before the command that brings up the message, so that it is ready when
    // the box opens.
    ui.answerMessageBox(IDOK)
        .expectText(u8"通話履歴ファイルに通話の記録がありません。")
        .expectIcon(MB_ICONASTERISK);
    ui.chooseMenu(IDM_NEWEST_PERIOD).then([&] { EXPECT_EQ(shell().MonthOffset, 0); });
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace nuvo::test
