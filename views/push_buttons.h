// The eight push buttons of the main window. Each sends the main window the command of its
// ID, which is the ID of the matching menu command plus 100.
#pragma once

#include <array>
#include <string_view>

#include "platform/types.h"
#include "views/fonts.h"

namespace nuvo {

inline constexpr int kButtonCallCharges = 225;  // the mode buttons: 225 + ViewMode
inline constexpr int kButtonAccessCharges = 226;
inline constexpr int kButtonConnectTime = 227;
inline constexpr int kButtonConnectCount = 228;
inline constexpr int kButtonPreviousPeriod = 220;
inline constexpr int kButtonNextPeriod = 221;
inline constexpr int kButtonHostSelection = 222;
inline constexpr int kButtonHostDetail = 223;

inline constexpr int kPushButtonCount = 8;

// One button: its ID, its caption and where it stands (client pixels of the main window).
struct PushButton {
    int id;
    std::u8string_view caption;
    int x, y, width, height;

    constexpr platform::RECT rect() const noexcept { return {x, y, x + width, y + height}; }
};

// clang-format off
// In the order of creation; the mode buttons stand at x = 24 + 79 * mode.
inline constexpr std::array<PushButton, kPushButtonCount> kPushButtons = {{
    {kButtonCallCharges,    u8"通話料金",          24,  291, 76,  30},
    {kButtonAccessCharges,  u8"課金情報",          103, 291, 76,  30},
    {kButtonConnectTime,    u8"接続時間",          182, 291, 76,  30},
    {kButtonConnectCount,   u8"接続回数",          261, 291, 76,  30},
    {kButtonPreviousPeriod, u8"前月 <<",           351, 256, 83,  30},
    {kButtonNextPeriod,     u8">> 次月",           437, 256, 83,  30},
    {kButtonHostSelection,  u8"集計ﾎｽﾄの選択...", 351, 15,  169, 25},
    {kButtonHostDetail,     u8"ﾎｽﾄ別詳細...",     351, 291, 169, 30},
}};
// clang-format on

// The row of the button `id`; the first row for an ID that is no push button.
constexpr const PushButton& pushButton(int id) noexcept {
    for (const PushButton& button : kPushButtons)
        if (button.id == id) return button;
    return kPushButtons[0];
}

// The button font is used when the system's dialog font is taller than this.
inline constexpr int kLargeDialogFontHeight = 18;

// Creates the buttons of kPushButtons as visible children of `window`, in the order of the
// table, with `fonts.buttonFont` on systems with a large dialog font. Returns 1.
int createPushButtons(platform::HWND window, const FontSet& fonts);

}  // namespace nuvo
