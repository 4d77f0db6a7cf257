// The progress line of a long log reading: on a terminal, a reading that takes more than a
// second shows on standard error how far it has got, and the line is cleared when it ends.
//
// The reader itself is not touched: a watcher thread asks the system for the position of the
// open log (Linux /proc/self/fdinfo), so that nothing is shared with the reading but a flag.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace nuvo::report {

class ReadProgress {
  public:
    // Watches the reading of `logPath` from now until the end of the scope (the backup, read
    // first, is small beside it); does nothing unless standard error is a terminal.
    explicit ReadProgress(const std::string& logPath);
    ReadProgress(const ReadProgress&) = delete;
    ReadProgress& operator=(const ReadProgress&) = delete;
    ~ReadProgress();

  private:
    void watch();

    std::string logPath_;
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

// The line shown for `done` of `total` bytes of `name`, e.g. "reading phone.txt: 45% (29 of
// 65 MB)".
std::string progressLine(const std::string& name, long long done, long long total);

}  // namespace nuvo::report
