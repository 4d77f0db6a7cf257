// Temporary files that a signal ending the process must not leave behind: the new file of a
// write that is renamed into place only once it is whole (the settings file, a picture, the
// outputs of a report). Each writer names its file here while it exists, in one registry for
// every writer; a signal that ends the process (Ctrl-C, a terminal that closes, kill, a broken
// pipe, a file-size or CPU limit) removes them all before the process dies of it.
//
// A signal the program ignores or handles itself when the first file is named stays as it
// was. SIGKILL cannot be caught: the settings store removes what it leaves at its next write.
#pragma once

namespace platform {

// Names a file to remove if a signal ends the process. Returns a slot for forgetTemporary, or
// -1 when the fixed table is full or the name does not fit (that file is then only removed by
// its writer).
int registerTemporary(const char* path) noexcept;

// The file was renamed into place or removed: a signal leaves it alone from now on.
void forgetTemporary(int slot) noexcept;

}  // namespace platform
