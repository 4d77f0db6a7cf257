/*
 * Wraps a value in double quotes where a plain copy would not read back unchanged.
 */
#include "settings/stored_value.h"

#include <cstring>

namespace nuvo {
namespace {

bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

}  // namespace

void storedValueOf(const char* value, std::size_t length, char* out) noexcept {
    // Testing the length first keeps value[length - 1] from being read for an empty value.
    const bool quoted = length > 0 && (isBlank(value[0]) || isBlank(value[length - 1]) ||
                                       value[0] == '"' || value[0] == '\'');
    std::size_t at = 0;
    if (quoted) out[at++] = '"';
    std::memcpy(out + at, value, length);
    at += length;
    if (quoted) out[at++] = '"';
    out[at] = '\0';
}

}  // namespace nuvo
