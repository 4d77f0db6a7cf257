// The main window's resources: the menu NUVO_Menu, the accelerator table NUVO_ACCEL and the
// icon NUVO_ICON, as tables, and the command IDs they carry.
#pragma once

#include <span>

#include "platform/types.h"
#include "platform/ui/resources.h"

namespace nuvo {

// Menu commands. A push button sends the ID of its menu command plus 100.
enum MenuCommand : platform::UINT {
    IDM_LOG_PATH = 101,
    IDM_EXIT = 103,
    IDM_PREVIOUS_PERIOD = 120,
    IDM_NEXT_PERIOD = 121,
    IDM_HOST_SELECTION = 122,
    IDM_HOST_DETAIL = 123,
    IDM_CURRENT_PERIOD = 124,
    IDM_CALL_CHARGES = 125,  // the view modes: 125 + ViewMode
    IDM_ACCESS_CHARGES = 126,
    IDM_CONNECT_TIME = 127,
    IDM_CONNECT_COUNT = 128,
    IDM_YEAR_VIEW = 129,  // the last twelve periods in place of the daily graph
    IDM_ENVIRONMENT = 130,
    IDM_HOST_SETTINGS = 131,
    IDM_DISCOUNT_SERVICE = 132,
    IDM_PLAN_COMPARISON = 133,
    IDM_HELP_CONTENTS = 140,
    IDM_HELP_SEARCH = 141,
    IDM_HELP_ON_HELP = 142,
    IDM_ABOUT = 143,
    IDM_CHOOSE_MONTH = 150,  // the period of a month the user picks
    IDM_NEWEST_PERIOD = 151,  // the period of the log's newest line
    IDM_CALL_LIST = 152,
    IDM_BUDGET = 160,
};

inline constexpr platform::UINT kButtonCommandOffset = 100;

inline constexpr char kMainClassName[] = "NUVO";
inline constexpr char kMenuName[] = "NUVO_Menu";
inline constexpr char kAcceleratorsName[] = "NUVO_ACCEL";
inline constexpr char kIconName[] = "NUVO_ICON";

std::span<const platform::MenuEntry> mainMenuEntries() noexcept;
std::span<const platform::AcceleratorEntry> mainAcceleratorEntries() noexcept;

// Registers the menu, the accelerators, the icon and the templates of every dialog the shell
// opens. Done once by the entry before the window class is registered.
void registerShellResources();

}  // namespace nuvo
