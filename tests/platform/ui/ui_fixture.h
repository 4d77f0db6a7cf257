// A clean windowing model with the headless front end for each test; whatever its script did
// not expect fails the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ui/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/user.h"
#include "tests/test_folder.h"

namespace platform::testing {

// Paints as the program's main window does: copies the invalid rectangle from an off-screen
// bitmap. Each paint's rectangle is added to `painted`.
inline void paintFromOffscreen(HWND hwnd, HDC offscreen, std::vector<RECT>& painted) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    painted.push_back(ps.rcPaint);
    BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, offscreen, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    EndPaint(hwnd, &ps);
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test announces its windows in a folder of its own, apart from parallel tests.
        runtimeDir_ = nuvo::test::privateShortFolder("nuvo-ui-test");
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
    // The instance channel's folder, of the test's own.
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
