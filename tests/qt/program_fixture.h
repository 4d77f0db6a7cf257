// The program itself (its entry, main window, commands and dialogs) on the desktop front end
// under QT_QPA_PLATFORM=offscreen: a private settings folder with a fixture NUVO.INI and log,
// NUVO_TODAY, and a script of what the person does with the real widgets.
//
// NUVO_QT_SHOTS=<folder> makes shot() save grabs of what the tests open, to look at.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "platform/qt/qt_front_end.h"
#include "platform/ui/frontend_model.h"
#include "platform/ui/system.h"
#include "platform/ui/user.h"
#include "platform/ui/window.h"
#include "shell/entry.h"
#include "tests/log_line.h"
#include "tests/qt/offscreen_app.h"
#include "tests/stored_setting.h"
#include "tests/test_folder.h"

#ifndef NUVO_ICON_FILE
#error "NUVO_ICON_FILE names the program's icon"
#endif
#ifndef NUVO_HELP_SOURCE
#error "NUVO_HELP_SOURCE names the folder of the help pages"
#endif

namespace nuvo::qttest {

namespace fs = std::filesystem;
using platform::HWND;
using platform::qt::QtFrontEnd;

// The fixture's four hosts, as the list boxes sort them: ASAHI-NET (slot 2), NIFTY-SERVE
// (slot 0), PC-VAN (slot 1), PEOPLE (slot 3).
inline constexpr const char* kHostNames[] = {"NIFTY-SERVE", "PC-VAN", "ASAHI-NET", "PEOPLE"};

// Calls of every host on most days from 1 October to 20 November 1996, a few at night.
inline std::string fixtureLog(const std::vector<const char*>& extraHosts = {}) {
    std::string log;
    auto line = [&](const char* host, int month, int day, int start, int length) {
        const int end = (start + length) % 86400;
        log += test::logLine(host, 1996, month, day, {start / 3600, start / 60 % 60, start % 60},
                             {end / 3600, end / 60 % 60, end % 60});
    };
    for (int month = 10; month <= 11; ++month) {
        const int days = month == 10 ? 31 : 20;
        for (int day = 1; day <= days; ++day) {
            for (int h = 0; h < 4; ++h) {
                const int seed = month * 31 + day * 7 + h * 13;
                if (seed % 4 == 0) continue;
                line(kHostNames[h], month, day, (9 + seed % 15) * 3600 + seed % 60 * 60,
                     120 + seed * 37 % 50 * 60);
            }
        }
    }
    for (const char* host : extraHosts) line(host, 11, 20, 20 * 3600, 300);
    return log;
}

// A click on a row of a list, as a person clicks it, and the rows the list shows selected.
inline void clickRow(QListWidget* list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods,
                      list->visualItemRect(list->item(row)).center());
}
inline std::vector<int> selectedRows(QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) rows.push_back(i);
    }
    return rows;
}

class ProgramTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { startOffscreenApplication("nuvo_qt_program_tests"); }

    void SetUp() override {
        folder_ = test::freshTestFolder("nuvo-qt");
        fs::create_directories(folder_ / "config");
        runtime_ = test::privateShortFolder("nuvo-qp");
        ::setenv("NUVO_CONFIG_DIR", (folder_ / "config").c_str(), 1);
        ::setenv("NUVO_RUNTIME_DIR", runtime_.c_str(), 1);
        ::setenv("NUVO_TODAY", "1996-11-20", 1);
        ::setenv("NUVO_HELP_DIR", NUVO_HELP_SOURCE, 1);
        writeLog(fixtureLog());
        writeSettings();
        platform::resetUiState();
        resetRunState();
        platform::setModuleFileName((folder_ / "nuvo").string());
    }

    void TearDown() override {
        platform::setFrontEnd(nullptr);
        platform::resetUiState();
        front_.reset();
        QApplication::processEvents();
        resetRunState();
        ::unsetenv("NUVO_TODAY");
        ::unsetenv("NUVO_HELP_DIR");
        fs::remove_all(folder_);
        fs::remove_all(runtime_);
    }

    fs::path logPath() const { return folder_ / "phone.txt"; }
    fs::path iniPath() const { return folder_ / "config" / "NUVO.INI"; }
    void writeLog(const std::string& bytes) const {
        std::ofstream(logPath(), std::ios::binary) << bytes;
    }
    void writeSettings(const std::map<std::string, std::string>& env = {}) const {
        const std::vector<std::pair<std::string, std::string>> keys = {
            {"Version", "1710"},   {"PhoneTxt", logPath().string()}, {"GraphMode", "0"},
            {"StartDay", "1"},     {"ReadBak", "0"},     {"ChangeScale", "0"},
            {"AddKotei", "0"},     {"NoUseOldNTT", "0"}, {"ExecOne", "0"},
            {"StopBeep", "1"},     {"BillStart", "0"},   {"Service", "9"},
            {"WinPosX", "40"},     {"WinPosY", "30"},
        };
        std::ofstream out(iniPath(), std::ios::binary);
        out << "[NUVO Env]\r\n";
        for (const auto& [key, value] : keys) {
            auto it = env.find(key);
            out << key << "=" << (it == env.end() ? value : it->second) << "\r\n";
        }
        out << "\r\n[NUVO]\r\nNumofNet=4\r\n";
        const int band[] = {2, 0, 1, 0}, type[] = {2, 4, 8, 10}, target[] = {1, 0, 0, 1};
        for (int h = 0; h < 4; ++h) {
            char slot[3];
            std::snprintf(slot, sizeof slot, "%02d", h);
            out << "NetName" << slot << "=" << kHostNames[h] << "\r\n"
                << "NetArea" << slot << "=" << band[h] << "\r\n"
                << "NetType" << slot << "=" << type[h] << "\r\n"
                << "NetServ" << slot << "=" << target[h] << "\r\n";
        }
    }

    std::string iniBytes() const {
        std::ifstream in(iniPath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A key of NUVO.INI as the file holds it now, "<missing>" when it is not there.
    static std::string stored(const char* section, const char* key) {
        return test::storedSetting(section, key);
    }

    // Runs the program on the desktop front end with the script: each step is tried inside the
    // running loops until it says it is done; a step not done in 5 seconds fails the test and
    // closes everything. Returns the program's exit code.
    int run(std::vector<std::function<bool()>> steps) {
        front_ = std::make_unique<QtFrontEnd>();
        front_->setIcon("NUVO_ICON", QIcon(NUVO_ICON_FILE));  // as the program sets it
        platform::setFrontEnd(front_.get());
        steps_ = std::move(steps);
        next_ = 0;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        QTimer::singleShot(10, &timers_, [this] { step(); });
        const int code = nuvoMain();
        EXPECT_EQ(next_, steps_.size()) << "the program ended before the script did";
        active_.clear();
        steps_.clear();
        return code;
    }

    static HWND main() { return platform::model::mainWindow(); }
    QMainWindow* mainWidget() const {
        return qobject_cast<QMainWindow*>(front_->widgetFor(main()));
    }
    QWidget* client() const { return mainWidget()->centralWidget(); }

    QAction* action(const QString& startsWith) const {
        for (QAction* popup : mainWidget()->menuBar()->actions()) {
            for (QAction* a : popup->menu()->actions()) {
                if (a->text().startsWith(startsWith)) return a;
            }
        }
        return nullptr;
    }

    // The open dialog of that caption, or null.
    static QDialog* openDialog(const QString& title) {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return d && d->isVisible() && d->windowTitle().startsWith(title) ? d : nullptr;
    }
    static QMessageBox* openBox() {
        auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return b && b->isVisible() ? b : nullptr;
    }

    // The model's dialog behind a dialog widget, and the widget of one of its controls.
    HWND model(QWidget* dialog) const {
        for (HWND w : platform::model::topLevelWindows()) {
            if (front_->widgetFor(w) == dialog) return w;
        }
        return nullptr;
    }
    template <typename W = QWidget>
    W* control(QWidget* dialog, int id) const {
        return qobject_cast<W*>(front_->widgetFor(platform::GetDlgItem(model(dialog), id)));
    }

    // The push button (or other widget of that kind) with this text among the children.
    template <typename W = QPushButton>
    static W* child(QWidget* parent, const QString& text) {
        for (W* w : parent->findChildren<W*>()) {
            if (w->text() == text) return w;
        }
        return nullptr;
    }

    // Saves a grab of the widget as <name>.png in $NUVO_QT_SHOTS, when set.
    static void shot(QWidget* w, const QString& name) {
        const char* dir = std::getenv("NUVO_QT_SHOTS");
        if (!dir || !*dir || !w) return;
        fs::create_directories(dir);
        QApplication::processEvents();
        w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png", "PNG");
    }

    // Steps that meet the program's dialogs as a person opens them: `look` is called with
    // each dialog just opened and its template's name, and the dialog is then closed with Esc.
    using Look = std::function<void(QWidget* dialog, const QString& name)>;
    // The registration that the start-up opens for a new host in the log.
    std::vector<std::function<bool()>> visitStartUpRegistration(Look look) {
        return {
            [this, look] {
                QDialog* open = openDialog(u(u8"通話料金区分の登録"));
                if (!open) return false;
                look(open, "RegAreaDlgBox");
                QTest::keyClick(open, Qt::Key_Escape);
                return true;
            },
            [this] { return mainWidget() && mainWidget()->isVisible() && !openDialog(QString()); },
        };
    }
    // Every dialog opened from the main window, the discount service's target hosts over it.
    std::vector<std::function<bool()>> visitEveryDialog(Look look) {
        std::vector<std::function<bool()>> steps;
        // Opens with `how` and looks at the dialog of that caption.
        auto visit = [&](const char8_t* caption, const QString& name, std::function<void()> how) {
            steps.push_back([how] { how(); return true; });
            steps.push_back([this, look, caption, name] {
                QDialog* open = openDialog(u(caption));
                if (!open) return false;
                look(open, name);
                QTest::keyClick(open, Qt::Key_Escape);
                return true;
            });
            steps.push_back([this, caption] { return openDialog(u(caption)) == nullptr; });
        };
        auto key = [this](Qt::Key k) { return [this, k] { QTest::keyClick(client(), k); }; };
        auto menu = [this](const char8_t* item) { return [this, item] { action(u(item))->trigger(); }; };
        visit(u8"ホスト別詳細", "RankingDlgBox", key(Qt::Key_F7));
        visit(u8"集計ホストの選択", "SelNetDlgBox", key(Qt::Key_F8));
        visit(u8"ホストの設定", "SetAreaDlgBox", menu(u8"ホストの設定"));
        visit(u8"動作環境", "SetEnvDlgBox", menu(u8"動作環境"));
        visit(u8"NUVO のバージョン情報", "AboutDlgBox", menu(u8"NUVO について"));
        visit(u8"通話履歴ファイルの指定", "SetPathDlgBox", menu(u8"通話履歴ﾌｧｲﾙの指定"));
        visit(u8"予算の設定", "BudgetDlgBox", menu(u8"予算の設定"));
        visit(u8"月の指定", "MonthDlgBox", menu(u8"月の指定"));
        visit(u8"通話明細", "CallListDlgBox", menu(u8"通話明細"));
        visit(u8"割引サービスの比較", "CompareDlgBox", menu(u8"割引ｻｰﾋﾞｽの比較"));
        // The discount service stays open below its target hosts, and closes after them.
        steps.push_back([this] { action(u(u8"割引ｻｰﾋﾞｽの設定"))->trigger(); return true; });
        steps.push_back([this, look] {
            QDialog* open = openDialog(u(u8"割引サービスの設定"));
            if (!open) return false;
            look(open, "ServiceDlgBox");
            QTest::mouseClick(control<QPushButton>(open, 435), Qt::LeftButton);
            return true;
        });
        steps.push_back([this, look] {
            QDialog* open = openDialog(u(u8"サービス対象ホストの指定"));
            if (!open) return false;
            look(open, "SelNetDlgBox-targets");
            QTest::keyClick(open, Qt::Key_Escape);
            return true;
        });
        steps.push_back([this] {
            QDialog* open = openDialog(u(u8"割引サービスの設定"));
            if (!open) return false;
            QTest::keyClick(open, Qt::Key_Escape);
            return true;
        });
        steps.push_back([] { return openDialog(QString()) == nullptr; });
        return steps;
    }

    std::unique_ptr<QtFrontEnd> front_;
    fs::path folder_;
    std::string runtime_;

  private:
    // The next try is armed before a step runs: a step whose click opens a modal loop returns
    // only when that loop ends, and the steps after it run inside the loop (a step found
    // waiting in such a loop has done its part).
    void step() {
        while (next_ < steps_.size() && active_.count(next_)) ++next_;
        if (next_ >= steps_.size()) return;
        const std::size_t mine = next_;
        QTimer::singleShot(10, &timers_, [this] { step(); });
        active_.insert(mine);
        const bool done = steps_[mine]();
        active_.erase(mine);
        if (done) {
            if (next_ <= mine) {
                next_ = mine + 1;
                deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            }
        } else if (next_ == mine && std::chrono::steady_clock::now() > deadline_) {
            ADD_FAILURE() << "step " << mine << " never became ready";
            next_ = steps_.size() + 1;
            abandon();
        }
    }
    // Ends whatever is open, then the program, as Esc and the close box would.
    void abandon() {
        for (int i = 0; i < 20 && QApplication::activeModalWidget(); ++i) {
            if (QMessageBox* b = openBox()) {
                if (QAbstractButton* esc = b->escapeButton()) esc->click(); else b->hide();
            } else if (HWND d = platform::model::activeDialog()) {
                platform::EndDialog(d, 0);
            }
            QApplication::processEvents();
        }
        if (HWND m = main()) platform::DestroyWindow(m);
    }

    std::vector<std::function<bool()>> steps_;
    std::size_t next_ = 0;
    std::set<std::size_t> active_;
    QObject timers_;  // the script's timers die with the test
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace nuvo::qttest
