// The text of a profile file: lookups and line-preserving edits on its bytes.
//
// Kept apart from the file handling so that the format rules live in one place: names match
// without regard to the case of ASCII letters (Shift-JIS aware), blanks around names and
// values are ignored, and an edit changes only the lines it must, byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// True when the two names are equal but for the case of ASCII letters. The second byte of a
// double-byte character is compared exactly: it can fall on an ASCII letter.
bool profileNamesEqual(std::string_view a, std::string_view b) noexcept;

// Whether a write can store the name or value without changing the file's structure: no line
// break anywhere, no empty name, no ']' that would end a section header early nor a section
// name ending in the first byte of a double-byte character (which would take the closing ']'
// as its second), no '=' in a key and no key that would read as a header or a comment.
bool profileSectionWritable(std::string_view name) noexcept;
bool profileKeyWritable(std::string_view name) noexcept;
bool profileValueWritable(std::string_view value) noexcept;

// A key for hash tables of names: equal for two (section, key) pairs exactly when both names
// match as profileNamesEqual says (blanks around the names are cut first).
std::string profileNameKey(std::string_view section, std::string_view key);

// Without the blanks (spaces and tabs) around it, as the file's names and values are read.
std::string_view profileTrim(std::string_view s) noexcept;

// A value as a read returns it once it is written: without surrounding blanks and without one
// matching pair of enclosing quotes.
std::string_view profileValueAsRead(std::string_view written) noexcept;

class ProfileText {
  public:
    // The bytes are not copied: they must outlive the object. A leading UTF-8 byte-order mark
    // (which some editors save) is passed over when reading and kept by every edit.
    explicit ProfileText(std::string_view bytes);

    // The value of the first `key` in the first `section` of that name, without surrounding
    // blanks and without one matching pair of enclosing quotes; nullopt when missing.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    // The same value as it stands in the file, quotes and all (blanks around it cut), so that
    // it can be moved elsewhere and read back the same.
    std::optional<std::string_view> writtenValue(std::string_view section,
                                                 std::string_view key) const;

    // Makes value() and writtenValue() look names up in a table built now, instead of going
    // through the lines: for a text read many times, as a load reads the settings.
    void buildIndex();

    // Names as the old platform lists them: each followed by NUL, first spelling of each name
    // once, empty names left out.
    std::string sectionNames() const;
    std::string keyNames(std::string_view section) const;

    // The whole file after the edit. `key` and `value` must hold no line break.
    std::string withValue(std::string_view section, std::string_view key,
                          std::string_view value) const;
    // The same as withValue for each pair in turn, in one pass over the text.
    using KeyValue = std::pair<std::string_view, std::string_view>;
    std::string withValues(std::string_view section, const std::vector<KeyValue>& values) const;
    std::string withoutKey(std::string_view section, std::string_view key) const;
    std::string withoutSection(std::string_view section) const;

  private:
    enum class Kind : unsigned char { Blank, Comment, Section, Key, Other };

    struct Line {
        std::size_t start;    // offset of the line in bytes_
        std::size_t length;   // without the line break
        std::size_t eolSize;  // the line end: its CRs and LF; 0 for a last line without one
        Kind kind;
        std::string_view name;   // section or key name, trimmed
        std::string_view value;  // key lines: the raw value, trimmed
    };

    struct Range {
        std::size_t begin;  // index of the header line
        std::size_t end;    // one past the section's last line
    };

    std::optional<Range> findSection(std::string_view section) const;
    const Line* findKey(std::string_view section, std::string_view key) const;
    std::size_t lineEnd(const Line& line) const { return line.start + line.length + line.eolSize; }
    // What a line needs appended before a new line may follow it.
    std::string_view breakAfter(const Line& line) const;
    std::string keyLine(std::string_view key, std::string_view value) const;

    std::string_view bytes_;
    std::vector<Line> lines_;
    std::string_view eol_;  // the file's line-end style, used for the lines an edit adds
    // Folded "section\nkey" of the first key of that name in the first section of its name,
    // to the key's line; empty until buildIndex.
    std::unordered_map<std::string, std::size_t> index_;
    bool indexed_ = false;
};

}  // namespace platform
