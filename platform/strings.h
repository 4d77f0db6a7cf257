// The old platform's string functions, as the program calls them.
//
// All text is code page 932: the second byte of a double-byte character may look like an ASCII
// letter ("ア" is 83 41) and is never folded or taken for a format character.
//
// Where these differ from the old platform: lstrcmp and lstrcmpi compared by the language
// driver's collation; here they compare unsigned bytes (lstrcmpi after folding ASCII A-Z only).
// That is a total order and an equality on the raw bytes, which is what host names need, and it
// does not change with the user's locale.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace platform {

// The old formatter's output limit, terminating NUL included.
inline constexpr std::size_t kWsprintfLimit = 1024;

// Conversions: %d %i %u %x %X %c %s and %%; flags '-' and '0'; a width; the 'l' prefix. With
// 'l' the argument is a LONG or DWORD (32 bits, as the program's types are); without it an int
// or unsigned. A precision is honoured for %s (at most that many bytes, never half a double-byte
// character) and ignored for numbers. A null %s prints "(null)". Any other character after '%'
// is written as it is. No floating point.
//
// Writes at most `size` bytes including the terminating NUL, and never more than
// kWsprintfLimit; returns the count written without the NUL. Nothing is written when `size`
// is 0.
int wvsprintfN(char* out, std::size_t size, const char* format, va_list args);
int wsprintfN(char* out, std::size_t size, const char* format, ...);

// The bounded form for a caller's array.
template <std::size_t N>
int wsprintfN(char (&out)[N], const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = wvsprintfN(out, N, format, args);
    va_end(args);
    return written;
}

// The old form: `out` must hold kWsprintfLimit bytes, or as many as the text needs.
int wvsprintf(char* out, const char* format, va_list args);
int wsprintf(char* out, const char* format, ...);

// Both return `dest`.
char* lstrcpy(char* dest, const char* src);
char* lstrcat(char* dest, const char* src);

// Copies at most `size - 1` bytes and always terminates (when `size` > 0); a double-byte
// character that would not fit is left out whole. Returns `dest`.
char* lstrcpyn(char* dest, const char* src, std::size_t size);

int lstrlen(const char* text);  // 0 for a null pointer, as the old platform allowed

// Negative, zero or positive as `a` sorts before, with or after `b`, by unsigned bytes.
int lstrcmp(const char* a, const char* b);
// The same after folding ASCII A-Z to a-z outside double-byte characters.
int lstrcmpi(const char* a, const char* b);

// Fold ASCII letters in place, leaving double-byte characters whole; return `text`.
char* AnsiLower(char* text);
char* AnsiUpper(char* text);

}  // namespace platform
