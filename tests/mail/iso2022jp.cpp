/*
 * Turns ISO-2022-JP bytes into UTF-8 for tests that check an encoder's output. One of two bodies
 * of the same function is compiled: on Windows the escape sequences are followed by hand, the
 * character pairs are rewritten as Shift_JIS and the system converts the result; elsewhere iconv
 * does the whole work in one call. Both report failure as nullopt instead of returning partial
 * text.
 */
#include "iso2022jp.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace tallyroll {

#ifdef _WIN32

namespace {

// Text of a code page as UTF-8 through the system's own tables; nullopt when a byte is invalid.
std::optional<std::string> CodePageToUtf8(const std::string& bytes, UINT code_page) {
  // MultiByteToWideChar fails on a length of 0, which would otherwise be taken for an invalid
  // byte.
  if (bytes.empty()) return std::string();
  const int size = static_cast<int>(bytes.size());
  const int wide_size =
      MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (wide_size <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
  MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), wide_size);
  // Passing wide_size instead of -1 means that no terminator is counted, so n is exactly the
  // text's length.
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

// The C library of Windows has no converter: the JIS X 0208 pairs are turned into Shift_JIS by
// the standard arithmetic and read with the system's code page 932.
std::optional<std::string> DecodeIso2022Jp(std::string_view bytes) {
  std::string sjis;
  bool two_byte = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // ISO-2022-JP is a 7-bit encoding.
    if (c >= 0x80) return std::nullopt;
    if (c == 0x1b) {
      // At the end of the input this may be shorter than three bytes; it then matches no sequence
      // and is refused.
      const std::string_view escape = bytes.substr(i, 3);
      if (escape == "\x1b$B" || escape == "\x1b$@") {
        two_byte = true;
      } else if (escape == "\x1b(B" || escape == "\x1b(J") {
        two_byte = false;
      } else {
        return std::nullopt;
      }
      i += 3;
      continue;
    }
    if (!two_byte || c == '\n' || c == '\r') {
      if (two_byte) return std::nullopt;  // a line ends only in ASCII
      sjis += static_cast<char>(c);
      ++i;
      continue;
    }
    if (i + 1 >= bytes.size()) return std::nullopt;
    const unsigned j1 = c, j2 = static_cast<unsigned char>(bytes[i + 1]);
    if (j1 < 0x21 || j1 > 0x7e || j2 < 0x21 || j2 > 0x7e) return std::nullopt;
    // Two JIS rows share one lead byte. 漢 is 34 41: (0x34 + 1) / 2 + 0x70 = 0x8a, and as 0x34 is
    // even, 0x41 + 0x7e = 0xbf. For odd rows the extra 1 from 0x60 on skips 0x7f; the 0xb0 skips
    // the lead values 0xa0 to 0xdf.
    const unsigned s1 = (j1 + 1) / 2 + (j1 <= 0x5e ? 0x70 : 0xb0);
    const unsigned s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1f) : j2 + 0x7e;
    sjis += static_cast<char>(s1);
    sjis += static_cast<char>(s2);
    i += 2;
  }
  // The text must have switched back to ASCII before it ends.
  if (two_byte) return std::nullopt;
  return CodePageToUtf8(sjis, 932);
}

#else

std::optional<std::string> DecodeIso2022Jp(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "ISO-2022-JP");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Ample room: a two-byte character becomes at most a few UTF-8 bytes.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return std::nullopt;
  // dst_left is what iconv left unused.
  out.resize(out.size() - dst_left);
  return out;
}

#endif

}  // namespace tallyroll
