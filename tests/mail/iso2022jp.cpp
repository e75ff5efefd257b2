/*
 * Turns ISO-2022-JP bytes into UTF-8 with a single iconv call.
 */
#include "iso2022jp.h"

#include <iconv.h>

namespace tallyroll {

std::optional<std::string> DecodeIso2022Jp(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "ISO-2022-JP");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Two-byte characters grow to three bytes in UTF-8, so this never runs short: 8 input bytes get
  // 48.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

}  // namespace tallyroll
