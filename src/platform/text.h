// Text helpers: the program keeps UTF-8 in memory and CP932 on disk.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tallyroll {

// CP932 (with 0x5C as the backslash) to UTF-8. Bytes that do not decode become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to CP932. Characters CP932 cannot hold become '?'.
std::string Utf8ToCp932(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view text);

// True when every character of the text has a CP932 form.
bool FitsCp932(std::string_view utf8);

// Number of bytes the text takes in CP932.
std::size_t Cp932Length(std::string_view utf8);

// Cuts the text so that its CP932 form has at most max_bytes bytes, never inside a character.
std::string TruncateCp932(std::string_view utf8, std::size_t max_bytes);

// The leading decimal integer of a text: optional blanks, optional sign, digits up to the first
// other character; 0 when there is none. Saturates at the 32-bit limits.
int LeadingInt(std::string_view text);

// Same, reporting whether any digit was read.
bool ParseLeadingInt(std::string_view text, int& value);

// The leading decimal number of a text: optional blanks, optional sign, digits with an optional
// fraction and exponent, up to the first other character; 0.0 when there is none.
double LeadingNumber(std::string_view text);

// Appends `value` in decimal, right-aligned in `width` characters as printf's "%*d" writes it:
// for the many short lines of the lists, without printf.
void AppendPadded(std::string& out, long long value, int width = 0);

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

// The lines of a text: split at LF with a CR before it dropped; a final line end starts no
// further line. The views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

// Drops leading and trailing blanks, tabs, CR and LF.
std::string_view Trim(std::string_view text);

}  // namespace tallyroll
