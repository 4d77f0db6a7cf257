// The main window and its dialogs as the window manager meets them: the size limits and the
// boxes of their frames, the place the main window opens at, and the look of the main window
// under a modal dialog.
#include <QWindow>
#include <unistd.h>

#include "dialogs/environment_dialog.h"
#include "platform/qt/qt_placement.h"
#include "views/regions.h"
#include "tests/qt/program_fixture.h"

namespace nuvo::qttest {
namespace {

using namespace platform;

constexpr Qt::WindowFlags kBoxes = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

// The frame that the window manager is asked for: the widget's size limits and those of its
// native window (WM_NORMAL_HINTS on X11) are equal and hold the widget's size.
void expectOneSize(QWidget* w, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(w->minimumSize(), w->size());
    EXPECT_EQ(w->maximumSize(), w->size());
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->minimumSize(), w->size());
    EXPECT_EQ(w->windowHandle()->maximumSize(), w->size());
}

QSize modelClientSize(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return QSize(r.right, r.bottom);
}

TEST_F(ProgramTest, TheMainWindowKeepsItsOneSizeWithAMinimiseBoxButNoMaximiseBox) {
    QSize frame;
    QDialog* dialog = nullptr;
    const int code = run({
        [&] { return mainWidget() && mainWidget()->isVisible(); },
        [&] {
            QMainWindow* top = mainWidget();
            frame = top->size();
            EXPECT_EQ(client()->size(), QSize(kClientWidth, kClientHeight));
            expectOneSize(top, "the main window");
            const Qt::WindowFlags flags = top->windowFlags();
            EXPECT_TRUE(flags & Qt::WindowTitleHint);
            EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
            EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
            top->showMaximized();  // as a window manager's maximise request would
            return true;
        },
        [&] {
            QApplication::processEvents();
            EXPECT_EQ(mainWidget()->size(), frame);
            EXPECT_EQ(client()->size(), QSize(kClientWidth, kClientHeight));
            EXPECT_EQ(modelClientSize(main()), QSize(kClientWidth, kClientHeight));
            mainWidget()->showNormal();
            mainWidget()->showMinimized();
            return true;
        },
        [&] { return IsIconic(main()) != FALSE; },
        [&] { mainWidget()->showNormal(); return true; },
        [&] { return IsIconic(main()) == FALSE && mainWidget()->isVisible(); },
        [&] {
            EXPECT_EQ(mainWidget()->size(), frame);
            expectOneSize(mainWidget(), "the main window, restored");
            action(u(u8"動作環境"))->trigger();
            return true;
        },
        [&] { return (dialog = openDialog(u(u8"動作環境"))) != nullptr; },
        [&] {
            expectOneSize(dialog, "a dialog");
            EXPECT_FALSE(dialog->windowFlags() & kBoxes);
            EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        },
        [&] { return openDialog(QString()) == nullptr; },
        [&] { mainWidget()->close(); return true; },
    });
    EXPECT_EQ(code, 0);
}

// The place that a stored WinPosX and WinPosY open at here, where the offscreen platform has
// one screen: one whose title bar can be reached stays, one that no screen shows becomes the
// centre of the primary screen, and the place shown is the one saved at close.
struct StoredPlace {
    const char* name;
    int x;  // from the screen's right edge when `fromRight`
    int y;
    bool fromRight;
    bool centred;
};
constexpr StoredPlace kStoredPlaces[] = {
    {"OnTheScreen", 40, 30, false, false},
    {"AfterAMonitorChange", 3000, 2000, false, true},
    {"AboveTheScreen", 40, -200, false, true},
    {"WithItsTitleBarJustInReachAtTheRight", qt::kTitleGripWidth, 30, true, false},
    {"WithItsTitleBarJustOutOfReachAtTheRight", qt::kTitleGripWidth - 1, 30, true, true},
};

void PrintTo(const StoredPlace& place, std::ostream* out) {
    *out << place.name;
}

class StoredPlaceTest : public ProgramTest, public ::testing::WithParamInterface<StoredPlace> {};

TEST_P(StoredPlaceTest, OpensThereOrCentredOnThePrimaryScreenAndIsSavedAsShown) {
    const StoredPlace& c = GetParam();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint place(c.fromRight ? screen.right() + 1 - c.x : c.x, c.y);
    writeSettings({{"WinPosX", std::to_string(place.x())}, {"WinPosY", std::to_string(place.y())}});
    QPoint shown;
    const int code = run({
        [&] { return mainWidget() && mainWidget()->isVisible(); },
        [&] {
            shown = mainWidget()->pos();
            RECT r{};
            GetWindowRect(main(), &r);
            EXPECT_EQ(QPoint(r.left, r.top), shown);  // the model took the place
            // Centred as the frame is known before it shows: at the model's size.
            const QPoint centre(screen.left() + (screen.width() - (r.right - r.left)) / 2,
                                screen.top() + (screen.height() - (r.bottom - r.top)) / 2);
            EXPECT_EQ(shown, c.centred ? centre : place);
            mainWidget()->close();
            return true;
        },
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(stored("NUVO Env", "WinPosX"), std::to_string(shown.x()));
    EXPECT_EQ(stored("NUVO Env", "WinPosY"), std::to_string(shown.y()));
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredPlaceTest, ::testing::ValuesIn(kStoredPlaces),
                         [](const auto& param) { return std::string(param.param.name); });

// Under a modal dialog the main window refuses input but keeps its look: its push buttons and
// its menu are not drawn greyed, and the picture stays the one the dialog is about.
TEST_F(ProgramTest, AModalDialogLeavesTheMainWindowLookingAsItDid) {
    QImage before;
    QDialog* dialog = nullptr;
    std::set<QString> buttonsBefore;
    auto look = [&] { return mainWidget()->grab().toImage(); };
    auto enabledButtons = [&] {
        std::set<QString> enabled;
        for (QPushButton* b : client()->findChildren<QPushButton*>()) {
            if (b->isEnabled()) enabled.insert(b->text());
        }
        return enabled;
    };
    const int code = run({
        [&] { return mainWidget() && mainWidget()->isVisible(); },
        [&] {
            QApplication::processEvents();
            before = look();
            buttonsBefore = enabledButtons();
            EXPECT_FALSE(buttonsBefore.empty());
            action(u(u8"動作環境"))->trigger();
            return true;
        },
        [&] { return (dialog = openDialog(u(u8"動作環境"))) != nullptr; },
        [&] {
            EXPECT_FALSE(IsWindowEnabled(main()));  // the model's owner is disabled
            EXPECT_TRUE(mainWidget()->menuBar()->isEnabled());
            EXPECT_EQ(enabledButtons(), buttonsBefore);
            EXPECT_TRUE(look() == before) << "the main window changed its look under the dialog";
            // A click on the main window does nothing while the dialog is open.
            QTest::mouseClick(child(client(), u(u8"前月 <<")), Qt::LeftButton);
            EXPECT_EQ(openDialog(QString()), dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        },
        [&] { return openDialog(QString()) == nullptr; },
        [&] {
            EXPECT_TRUE(look() == before);
            mainWidget()->close();
            return true;
        },
    });
    EXPECT_EQ(code, 0);
}

// Root on a bare machine has no XDG_RUNTIME_DIR: the program gives Qt its private folder, so
// that Qt prints no warning about it (nor makes a folder of its own).
TEST_F(ProgramTest, StartedWithoutARuntimeFolderTheProgramPrintsNoWarningAboutIt) {
    const fs::path fallback = "/tmp/nuvo-" + std::to_string(::geteuid());
    const bool fallbackWasThere = fs::exists(fallback);
    const fs::path png = folder_ / "window.png", errors = folder_ / "stderr.txt";
    const std::string command = "env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen '" +
                                std::string(NUVO_PROGRAM) + "' --screenshot '" + png.string() +
                                "' 2>'" + errors.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(fs::exists(png));
    std::ifstream in(errors);
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("XDG_RUNTIME_DIR"), std::string::npos) << line;
        EXPECT_EQ(line.find("QStandardPaths"), std::string::npos) << line;
    }
    if (!fallbackWasThere) fs::remove_all(fallback);
}

}  // namespace
}  // namespace nuvo::qttest
