// The output files of a report, put in place together or not at all: each is staged first, a
// file as a temporary file beside its target (see platform/staged_file.h), and only when every
// one is staged are they committed.
//
// A target that exists and is not a regular file (a FIFO, /dev/stdout, /dev/null), and
// standard output itself, is a stream: renaming over it would replace the device or the pipe,
// so its bytes are held and written into it at commit. Streams are committed first, since
// writing into one can fail half way (a reader that leaves, a full device) where a rename
// hardly can: a stream that fails puts no file in place.
#pragma once

#include <string>
#include <vector>

#include "platform/staged_file.h"

namespace nuvo::report {

class OutputFiles {
  public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // Stages `bytes` for `path`, standard output when it is empty; `option` ("--csv") names
    // the output in messages. 1, or 0 with "OPTION PATH: reason" in `error`.
    int stage(const char* option, const std::string& path, std::string bytes, std::string& error);

    // Puts every staged output into place, streams first. 1, or 0 with the reason in `error`.
    // A stream that is a FIFO nobody reads yet is announced on standard error, since the
    // report then waits for a reader.
    int commit(std::string& error);

  private:
    struct Output {
        std::string option;
        std::string path;  // as the user named it; empty for standard output
        std::string bytes;  // of a stream, until it is written
        platform::StagedFile file;  // of a file
    };
    bool writeStream(const Output& stream, std::string& error) const;

    std::vector<Output> streams_;
    std::vector<Output> files_;
};

}  // namespace nuvo::report
