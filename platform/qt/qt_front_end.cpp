#include "platform/qt/qt_front_end.h"

#include <stdlib.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QListView>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QSplitter>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "platform/gdi/png.h"
#include "platform/instance_channel.h"
#include "platform/qt/event_sounds.h"
#include "platform/qt/font_configuration.h"
#include "platform/qt/help_window.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_file_watch.h"
#include "platform/qt/qt_input.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_mirror.h"
#include "platform/qt/qt_style.h"
#include "platform/qt/qt_text.h"
#include "platform/sjis.h"
#include "platform/ui/frontend_model.h"
#include "platform/ui/input.h"
#include "platform/ui/system.h"
#include "platform/ui/window.h"

namespace platform::qt {

// The mirror is made before the input translation and outlives it, so that no event reaches
// the translation while the mirror deletes its widgets.
struct QtFrontEnd::Impl : public QObject {
    Impl() : mirror(&input), input(mirror, pump) {}

    EventPump pump;
    FileWatch files;
    EventSounds sounds;
    Mirror mirror;
    InputTranslator input;
    std::map<HWND, QEventLoop*> modalLoops;
    std::map<int, QSocketNotifier*> notifiers;
    bool waitCursor = false;
    std::filesystem::path helpFolder;
    QPointer<HelpWindow> help;
    std::filesystem::path screenshotFile;
    bool screenshotPending = false;
    bool screenshotDone = false;
};

namespace {

// The platforms that draw into memory only (tests, --screenshot without a display): they have
// no window manager, and a window put on top there only makes the plug-in print that it cannot.
bool withoutWindowManager() {
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

// Puts the window over the others, where windows are stacked.
void raise(QWidget* w) {
    if (!withoutWindowManager()) w->raise();
}

// Makes the window the one that takes the keyboard, also where no window manager does it.
void activate(QWidget* w) {
    w->activateWindow();
    if (withoutWindowManager()) QApplication::setActiveWindow(w);
}

// Each column of the Open dialog's file list as wide as its header and its entries, whenever a
// folder's entries have been read: the toolkit's widths cut both short.
void fitFileColumns(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>("treeView");
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!list) return;
    auto fit = [list] {
        for (int column = 0; column < list->header()->count(); ++column) {
            list->resizeColumnToContents(column);
        }
    };
    if (files) QObject::connect(files, &QFileSystemModel::directoryLoaded, list, fit);
    fit();
    // The places beside the list get the width of their longest name once the dialog shows.
    auto* places = dialog.findChild<QListView*>("sidebar");
    auto* split = dialog.findChild<QSplitter*>("splitter");
    if (!places || !split) return;
    QTimer::singleShot(0, split, [places, split] {
        QList<int> sizes = split->sizes();
        const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() + 4;
        if (sizes.size() != 2 || sizes[0] >= wanted || sizes[1] <= wanted - sizes[0]) return;
        sizes[1] -= wanted - sizes[0];
        sizes[0] = wanted;
        split->setSizes(sizes);
    });
}

}  // namespace

void QtFrontEnd::useAPrivateRuntimeFolder() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set) return;
    const std::string folder = fallbackRuntimeFolder(nullptr);
    if (!folder.empty()) ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

QtFrontEnd::QtFrontEnd() : d_(std::make_unique<Impl>()) {
    // The program speaks Japanese only: the platform's own dialogs (the Open dialog, the
    // buttons of its boxes) do so too, where the toolkit's translations are installed.
    auto* japanese = new QTranslator(d_.get());
    if (japanese->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(japanese);
    }
    usePicturesOnDemandStyle();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        setSystemMetric(SM_CXSCREEN, g.right() + 1);
        setSystemMetric(SM_CYSCREEN, g.bottom() + 1);
    }
    // The dialog base units are measured when asked (dialogBaseUnits), after the font
    // configuration that is read while the first window is made.
}

QtFrontEnd::~QtFrontEnd() {
    if (d_->waitCursor) QApplication::restoreOverrideCursor();
}

QString QtFrontEnd::fromSjis(std::string_view sjis) {
    return qt::fromSjis(sjis);
}

bool QtFrontEnd::toSjis(const QString& text, std::string& sjis) {
    return qt::toSjis(text, sjis);
}

void QtFrontEnd::setIcon(std::string_view name, const QIcon& icon) {
    d_->mirror.setIcon(name, icon);
    if (QGuiApplication::windowIcon().isNull()) QApplication::setWindowIcon(icon);
}

void QtFrontEnd::setIcon(std::string_view name, std::function<QIcon()> load) {
    d_->mirror.setIcon(name, std::move(load));
}

void QtFrontEnd::setHelpFolder(const std::filesystem::path& folder) {
    d_->helpFolder = folder;
}

void QtFrontEnd::requestScreenshot(const std::filesystem::path& file) {
    d_->screenshotFile = file;
    d_->screenshotPending = true;
}

bool QtFrontEnd::screenshotWritten() const {
    return d_->screenshotDone;
}

QWidget* QtFrontEnd::widgetFor(HWND hwnd) const {
    return d_->mirror.widget(hwnd);
}

QImage QtFrontEnd::clientImage(HWND hwnd) const {
    const ClientArea* area = d_->mirror.client(hwnd);
    return area ? area->image() : QImage();
}

QWidget* QtFrontEnd::helpWindow() const {
    return d_->help.data();
}

std::filesystem::path QtFrontEnd::helpFolderFor(std::string_view helpFileSjis) {
    namespace fs = std::filesystem;
    auto usable = [](const fs::path& p) { return !p.empty() && fs::exists(p / "index.html"); };
    if (const char* env = std::getenv("NUVO_HELP_DIR"); env && *env) {
        return usable(env) ? fs::path(env) : fs::path();
    }
    std::string native;
    if (!sjisToUtf8(helpFileSjis, native)) native = std::string(helpFileSjis);
    const fs::path beside = fs::path(native).parent_path();
    for (const fs::path& p : {beside / "share" / "nuvo" / "help",
                               beside.parent_path() / "share" / "nuvo" / "help"}) {
        if (usable(p)) return p;
    }
    return {};
}

// Mirroring ---------------------------------------------------------------------------------

void QtFrontEnd::windowCreated(HWND hwnd) {
    d_->mirror.create(hwnd);
    // Reading the icon (an SVG file, through a plug-in of its own) waits until the person has
    // the window's picture; a screenshot's window is not seen, and the run ends after it.
    ClientArea* area = d_->mirror.client(hwnd);
    if (area && !d_->screenshotPending) {
        area->afterFirstPaint([mirror = &d_->mirror] { mirror->loadIcons(); });
    }
}

void QtFrontEnd::windowChanged(HWND hwnd, WindowChange change) {
    if (change == WindowChange::Focus) {
        d_->mirror.syncFocus();
        return;
    }
    d_->mirror.sync(hwnd, change);
}

void QtFrontEnd::windowDestroyed(HWND hwnd) {
    d_->files.watch(hwnd, {});
    d_->mirror.destroy(hwnd);
}

void QtFrontEnd::watchFile(HWND hwnd, std::string_view path) {
    d_->files.watch(hwnd, path);
}

bool QtFrontEnd::setClipboardText(std::string_view text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    QString shown = fromSjis(text);
    shown.replace("\r\n", "\n");  // the desktop's line ends
    clipboard->setText(shown);
    return true;
}

void QtFrontEnd::menuChanged(HWND hwnd) {
    d_->mirror.syncMenu(hwnd);
}

// Modal loops -------------------------------------------------------------------------------

void QtFrontEnd::runModal(HWND dialog) {
    QWidget* w = d_->mirror.widget(dialog);
    if (!w) return;
    QEventLoop loop;
    d_->modalLoops[dialog] = &loop;
    {
        const EventPump::Modal modal(d_->pump);
        w->show();
        raise(w);
        activate(w);
        d_->mirror.syncFocus();
        input::pumpPostedMessages();
        if (d_->screenshotPending) {
            // A start-up that asks something (a new host in the log, a missing log) cannot
            // wait for an answer when only a picture is wanted: the dialog is cancelled as Esc
            // would.
            input::pressKey(VK_ESCAPE);
            input::pumpPostedMessages();
            // What the window system sent about it is taken as its loop would have taken it,
            // so that nothing of it waits in Qt's queues through a long start-up.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        const WindowObject* o = model::window(dialog);
        if (o && !o->ended) loop.exec();
    }
    d_->modalLoops.erase(dialog);
    if (QWidget* still = d_->mirror.widget(dialog)) still->hide();
}

void QtFrontEnd::modalEnded(HWND dialog) {
    if (QWidget* owner = d_->mirror.widget(GetParent(dialog)); owner && owner->isVisible()) {
        activate(owner);
    }
    auto it = d_->modalLoops.find(dialog);
    if (it != d_->modalLoops.end()) it->second->quit();
    if (QWidget* w = d_->mirror.widget(dialog)) w->hide();
}

int QtFrontEnd::messageBox(HWND owner, std::string_view text, std::string_view caption,
                           UINT type) {
    if (d_->screenshotPending) return cancelAnswer(type);
    awaitFontConfiguration();
    d_->mirror.loadIcons();
    return runMessageBox(d_->mirror.widget(owner), qt::fromSjis(text), qt::fromSjis(caption),
                         type, d_->pump);
}

void QtFrontEnd::beep(UINT type) {
    messageBeep(type, d_->sounds);
}

void QtFrontEnd::cursorChanged(int cursorId) {
    const bool wait = cursorId == IDC_WAIT;
    if (wait == d_->waitCursor) return;
    d_->waitCursor = wait;
    if (wait) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

bool QtFrontEnd::chooseOpenFile(const OPENFILENAME& request, std::string& chosen) {
    awaitFontConfiguration();
    d_->mirror.loadIcons();
    QFileDialog dialog(d_->mirror.widget(request.hwndOwner));
    dialog.setWindowTitle(qt::fromSjis(request.lpstrTitle ? request.lpstrTitle : ""));
    dialog.setFileMode((request.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, std::getenv("NUVO_NATIVE_DIALOGS") == nullptr);
    QStringList filters;
    for (const auto& [display, pattern] : openFileFilters(request)) {
        QString p = qt::fromSjis(pattern);
        p.replace("*.*", "*");
        p.replace(';', ' ');
        filters << qt::fromSjis(display) + " (" + p + ")";
    }
    dialog.setNameFilters(filters);
    const int index = request.nFilterIndex > 0 ? int(request.nFilterIndex) - 1 : 0;
    if (index < filters.size()) dialog.selectNameFilter(filters[index]);
    if (request.lpstrDefExt) dialog.setDefaultSuffix(qt::fromSjis(request.lpstrDefExt));
    const QString start = qt::fromSjis(request.lpstrFile ? request.lpstrFile : "");
    if (!start.isEmpty()) {
        QFileInfo info(start);
        if (info.isDir()) {
            dialog.setDirectory(start);
        } else {
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    } else if (request.lpstrInitialDir) {
        dialog.setDirectory(qt::fromSjis(request.lpstrInitialDir));
    }
    if (dialog.parentWidget()) dialog.setWindowModality(Qt::WindowModal);
    fitFileColumns(dialog);
    bool accepted = false;
    {
        const EventPump::Modal modal(d_->pump);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted || dialog.selectedFiles().isEmpty()) return false;
    return qt::toSjis(dialog.selectedFiles().front(), chosen);
}

void QtFrontEnd::help(HWND owner, std::string_view helpFile, UINT command,
                      std::string_view keyword) {
    awaitFontConfiguration();
    d_->mirror.loadIcons();
    std::filesystem::path folder =
        d_->helpFolder.empty() ? helpFolderFor(helpFile) : d_->helpFolder;
    if (command == HELP_HELPONHELP && folder.empty()) {
        // "winhelp.hlp" is not beside the program: the pages of the program's own file are.
        char program[1024];
        GetModuleFileName(nullptr, program, sizeof program);
        folder = helpFolderFor(program);
    }
    if (!d_->help) d_->help = new HelpWindow(nullptr);
    HelpWindow* h = d_->help;
    if (!h->load(folder)) {
        QMessageBox::warning(d_->mirror.widget(owner), "NUVO",
                             QString::fromUtf8("ヘルプファイルが見つかりません。\n") +
                                 qt::fromSjis(helpFile));
        return;
    }
    switch (command) {
        case HELP_HELPONHELP: h->showHowTo(); break;
        case HELP_KEY: h->showKeyword(qt::fromSjis(keyword)); break;
        case HELP_PARTIALKEY: h->showSearch(qt::fromSjis(keyword)); break;
        case HELP_QUIT: h->hide(); return;
        default: h->showContents(); break;
    }
    if (!h->isVisible()) {
        // Inside the available area of the screen the owner is on, with a frame as large as
        // the owner's (the window manager's is not known before the window shows).
        QWidget* near = d_->mirror.widget(owner);
        QScreen* screen = near ? near->screen() : QGuiApplication::primaryScreen();
        QMargins frame;
        if (near && near->isVisible()) {
            const QRect outer = near->frameGeometry(), inner = near->geometry();
            frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        }
        if (screen) h->placeWithin(screen->availableGeometry(), frame);
    }
    h->show();
    raise(h);
    h->activateWindow();
}

void QtFrontEnd::bringToFront(HWND hwnd) {
    QWidget* w = d_->mirror.widget(hwnd);
    if (!w) return;
    if (w->isMinimized()) w->showNormal();
    raise(w);
    activate(w);
    // A dialog open over it stays on top.
    if (HWND dialog = model::activeDialog()) {
        if (QWidget* dw = d_->mirror.widget(dialog)) {
            raise(dw);
            activate(dw);
        }
    }
}

ScreenSink* QtFrontEnd::screenFor(HWND hwnd) {
    return d_->mirror.client(hwnd);
}

LONG QtFrontEnd::dialogBaseUnits(std::string_view fontName, int pointSize) {
    awaitFontConfiguration();
    const QFont f = fontName.empty() ? systemFont() : dialogFont(qt::fromSjis(fontName), pointSize);
    const QFontMetrics m(f);
    // The average width of the Latin letters, rounded, as the old platform measured it.
    const int width =
        (m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    return MAKELONG(WORD(std::max(width, 1)), WORD(std::max(m.height(), 1)));
}

// The main loop -----------------------------------------------------------------------------

void QtFrontEnd::messagePosted() {
    d_->pump.schedule();
}

bool QtFrontEnd::waitForInput(std::span<const int> fds) {
    // Watch the channels through which other instances ask to raise the window.
    std::map<int, QSocketNotifier*> keep;
    for (int fd : fds) {
        auto it = d_->notifiers.find(fd);
        if (it != d_->notifiers.end()) {
            keep[fd] = it->second;
            d_->notifiers.erase(it);
            continue;
        }
        auto* n = new QSocketNotifier(fd, QSocketNotifier::Read, d_.get());
        QObject::connect(n, &QSocketNotifier::activated, d_.get(),
                         [] { model::serviceInstanceChannels(); });
        keep[fd] = n;
    }
    for (auto& [fd, n] : d_->notifiers) delete n;
    d_->notifiers = std::move(keep);

    if (model::topLevelWindows().empty()) return false;
    if (d_->screenshotPending) {
        HWND main = model::mainWindow();
        QWidget* w = d_->mirror.widget(main);
        if (w && w->isVisible()) {
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            d_->screenshotPending = false;
            // Written by the program's own PNG writer, as its report's picture: the toolkit's
            // would load every image plug-in it has to find the one for PNG.
            const QImage rgb = w->grab().toImage().convertToFormat(QImage::Format_RGB888);
            std::string error;
            d_->screenshotDone =
                writeRgbPng(rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(),
                            d_->screenshotFile.string().c_str(), error) == 1;
            if (!d_->screenshotDone) std::fprintf(stderr, "nuvo: %s\n", error.c_str());
            input::close(main);
            return true;
        }
    }
    d_->pump.wait();
    return true;
}

}  // namespace platform::qt
