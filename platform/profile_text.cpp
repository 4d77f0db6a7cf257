#include "platform/profile_text.h"

#include <algorithm>

#include "platform/sjis.h"

namespace platform {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

// Trailing blanks can be cut without looking at character boundaries: no second byte of a
// double-byte character is a space or a tab.
std::string_view trim(std::string_view s) noexcept {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

unsigned char foldAscii(unsigned char c) noexcept {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Position of the first `c` that is a character of its own, not the second byte of a
// double-byte character; npos when there is none.
std::size_t findSingleByte(std::string_view s, char c) noexcept {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == c) return i;
        if (isSjisLeadByte(static_cast<unsigned char>(s[i]))) ++i;
    }
    return std::string_view::npos;
}

std::string_view unquote(std::string_view value) noexcept {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

bool profileNamesEqual(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (isSjisLeadByte(ca)) {
            // Equal lead bytes are required, so both names start a double-byte character here.
            if (ca != cb) return false;
            if (++i < a.size() && a[i] != b[i]) return false;
            continue;
        }
        if (foldAscii(ca) != foldAscii(cb)) return false;
    }
    return true;
}

namespace {

bool hasLineBreak(std::string_view s) noexcept {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Whether the name's last byte begins a double-byte character: written in a header, it would
// take the closing bracket for its second byte.
bool endsInLeadByte(std::string_view s) noexcept {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!isSjisLeadByte(static_cast<unsigned char>(s[i]))) continue;
        if (i + 1 == s.size()) return true;
        ++i;
    }
    return false;
}

}  // namespace

bool profileSectionWritable(std::string_view name) noexcept {
    name = trim(name);
    return !name.empty() && !hasLineBreak(name) &&
           findSingleByte(name, ']') == std::string_view::npos && !endsInLeadByte(name);
}

bool profileKeyWritable(std::string_view name) noexcept {
    name = trim(name);
    return !name.empty() && !hasLineBreak(name) && name.find('=') == std::string_view::npos &&
           name.front() != '[' && name.front() != ';';
}

bool profileValueWritable(std::string_view value) noexcept {
    return !hasLineBreak(value);
}

std::string_view profileTrim(std::string_view s) noexcept {
    return trim(s);
}

std::string_view profileValueAsRead(std::string_view written) noexcept {
    return unquote(trim(written));
}

ProfileText::ProfileText(std::string_view bytes) : bytes_(bytes), eol_(kCrLf) {
    bool styleKnown = false;
    // The mark stays in bytes_ before the first line, so edits copy it along.
    std::size_t start = bytes_.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (start < bytes_.size()) {
        Line line{start, 0, 0, Kind::Other, {}, {}};
        // Every CR before the LF belongs to the line end (a CR LF file converted to CR LF
        // once more has CR CR LF), and so do the CRs that end the file: values hold none.
        const std::size_t lf = bytes_.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? bytes_.size() : lf + 1;
        std::size_t textEnd = lf == std::string_view::npos ? bytes_.size() : lf;
        while (textEnd > start && bytes_[textEnd - 1] == '\r') --textEnd;
        line.length = textEnd - start;
        line.eolSize = end - textEnd;
        if (!styleKnown && lf != std::string_view::npos) {
            eol_ = bytes_.substr(textEnd, line.eolSize);
            styleKnown = true;
        }
        const std::string_view text = trim(bytes_.substr(line.start, line.length));
        if (text.empty()) {
            line.kind = Kind::Blank;
        } else if (text.front() == ';') {
            line.kind = Kind::Comment;
        } else if (text.front() == '[') {
            // A header without its closing bracket still opens a section, named by the rest.
            line.kind = Kind::Section;
            const std::string_view inner = text.substr(1);
            line.name = trim(inner.substr(0, findSingleByte(inner, ']')));
        } else if (const std::size_t eq = text.find('='); eq != std::string_view::npos) {
            // '=' never occurs as the second byte of a double-byte character.
            line.kind = Kind::Key;
            line.name = trim(text.substr(0, eq));
            line.value = trim(text.substr(eq + 1));
        }
        lines_.push_back(line);
        start = lineEnd(line);
    }
}

std::optional<ProfileText::Range> ProfileText::findSection(std::string_view section) const {
    section = trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || !profileNamesEqual(lines_[i].name, section)) {
            continue;
        }
        std::size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != Kind::Section) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

namespace {

// Names folded so that two are equal exactly when profileNamesEqual says so: ASCII letters to
// upper case, but never the second byte of a double-byte character.
void appendFolded(std::string& out, std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        out.push_back(static_cast<char>(foldAscii(c)));
        if (isSjisLeadByte(c) && i + 1 < name.size()) out.push_back(name[++i]);
    }
}

}  // namespace

std::string profileNameKey(std::string_view section, std::string_view key) {
    section = trim(section);
    key = trim(key);
    std::string folded;
    folded.reserve(section.size() + key.size() + 1);
    appendFolded(folded, section);
    folded.push_back('\n');
    appendFolded(folded, key);
    return folded;
}

void ProfileText::buildIndex() {
    index_.clear();
    std::unordered_map<std::string, bool> seenSections;
    bool first = false;  // in the first section of its name
    std::string section;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Section) {
            section.clear();
            appendFolded(section, line.name);
            first = seenSections.emplace(section, true).second;
        } else if (line.kind == Kind::Key && first) {
            std::string folded = section;
            folded.push_back('\n');
            appendFolded(folded, line.name);
            index_.emplace(std::move(folded), i);
        }
    }
    indexed_ = true;
}

const ProfileText::Line* ProfileText::findKey(std::string_view section,
                                              std::string_view key) const {
    if (indexed_) {
        const auto found = index_.find(profileNameKey(section, key));
        return found == index_.end() ? nullptr : &lines_[found->second];
    }
    const auto range = findSection(section);
    if (!range) return nullptr;
    key = trim(key);
    for (std::size_t i = range->begin + 1; i < range->end; ++i) {
        if (lines_[i].kind == Kind::Key && profileNamesEqual(lines_[i].name, key)) {
            return &lines_[i];
        }
    }
    return nullptr;
}

std::optional<std::string_view> ProfileText::value(std::string_view section,
                                                   std::string_view key) const {
    if (const Line* line = findKey(section, key)) return unquote(line->value);
    return std::nullopt;
}

std::optional<std::string_view> ProfileText::writtenValue(std::string_view section,
                                                          std::string_view key) const {
    if (const Line* line = findKey(section, key)) return line->value;
    return std::nullopt;
}

namespace {

void addName(std::vector<std::string_view>& seen, std::string& list, std::string_view name) {
    // An empty name would end the list early for the reader.
    if (name.empty()) return;
    for (std::string_view s : seen) {
        if (profileNamesEqual(s, name)) return;
    }
    seen.push_back(name);
    list.append(name);
    list.push_back('\0');
}

}  // namespace

std::string ProfileText::sectionNames() const {
    std::vector<std::string_view> seen;
    std::string list;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section) addName(seen, list, line.name);
    }
    return list;
}

std::string ProfileText::keyNames(std::string_view section) const {
    std::vector<std::string_view> seen;
    std::string list;
    if (const auto range = findSection(section)) {
        for (std::size_t i = range->begin + 1; i < range->end; ++i) {
            if (lines_[i].kind == Kind::Key) addName(seen, list, lines_[i].name);
        }
    }
    return list;
}

std::string_view ProfileText::breakAfter(const Line& line) const {
    if (line.eolSize == 0) return eol_;
    // CRs that end the file want their LF; a line that has it wants nothing.
    return bytes_[lineEnd(line) - 1] == '\n' ? std::string_view() : std::string_view("\n");
}

std::string ProfileText::keyLine(std::string_view key, std::string_view value) const {
    std::string line;
    line.reserve(key.size() + value.size() + 1 + eol_.size());
    line.append(key).append("=").append(value).append(eol_);
    return line;
}

std::string ProfileText::withValue(std::string_view section, std::string_view key,
                                   std::string_view value) const {
    return withValues(section, {KeyValue{key, value}});
}

std::string ProfileText::withValues(std::string_view section,
                                    const std::vector<KeyValue>& values) const {
    section = trim(section);
    // Keys the section lacks, in the order they are first written; a key written twice keeps
    // its first place and takes its last value.
    std::vector<KeyValue> added;
    std::unordered_map<std::string, std::size_t> addedAt;
    auto add = [&added, &addedAt](std::string_view key, std::string_view value) {
        const auto [at, isNew] = addedAt.emplace(profileNameKey({}, key), added.size());
        if (isNew) {
            added.emplace_back(key, value);
        } else {
            added[at->second].second = value;
        }
    };

    std::string out;
    const auto range = findSection(section);
    if (!range) {
        for (const auto& [key, value] : values) add(trim(key), value);
        out.assign(bytes_);
        if (!lines_.empty()) out.append(breakAfter(lines_.back()));
        out.append("[").append(section).append("]").append(eol_);
        for (const auto& [key, value] : added) out.append(keyLine(key, value));
        return out;
    }

    // The new value of each existing key line, by line.
    std::vector<std::pair<std::size_t, std::string_view>> replaced;
    std::size_t lastKey = range->begin;  // the header when the section holds no key yet
    for (std::size_t i = range->begin + 1; i < range->end; ++i) {
        if (lines_[i].kind == Kind::Key) lastKey = i;
    }
    // The first line of each key of the section, when many values are written at once.
    std::unordered_map<std::string, std::size_t> keyLines;
    if (values.size() > 4) {
        for (std::size_t i = range->begin + 1; i < range->end; ++i) {
            if (lines_[i].kind == Kind::Key) keyLines.emplace(profileNameKey({}, lines_[i].name), i);
        }
    }
    for (const auto& [rawKey, value] : values) {
        const std::string_view key = trim(rawKey);
        std::size_t found = range->end;
        if (values.size() > 4) {
            const auto line = keyLines.find(profileNameKey({}, key));
            if (line != keyLines.end()) found = line->second;
        } else {
            for (std::size_t i = range->begin + 1; i < range->end; ++i) {
                if (lines_[i].kind == Kind::Key && profileNamesEqual(lines_[i].name, key)) {
                    found = i;
                    break;
                }
            }
        }
        if (found == range->end) {
            add(key, value);
            continue;
        }
        bool known = false;
        for (auto& r : replaced) {
            if (r.first == found) {
                r.second = value;
                known = true;
            }
        }
        if (!known) replaced.emplace_back(found, value);
    }

    std::sort(replaced.begin(), replaced.end());
    auto next = replaced.begin();
    out.reserve(bytes_.size() + 64 * added.size());
    out.assign(bytes_.substr(0, lines_[range->begin].start));
    for (std::size_t i = range->begin; i < range->end; ++i) {
        const Line& line = lines_[i];
        const std::pair<std::size_t, std::string_view>* change = nullptr;
        if (next != replaced.end() && next->first == i) change = &*next++;
        if (change != nullptr && change->second != line.value) {
            // The existing spelling of the key stays.
            out.append(line.name).append("=").append(change->second);
            out.append(bytes_.substr(line.start + line.length, line.eolSize));
        } else {
            // An equal value leaves the line as it is.
            out.append(bytes_.substr(line.start, lineEnd(line) - line.start));
        }
        // New keys go after the section's last key, before the blank lines and comments that
        // usually lead into the next section.
        if (i == lastKey && !added.empty()) {
            out.append(breakAfter(line));
            for (const auto& [key, value] : added) out.append(keyLine(key, value));
        }
    }
    out.append(bytes_.substr(lineEnd(lines_[range->end - 1])));
    return out;
}

std::string ProfileText::withoutKey(std::string_view section, std::string_view key) const {
    const auto range = findSection(section);
    if (!range) return std::string(bytes_);
    key = trim(key);
    // Every line of the key goes, so that a duplicate cannot reappear in its place.
    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = range->begin + 1; i < range->end; ++i) {
        const Line& line = lines_[i];
        if (line.kind != Kind::Key || !profileNamesEqual(line.name, key)) continue;
        out.append(bytes_.substr(copied, line.start - copied));
        copied = lineEnd(line);
    }
    out.append(bytes_.substr(copied));
    return out;
}

std::string ProfileText::withoutSection(std::string_view section) const {
    section = trim(section);
    std::string out;
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < lines_.size()) {
        if (lines_[i].kind != Kind::Section || !profileNamesEqual(lines_[i].name, section)) {
            ++i;
            continue;
        }
        // Every section of that name goes, so that a later one cannot take its place.
        std::size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != Kind::Section) ++end;
        out.append(bytes_.substr(copied, lines_[i].start - copied));
        copied = lineEnd(lines_[end - 1]);
        i = end;
    }
    out.append(bytes_.substr(copied));
    return out;
}

}  // namespace platform
