// The output files of a report, written so that none is ever left half-written: each goes to
// a temporary file beside its target first, and all are renamed into place only when every
// one of them was written in full.
//
// A target that exists and is not a regular file (a FIFO, /dev/stdout, /dev/null) is a stream:
// renaming over it would replace the device or the pipe itself, so its output is staged in the
// system's temporary folder instead and copied into it at commit. A symbolic link is written
// through: the file it names is replaced, the link stays.
#pragma once

#include <string>
#include <vector>

namespace nuvo::report {

class OutputFiles {
  public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles();  // removes whatever temporary file is still there

    // Writes `bytes` to a temporary file for `path`. 1, or 0 with the reason in `error`.
    int stage(const std::string& path, const std::string& bytes, std::string& error);

    // A temporary file for `path` to be filled by someone else (the PNG writer), or empty with
    // the reason in `error`.
    std::string stagePath(const std::string& path, std::string& error);

    // Puts every staged file into place. 1, or 0 with the reason in `error`.
    int commit(std::string& error);

  private:
    struct Staged {
        std::string temporary;
        std::string target;  // the file replaced: the link's target for a symbolic link
        std::string named;   // as the user named it, for messages
        bool stream = false;
        int cleanup = -1;    // its slot in the removal on interrupt
    };
    std::vector<Staged> staged_;
};

}  // namespace nuvo::report
