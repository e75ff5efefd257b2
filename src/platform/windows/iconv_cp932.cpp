#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "iconv.h"

struct TallyrollIconv {
  bool from_utf8 = false;  // UTF-8 to CP932, else CP932 to UTF-8
};

namespace {

constexpr UINT kCp932 = 932;

// Single bytes code page 932 gives characters that the program's conversion on Linux refuses
// (Windows maps them to U+0080 and private-use characters): refused here as well, so that a
// file reads the same on both systems.
bool RefusedSingleByte(unsigned char c) {
  return c == 0x80 || c == 0xA0 || c >= 0xFD;
}

bool IsName(const char* name, std::string_view want) {
  std::string_view n(name);
  if (n.size() != want.size()) return false;
  for (std::size_t i = 0; i < n.size(); ++i) {
    char c = n[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != want[i]) return false;
  }
  return true;
}

// The length of the character that starts at `in` (0 for a byte that starts none).
std::size_t CharLength(bool utf8, unsigned char lead) {
  if (!utf8) return IsDBCSLeadByteEx(kCp932, lead) ? 2 : 1;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The JIS forms of seven characters, which the Linux conversion writes as the code of their
// CP932 form and code page 932 refuses: WAVE DASH as FULLWIDTH TILDE, and so on.
wchar_t Cp932Form(wchar_t c) {
  switch (c) {
    case 0x301C:
      return 0xFF5E;
    case 0x2016:
      return 0x2225;
    case 0x2212:
      return 0xFF0D;
    case 0x00A2:
      return 0xFFE0;
    case 0x00A3:
      return 0xFFE1;
    case 0x00AC:
      return 0xFFE2;
    case 0x2014:
      return 0x2015;
    default:
      return c;
  }
}

}  // namespace

// The converters keep no state: one of each direction serves every caller.
iconv_t iconv_open(const char* to, const char* from) {
  static TallyrollIconv to_cp932{true}, to_utf8{false};
  if (IsName(from, "UTF-8") && IsName(to, "CP932")) return &to_cp932;
  if (IsName(from, "CP932") && IsName(to, "UTF-8")) return &to_utf8;
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

int iconv_close(iconv_t) {
  return 0;
}

size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left) {
  // Neither side keeps a shift state: a reset or a flush has nothing to do.
  if (!in || !*in) return 0;
  const UINT from_page = cd->from_utf8 ? CP_UTF8 : kCp932;
  const UINT to_page = cd->from_utf8 ? kCp932 : CP_UTF8;
  while (*in_left > 0) {
    const std::size_t length = CharLength(cd->from_utf8, static_cast<unsigned char>(**in));
    if (length == 0 || (!cd->from_utf8 && length == 1 && RefusedSingleByte(**in))) {
      errno = EILSEQ;
      return static_cast<std::size_t>(-1);
    }
    if (length > *in_left) {
      errno = EINVAL;
      return static_cast<std::size_t>(-1);
    }
    wchar_t wide[2];
    const int units = MultiByteToWideChar(from_page, MB_ERR_INVALID_CHARS, *in,
                                          static_cast<int>(length), wide, 2);
    if (units <= 0) {
      errno = EILSEQ;
      return static_cast<std::size_t>(-1);
    }
    if (cd->from_utf8 && units == 1) wide[0] = Cp932Form(wide[0]);
    char bytes[8];
    BOOL lost = FALSE;
    const int n =
        to_page == CP_UTF8
            ? WideCharToMultiByte(CP_UTF8, 0, wide, units, bytes, sizeof bytes, nullptr, nullptr)
            : WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide, units, bytes, sizeof bytes,
                                  nullptr, &lost);
    if (n <= 0 || lost || (n == 1 && cd->from_utf8 && RefusedSingleByte(bytes[0]))) {
      errno = EILSEQ;
      return static_cast<std::size_t>(-1);
    }
    if (static_cast<std::size_t>(n) > *out_left) {
      errno = E2BIG;
      return static_cast<std::size_t>(-1);
    }
    std::memcpy(*out, bytes, static_cast<std::size_t>(n));
    *out += n;
    *out_left -= static_cast<std::size_t>(n);
    *in += length;
    *in_left -= length;
  }
  return 0;
}
