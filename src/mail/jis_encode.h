// Japanese text to the 7-bit ISO-2022-JP form a mail carries, the test for text that form can
// hold, and the encoded words that put a text into a header.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyroll {

// CP932 bytes to ISO-2022-JP. Every run of double-byte characters is enclosed in ESC $ B ...
// ESC ( B, so the result always ends in single-byte mode. A CR LF pair becomes one LF, and so
// does a CR on its own. Single-byte bytes, half-width katakana included, are copied unchanged.
// A double-byte character without a JIS X 0208 code becomes the geta mark 〓; a lead byte
// without a valid second byte becomes '?' and the byte after it is kept. The text ends at its
// end or at a NUL byte.
std::string JisEncodeCp932(std::string_view cp932);

// The same for UTF-8 text: half-width katakana widened, then converted to CP932 (characters
// CP932 lacks become '?').
std::string JisEncode(std::string_view utf8);

// True when ISO-2022-JP carries the text unchanged: printable ASCII, tabs and line ends, and
// characters of JIS X 0208 (not the extensions CP932 adds: ①, ㈱, №, the IBM kanji 髙 﨑, user
// characters). Half-width katakana are not: widen them first.
bool FitsIso2022Jp(std::string_view utf8);

// CP932 text cut between characters into pieces whose ISO-2022-JP form takes at most
// `max_jis_bytes` bytes each (escape sequences included); an empty text gives one empty piece.
std::vector<std::string> SplitForJis(std::string_view cp932, std::size_t max_jis_bytes);

// "=?ISO-2022-JP?B?" + the Base64 of the bytes + "?=", as one word however long.
std::string EncodeHeaderWord(std::string_view jis);

// The longest encoded word a header may hold.
inline constexpr std::size_t kMaxEncodedWord = 75;

// A UTF-8 text as encoded words of at most kMaxEncodedWord characters, to be joined by folding
// white space: ISO-2022-JP when the text with its half-width katakana widened fits it, else
// "=?UTF-8?B?...?=" of the text as it is. Each word decodes on its own. An empty text gives the
// one empty ISO-2022-JP word.
std::vector<std::string> EncodeHeaderWords(std::string_view utf8);

// Standard Base64 with '=' padding.
std::string Base64Encode(std::string_view bytes);

}  // namespace tallyroll
