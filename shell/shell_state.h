// What the shell owns for the life of the main window, in one place: the handles, the dates of
// the displayed period, the menu, the drawing surface and fonts, and the period totals. The
// entry creates one and every handler of the main window works on it by reference.
#pragma once

#include <cstdint>

#include "core/period_series.h"
#include "platform/types.h"
#include "records/records.h"
#include "views/fonts.h"

namespace nuvo {

struct ShellState {
    platform::HINSTANCE instance = nullptr;
    platform::HWND main = nullptr;
    int windowWidth = 0;  // the outer size, worked out once before the window is created
    int windowHeight = 0;
    CalendarDate today{};  // read once at start-up, never refreshed
    CalendarDate periodStart{};  // first day of the displayed period
    std::int16_t MonthOffset = 0;  // periods the displayed one lies before the current one
    platform::HMENU menu = nullptr;
    platform::HDC surface = nullptr;  // the off-screen bitmap's drawing surface
    platform::HBITMAP bitmap = nullptr;
    FontSet fonts{};
    PeriodTotals totals{};
    // The year view shows the last twelve periods ending with the displayed one in place of
    // the daily graph and its panel; not kept from run to run.
    bool yearView = false;
    PeriodSeries series{};
    bool hostBlocksAllocated = false;
    // A start-up failure has told the user already; the entry adds no message of its own.
    bool failureShown = false;
    // The shown figures changed; the budget share and its warning follow once the command that
    // changed them has drawn everything (shell/budget_notice.h).
    bool budgetDue = false;
    // The log changed while a dialog or box was open; it is followed once they are closed.
    bool logChangePending = false;
    // Nobody attends the run (entry.h): what only a person justifies is not written.
    bool unattended = false;
};

}  // namespace nuvo
