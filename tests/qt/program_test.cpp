// The program NUVO on the desktop front end: its window against the headless render, its
// dialogs driven with QTest, and what reaches the model and NUVO.INI.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QStyle>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <iterator>

#include "dialogs/call_list_dialog.h"
#include "dialogs/environment_dialog.h"
#include "dialogs/host_selection_dialog.h"
#include "dialogs/host_settings_dialog.h"
#include "dialogs/ranking_dialog.h"
#include "dialogs/registration_dialog.h"
#include "platform/qt/help_window.h"
#include "platform/ui/headless.h"
#include "shell/main_window.h"
#include "tariffs/billing_types.h"
#include "tests/qt/program_fixture.h"

#ifndef NUVO_PROGRAM
#error "NUVO_PROGRAM names the program nuvo"
#endif

namespace nuvo::qttest {
namespace {

using namespace platform;

// The push buttons of the main window are real widgets over the client area.
const QRect kButtons[] = {
    {24, 291, 76, 30},  {103, 291, 76, 30}, {182, 291, 76, 30}, {261, 291, 76, 30},
    {351, 256, 83, 30}, {437, 256, 83, 30}, {351, 15, 169, 25}, {351, 291, 169, 30},
};

bool underAButton(int x, int y) {
    for (const QRect& r : kButtons) {
        if (r.contains(x, y)) return true;
    }
    return false;
}

std::vector<int> selectedFlags() {
    std::vector<int> flags;
    for (int h = 0; h < 4; ++h) flags.push_back(state::hostTable.hosts[h].selected);
    return flags;
}

// The program itself, started as a person would with `arguments` after --screenshot, grabbed
// once it is painted: the client area of 540 x 340 below the menu bar.
QImage programClientArea(const fs::path& png, const std::string& arguments = "") {
    const std::string command = "QT_QPA_PLATFORM=offscreen '" + std::string(NUVO_PROGRAM) +
                                "' --screenshot '" + png.string() + "' " + arguments;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    QImage window(QString::fromStdString(png.string()));
    if (window.isNull()) return {};
    window = window.convertToFormat(QImage::Format_RGB32);
    // The grab holds the menu bar and, below it, the client area.
    EXPECT_EQ(window.width(), 540);
    EXPECT_GT(window.height(), 340);
    return window.copy(0, window.height() - 340, 540, 340);
}

// The same start-up on the headless front end, in this process: its client area.
QImage headlessClientArea() {
    platform::resetUiState();
    resetRunState();
    HeadlessFrontEnd headless;
    setFrontEnd(&headless);
    QImage expected(540, 340, QImage::Format_RGB32);
    headless.then([&] {
        for (int y = 0; y < 340; ++y) {
            for (int x = 0; x < 540; ++x) {
                const COLORREF c = headless.screenPixel(platform::model::mainWindow(), x, y);
                expected.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        }
    });
    headless.close();
    EXPECT_EQ(nuvoMain(), 0);
    EXPECT_EQ(headless.failureReport(), "");
    setFrontEnd(nullptr);
    return expected;
}

// The pixels outside the push buttons (real widgets over the client area) in which the two
// pictures differ, and the first of them.
struct Difference {
    int compared = 0;
    int differing = 0;
    std::string first;
};
Difference compareOutsideTheButtons(const QImage& window, const QImage& expected) {
    Difference d;
    if (window.size() != QSize(540, 340) || expected.size() != QSize(540, 340)) return d;
    for (int y = 0; y < 340; ++y) {
        for (int x = 0; x < 540; ++x) {
            if (underAButton(x, y)) continue;
            ++d.compared;
            if (window.pixel(x, y) == expected.pixel(x, y)) continue;
            if (d.differing++ == 0) d.first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    return d;
}

TEST_F(ProgramTest, TheRealProgramsWindowShowsExactlyTheHeadlessRenderOfThePeriod) {
    const QImage window = programClientArea(folder_ / "window.png");
    ASSERT_FALSE(window.isNull());
    writeSettings();  // as before: the program wrote only what it must
    const QImage expected = headlessClientArea();

    const Difference d = compareOutsideTheButtons(window, expected);
    EXPECT_GT(d.compared, 540 * 340 * 8 / 10);
    EXPECT_EQ(d.differing, 0) << "first differing pixel at " << d.first;
    // Not a blank window: the graph's bars and the panel's frame are there.
    EXPECT_EQ(expected.pixel(351, 100), qRgb(0, 0, 0));
}

TEST_F(ProgramTest, TodayGivenOnTheCommandLineOpensThePeriodThatHoldsItAndOverridesTheEnvironment) {
    // NUVO_TODAY says 20 November; the option says 10 October, in the middle of the log.
    const QImage window = programClientArea(folder_ / "window.png", "--today 1996-10-10");
    ASSERT_FALSE(window.isNull());
    writeSettings();
    const QImage november = headlessClientArea();
    ::setenv("NUVO_TODAY", "1996-10-10", 1);
    writeSettings();
    const QImage october = headlessClientArea();

    const Difference asOctober = compareOutsideTheButtons(window, october);
    EXPECT_GT(asOctober.compared, 540 * 340 * 8 / 10);
    EXPECT_EQ(asOctober.differing, 0) << "first differing pixel at " << asOctober.first;
    // The two days show other periods, so the comparison above tells them apart.
    EXPECT_GT(compareOutsideTheButtons(window, november).differing, 1000);
}

// The program started for a screenshot without a display, its standard error kept in a file:
// the exit code, and what it printed.
struct ScreenshotRun {
    int code = -1;
    std::string err;
};
ScreenshotRun screenshotRun(const fs::path& folder, const std::string& environment = "") {
    const fs::path err = folder / "stderr.txt";
    const std::string command = environment + " QT_QPA_PLATFORM=offscreen '" +
                                std::string(NUVO_PROGRAM) + "' --screenshot '" +
                                (folder / "window.png").string() + "' 2>'" + err.string() + "'";
    ScreenshotRun r;
    r.code = std::system(command.c_str());
    std::ifstream in(err, std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

// The offscreen platform stacks no windows and passes no size limits to a window manager: the
// program asks for neither (the plug-in would print that it cannot), also when a dialog of the
// start-up opens over the window.
TEST_F(ProgramTest, AScreenshotWithoutADisplayPrintsNothing) {
    writeLog(fixtureLog({"NEW-HOST"}));  // the start-up asks to register it
    const ScreenshotRun r = screenshotRun(folder_);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::exists(folder_ / "window.png"));
}

// The start to the first picture and its file need none of the toolkit's image plug-ins (the
// dynamic loader names every library it maps); the window's icon, which does, is read after the
// first paint, and a screenshot has none.
TEST_F(ProgramTest, AScreenshotLoadsNoImagePlugIn) {
    writeLog(fixtureLog({}));
    const ScreenshotRun r = screenshotRun(folder_, "LD_DEBUG=libs");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("libQt6Widgets"), std::string::npos) << "the loader named nothing";
    EXPECT_EQ(r.err.find("imageformats"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(folder_ / "window.png"));
}

// Nobody sees a screenshot's window: NUVO.INI gets what every start writes (a missing key's
// default) but no budget warning remembered as told and no window's place, here the one the
// start had to move onto the screen.
TEST_F(ProgramTest, AScreenshotWritesOnlyWhatEveryStartWritesIntoNuvoIni) {
    writeLog(fixtureLog({"NEW-HOST"}));
    writeSettings({{"WinPosX", "3000"}, {"WinPosY", "2000"}});
    std::string ini = iniBytes();
    ini.replace(ini.find("ChangeScale=0\r\n"), 15, "Budget=1\r\n");
    std::ofstream(iniPath(), std::ios::binary | std::ios::trunc) << ini;

    const ScreenshotRun r = screenshotRun(folder_);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(stored("NUVO Env", "ChangeScale"), "0");  // the default, as every start writes it
    EXPECT_EQ(stored("NUVO Env", "BudgetWarned"), "<missing>");
    EXPECT_EQ(stored("NUVO Env", "WinPosX"), "3000");
    EXPECT_EQ(stored("NUVO Env", "WinPosY"), "2000");
    EXPECT_EQ(stored("NUVO", "NumofNet"), "4");  // the new host's question was cancelled
}

TEST_F(ProgramTest, HostSelectionTakesExtendedSelectionAndDoubleClickAndTheRankingFollows) {
    const std::string iniBefore = iniBytes();
    QDialog* dialog = nullptr;
    QListWidget* list = nullptr;
    auto selection = [&] { return openDialog(u(u8"集計ホストの選択")); };
    auto detail = [&] { return child(client(), u(u8"ﾎｽﾄ別詳細...")); };
    std::vector<int> afterFirst;
    QString firstRankName, firstRankValue, expectedName, expectedValue;
    const int code = run({
        [&] {
            QTest::mouseClick(child(client(), u(u8"集計ﾎｽﾄの選択...")), Qt::LeftButton);
            return true;
        },
        [&] { return (dialog = selection()) != nullptr; },
        [&] {
            list = control<QListWidget>(dialog, IDC_SEL_LIST);
            EXPECT_NE(list, nullptr);
            if (!list) return true;
            EXPECT_EQ(list->count(), 4);
            EXPECT_EQ(list->item(0)->text().trimmed(), "ASAHI-NET");
            EXPECT_EQ(selectedRows(list), (std::vector<int>{0, 1, 2, 3}));  // all aggregated
            clickRow(list, 0);                         // ASAHI-NET alone
            clickRow(list, 2, Qt::ShiftModifier);      // up to PC-VAN
            clickRow(list, 1, Qt::ControlModifier);    // without NIFTY-SERVE
            EXPECT_EQ(selectedRows(list), (std::vector<int>{0, 2}));
            QTest::keyClick(dialog, Qt::Key_Return);   // the default button
            return true;
        },
        [&] { return selection() == nullptr; },
        [&] {
            afterFirst = selectedFlags();
            // The banner shows a selection of several hosts, in green.
            EXPECT_EQ(front_->clientImage(main()).pixel(23, 19), qRgb(0, 119, 0));
            EXPECT_TRUE(detail()->isEnabled());
            QTest::keyClick(client(), Qt::Key_F7);  // the per-host detail
            return true;
        },
        [&] { return (dialog = openDialog(u(u8"ホスト別詳細"))) != nullptr; },
        [&] {
            firstRankName = control<QLabel>(dialog, IDC_RANK_FIRST_NAME)->text();
            firstRankValue = control<QLabel>(dialog, IDC_RANK_FIRST_VALUE)->text();
            const std::uint32_t pcVan = state::hostTallies[1].chargeTotal;
            const std::uint32_t asahi = state::hostTallies[2].chargeTotal;
            EXPECT_GT(pcVan + asahi, 0u);
            EXPECT_EQ(state::hostTallies[0].chargeTotal, 0u);  // not aggregated
            expectedName = asahi > pcVan ? "ASAHI-NET" : "PC-VAN";
            expectedValue = QString::number(std::max(pcVan, asahi));
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        },
        [&] { return openDialog(u(u8"ホスト別詳細")) == nullptr; },
        [&] { QTest::keyClick(client(), Qt::Key_F8); return true; },
        [&] { return (dialog = selection()) != nullptr; },
        [&] {
            list = control<QListWidget>(dialog, IDC_SEL_LIST);
            EXPECT_EQ(selectedRows(list), (std::vector<int>{0, 2}));
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                               list->visualItemRect(list->item(3)).center());  // PEOPLE only
            return true;
        },
        [&] { return selection() == nullptr; },
        [&] {
            EXPECT_EQ(selectedFlags(), (std::vector<int>{0, 0, 0, 1}));
            EXPECT_EQ(aggregatedHost, 3);
            EXPECT_EQ(front_->clientImage(main()).pixel(23, 19), qRgb(255, 0, 0));
            EXPECT_FALSE(detail()->isEnabled());  // one host: no detail
            QTest::keyClick(client(), Qt::Key_F8);
            return true;
        },
        [&] { return (dialog = selection()) != nullptr; },
        [&] {
            QPushButton* all = control<QPushButton>(dialog, IDC_SEL_ALL);
            QTest::mouseClick(all, Qt::LeftButton);  // all
            QTest::mouseClick(all, Qt::LeftButton);  // none
            EXPECT_TRUE(selectedRows(control<QListWidget>(dialog, IDC_SEL_LIST)).empty());
            QTest::mouseClick(control<QPushButton>(dialog, IDC_SEL_OK), Qt::LeftButton);
            return true;
        },
        [&] { return openBox() != nullptr; },
        [&] {
            QMessageBox* box = openBox();
            EXPECT_EQ(box->text(), u(u8"一つ以上選択して下さい。"));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
            return true;
        },
        [&] { return openBox() == nullptr && selection() != nullptr; },  // still open
        [&] { QTest::keyClick(selection(), Qt::Key_Escape); return true; },
        [&] { return selection() == nullptr; },
        [&] { mainWidget()->close(); return true; },
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(afterFirst, (std::vector<int>{0, 1, 1, 0}));  // PC-VAN and ASAHI-NET
    EXPECT_EQ(selectedFlags(), (std::vector<int>{0, 0, 0, 1}));  // Esc restored them
    // The detail ranked the two aggregated hosts, the larger first.
    EXPECT_TRUE(firstRankName.contains(expectedName)) << firstRankName.toStdString();
    EXPECT_EQ(firstRankValue.trimmed(), expectedValue);
    // The selection is not kept in the settings file; the close saved only the position,
    // which did not move.
    EXPECT_EQ(iniBytes(), iniBefore);
}

TEST_F(ProgramTest, TheEnvironmentDialogTakesEditRadioCheckBoxesAndMnemonicsIntoNuvoIni) {
    QDialog* dialog = nullptr;
    auto env = [&] { return openDialog(u(u8"動作環境")); };
    QString warning;
    const int code = run({
        [&] { action(u(u8"動作環境"))->trigger(); return true; },
        [&] { return (dialog = env()) != nullptr; },
        [&] {
            auto* day = control<QLineEdit>(dialog, IDC_ENV_START_DAY);
            EXPECT_EQ(day->text(), "1");
            EXPECT_TRUE(control<QRadioButton>(dialog, IDC_ENV_FIRST_MODE)->isChecked());
            EXPECT_TRUE(control<QCheckBox>(dialog, IDC_ENV_STOP_BEEP)->isChecked());
            QTest::mouseClick(day, Qt::LeftButton);
            day->selectAll();
            QTest::keyClick(day, Qt::Key_Backspace);
            QTest::keyClicks(day, "31");
            QTest::mouseClick(control<QPushButton>(dialog, IDC_ENV_OK), Qt::LeftButton);
            return true;
        },
        [&] { return openBox() != nullptr; },
        [&] {
            warning = openBox()->text();
            QTest::keyClick(openBox(), Qt::Key_Return);
            return true;
        },
        [&] { return openBox() == nullptr; },
        [&] {
            // Still open, with the bad day selected in the edit that has the focus.
            auto* day = control<QLineEdit>(dialog, IDC_ENV_START_DAY);
            EXPECT_EQ(dialog->focusWidget(), day);
            EXPECT_EQ(day->selectedText(), "31");
            QTest::keyClicks(day, "5");
            QTest::mouseClick(control<QRadioButton>(dialog, IDC_ENV_LAST_MODE), Qt::LeftButton);
            QTest::mouseClick(control<QCheckBox>(dialog, IDC_ENV_CHANGE_SCALE), Qt::LeftButton);
            QTest::mouseClick(control<QCheckBox>(dialog, IDC_ENV_STOP_BEEP), Qt::LeftButton);
            QTest::keyClick(dialog, Qt::Key_R, Qt::AltModifier);  // "phone.bak も読み込む(&R)"
            return true;
        },
        [&] { return control<QCheckBox>(dialog, IDC_ENV_READ_BAK)->isChecked(); },
        [&] {
            EXPECT_TRUE(control<QRadioButton>(dialog, IDC_ENV_LAST_MODE)->isChecked());
            EXPECT_FALSE(control<QRadioButton>(dialog, IDC_ENV_FIRST_MODE)->isChecked());
            EXPECT_EQ(state::settings.GraphMode, ViewMode::ConnectCount);  // the radio acts at once
            QTest::keyClick(dialog, Qt::Key_Return);  // OK, the default button
            return true;
        },
        [&] { return env() == nullptr; },
        [&] {
            // The service caption below the panel shows the new start day.
            EXPECT_EQ(state::settings.StartDay, 5);
            mainWidget()->close();
            return true;
        },
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(warning, u(u8"集計開始日が不正です。\n１～２８の数字を入力して下さい。"));
    EXPECT_EQ(stored("NUVO Env", "StartDay"), "5");
    EXPECT_EQ(stored("NUVO Env", "GraphMode"), "3");
    EXPECT_EQ(stored("NUVO Env", "ChangeScale"), "1");
    EXPECT_EQ(stored("NUVO Env", "StopBeep"), "0");
    EXPECT_EQ(stored("NUVO Env", "ReadBak"), "1");
    EXPECT_EQ(stored("NUVO Env", "AddKotei"), "0");
}

TEST_F(ProgramTest, HostSettingsChangeBandAndTypeAndDeleteAHostIntoNuvoIni) {
    QDialog* dialog = nullptr;
    auto hosts = [&] { return openDialog(u(u8"ホストの設定")); };
    QString question;
    int chosenType = -1;
    const int code = run({
        [&] { action(u(u8"ホストの設定"))->trigger(); return true; },
        [&] { return (dialog = hosts()) != nullptr; },
        [&] {
            auto* list = control<QListWidget>(dialog, IDC_AREA_LIST);
            EXPECT_EQ(list->count(), 4);
            // The first entry, ASAHI-NET (slot 2, band 1), is shown.
            EXPECT_TRUE(control<QRadioButton>(dialog, IDC_AREA_FIRST_BAND + 1)->isChecked());
            clickRow(list, 2);  // PC-VAN, slot 1, band 0
            return true;
        },
        [&] { return control<QRadioButton>(dialog, IDC_AREA_FIRST_BAND)->isChecked(); },
        [&] {
            QTest::mouseClick(control<QRadioButton>(dialog, IDC_AREA_FIRST_BAND + 2),
                              Qt::LeftButton);  // ～30km
            auto* type = control<QComboBox>(dialog, IDC_AREA_BILLING_TYPE);
            EXPECT_EQ(type->count(), 27);
            type->setFocus();
            QTest::keyClick(type, Qt::Key_Down);
            return true;
        },
        [&] { return state::hostTable.hosts[1].billingType != 4; },
        [&] {
            chosenType = state::hostTable.hosts[1].billingType;
            EXPECT_EQ(chosenType,
                      billingTypeListOrder[control<QComboBox>(dialog, IDC_AREA_BILLING_TYPE)
                                               ->currentIndex()]);
            clickRow(control<QListWidget>(dialog, IDC_AREA_LIST), 1);  // NIFTY-SERVE, slot 0
            QTest::mouseClick(control<QPushButton>(dialog, IDC_AREA_DELETE), Qt::LeftButton);
            return true;
        },
        [&] { return openBox() != nullptr; },
        [&] {
            QMessageBox* box = openBox();
            question = box->text();
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            QTest::mouseClick(child(box, "OK"), Qt::LeftButton);
            return true;
        },
        [&] { return openBox() == nullptr; },
        [&] {
            auto* list = control<QListWidget>(dialog, IDC_AREA_LIST);
            EXPECT_EQ(list->count(), 3);
            QTest::mouseClick(control<QPushButton>(dialog, IDC_AREA_OK), Qt::LeftButton);
            return true;
        },
        // The recalculation meets the deleted host in the log as a new one.
        [&] { return (dialog = openDialog(u(u8"通話料金区分の登録"))) != nullptr; },
        [&] {
            EXPECT_TRUE(control<QLabel>(dialog, IDC_REG_HOST_NAME)->text().contains("NIFTY-SERVE"));
            QTest::mouseClick(control<QPushButton>(dialog, IDC_REG_SKIP_ALL), Qt::LeftButton);
            return true;
        },
        [&] { return openBox() != nullptr; },
        [&] {
            EXPECT_EQ(openBox()->windowTitle(), u(u8"登録のスキップ"));
            QTest::keyClick(openBox(), Qt::Key_Return);
            return true;
        },
        [&] { return openDialog(QString()) == nullptr && openBox() == nullptr; },
        [&] { mainWidget()->close(); return true; },
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(question.startsWith("NIFTY-SERVE")) << question.toStdString();
    EXPECT_TRUE(question.endsWith(u(u8"\n\nこのホストを削除します。")));
    // The last slot (PEOPLE) moved into the deleted one; its old keys are gone.
    EXPECT_EQ(stored("NUVO", "NumofNet"), "3");
    EXPECT_EQ(stored("NUVO", "NetName00").substr(0, 6), "PEOPLE");
    EXPECT_EQ(stored("NUVO", "NetType00"), "10");
    EXPECT_EQ(stored("NUVO", "NetName01").substr(0, 6), "PC-VAN");
    EXPECT_EQ(stored("NUVO", "NetArea01"), "2");
    EXPECT_EQ(stored("NUVO", "NetType01"), std::to_string(chosenType));
    EXPECT_EQ(stored("NUVO", "NetName03"), "<missing>");
    EXPECT_EQ(stored("NUVO", "NetArea03"), "<missing>");
}

// The terminal program appends a line after a call: the window reads it and repaints on its
// own, the file system's watcher telling it, with nothing done by the person.
TEST_F(ProgramTest, ALineAppendedToTheLogIsPaintedWithoutAnyInput) {
    QImage before;
    int countBefore = -1;
    const auto count = [] { return static_cast<int>(attachedShell()->totals.countTotal); };
    EXPECT_EQ(run({
                  [&] {
                      if (!mainWidget() || !mainWidget()->isVisible()) return false;
                      before = front_->clientImage(main());
                      countBefore = count();
                      std::ofstream(logPath(), std::ios::binary | std::ios::app)
                          << test::logLine("PEOPLE", 1996, 11, 20, {9, 0, 0}, {11, 0, 0});
                      return true;
                  },
                  [&] { return count() == countBefore + 1 && front_->clientImage(main()) != before; },
                  // Replaced by another file: read afresh.
                  [&] {
                      const fs::path other = folder_ / "other.txt";
                      std::ofstream(other, std::ios::binary)
                          << test::logLine("PEOPLE", 1996, 11, 19, {9, 0, 0}, {9, 5, 0});
                      fs::rename(other, logPath());
                      return true;
                  },
                  [&] { return count() == 1; },
                  [&] { mainWidget()->close(); return true; },
              }),
              0);
}

// The call list on the desktop: its rows in columns, a heading that sorts, and the copy that
// reaches the desktop's clipboard as tab-separated text.
TEST_F(ProgramTest, TheCallListSortsByAHeadingAndCopiesItsTableToTheClipboard) {
    QApplication::clipboard()->clear();
    QDialog* open = nullptr;
    QStringList before, after;
    const auto rows = [&](QDialog* d) {
        QStringList out;
        auto* list = control<QListWidget>(d, IDC_CALLS_LIST);
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    };
    EXPECT_EQ(run({
                  [&] { action(u(u8"通話明細"))->trigger(); return true; },
                  [&] {
                      if (!(open = openDialog(u(u8"通話明細")))) return false;
                      before = rows(open);
                      QTest::mouseClick(control<QPushButton>(open, IDC_CALLS_FIRST_COLUMN + 4),
                                        Qt::LeftButton);
                      return true;
                  },
                  [&] {
                      after = rows(open);
                      QTest::mouseClick(control<QPushButton>(open, IDC_CALLS_COPY), Qt::LeftButton);
                      return true;
                  },
                  [&] { return !QApplication::clipboard()->text().isEmpty(); },
                  [&] {
                      QTest::keyClick(open, Qt::Key_Escape);
                      return true;
                  },
                  [&] { return openDialog(QString()) == nullptr; },
                  [&] { mainWidget()->close(); return true; },
              }),
              0);
    ASSERT_GT(before.size(), 10);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    // By the call charge, the dearest last; each row's fourth tab leads to its charge.
    const auto charge = [](const QString& row) { return row.section('\t', 4, 4).toInt(); };
    for (int i = 1; i < after.size(); ++i) EXPECT_LE(charge(after[i - 1]), charge(after[i]));
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), before.size() + 1);
    EXPECT_TRUE(lines[0].startsWith(u(u8"日付\t開始\t終了")));
}

TEST_F(ProgramTest, AWindowMovedOnTheScreenIsSavedAtClose) {
    const int code = run({
        [&] { return mainWidget() && mainWidget()->isVisible(); },
        [&] {
            EXPECT_EQ(mainWidget()->pos(), QPoint(40, 30));  // WinPosX, WinPosY
            mainWidget()->move(210, 145);
            return true;
        },
        [&] {
            RECT r{};
            GetWindowRect(main(), &r);
            return r.left == 210 && r.top == 145;
        },
        [&] { mainWidget()->close(); return true; },
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(stored("NUVO Env", "WinPosX"), "210");
    EXPECT_EQ(stored("NUVO Env", "WinPosY"), "145");
}

// What a person would see as wrong in a dialog: a text cut off by its control, or two controls
// on top of each other. One line per fault, empty when none.
QString layoutFaults(QWidget* dialog, const QString& name) {
    QString faults;
    auto fault = [&](QWidget* w, const QString& what) {
        faults += name + ": " + what + " at " + QString("%1,%2 %3x%4").arg(w->x()).arg(w->y())
                      .arg(w->width()).arg(w->height()) + "\n";
    };
    auto plain = [](QString t) {
        t.replace("&&", "\x01");
        t.remove('&');
        t.replace("\x01", "&");
        return t;
    };
    std::vector<QWidget*> placed;
    for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        const QFontMetrics fm(w->font());
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (fm.horizontalAdvance(plain(b->text())) + 4 > b->width() || fm.height() > b->height())
                fault(w, "button text \"" + b->text() + "\" cut off");
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* a = static_cast<QAbstractButton*>(w);
            const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
            const int mark = w->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                                           : QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
            const int gap = w->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                                          : QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
            if (mark + gap + fm.horizontalAdvance(plain(a->text())) > a->width() || fm.height() > a->height())
                fault(w, "text \"" + a->text() + "\" cut off");
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->pixmap().isNull() && !l->text().isEmpty() && l->heightForWidth(l->width()) > l->height())
                fault(w, "label \"" + l->text() + "\" needs " + QString::number(l->heightForWidth(l->width())) + " pixels of height");
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (fm.horizontalAdvance(plain(g->title())) + 12 > g->width()) fault(w, "group title \"" + g->title() + "\" cut off");
            continue;  // frames others
        }
        if (qobject_cast<QFrame*>(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractScrollArea*>(w)) continue;
        for (QWidget* other : placed) {
            if (w->geometry().intersects(other->geometry()))
                fault(w, "overlaps the control at " + QString("%1,%2").arg(other->x()).arg(other->y()));
        }
        placed.push_back(w);
    }
    return faults;
}

// Every dialog of the program and the main window in each view mode, as a person meets them.
// With NUVO_QT_SHOTS set the grabs are saved to be looked at.
TEST_F(ProgramTest, EveryDialogShowsItsTextsWholeAndNoControlOverAnother) {
    writeLog(fixtureLog({"NEW-HOST"}));  // the start-up asks to register it
    // The help pages as the build puts them beside the program.
    ::unsetenv("NUVO_HELP_DIR");
    platform::setModuleFileName(NUVO_PROGRAM);
    QString faults;
    QWidget* open = nullptr;
    // Checks and grabs each dialog.
    auto look = [&](QWidget* dialog, const QString& name) {
        faults += layoutFaults(dialog, name);
        shot(dialog, name);
    };
    std::vector<std::function<bool()>> steps = visitStartUpRegistration(look);
    const char8_t* modes[] = {u8"課金情報", u8"接続時間", u8"接続回数", u8"通話料金"};
    // The main window in every mode, each checked and grabbed as <shots>-<mode>.
    auto everyMode = [&](const QString& what, const QString& shots) {
        for (int m = 0; m < 4; ++m) {
            steps.push_back([&, m] {
                QTest::mouseClick(child(client(), u(modes[m])), Qt::LeftButton);
                return true;
            });
            steps.push_back([&, m, what, shots] {
                if (state::settings.viewMode != static_cast<ViewMode>((m + 1) % 4)) return false;
                faults += layoutFaults(client(), what);
                shot(mainWidget(), QString("%1-%2").arg(shots).arg((m + 1) % 4));
                return true;
            });
        }
    };
    everyMode("main window", "main-mode");
    auto add = [&](std::vector<std::function<bool()>> more) {
        steps.insert(steps.end(), more.begin(), more.end());
    };
    // The year view in every mode, and back to the daily graph.
    steps.push_back([&] { action(u(u8"年間の推移"))->trigger(); return true; });
    everyMode("main window, year view", "main-year-mode");
    steps.push_back([&] { action(u(u8"年間の推移"))->trigger(); return true; });
    add(visitEveryDialog(look));
    // A message box, and the help window.
    add({
        [&] { QTest::keyClick(client(), Qt::Key_F8); return true; },
        [&] { return (open = openDialog(u(u8"集計ホストの選択"))) != nullptr; },
        [&] {
            // All hosts are aggregated: ALL clears them, and OK has nothing to count.
            QTest::mouseClick(control<QPushButton>(open, IDC_SEL_ALL), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(open, IDC_SEL_OK), Qt::LeftButton);
            return true;
        },
        [&] { return openBox() != nullptr; },
        [&] {
            shot(openBox(), "message-box");
            QTest::keyClick(openBox(), Qt::Key_Return);
            return true;
        },
        [&] { return openBox() == nullptr; },
        [&] { QTest::keyClick(openDialog(QString()), Qt::Key_Escape); return true; },
        [&] { return openDialog(QString()) == nullptr; },
        [&] { action(u(u8"目次"))->trigger(); return true; },
        [&] { return front_->helpWindow() && front_->helpWindow()->isVisible(); },
        [&] {
            auto* help = static_cast<platform::qt::HelpWindow*>(front_->helpWindow());
            EXPECT_EQ(help->currentPage(), "index.html");  // found beside the program
            shot(help, "help-window");
            help->close();
            mainWidget()->close();
            return true;
        },
    });
    EXPECT_EQ(run(std::move(steps)), 0);
    EXPECT_EQ(faults.toStdString(), "");
}

}  // namespace
}  // namespace nuvo::qttest
