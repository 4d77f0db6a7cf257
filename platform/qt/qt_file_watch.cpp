#include "platform/qt/qt_file_watch.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <string>

#include "platform/qt/qt_text.h"
#include "platform/ui/input.h"

namespace platform::qt {

namespace {

// What tells one state of the file from another: a file written, truncated, replaced or gone
// differs in one of these.
struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;

    bool operator==(const Identity&) const = default;
};

Identity identityOf(const QByteArray& native) {
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return {};
    return {true,
            st.st_dev,
            st.st_ino,
            st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

}  // namespace

struct FileWatch::Watched {
    HWND window;
    QByteArray native;  // the path as the system takes it
    QString file;       // the same for Qt
    QString folder;
    Identity seen;
    QTimer timer;
};

FileWatch::FileWatch() : watcher_(std::make_unique<QFileSystemWatcher>()) {
    connect(watcher_.get(), &QFileSystemWatcher::fileChanged, this, &FileWatch::changed);
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, &FileWatch::changed);
}

FileWatch::~FileWatch() = default;

void FileWatch::watch(HWND window, std::string_view path) {
    if (auto it = watched_.find(window); it != watched_.end()) {
        Watched& old = *it->second;
        watcher_->removePath(old.file);
        bool folderShared = false;
        for (const auto& [other, w] : watched_)
            if (other != window && w->folder == old.folder) folderShared = true;
        if (!folderShared) watcher_->removePath(old.folder);
        watched_.erase(it);
    }
    if (path.empty()) return;
    auto w = std::make_unique<Watched>();
    w->window = window;
    // As the platform's files take a path: its Shift-JIS as Unicode, given to the system as
    // UTF-8.
    w->file = fromSjis(path);
    w->native = w->file.toUtf8();
    w->folder = QFileInfo(w->file).absolutePath();
    w->seen = identityOf(w->native);
    w->timer.setSingleShot(true);
    w->timer.setInterval(kSettleMs);
    Watched& watched = *w;
    connect(&w->timer, &QTimer::timeout, this, [this, &watched] { settled(watched); });
    watcher_->addPath(w->folder);
    if (w->seen.exists) watcher_->addPath(w->file);
    watched_[window] = std::move(w);
}

void FileWatch::changed(const QString& path) {
    for (auto& [window, w] : watched_) {
        if (path == w->file || path == w->folder) w->timer.start();  // restarted by each change
    }
}

void FileWatch::settled(Watched& w) {
    // The watcher drops a file that was removed or renamed away: the one now at the path is
    // watched again.
    if (!watcher_->files().contains(w.file) && QFileInfo::exists(w.file)) watcher_->addPath(w.file);
    const Identity now = identityOf(w.native);
    if (now == w.seen) return;  // another file of the folder changed
    w.seen = now;
    input::fileChanged(w.window);
}

}  // namespace platform::qt
