#include "views/push_buttons.h"

#include "platform/sjis.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace nuvo {

using namespace platform;

namespace {

struct ButtonRow {
    int id;
    SjisText text;
    int x, y, width, height;
};

// In the order of creation; the mode buttons stand at x = 24 + 79 * mode.
const ButtonRow kButtons[kPushButtonCount] = {
    {kButtonCallCharges, SjisText(u8"通話料金"), 24, 291, 76, 30},
    {kButtonAccessCharges, SjisText(u8"課金情報"), 103, 291, 76, 30},
    {kButtonConnectTime, SjisText(u8"接続時間"), 182, 291, 76, 30},
    {kButtonConnectCount, SjisText(u8"接続回数"), 261, 291, 76, 30},
    {kButtonPreviousPeriod, SjisText(u8"前月 <<"), 351, 256, 83, 30},
    {kButtonNextPeriod, SjisText(u8">> 次月"), 437, 256, 83, 30},
    {kButtonHostSelection, SjisText(u8"集計ﾎｽﾄの選択..."), 351, 15, 169, 25},
    {kButtonHostDetail, SjisText(u8"ﾎｽﾄ別詳細..."), 351, 291, 169, 30},
};

}  // namespace

int createPushButtons(HWND window, const FontSet& fonts) {
    const bool largeFont =
        HIWORD(static_cast<DWORD>(GetDialogBaseUnits())) > kLargeDialogFontHeight;
    for (const ButtonRow& row : kButtons) {
        HWND button = CreateWindow("BUTTON", row.text.view(),
                                   WS_CHILD | WS_VISIBLE | WS_GROUP | BS_PUSHBUTTON, row.x, row.y,
                                   row.width, row.height, window, row.id, nullptr, nullptr);
        if (largeFont) {
            PostMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.buttonFont),
                        MAKELPARAM(TRUE, 0));
        }
        ShowWindow(button, SW_SHOW);
    }
    return 1;
}

}  // namespace nuvo
