// Where windows open on the screens there are, as a table of screens and places.
#include <gtest/gtest.h>

#include "platform/qt/qt_placement.h"

namespace {

using platform::qt::insideArea;
using platform::qt::kTitleGripWidth;
using platform::qt::reachablePlace;

// The main window's frame as the model has it, and its title bar.
constexpr QSize kFrame(548, 384);
// Even, so half of it is exactly 11 pixels in the cases at the top and bottom edges.
constexpr int kTitle = 22;

const QRect kWide(0, 0, 1920, 1050);  // a panel along the bottom
// Starts at x 1920, where `kWide` ends, so a frame can lie across both.
const QRect kBeside(1920, 0, 1280, 1024);
const QRect kLeftOfIt(-1280, 56, 1280, 1024);
const QRect kUnderATopPanel(0, 27, 1920, 1053);

TEST(ReachablePlace, KeepsAPlaceWhoseTitleBarCanBeGrabbedAndCentresTheOthersOnThePrimary) {
    struct Case {
        const char* what;
        QList<QRect> screens;  // the primary first
        QPoint stored;
        QPoint expected;
    };
    // Works out to (686, 333).
    const QPoint centredOnWide((1920 - 548) / 2, (1050 - 384) / 2);
    // The edge cases come in pairs one pixel apart. At the right, x = 1920 - grip leaves exactly a
    // grip visible and is kept, while one more pixel centres the frame. At the top, y = -11 is
    // kept and -12 is not; at the bottom, 1039 is kept and 1040 is not. Under the top panel, a
    // title bar at 0 to 22 lies wholly above the area's start at 27, so the frame moves to (686,
    // 361). With no screens the stored place comes back unchanged.
    const Case cases[] = {
        {"the default place", {kWide}, {30, 30}, {30, 30}},
        {"after a monitor change", {kWide}, {3000, 2000}, centredOnWide},
        {"on the second screen", {kWide, kBeside}, {2500, 300}, {2500, 300}},
        {"on a screen left of the primary", {kWide, kLeftOfIt}, {-900, 100}, {-900, 100}},
        {"that screen gone", {kWide}, {-900, 100}, centredOnWide},
        {"across two screens", {kWide, kBeside}, {1900, 500}, {1900, 500}},
        {"a grip left at the right edge", {kWide}, {1920 - kTitleGripWidth, 500},
         {1920 - kTitleGripWidth, 500}},
        {"less than a grip at the right edge", {kWide}, {1921 - kTitleGripWidth, 500},
         centredOnWide},
        {"a grip left at the left edge", {kWide}, {kTitleGripWidth - 548, 500},
         {kTitleGripWidth - 548, 500}},
        {"half the title bar above the top", {kWide}, {100, -kTitle / 2}, {100, -kTitle / 2}},
        {"more than half above the top", {kWide}, {100, -kTitle / 2 - 1}, centredOnWide},
        {"half the title bar above the bottom edge", {kWide}, {100, 1050 - kTitle / 2},
         {100, 1050 - kTitle / 2}},
        {"below the available area", {kWide}, {100, 1050 - kTitle / 2 + 1}, centredOnWide},
        {"under a top panel", {kUnderATopPanel}, {100, 0}, {(1920 - 548) / 2, 27 + (1053 - 384) / 2}},
        {"no screen known", {}, {3000, 2000}, {3000, 2000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reachablePlace(c.stored, kFrame, kTitle, c.screens), c.expected) << c.what;
    }
}

// Plain centring would give (-40, -46) here and put the title bar out of reach, so the corner is
// held at the area's origin.
TEST(ReachablePlace, AFrameLargerThanThePrimaryKeepsItsTopLeftCornerOnIt) {
    EXPECT_EQ(reachablePlace({3000, 2000}, QSize(2000, 1200), kTitle, {kUnderATopPanel}),
              QPoint(0, 27));
}

TEST(InsideArea, MovesAFrameIntoTheAreaAndShrinksOneThatIsLarger) {
    struct Case {
        const char* what;
        QRect frame;
        QRect expected;
    };
    const QRect area(0, 0, 1280, 800);
    // In the second case 560 + 720 is exactly 1280, so x stays, while 295 + 520 = 815 is 15 too
    // many and y becomes 280.
    const Case cases[] = {
        {"inside already", {100, 100, 720, 520}, {100, 100, 720, 520}},
        {"past the bottom right", {560, 295, 720, 520}, {560, 280, 720, 520}},
        {"past the top left", {-50, -10, 720, 520}, {0, 0, 720, 520}},
        {"larger than the area", {0, 0, 1400, 900}, {0, 0, 1280, 800}},
    };
    for (const Case& c : cases) EXPECT_EQ(insideArea(c.frame, area), c.expected) << c.what;
    // An area that does not start at the origin: the frame moves to its corner and keeps its size.
    EXPECT_EQ(insideArea({10, 10, 300, 200}, {1920, 27, 1280, 997}), QRect(1920, 27, 300, 200));
}

}  // namespace
