// A clean windowing model with the headless front end for each test; whatever its script did
// not expect fails the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/user.h"

namespace platform::testing {

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test announces its windows in a folder of its own, apart from parallel tests.
        char pattern[] = "/tmp/nuvo-ui-test-XXXXXX";
        runtimeDir_ = ::mkdtemp(pattern);
        ::setenv("NUVO_RUNTIME_DIR", runtimeDir_.c_str(), 1);
        resetUiState();
        setFrontEnd(&ui);
    }
    void TearDown() override {
        EXPECT_EQ(ui.failureReport(), "");
        resetUiState();
        std::filesystem::remove_all(runtimeDir_);
    }

    static std::string sj(std::u8string_view text) { return HeadlessFrontEnd::sjis(text); }

    // Runs the message loop as a program does, with the accelerator table if given.
    static int runLoop(HWND main, HACCEL accelerators = nullptr) {
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) {
            if (accelerators && TranslateAccelerator(main, accelerators, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return static_cast<int>(msg.wParam);
    }

    HeadlessFrontEnd ui;

  private:
    std::string runtimeDir_;
};

// What a window procedure received, for tests to compare.
struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

}  // namespace platform::testing
