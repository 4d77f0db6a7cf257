/*
 * Creates the main window's buttons from the kPushButtons table, with captions converted
 * beforehand, so a button's place, ID and text are changed in the table alone.
 */
#include "views/push_buttons.h"

#include <array>
#include <utility>

#include "platform/sjis.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace nuvo {

using namespace platform;

namespace {

template <std::size_t... Index>
std::array<SjisText, sizeof...(Index)> captionsOf(std::index_sequence<Index...>) {
    // The pack expansion constructs each element directly from its row, keeping caption i with
    // button i.
    return {SjisText(kPushButtons[Index].caption)...};
}

// The captions in code page 932, converted once.
const std::array<SjisText, kPushButtonCount> kCaptions =
    captionsOf(std::make_index_sequence<kPushButtonCount>{});

}  // namespace

int createPushButtons(HWND window, const FontSet& fonts) {
    // The high word of the dialog base units is the height of the system's dialog font.
    const bool largeFont =
        HIWORD(static_cast<DWORD>(GetDialogBaseUnits())) > kLargeDialogFontHeight;
    for (std::size_t i = 0; i < kPushButtons.size(); ++i) {
        const PushButton& row = kPushButtons[i];
        HWND button = CreateWindow("BUTTON", kCaptions[i].view(),
                                   WS_CHILD | WS_VISIBLE | WS_GROUP | BS_PUSHBUTTON, row.x, row.y,
                                   row.width, row.height, window, row.id, nullptr, nullptr);
        if (largeFont) {
            // The message is posted, so the button takes the font later, and it does not own it:
            // the font must outlive the button.
            PostMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.buttonFont),
                        MAKELPARAM(TRUE, 0));
        }
        ShowWindow(button, SW_SHOW);
    }
    return 1;
}

}  // namespace nuvo
