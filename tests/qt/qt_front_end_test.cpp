// The desktop front end under QT_QPA_PLATFORM=offscreen: real widgets, driven with QTest, and
// what reaches the model.
#include "platform/qt/qt_front_end.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "core/run_state.h"
#include "platform/qt/font_configuration.h"
#include "platform/qt/help_window.h"
#include "platform/ui/frontend_model.h"
#include "platform/ui/headless.h"
#include "platform/ui/user.h"
#include "tariffs/billing_types.h"
#include "tests/qt/demo_app.h"
#include "tests/qt/offscreen_app.h"
#include "tests/test_folder.h"

namespace {

using namespace platform;
using platform::qt::QtFrontEnd;
using nuvo::qttest::u;

class QtFrontEndTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { nuvo::qttest::startOffscreenApplication("nuvo_qt_tests"); }

    void SetUp() override {
        runtimeDir_ = nuvo::test::privateShortFolder("nuvo-qt-test");
        ::setenv("NUVO_RUNTIME_DIR", runtimeDir_.c_str(), 1);
        // What the toolkit keeps of its dialogs (QtProject.conf) stays in the test's folder.
        for (const QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(f, QSettings::UserScope, QString::fromStdString(runtimeDir_));
        }
        resetUiState();
        demo::record() = demo::Record{};
        front_ = std::make_unique<QtFrontEnd>();
        setFrontEnd(front_.get());
    }

    void TearDown() override {
        resetUiState();
        front_.reset();
        QApplication::processEvents();
        std::filesystem::remove_all(runtimeDir_);
    }

    // Runs the steps one after the other inside the running loops; a step that returns false
    // is not ready yet and is tried again a little later. A step not ready in 5 seconds fails
    // the test and ends the program.
    void script(std::vector<std::function<bool()>> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        ++generation_;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        QTimer::singleShot(10, &timers_, [this, g = generation_] { step(g); });
    }

    void step(int generation) {
        if (generation != generation_ || next_ >= steps_.size()) return;
        if (steps_[next_]()) {
            ++next_;
            deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        } else if (std::chrono::steady_clock::now() > deadline_) {
            ADD_FAILURE() << "step " << next_ << " never became ready";
            next_ = steps_.size();
            if (QWidget* m = QApplication::activeModalWidget()) m->hide();
            if (HWND main = FindWindow("NUVO", nullptr)) DestroyWindow(main);
            return;
        }
        QTimer::singleShot(10, &timers_, [this, generation] { step(generation); });
    }

    // The model's dialog behind a dialog widget.
    HWND model(QWidget* dialog) {
        for (HWND w : platform::model::topLevelWindows()) {
            if (front_->widgetFor(w) == dialog) return w;
        }
        return nullptr;
    }

    QMainWindow* mainWidget(HWND main) { return qobject_cast<QMainWindow*>(front_->widgetFor(main)); }

    QAction* action(HWND main, const QString& startsWith) {
        for (QAction* popup : mainWidget(main)->menuBar()->actions()) {
            for (QAction* a : popup->menu()->actions()) {
                if (a->text().startsWith(startsWith)) return a;
            }
        }
        return nullptr;
    }

    static QDialog* openDialog(const QString& title) {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return d && d->isVisible() && d->windowTitle() == title ? d : nullptr;
    }

    template <typename W>
    static W* child(QWidget* parent, const QString& text) {
        for (W* w : parent->findChildren<W*>()) {
            if constexpr (std::is_same_v<W, QLabel>) {
                if (w->text().contains(text)) return w;  // labels hold rich text
            } else {
                if (w->text() == text) return w;
            }
        }
        return nullptr;
    }

    std::unique_ptr<QtFrontEnd> front_;
    std::string runtimeDir_;  // removed with everything in it

  private:
    std::vector<std::function<bool()>> steps_;
    std::size_t next_ = 0;
    static inline int generation_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    QObject timers_;  // the script's timers die with the test, not in a later one's event loop
};

TEST_F(QtFrontEndTest, TheClientAreaShowsExactlyThePixelsOfTheHeadlessRender) {
    HeadlessFrontEnd headless;
    setFrontEnd(&headless);
    HWND main = demo::createMainWindow();
    QImage expected(540, 340, QImage::Format_RGB32);
    for (int y = 0; y < 340; ++y) {
        for (int x = 0; x < 540; ++x) {
            COLORREF c = headless.screenPixel(main, x, y);
            expected.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    resetUiState();
    setFrontEnd(front_.get());
    demo::record() = demo::Record{};
    main = demo::createMainWindow();
    QApplication::processEvents();
    EXPECT_EQ(front_->clientImage(main), expected);

    // The grab of the real window: the client area below the menu bar, except where the
    // push buttons stand.
    QMainWindow* window = mainWidget(main);
    ASSERT_NE(window, nullptr);
    QWidget* client = window->centralWidget();
    ASSERT_EQ(client->size(), QSize(540, 340));
    const QImage shown = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(540, 340));
    std::vector<QRect> buttons;
    for (QPushButton* b : client->findChildren<QPushButton*>()) buttons.push_back(b->geometry());
    ASSERT_EQ(buttons.size(), 8u);
    int compared = 0, differing = 0;
    for (int y = 0; y < 340; ++y) {
        for (int x = 0; x < 540; ++x) {
            bool covered = std::any_of(buttons.begin(), buttons.end(),
                                       [&](const QRect& r) { return r.contains(x, y); });
            if (covered) continue;
            ++compared;
            if (shown.pixel(x, y) != expected.pixel(x, y)) ++differing;
        }
    }
    EXPECT_GT(compared, 540 * 340 / 2);
    EXPECT_EQ(differing, 0);
    DestroyWindow(main);
}

TEST_F(QtFrontEndTest, MenuButtonsAndShortcutsReachTheModelAndTheMenuShowsItsState) {
    HWND main = demo::createMainWindow();
    QMainWindow* window = mainWidget(main);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "NUVO");
    ASSERT_EQ(window->menuBar()->actions().size(), 4);
    EXPECT_EQ(window->menuBar()->actions()[1]->text(), u(u8"表示(&V)"));
    QAction* previous = action(main, u(u8"前月"));
    QAction* next = action(main, u(u8"次月"));
    QAction* current = action(main, u(u8"今月"));
    QAction* calls = action(main, u(u8"通話料金"));
    QAction* access = action(main, u(u8"課金情報"));
    ASSERT_TRUE(previous && next && current && calls && access);
    EXPECT_EQ(previous->text(), u(u8"前月(&P)\tCtrl+S"));
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_FALSE(next->isEnabled());    // greyed
    EXPECT_TRUE(current->isEnabled());  // disabled, but drawn as usual
    EXPECT_TRUE(calls->isChecked());

    QWidget* client = window->centralWidget();
    QPushButton* connectTime = child<QPushButton>(client, u(u8"接続時間"));
    ASSERT_NE(connectTime, nullptr);
    EXPECT_EQ(connectTime->geometry(), QRect(182, 291, 76, 30));
    script({
        [&] { access->trigger(); return true; },
        [&] { return demo::record().mode == 1; },
        [&] {
            EXPECT_TRUE(access->isChecked());
            EXPECT_FALSE(calls->isChecked());
            // The lamp of mode 1 is lit in what the window shows.
            EXPECT_EQ(front_->clientImage(main).pixel(29 + 79 + 10, 282), qRgb(0, 255, 255));
            QTest::mouseClick(connectTime, Qt::LeftButton);
            return true;
        },
        [&] { return demo::record().mode == 2; },
        [&] {
            QTest::keyClick(client, Qt::Key_R, Qt::ControlModifier);  // an accelerator
            return true;
        },
        [&] { return demo::record().mode == 3; },
        [&] {
            QTest::keyClick(client, Qt::Key_D, Qt::ControlModifier);  // greyed: nothing
            current->trigger();                                      // disabled: nothing
            QTest::keyClick(client, Qt::Key_S, Qt::ControlModifier);
            return true;
        },
        [&] { return demo::record().commands.size() == 4; },
        [&] {
            window->close();  // the close box: the window procedure destroys the window
            return true;
        },
    });
    EXPECT_EQ(demo::runLoop(main), 0);
    EXPECT_EQ(demo::record().commands, (std::vector<int>{126, 227, 128, 120}));
    EXPECT_FALSE(IsWindow(main));
}

// The font configuration read beside the start-up is waited for before the first window's
// first text, and before a dialog's; a window made after that waits for nothing.
TEST_F(QtFrontEndTest, TheFirstWindowAndDialogWaitForTheFontConfigurationReadBesideThem) {
    using platform::qt::fontConfigurationPending;
    {
        const platform::qt::FontConfigurationReader reader;
        ASSERT_TRUE(fontConfigurationPending());
        HWND main = demo::createMainWindow();
        EXPECT_FALSE(fontConfigurationPending());
        ASSERT_NE(mainWidget(main), nullptr);
        EXPECT_GT(mainWidget(main)->menuBar()->height(), 0);  // laid out with its text
        DestroyWindow(main);
    }
    {
        const platform::qt::FontConfigurationReader reader;
        ASSERT_TRUE(fontConfigurationPending());
        EXPECT_GT(HIWORD(DWORD(GetDialogBaseUnits())), 0);
        EXPECT_FALSE(fontConfigurationPending());
    }
    EXPECT_FALSE(fontConfigurationPending());
}

// Counts the paints a widget receives.
class PaintCount final : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// An icon given as the way to read it is read once the main window has painted its first
// picture, which waits for nothing of it; a dialog that comes first reads it. A window that is
// only saved as a picture has no use for it.
TEST_F(QtFrontEndTest, TheIconIsReadAfterTheFirstPaintOrByTheFirstDialogButNotForAScreenshot) {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QIcon icon(red);
    int reads = 0;
    PaintCount count;
    const auto readIcon = [&] {
        ++reads;
        return icon;
    };
    {
        front_->setIcon("NUVO_ICON", readIcon);
        HWND main = demo::createMainWindow();
        QMainWindow* window = mainWidget(main);
        ASSERT_NE(window, nullptr);
        window->centralWidget()->installEventFilter(&count);
        EXPECT_EQ(reads, 0);
        EXPECT_FALSE(window->testAttribute(Qt::WA_SetWindowIcon));
        script({
            [&] { return reads == 1; },
            [&] {
                EXPECT_GT(count.paints, 0);
                EXPECT_EQ(window->windowIcon().cacheKey(), icon.cacheKey());
                EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), icon.cacheKey());
                DestroyWindow(main);
                return true;
            },
        });
        demo::runLoop(main);
        EXPECT_EQ(reads, 1);
    }
    QApplication::setWindowIcon(QIcon());
    resetUiState();
    reads = 0;
    count.paints = 0;
    {
        front_ = std::make_unique<QtFrontEnd>();
        setFrontEnd(front_.get());
        front_->requestScreenshot(runtimeDir_ + "/never-written.png");
        front_->setIcon("NUVO_ICON", readIcon);
        HWND main = demo::createMainWindow();
        QMainWindow* window = mainWidget(main);
        ASSERT_NE(window, nullptr);
        window->centralWidget()->installEventFilter(&count);
        for (int i = 0; i < 20 && count.paints == 0; ++i) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        QApplication::processEvents();
        EXPECT_GT(count.paints, 0);
        EXPECT_EQ(reads, 0);
        SendMessage(main, WM_COMMAND, demo::kRegister, 0);  // a dialog, cancelled at once
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(window->windowIcon().cacheKey(), icon.cacheKey());
        DestroyWindow(main);
    }
    QApplication::setWindowIcon(QIcon());
}

// The arrow of the menu bar's overflow button is made when first asked for, by the style the
// front end puts its own below: the same picture at every size, as are the style's others.
TEST_F(QtFrontEndTest, TheMenuBarsOverflowArrowIsTheDesktopStylesOwn) {
    auto* style = dynamic_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->baseStyle(), nullptr);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_MessageBoxWarning}) {
        SCOPED_TRACE(which);
        const QIcon made = style->standardIcon(which);
        const QIcon own = style->baseStyle()->standardIcon(which);
        for (const int size : {8, 16, 32}) {
            const QImage ownPicture = own.pixmap(size).toImage();
            EXPECT_FALSE(ownPicture.isNull());
            EXPECT_EQ(made.pixmap(size).toImage(), ownPicture) << size;
        }
    }
}

// A picture of the window (the screenshot) reaches every widget below it, hidden ones too: the
// popups of the menu bar, which nobody has opened, are not among them, and go with the window.
TEST_F(QtFrontEndTest, ThePopupsOfTheMenuBarAreNotInsideTheWindowAndGoWithIt) {
    HWND main = demo::createMainWindow();
    QMainWindow* window = mainWidget(main);
    ASSERT_NE(window, nullptr);
    std::vector<QPointer<QMenu>> popups;
    for (QAction* title : window->menuBar()->actions()) popups.emplace_back(title->menu());
    ASSERT_EQ(popups.size(), 4u);
    const QList<QMenu*> inside = window->findChildren<QMenu*>();
    for (const QPointer<QMenu>& popup : popups) {
        ASSERT_FALSE(popup.isNull());
        EXPECT_FALSE(popup->actions().isEmpty());
        EXPECT_FALSE(inside.contains(popup.data())) << popup->title().toStdString();
    }
    EXPECT_FALSE(window->grab().isNull());
    DestroyWindow(main);
    for (const QPointer<QMenu>& popup : popups) EXPECT_TRUE(popup.isNull());
}

TEST_F(QtFrontEndTest, TheLogPathDialogIsEditedTypedIntoAndEndedWithEnterEscAndTheCloseBox) {
    HWND main = demo::createMainWindow();
    demo::record().logPath = "C:\\LOG\\";
    QAction* path = action(main, u(u8"通話履歴"));
    ASSERT_NE(path, nullptr);
    QDialog* dialog = nullptr;
    QLineEdit* edit = nullptr;
    script({
        [&] { path->trigger(); return true; },
        [&] { return (dialog = openDialog(u(u8"通話履歴ファイルの指定"))) != nullptr; },
        [&] {
            edit = dialog->findChild<QLineEdit*>();
            EXPECT_NE(edit, nullptr);
            if (!edit) return true;
            // Opened with the folder completed, lower case, selected and with the focus.
            char shown[256];
            GetDlgItemText(model(dialog), 300, shown, sizeof shown);
            EXPECT_EQ(edit->text(), QString::fromLatin1(shown));
            EXPECT_TRUE(edit->text().endsWith("phone.txt"));
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_NE(child<QLabel>(dialog, u(u8"集計する通話履歴ファイルのパス名を指定して下さい。")),
                      nullptr);
            QPushButton* ok = child<QPushButton>(dialog, "OK");
            EXPECT_TRUE(ok && ok->isDefault());
            QTest::keyClicks(edit, "/home/taro/phone.txt");
            QTest::keyClick(edit, Qt::Key_Return);
            return true;
        },
        [&] { return demo::record().dialogResults.size() == 1; },
        [&] { path->trigger(); return true; },
        [&] { return (dialog = openDialog(u(u8"通話履歴ファイルの指定"))) != nullptr; },
        [&] {
            QTest::keyClicks(dialog->findChild<QLineEdit*>(), "/elsewhere");
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        },
        [&] { return demo::record().dialogResults.size() == 2; },
        [&] { path->trigger(); return true; },
        [&] { return (dialog = openDialog(u(u8"通話履歴ファイルの指定"))) != nullptr; },
        [&] {
            // A push button with the focus is the one Enter presses, and it looks so; away
            // from the buttons the dialog's default button looks so again.
            QPushButton* ok = child<QPushButton>(dialog, "OK");
            QPushButton* cancel = child<QPushButton>(dialog, "Cancel");
            EXPECT_TRUE(ok && cancel);
            if (!ok || !cancel) return true;
            QTest::keyClick(dialog, Qt::Key_Tab);
            QTest::keyClick(dialog, Qt::Key_Tab);
            EXPECT_TRUE(cancel->hasFocus());
            EXPECT_TRUE(cancel->isDefault());
            EXPECT_FALSE(ok->isDefault());
            QTest::keyClick(dialog, Qt::Key_Backtab);
            QTest::keyClick(dialog, Qt::Key_Backtab);
            EXPECT_TRUE(dialog->findChild<QLineEdit*>()->hasFocus());
            EXPECT_TRUE(ok->isDefault());
            EXPECT_FALSE(cancel->isDefault());
            return true;
        },
        [&] { dialog->close(); return true; },
        [&] { return demo::record().dialogResults.size() == 3; },
        [&] { DestroyWindow(main); return true; },
    });
    demo::runLoop(main);
    EXPECT_EQ(demo::record().dialogResults, (std::vector<int>{301, IDCANCEL, IDCANCEL}));
    EXPECT_EQ(demo::record().logPath, "/home/taro/phone.txt");
}

TEST_F(QtFrontEndTest, TheRegistrationDialogTakesARadioButtonADropDownChoiceAndItsDefaultButton) {
    HWND main = demo::createMainWindow();
    QAction* reg = action(main, u(u8"ホストの新規登録"));
    ASSERT_NE(reg, nullptr);
    QDialog* dialog = nullptr;
    script({
        [&] { reg->trigger(); return true; },
        [&] { return (dialog = openDialog(u(u8"通話料金区分の登録"))) != nullptr; },
        [&] {
            EXPECT_NE(child<QLabel>(dialog, "NIFTY-SERVE"), nullptr);
            QRadioButton* band = child<QRadioButton>(dialog, u(u8"～30km"));
            QRadioButton* first = child<QRadioButton>(dialog, u(u8"区域内"));
            auto* combo = dialog->findChild<QComboBox*>();
            EXPECT_TRUE(band && first && combo);
            if (!band || !first || !combo) return true;
            EXPECT_TRUE(first->isChecked());
            QTest::mouseClick(band, Qt::LeftButton);
            EXPECT_TRUE(band->isChecked());
            EXPECT_FALSE(first->isChecked());  // the model's radio group
            EXPECT_EQ(combo->count(), 27);
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, Qt::Key_Down);
            return true;
        },
        [&] {
            auto* combo = dialog->findChild<QComboBox*>();
            return combo->currentIndex() == 2;
        },
        [&] {
            QTest::mouseClick(child<QPushButton>(dialog, "OK"), Qt::LeftButton);
            return true;
        },
        [&] { return demo::record().dialogResults.size() == 1; },
        [&] { DestroyWindow(main); return true; },
    });
    demo::runLoop(main);
    EXPECT_EQ(demo::record().dialogResults, (std::vector<int>{341}));
    const auto& host = nuvo::state::hostTable.hosts[0];
    EXPECT_EQ(host.distanceBand, 2);
    EXPECT_EQ(host.billingType, nuvo::billingTypeListOrder[2]);
}

// As a start-up under --screenshot meets new hosts: each dialog is cancelled as it opens, and
// no event loop runs between them that could delete what a dialog left behind.
TEST_F(QtFrontEndTest, ADialogEndedWhileNoEventLoopRunsLeavesNoWidgetBehind) {
    HWND main = demo::createMainWindow();
    QApplication::processEvents();
    const qsizetype before = QApplication::allWidgets().size();
    front_->requestScreenshot(runtimeDir_ + "/never-written.png");
    for (int i = 0; i < 3; ++i) {
        SendMessage(main, WM_COMMAND, demo::kRegister, 0);
        EXPECT_EQ(QApplication::allWidgets().size(), before) << "after dialog " << i;
    }
    EXPECT_EQ(demo::record().dialogResults.size(), 3u);
    DestroyWindow(main);
}

TEST_F(QtFrontEndTest, AMessageBoxShowsItsCaptionIconAndButtonsAndItsAnswerReachesTheProgram) {
    HWND main = demo::createMainWindow();
    QAction* ask = action(main, u(u8"質問"));
    ASSERT_NE(ask, nullptr);
    script({
        [&] { ask->trigger(); return true; },
        [&] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            EXPECT_EQ(box->windowTitle(), "NUVO");
            EXPECT_EQ(box->text(), u(u8"このまま継続しますか？"));
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->buttons().size(), 2);
            // The owner waits, and keeps its look meanwhile.
            EXPECT_FALSE(IsWindowEnabled(main));
            EXPECT_TRUE(mainWidget(main)->centralWidget()->isEnabled());
            QTest::mouseClick(child<QPushButton>(box, u(u8"いいえ(&N)")), Qt::LeftButton);
            return true;
        },
        [&] { return demo::record().boxAnswers.size() == 1; },
        [&] { DestroyWindow(main); return true; },
    });
    demo::runLoop(main);
    EXPECT_EQ(demo::record().boxAnswers, (std::vector<int>{IDNO}));
}

TEST_F(QtFrontEndTest, HelpOpensTheContentsTheSearchAndEachDialogsTopic) {
    ::setenv("NUVO_HELP_DIR", NUVO_HELP_SOURCE, 1);
    HWND main = demo::createMainWindow();
    QAction* contents = action(main, u(u8"目次"));
    QAction* search = action(main, u(u8"キーワードで検索"));
    QAction* howTo = action(main, u(u8"ヘルプの使い方"));
    QAction* path = action(main, u(u8"通話履歴"));
    ASSERT_TRUE(contents && search && howTo && path);
    auto help = [&] { return static_cast<platform::qt::HelpWindow*>(front_->helpWindow()); };
    QDialog* dialog = nullptr;
    script({
        [&] { contents->trigger(); return true; },
        [&] { return help() && help()->isVisible(); },
        [&] {
            EXPECT_EQ(help()->currentPage(), "index.html");
            EXPECT_TRUE(help()->browser()->toPlainText().contains(u(u8"目次")));
            search->trigger();
            return true;
        },
        [&] { return help()->searchField()->hasFocus() || help()->keywordList()->count() > 0; },
        [&] {
            EXPECT_GT(help()->keywordList()->count(), 20);
            help()->searchField()->setText(u(u8"動作環境"));  // typed through an input method
            EXPECT_EQ(help()->keywordList()->count(), 1);
            QTest::keyClick(help()->searchField(), Qt::Key_Return);
            EXPECT_EQ(help()->currentPage(), "setenv.html");
            howTo->trigger();
            return true;
        },
        [&] { return help()->currentPage() == "howto.html"; },
        [&] { path->trigger(); return true; },
        [&] { return (dialog = openDialog(u(u8"通話履歴ファイルの指定"))) != nullptr; },
        [&] {
            QTest::mouseClick(child<QPushButton>(dialog, "&Help"), Qt::LeftButton);
            return true;
        },
        [&] { return help()->currentPage() == "logpath.html"; },
        [&] {
            // The help window is a program of its own beside the dialog: a click on it, as the
            // window system delivers it, works while the dialog is still open.
            QPushButton* toContents = child<QPushButton>(help(), u(u8"目次(&C)"));
            EXPECT_NE(toContents, nullptr);
            if (!toContents) return true;
            QWindow* window = help()->windowHandle();
            const QPoint at = toContents->mapTo(help(), toContents->rect().center());
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            return true;
        },
        [&] { return help()->currentPage() == "index.html"; },
        [&] {
            EXPECT_TRUE(dialog->isVisible());
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        },
        [&] { return demo::record().dialogResults.size() == 1; },
        [&] { DestroyWindow(main); return true; },
    });
    demo::runLoop(main);
    ::unsetenv("NUVO_HELP_DIR");
}

// The help window opens inside the available area of the owner's screen, centred there (the
// main window stands near the bottom right, so a place beside it would not fit), and the
// keyword list shows an entry of the page shown, whichever way the page came.
TEST_F(QtFrontEndTest, TheHelpWindowOpensInsideTheScreenAndItsKeywordListFollowsThePage) {
    ::setenv("NUVO_HELP_DIR", NUVO_HELP_SOURCE, 1);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    HWND main = demo::createMainWindow(screen.right() - 300, screen.bottom() - 200);
    QAction* contents = action(main, u(u8"目次"));
    ASSERT_NE(contents, nullptr);
    auto help = [&] { return static_cast<platform::qt::HelpWindow*>(front_->helpWindow()); };
    auto keyword = [&] {
        const QListWidgetItem* item = help()->keywordList()->currentItem();
        return item ? item->text() : QString();
    };
    auto linkTo = [&](const char* page) {
        return QUrl::fromLocalFile(QString(NUVO_HELP_SOURCE) + "/" + page);
    };
    script({
        [&] { contents->trigger(); return true; },
        [&] { return help() && help()->isVisible(); },
        [&] {
            const QRect frame = help()->frameGeometry();
            EXPECT_TRUE(screen.contains(frame));
            EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 2);
            EXPECT_EQ(keyword(), u(u8"目次"));
            help()->browser()->setSource(linkTo("setenv.html"));  // a link followed
            EXPECT_EQ(keyword(), u(u8"動作環境ダイアログボックス"));
            help()->browser()->backward();
            EXPECT_EQ(keyword(), u(u8"目次"));
            // A keyword chosen in the list stays the one chosen.
            QListWidget* list = help()->keywordList();
            const QList<QListWidgetItem*> chosen = list->findItems(u(u8"自動登録"), Qt::MatchExactly);
            EXPECT_EQ(chosen.size(), 1);
            if (chosen.size() == 1) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(chosen.front()).center());
                EXPECT_EQ(help()->currentPage(), "register.html");
                EXPECT_EQ(keyword(), u(u8"自動登録"));
            }
            DestroyWindow(main);
            return true;
        },
    });
    demo::runLoop(main);
    ::unsetenv("NUVO_HELP_DIR");
}

// The Open dialog that the log-path dialog's Browse button opens shows its column headers and
// the entries under them whole, and the names of the places beside them.
TEST_F(QtFrontEndTest, TheLogPathDialogsFileChooserShowsItsColumnsAndPlacesUncut) {
    const std::filesystem::path folder = std::filesystem::path(runtimeDir_) / "logs";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "phone.txt") << "\r\n";
    {
        // The toolkit opens the chooser with the widths of its last use: narrow ones here.
        QStandardItemModel columns(0, 4);
        QHeaderView narrow(Qt::Horizontal);
        narrow.setModel(&columns);
        for (int c = 0; c < 4; ++c) narrow.resizeSection(c, 24);
        QSettings kept(QSettings::UserScope, "QtProject");
        kept.setValue("FileDialog/treeViewHeader", narrow.saveState());
        kept.setValue("FileDialog/sidebarWidth", 30);
    }
    HWND main = demo::createMainWindow();
    demo::record().logPath = (folder / "phone.txt").string();
    QAction* path = action(main, u(u8"通話履歴"));
    ASSERT_NE(path, nullptr);
    QDialog* dialog = nullptr;
    QFileDialog* chooser = nullptr;
    script({
        [&] { path->trigger(); return true; },
        [&] { return (dialog = openDialog(u(u8"通話履歴ファイルの指定"))) != nullptr; },
        [&] {
            // The click returns only when the chooser has closed: it is made from a timer of
            // its own, so that the script goes on inside the chooser's loop.
            QPushButton* browse = child<QPushButton>(dialog, u(u8"参照(&D)..."));
            EXPECT_NE(browse, nullptr);
            if (browse) QTimer::singleShot(0, browse, [browse] { QTest::mouseClick(browse, Qt::LeftButton); });
            return true;
        },
        [&] {
            chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* list = chooser ? chooser->findChild<QTreeView*>("treeView") : nullptr;
            // Ready once the folder's entry is listed and the columns were fitted to it.
            if (!list || list->model()->rowCount(list->rootIndex()) < 1) return false;
            QApplication::processEvents();
            QHeaderView* header = list->header();
            EXPECT_GE(header->count(), 4);  // name, size, type, date
            const QModelIndex entry = list->model()->index(0, 0, list->rootIndex());
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c)) continue;
                SCOPED_TRACE(header->model()->headerData(c, Qt::Horizontal).toString().toStdString());
                EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c));
                EXPECT_GE(header->sectionSize(c), list->sizeHintForIndex(entry.siblingAtColumn(c)).width());
            }
            auto* places = chooser->findChild<QListView*>("sidebar");
            EXPECT_NE(places, nullptr);
            if (places) {
                EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
            }
            chooser->reject();
            return true;
        },
        [&] { return openDialog(u(u8"通話履歴ファイルの指定")) != nullptr; },
        [&] {
            QTest::keyClick(openDialog(u(u8"通話履歴ファイルの指定")), Qt::Key_Escape);
            return true;
        },
        [&] { return demo::record().dialogResults.size() == 1; },
        [&] { DestroyWindow(main); return true; },
    });
    demo::runLoop(main);
}

// The platform's own Open dialog speaks the program's language, not the toolkit's English.
TEST_F(QtFrontEndTest, TheOpenDialogIsInJapanese) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList texts;
    for (QLabel* l : dialog.findChildren<QLabel*>()) texts << l->text();
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) texts << b->text();
    ASSERT_FALSE(texts.isEmpty());
    for (const char* english : {"Look in:", "File &name:", "Files of type:", "&Open", "Cancel"}) {
        EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
    }
}

// Every keyword that a dialog's Help button asks for has a page.
TEST_F(QtFrontEndTest, EveryDialogKeywordOpensAPageOfItsOwn) {
    platform::qt::HelpWindow help;
    ASSERT_TRUE(help.load(NUVO_HELP_SOURCE));
    for (const char8_t* keyword :
         {u8"ホストの新規登録ダイアログボックス", u8"割引サービスの設定ダイアログボックス",
          u8"サービス対象ホストの指定ダイアログボックス", u8"集計ホストの選択ダイアログボックス",
          u8"通話履歴ﾌｧｲﾙの指定ダイアログボックス", u8"ホストの設定ダイアログボックス",
          u8"動作環境ダイアログボックス"}) {
        help.showKeyword(u(keyword));
        EXPECT_NE(help.currentPage(), "index.html") << help.currentPage().toStdString();
        EXPECT_TRUE(help.browser()->toPlainText().contains(u(keyword).left(4)))
            << help.currentPage().toStdString();
    }
}

}  // namespace
