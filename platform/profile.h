// Private profile files: the settings store of the old platform, kept on a real file.
//
// A file named without a folder lives in the program's settings folder (see settingsFolder).
// Every write replaces the file atomically under an advisory lock; lines the write does not
// touch stay byte for byte. All strings are Shift-JIS bytes.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

// Copies the value of `key` in `section` into `buffer` (at most size - 1 bytes, NUL-terminated)
// and returns the count copied; `def` is used when the key is missing. With a null `key` the
// buffer receives the section's key names, each NUL-terminated, the list ended by one more NUL,
// and the count excludes that final NUL (0 when the section is missing or empty). With a null
// `section` the same for the names of all sections. A list that does not fit is cut, closed
// with two NULs and counted as size - 2, as on the old platform, so a probe for a section needs
// at least 3 bytes. Names match without regard to the case of ASCII letters; of duplicate
// sections or keys the first one counts. A missing or unreadable file reads as empty, and a
// read never creates anything.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size,
                            LPCSTR file);

// Writes `value` under `key` in `section`, replacing the key's line or adding one at the end of
// the section (a missing section is added at the end of the file). A null `value` deletes the
// key (every line of it); a null `key` deletes the whole section (every section of that name),
// whatever `value` is; deleting what is not there succeeds and changes nothing. Returns 1 on
// success, 0 when the file could not be written (the old file then stays as it was) or when a
// name or the value would change the file's structure: a line break anywhere, an empty name, a
// ']' in the section name, a '=' in the key, or a key starting with '[' or ';'. The settings
// folder is created, private to the user, by the first write that needs it.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Where profile files named without a folder are kept: $NUVO_CONFIG_DIR, else
// $XDG_CONFIG_HOME/nuvo, else $HOME/.config/nuvo. Native (UTF-8) path.
std::string settingsFolder();

// The native path of a profile file as the two functions above resolve it.
std::string profilePath(LPCSTR file);

}  // namespace platform
