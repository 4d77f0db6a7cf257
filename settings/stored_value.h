// Values written to the settings file so that they read back byte for byte.
#pragma once

#include <cstddef>

namespace nuvo {

// The store drops the blanks around a value and one pair of enclosing quotes when it reads.
// A value of `length` bytes that begins or ends with a blank, or begins with a quote, is put
// within double quotes; any other is copied. `out` needs length + 3 bytes.
void storedValueOf(const char* value, std::size_t length, char* out) noexcept;

}  // namespace nuvo
