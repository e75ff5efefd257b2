// Japanese text to the 7-bit ISO-2022-JP form a mail carries, and the encoded word that puts
// such bytes into a header.
#pragma once

#include <string>
#include <string_view>

namespace tallyroll {

// CP932 bytes to ISO-2022-JP. Every run of double-byte characters is enclosed in ESC $ B ...
// ESC ( B, so the result always ends in single-byte mode. A CR LF pair becomes one LF, and so
// does a CR on its own. Single-byte bytes, half-width katakana included, are copied unchanged.
// A double-byte character without a JIS X 0208 code becomes the geta mark 〓; a lead byte
// without a valid second byte becomes '?' and the byte after it is kept. The text ends at its
// end or at a NUL byte.
std::string JisEncodeCp932(std::string_view cp932);

// The same for UTF-8 text: converted to CP932 first (characters CP932 lacks become '?').
std::string JisEncode(std::string_view utf8);

// "=?ISO-2022-JP?B?" + the Base64 of the bytes + "?=", as one word however long.
std::string EncodeHeaderWord(std::string_view jis);

// Standard Base64 with '=' padding.
std::string Base64Encode(std::string_view bytes);

}  // namespace tallyroll
