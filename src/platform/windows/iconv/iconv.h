// The part of iconv's interface that platform/text.cpp uses, for the two encodings it converts
// between ("UTF-8" and "CP932"), over Windows' code page 932. Errors are reported as iconv
// does: -1 with errno EILSEQ (a character the target cannot hold, or invalid input), EINVAL (an
// incomplete character at the end) or E2BIG (no room), the input left at that character.
// scripts/build-windows builds it for libxml2 too (C linkage), which converts Shift_JIS pages
// through it.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TallyrollIconv* iconv_t;

iconv_t iconv_open(const char* to, const char* from);
size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif
