// File access of the old platform: open, read, relative seek and close by handle; and the
// identity of an open file, which tells a log that grew from one that was replaced.
//
// Paths are Shift-JIS bytes, as the program holds them; they are converted to the system's
// encoding before the file is opened.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

inline constexpr int OF_READ = 0;

inline constexpr int FILE_BEGIN = 0;
inline constexpr int FILE_CURRENT = 1;
inline constexpr int FILE_END = 2;

// Opens the file for reading (the only mode offered: OF_READ); HFILE_ERROR at once when it
// cannot be opened or is not a regular file (a folder, a FIFO, a device).
HFILE _lopen(LPCSTR path, int mode);

// Reads `count` bytes, fewer only at the end of the file or when a read fails part-way;
// returns the count read (0 at the end) or HFILE_ERROR cast to UINT.
UINT _lread(HFILE file, void* buffer, UINT count);

// As _lread, from `offset` of the file, the read position left as it is: several threads may
// read one open file at once.
UINT _lreadAt(HFILE file, std::uint64_t offset, void* buffer, UINT count);

// Moves the read position; returns the new position from the start, or -1 on failure.
LONG _llseek(HFILE file, LONG offset, int origin);

// As _llseek, with positions of 64 bits, for logs past 2 GiB.
std::int64_t _llseeki64(HFILE file, std::int64_t offset, int origin);

// What tells one file from another and a changed file from the same one: the device and the
// inode, the size, and the times of the last change of the contents and of the inode (in
// nanoseconds since the epoch).
struct FileIdentity {
    std::uint64_t device;
    std::uint64_t inode;
    std::uint64_t size;
    std::int64_t modified;
    std::int64_t changed;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the open file; FALSE when it cannot be had.
BOOL GetFileIdentity(HFILE file, FileIdentity& identity);

// Closes the file; returns 0, or HFILE_ERROR for a handle that is not open. All these
// functions refuse handles that _lopen did not return.
HFILE _lclose(HFILE file);

}  // namespace platform
