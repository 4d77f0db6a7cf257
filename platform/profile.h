// Private profile files: the settings store of the old platform, kept on a real file.
//
// A file named without a folder lives in the program's settings folder (see settingsFolder).
// Every write replaces the file atomically under an advisory lock on its folder; lines the
// write does not touch stay byte for byte. All strings are Shift-JIS bytes.
//
// Only a regular file is a profile: a folder, a FIFO or a device of that name reads as empty
// and is never written, and neither ever waits on it. A file the user may not write (mode 444)
// is not replaced: the write fails. A symbolic link is written through, the link staying; a
// link whose target does not exist yet gets the target created, in a folder that must exist.
// A write's temporary file is in the registry of temporaries (platform/temporary_files.h), so
// that a signal ending the program takes it along; what a write killed outright left beside
// the profile is removed by the next write to the same folder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/types.h"

namespace platform {

class ProfileText;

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

// A profile file read once and edited in memory, its edits then written together: one
// replacement of the file for all of them, applied in the order they were made to the file as
// it is at that moment (under the lock), so that what another writer changed in between stays.
// Used where many values are written at once, so that the file is not rewritten per value.
class ProfileEdits {
  public:
    explicit ProfileEdits(LPCSTR file);
    // Over `bytes` as the text of `file`, which the caller has read: the file is not read.
    ProfileEdits(LPCSTR file, std::string bytes);
    ProfileEdits(const ProfileEdits&) = delete;
    ProfileEdits& operator=(const ProfileEdits&) = delete;
    ~ProfileEdits();

    // As GetPrivateProfileString, over the file with the edits made so far.
    int GetString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size) const;

    // The value as the file spells it (quotes kept, blanks around it cut), so that moved
    // elsewhere it reads back the same; nullopt when missing.
    std::optional<std::string> writtenValue(LPCSTR section, LPCSTR key) const;

    // Records an edit with the meaning and the checks of WritePrivateProfileString; 0 when
    // it is refused, and nothing is recorded then.
    BOOL WriteString(LPCSTR section, LPCSTR key, LPCSTR value);

    // True when edits are waiting for commit.
    bool pending() const noexcept { return !edits_.empty(); }

    // Writes the edits recorded since the last commit; 1 when there were none, or when they
    // change nothing (the file is then left untouched); 0 when the file could not be written
    // (the old file stays as it was, and the edits stay pending).
    BOOL commit();

    struct Edit {
        std::string section;
        std::optional<std::string> key;    // none: the whole section goes
        std::optional<std::string> value;  // none: the key goes
    };

  private:
    const Edit* lastEditOf(std::string_view section, std::string_view key) const;
    std::string editedText() const;
    const ProfileText& parsed() const;  // of bytes_, made on first use

    std::string file_;
    std::string bytes_;  // the file as it was read
    std::vector<Edit> edits_;
    mutable std::unique_ptr<ProfileText> parsed_;
    // The last edit of each key and the last deletion of each section, by profileNameKey (a
    // section under an empty key name), so that reads need not go through all edits.
    std::unordered_map<std::string, std::size_t> lastEdit_;
};

// The user's home folder: $HOME, else the one the password database names; empty when neither
// knows one.
std::string homeFolder();

// Where profile files named without a folder are kept: $NUVO_CONFIG_DIR, else
// $XDG_CONFIG_HOME/nuvo, else $HOME/.config/nuvo. Native (UTF-8) path.
std::string settingsFolder();

// The native path of a profile file as the two functions above resolve it.
std::string profilePath(LPCSTR file);

}  // namespace platform
