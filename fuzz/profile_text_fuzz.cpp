// Any settings file text under any edits (values set one or several at a time, keys and
// sections deleted), each edit checked: a written value reads back, a deleted key or section
// is gone, every other key reads as before, and every line the edit does not change is kept
// byte for byte.
//
// Input: a count of edits (the first byte), each edit an operation byte and three fields
// ended by NUL (section, key, value; for "set several" the keys and the values are lists
// separated by commas), then the file's text.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/profile_text.h"

using namespace platform;

namespace {

enum Operation : std::uint8_t { kSet, kDeleteKey, kDeleteSection, kSetSeveral, kOperations };

struct Edit {
    Operation operation;
    std::string section, key, value;
};

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

bool sameName(std::string_view a, std::string_view b) {
    return profileNamesEqual(profileTrim(a), profileTrim(b));
}

// The lines of a text, each with its line end.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// The lines of `before` the edit took away and the lines of `after` it brought, by the
// longest common sequence of whole lines.
struct LineChange {
    std::vector<std::string_view> removed, added;
};
std::optional<LineChange> lineChange(std::string_view before, std::string_view after) {
    // A byte-order mark stays in front of the first line, and is no line of its own.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (before.starts_with(kMark)) {
        NUVO_FUZZ_CHECK(after.starts_with(kMark));
        before.remove_prefix(kMark.size());
        after.remove_prefix(kMark.size());
    }
    const auto a = linesOf(before), b = linesOf(after);
    if (a.size() > 300 || b.size() > 300) return std::nullopt;  // the table would be slow
    std::vector<std::vector<std::uint16_t>> common(a.size() + 1,
                                                   std::vector<std::uint16_t>(b.size() + 1));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
    LineChange change;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i, ++j;
        } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
            change.added.push_back(b[j++]);
        } else {
            change.removed.push_back(a[i++]);
        }
    }
    return change;
}

// Whether a line, on its own, is a line of the key `key`.
bool isKeyLine(std::string_view line, std::string_view key) {
    const std::string alone = "[x]\n" + std::string(line);
    const ProfileText parsed(alone);
    const std::string keys = parsed.keyNames("x");
    return !keys.empty() && sameName(keys.substr(0, keys.find('\0')), key);
}

// Whether `changed` is `open` with a line end (CRs, then LF) added.
bool closes(std::string_view changed, std::string_view open) {
    if (!changed.starts_with(open) || changed.size() == open.size()) return false;
    const std::string_view end = changed.substr(open.size());
    return end.back() == '\n' && end.find_first_not_of('\r') == end.size() - 1;
}

// A last line without its line feed gets one before a line is added after it: that line then
// changes, and counts once as taken away and once as brought.
bool lastLineOpen(std::string_view text) {
    return !text.empty() && text.back() != '\n' && text != "\xEF\xBB\xBF";
}

// Every key the text reads, in the first section of each name.
struct Reading {
    std::string section, key;
    std::optional<std::string> value;
};
std::vector<Reading> readingsOf(const ProfileText& text) {
    std::vector<Reading> all;
    const std::string sections = text.sectionNames();
    for (std::string_view section : split(sections, '\0')) {
        if (section.empty()) continue;
        const std::string keys = text.keyNames(section);
        for (std::string_view key : split(keys, '\0')) {
            if (key.empty()) continue;
            const auto value = text.value(section, key);
            all.push_back({std::string(section), std::string(key),
                           value ? std::optional<std::string>(*value) : std::nullopt});
        }
    }
    return all;
}

// The keys an edit may change, as pairs of section and key; a key "" stands for every key of
// the section.
bool touched(const Edit& edit, const std::vector<std::string_view>& keys, const Reading& r) {
    if (!sameName(edit.section, r.section)) return false;
    if (edit.operation == kDeleteSection) return true;
    return std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return sameName(k, r.key); });
}

void checkEdit(const Edit& edit, const std::string& before, const std::string& after,
               const std::vector<std::string_view>& keys,
               const std::vector<std::pair<std::string_view, std::string_view>>& values) {
    const ProfileText old(before), edited(after);
    // Keys the edit does not name read as before.
    for (const Reading& r : readingsOf(old)) {
        if (touched(edit, keys, r)) continue;
        const auto now = edited.value(r.section, r.key);
        NUVO_FUZZ_CHECK(now.has_value() == r.value.has_value());
        if (now) NUVO_FUZZ_CHECK(*now == *r.value);
    }
    const std::string oldSections = old.sectionNames();
    const auto sections = split(oldSections, '\0');
    const bool sectionThere = std::any_of(sections.begin(), sections.end(), [&](std::string_view s) {
        return !s.empty() && sameName(s, edit.section);
    });
    const auto change = lineChange(before, after);
    const std::size_t open = lastLineOpen(before) ? 1 : 0;  // 0 or 1
    switch (edit.operation) {
        case kSet:
        case kSetSeveral: {
            // The last value of each key reads back.
            std::size_t replaced = 0, added = 0;
            std::vector<std::string_view> seen;
            for (auto at = values.rbegin(); at != values.rend(); ++at) {
                if (std::any_of(seen.begin(), seen.end(), [&](std::string_view k) { return sameName(k, at->first); }))
                    continue;
                seen.push_back(at->first);
                const auto read = edited.value(edit.section, at->first);
                NUVO_FUZZ_CHECK(read.has_value() && *read == profileValueAsRead(at->second));
                const auto written = old.writtenValue(edit.section, at->first);
                if (!written) {
                    ++added;
                } else if (*written != at->second) {
                    ++replaced;
                }
            }
            if (!sectionThere) ++added;  // the header
            if (replaced == 0 && added == 0) NUVO_FUZZ_CHECK(after == before);
            if (change) {
                // Taken away: the lines of the keys replaced, and a last line without a line end
                // that a new line follows; brought: those lines anew and the new lines.
                std::size_t reopened = 0;
                for (std::string_view line : change->removed) {
                    const bool ofAKey = std::any_of(keys.begin(), keys.end(), [&](std::string_view k) {
                        return isKeyLine(line, k);
                    });
                    // Only the last line can lack its line feed.
                    const bool theOpenLine = open == 1 && line.back() != '\n' &&
                                             std::any_of(change->added.begin(), change->added.end(),
                                                         [&](std::string_view l) { return closes(l, line); });
                    NUVO_FUZZ_CHECK(ofAKey || theOpenLine);
                    if (theOpenLine) ++reopened;
                }
                // A key line written anew may come out as it was ("K=\t" given "\t").
                NUVO_FUZZ_CHECK(change->removed.size() <= replaced + reopened);
                NUVO_FUZZ_CHECK(change->added.size() == change->removed.size() + added);
            }
            // Written again, the same values change nothing.
            if (edit.operation == kSet) NUVO_FUZZ_CHECK(edited.withValue(edit.section, edit.key, edit.value) == after);
            break;
        }
        case kDeleteKey: {
            NUVO_FUZZ_CHECK(!edited.value(edit.section, edit.key).has_value());
            const bool there = old.value(edit.section, edit.key).has_value();
            if (!there) NUVO_FUZZ_CHECK(after == before);
            if (change) {
                // Only lines of that key go.
                NUVO_FUZZ_CHECK(change->added.empty() && change->removed.empty() != there);
                for (std::string_view line : change->removed) NUVO_FUZZ_CHECK(isKeyLine(line, edit.key));
            }
            break;
        }
        case kDeleteSection: {
            const std::string names = edited.sectionNames();
            for (std::string_view s : split(names, '\0')) NUVO_FUZZ_CHECK(s.empty() || !sameName(s, edit.section));
            if (!sectionThere) NUVO_FUZZ_CHECK(after == before);
            if (change) NUVO_FUZZ_CHECK(change->added.empty() && change->removed.empty() != sectionThere);
            break;
        }
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;
    const int count = static_cast<unsigned char>(input[0]) % 5;
    input.remove_prefix(1);
    std::vector<Edit> edits;
    for (int i = 0; i < count && !input.empty(); ++i) {
        Edit edit{static_cast<Operation>(static_cast<unsigned char>(input[0]) % kOperations), {}, {}, {}};
        input.remove_prefix(1);
        std::string* fields[] = {&edit.section, &edit.key, &edit.value};
        bool whole = true;
        for (std::string* field : fields) {
            const std::size_t end = input.find('\0');
            if (end == std::string_view::npos) {
                whole = false;
                break;
            }
            field->assign(input.substr(0, end));
            input.remove_prefix(end + 1);
        }
        if (!whole) break;
        edits.push_back(edit);
    }
    // The name lists the checks read end each name with a NUL, so a NUL in a name would look
    // like two names: the file's text has none.
    std::string text(input);
    std::replace(text.begin(), text.end(), '\0', '\x01');

    for (const Edit& edit : edits) {
        // Only what a write accepts: the rest would change the file's structure.
        if (!profileSectionWritable(edit.section)) continue;
        std::vector<std::string_view> keys;
        std::vector<std::pair<std::string_view, std::string_view>> values;
        if (edit.operation == kSetSeveral) {
            keys = split(edit.key, ',');
            const auto given = split(edit.value, ',');
            for (std::size_t k = 0; k < keys.size(); ++k)
                values.emplace_back(keys[k], k < given.size() ? given[k] : std::string_view());
        } else if (edit.operation != kDeleteSection) {
            keys = {edit.key};
            values = {{edit.key, edit.value}};
        }
        if (!std::all_of(keys.begin(), keys.end(), [](std::string_view k) { return profileKeyWritable(k); }))
            continue;
        if (!std::all_of(values.begin(), values.end(), [](const auto& v) { return profileValueWritable(v.second); }))
            continue;

        const ProfileText parsed(text);
        std::string after;
        switch (edit.operation) {
            case kSet:
                after = parsed.withValue(edit.section, edit.key, edit.value);
                break;
            case kSetSeveral:
                after = parsed.withValues(edit.section, values);
                break;
            case kDeleteKey:
                after = parsed.withoutKey(edit.section, edit.key);
                break;
            default:
                after = parsed.withoutSection(edit.section);
                break;
        }
        checkEdit(edit, text, after, keys, values);
        text = std::move(after);
    }
    return 0;
}
