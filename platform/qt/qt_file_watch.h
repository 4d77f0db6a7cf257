// The files the model's windows watch (SetFileWatch), followed with Qt's file system watcher:
// the file itself and its folder, so that a file replaced, removed or made again is seen as
// well as one written. A run of changes is reported to the model once it has settled.
#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <string_view>

#include "platform/types.h"

class QFileSystemWatcher;
class QTimer;

namespace platform::qt {

class FileWatch final : public QObject {
  public:
    // How long the file must have stayed as it is before the change is reported: short
    // enough to repaint within a second of the last write, long enough for a log that is
    // renamed away and made anew to be seen as one change.
    static constexpr int kSettleMs = 250;

    FileWatch();
    ~FileWatch() override;

    // Watches `path` (Shift-JIS, as the model holds it) for the window; empty: no more.
    void watch(HWND window, std::string_view path);

  private:
    struct Watched;
    void changed(const QString& path);
    void settled(Watched& w);

    std::unique_ptr<QFileSystemWatcher> watcher_;
    std::map<HWND, std::unique_ptr<Watched>> watched_;
};

}  // namespace platform::qt
