// File access of the old platform: open, read, relative seek and close by handle.
//
// Paths are Shift-JIS bytes, as the program holds them; they are converted to the system's
// encoding before the file is opened.
#pragma once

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

// Moves the read position; returns the new position from the start, or -1 on failure.
LONG _llseek(HFILE file, LONG offset, int origin);

// Closes the file; returns 0, or HFILE_ERROR for a handle that is not open. All four functions
// refuse handles that _lopen did not return.
HFILE _lclose(HFILE file);

}  // namespace platform
