// The part of iconv's interface that platform/text.cpp uses, for the two encodings it converts
// between ("UTF-8" and "CP932"), over Windows' code page 932. Errors are reported as iconv
// does: -1 with errno EILSEQ (a character the target cannot hold, or invalid input), EINVAL (an
// incomplete character at the end) or E2BIG (no room), the input left at that character.
#pragma once

#include <cstddef>

struct TallyrollIconv;
using iconv_t = TallyrollIconv*;

iconv_t iconv_open(const char* to, const char* from);
std::size_t iconv(iconv_t cd, char** in, std::size_t* in_left, char** out, std::size_t* out_left);
int iconv_close(iconv_t cd);
