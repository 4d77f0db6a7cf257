/*
 * Walks a settings text line by line and stops at the first fault, which it names by byte offset
 * or line number.
 */
#include "report/settings_file_check.h"

#include <cstring>

namespace nuvo::report {

int checkSettingsText(const std::string& bytes, std::string& error) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
        error = "byte " + std::to_string(nul) + " is a NUL: not a settings file";
        return 0;
    }
    std::size_t at = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;  // a byte order mark
    for (int line = 1; at < bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', at);
        // A last line without a line feed ends at the text's end; `at` then becomes size + 1 and
        // the loop stops.
        if (end == std::string::npos) end = bytes.size();
        std::size_t first = at;
        while (first < end && (bytes[first] == ' ' || bytes[first] == '\t')) ++first;
        std::size_t last = end;
        while (last > first && (bytes[last - 1] == '\r' || bytes[last - 1] == ' ' ||
                                bytes[last - 1] == '\t'))
            --last;
        const std::string_view text(bytes.data() + first, last - first);
        // The empty test comes first, as text[0] needs a character. A line starting with "[" must
        // hold a "]": "[a=1" fails despite its "=".
        const bool fine = text.empty() || text[0] == ';' ||
                          (text[0] == '[' && text.find(']') != std::string_view::npos) ||
                          (text[0] != '[' && text.find('=') != std::string_view::npos);
        if (!fine) {
            error = "line " + std::to_string(line) + " is not a section, a key or a comment";
            return 0;
        }
        at = end + 1;
    }
    return 1;
}

}  // namespace nuvo::report
