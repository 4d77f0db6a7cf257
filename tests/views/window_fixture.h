// A main window of the program's size whose paint handler copies the invalid rectangle from the
// off-screen bitmap, as the shell's does; the fonts; and a record of the texts drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/totals.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/inspect.h"
#include "platform/gdi/text_record.h"
#include "platform/sjis.h"
#include "tests/platform/ui/ui_fixture.h"
#include "views/fonts.h"
#include "views/offscreen.h"
#include "views/regions.h"

namespace nuvo::testing {

// The window procedure is a plain function with no way to reach the fixture, so the context it
// copies from and the rectangles it notes are shared as globals. SetUp points this at the test's
// surface and TearDown clears it.
inline platform::HDC paintSource = nullptr;
inline std::vector<platform::RECT> painted;  // rcPaint of every WM_PAINT

inline platform::LRESULT mainWindowProc(platform::HWND hwnd, platform::UINT message,
                                        platform::WPARAM wParam, platform::LPARAM lParam) {
    using namespace platform;
    if (message == WM_PAINT) {
        platform::testing::paintFromOffscreen(hwnd, paintSource, painted);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

struct RecordedTexts : platform::gdi::TextRecorder {
    std::vector<platform::gdi::DrawnText> texts;
    void textDrawn(platform::HDC, const platform::gdi::DrawnText& t) override {
        texts.push_back(t);
    }
    // The texts as UTF-8, for readable expectations.
    std::vector<std::string> utf8() const {
        std::vector<std::string> out;
        for (const auto& t : texts)
            out.push_back(platform::HeadlessFrontEnd::utf8(std::string(t.bytes, t.length)));
        return out;
    }
    // Compares whole strings as Shift-JIS bytes and returns the first match, or nullptr. The
    // pointer leads into texts, so drawing another text may invalidate it.
    const platform::gdi::DrawnText* find(std::u8string_view text) const {
        const std::string bytes = platform::HeadlessFrontEnd::sjis(text);
        for (const auto& t : texts)
            if (std::string(t.bytes, t.length) == bytes) return &t;
        return nullptr;
    }
};

class MainWindowTest : public platform::testing::UiTest {
  protected:
    void SetUp() override {
        using namespace platform;
        UiTest::SetUp();
        painted.clear();
        // Counted before the surface, bitmap and fonts exist, so TearDown can demand the same
        // numbers once they are deleted.
        liveObjectsAtStart = gdi::liveObjectCount();
        liveContextsAtStart = gdi::liveContextCount();
        WNDCLASS wc;
        wc.lpfnWndProc = mainWindowProc;
        wc.lpszClassName = "NuvoViewsTest";
        RegisterClass(&wc);
        window = CreateWindow("NuvoViewsTest", "NUVO", WS_POPUP | WS_VISIBLE, 0, 0, kClientWidth,
                              kClientHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(createOffscreenBitmap(window, surface, bitmap), 1);
        paintSource = surface;
        fonts = createFonts();
        // Flushes the first paint of the new window, which needs paintSource already set. Clearing
        // the records afterwards lets a test see just its own painting.
        UpdateWindow(window);
        painted.clear();
        ui.clearScreenUpdates();
        // These two are globals that a test may change, so TearDown puts them back for the next
        // one.
        savedSettings = state::settings;
        savedAggregated = aggregatedHost;
        previousRecorder = gdi::setTextRecorder(&recorded);
    }
    void TearDown() override {
        using namespace platform;
        // The recorder is a member of this fixture, so it must be uninstalled before the fixture
        // is destroyed.
        gdi::setTextRecorder(previousRecorder);
        state::settings = savedSettings;
        aggregatedHost = savedAggregated;
        deleteFonts(fonts);
        // GDI does not delete a bitmap that is still selected into a context, so the context goes
        // first.
        DeleteDC(surface);
        DeleteObject(bitmap);
        paintSource = nullptr;
        EXPECT_EQ(gdi::liveObjectCount(), liveObjectsAtStart);
        EXPECT_EQ(gdi::liveContextCount(), liveContextsAtStart);
        UiTest::TearDown();
    }

    // The rectangle a painting routine invalidated, as the next paint copies it.
    platform::RECT paintedRect() {
        // UpdateWindow sends WM_PAINT at once if something is invalid. No paint, or more than one,
        // gives the rectangle of -1s, which matches no expected area.
        painted.clear();
        platform::UpdateWindow(window);
        if (painted.size() != 1) return platform::RECT{-1, -1, -1, -1};
        return painted[0];
    }

    // The objects selected into the surface, to compare before and after a routine.
    struct Selection {
        platform::HGDIOBJ pen, brush, font;
        platform::COLORREF textColour;
        int bkMode;
        friend bool operator==(const Selection&, const Selection&) = default;
    };
    Selection selection() const {
        using namespace platform;
        // The values follow the order of Selection's members. The defaulted comparison then checks
        // handles by identity, so an equal but different pen still counts as a change.
        return {GetCurrentObject(surface, OBJ_PEN), GetCurrentObject(surface, OBJ_BRUSH),
                GetCurrentObject(surface, OBJ_FONT), GetTextColor(surface), GetBkMode(surface)};
    }

    platform::COLORREF pixel(int x, int y) const { return platform::GetPixel(surface, x, y); }

    platform::HWND window = nullptr;
    platform::HDC surface = nullptr;
    platform::HBITMAP bitmap = nullptr;
    FontSet fonts{};
    RecordedTexts recorded;
    int liveObjectsAtStart = 0;
    int liveContextsAtStart = 0;

  private:
    Settings savedSettings{};
    AggregatedHost savedAggregated = kAllHostsSelected;
    platform::gdi::TextRecorder* previousRecorder = nullptr;
};

}  // namespace nuvo::testing
