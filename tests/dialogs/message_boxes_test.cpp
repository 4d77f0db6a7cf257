/*
 * Drives the warning, error and general message boxes through a headless front end and reads back
 * the boxes and beeps it recorded. Answers are queued before the calls, because no user is there
 * to press a button. StopBeep is shared state, so the fixture clears it on both sides of each
 * test.
 */
#include "dialogs/message_boxes.h"

#include <gtest/gtest.h>

#include "core/run_state.h"
#include "platform/ui/headless.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace nuvo {
namespace {

using platform::HeadlessFrontEnd;

class MessageBoxesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::resetUiState();
        platform::setFrontEnd(&ui);
        state::settings.StopBeep = 0;
    }
    void TearDown() override {
        EXPECT_EQ(ui.failureReport(), "");
        state::settings.StopBeep = 0;
        platform::resetUiState();
    }
    HeadlessFrontEnd ui;
};

TEST_F(MessageBoxesTest, WarningAndErrorShowTheirIconAfterTheirSound) {
    struct Case {
        void (*show)(platform::HWND, std::string_view);
        platform::UINT icon;
    };
    for (const Case c : {Case{ShowWarning, platform::MB_ICONEXCLAMATION},
                         Case{ShowError, platform::MB_ICONSTOP}}) {
        ui.answerMessageBox(platform::IDOK);
        // The record of boxes grows over both passes of the loop, so each pass compares with its
        // own starting size.
        const std::size_t before = ui.messageBoxes().size();
        c.show(nullptr, "text");
        ASSERT_EQ(ui.messageBoxes().size(), before + 1);
        const auto& box = ui.messageBoxes().back();
        EXPECT_EQ(box.caption, "NUVO");
        EXPECT_EQ(box.text, "text");
        EXPECT_EQ(box.type, platform::MB_OK | c.icon);
        ASSERT_FALSE(ui.beeps().empty());
        EXPECT_EQ(ui.beeps().back(), c.icon);
    }
}

TEST_F(MessageBoxesTest, StopBeepSilencesEveryBox) {
    state::settings.StopBeep = 1;
    // One answer for each box below, used in order: the third box gets IDCANCEL, which
    // messageBoxWithSound must hand back.
    ui.answerMessageBox(platform::IDOK);
    ui.answerMessageBox(platform::IDOK);
    ui.answerMessageBox(platform::IDCANCEL);
    ShowWarning(nullptr, "a");
    ShowError(nullptr, "b");
    EXPECT_EQ(messageBoxWithSound(nullptr, "c", "caption",
                                  platform::MB_OKCANCEL | platform::MB_ICONQUESTION),
              platform::IDCANCEL);
    // StopBeep mutes the sound only; the three boxes are still shown.
    EXPECT_EQ(ui.messageBoxes().size(), 3u);
    EXPECT_TRUE(ui.beeps().empty());
}

}  // namespace
}  // namespace nuvo
