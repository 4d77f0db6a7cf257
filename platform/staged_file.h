// A file replaced whole or not at all: the new bytes go to a temporary file beside it, which
// a rename puts in place, so that a reader never sees half a file and a failure leaves the
// old one as it was.
//
// The new file keeps the permission bits of the file it replaces (as the settings file does);
// a new file gets 0666 less the umask. A file the user may not write is not replaced. A
// symbolic link is written through: the file it names is replaced, the link stays; a link
// that names nothing is refused rather than replaced by a file of its own name. The temporary
// file is in the registry of temporaries while it exists, so that a signal does not leave it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes all of `bytes` to `fd`, through short writes and interruptions, waiting for room on
// a descriptor that does not block. False with errno set when a write fails.
bool writeWhole(int fd, std::string_view bytes);

class StagedFile {
  public:
    StagedFile() = default;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();  // removes the temporary file unless it was put in place

    // Writes `bytes`, synced, to a temporary file beside the file `path` names. 1, or 0 with
    // the reason in `error` (the system's text, such as "No space left on device"); nothing is
    // left behind then.
    int stage(const std::string& path, std::string_view bytes, std::string& error);

    // Renames the staged file over its target. 1, or 0 with the reason in `error`.
    int commit(std::string& error);

  private:
    void discard() noexcept;

    std::string temporary_;
    std::string target_;  // after symbolic links
    int slot_ = -1;       // in the registry of temporaries
};

}  // namespace platform
