/*
 * Checks the ISO-2022-JP encoder and the mail header word built from its output. A table pins the
 * exact bytes for CP932 input, and a round trip sends UTF-8 text through JisEncode and back
 * through the iconv decoder. The header cases pass JisEncode's result to EncodeHeaderWord, so
 * their base64 covers the escape sequences too.
 */
#include "mail/jis_encode.h"

#include <gtest/gtest.h>

#include "iso2022jp.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

// ESC $ B switches to two-byte JIS X 0208 and ESC ( B back to ASCII; each run of kanji must sit
// between the two.
const std::string kIn = "\x1b$B";
const std::string kOut = "\x1b(B";

struct JisCase {
  const char* name;
  std::string cp932;
  std::string jis;
};

TEST(JisEncode, ConvertsShiftJisRunsLineEndsAndSingleBytes) {
  // 漢 is 8A BF in CP932 and 34 41 in JIS. 予 is 97 5C, so its second byte equals an ASCII
  // backslash. The NUL case passes a length because a plain literal would stop at the NUL, and
  // "\x8a" "1" is split because \x8a1 would be read as one escape.
  const JisCase cases[] = {
      {"ascii", "abc", "abc"},
      {"empty", "", ""},
      {"one kanji", Utf8ToCp932("漢"), kIn + "\x34\x41" + kOut},
      {"kanji run shares one pair", Utf8ToCp932("漢字"), kIn + "\x34\x41\x3b\x7a" + kOut},
      {"kanji ascii kanji gives two pairs", Utf8ToCp932("漢a字"),
       kIn + "\x34\x41" + kOut + "a" + kIn + "\x3b\x7a" + kOut},
      {"second byte 0x5c is not a backslash", Utf8ToCp932("予想"), kIn + "\x4d\x3d\x41\x5b" + kOut},
      {"half-width katakana copied unchanged", Utf8ToCp932("ｱｲ"), "\xb1\xb2"},
      {"CR LF becomes LF", "a\r\nb", "a\nb"},
      {"kanji before CR LF closes its run first", Utf8ToCp932("回\r\n"),
       kIn + "\x32\x73" + kOut + "\n"},
      {"CR alone becomes LF and keeps the next byte", "a\rb", "a\nb"},
      {"LF alone is copied", "a\nb", "a\nb"},
      {"NUL ends the text", std::string("a\0b", 3), "a"},
      {"lead byte at the end", "a\x8a", "a?"},
      {"lead byte before a byte that cannot follow it",
       "\x8a"
       "1",
       "?1"},
      {"lead byte ends a run", Utf8ToCp932("漢") + "\x8a", kIn + "\x34\x41" + kOut + "?"},
      {"user-defined character becomes geta", "\xf0\x40", kIn + "\x22\x2e" + kOut},
  };
  for (const JisCase& c : cases) EXPECT_EQ(JisEncodeCp932(c.cp932), c.jis) << c.name;
}

TEST(JisEncode, JapaneseTextRoundTripsThroughIso2022JpDecoder) {
  for (const char* text :
       {"2038回Loto6予想", "注意：この結果は、予想です。", "過去340回中、3回、5口出現しています。",
        "予想数字1, 3,12,25", "山田 太郎 <taro@example.jp>"}) {
    const std::string jis = JisEncode(text);
    for (char c : jis) ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << text;
    // Comparing optionals makes undecodable bytes fail the test instead of dereferencing an empty
    // result.
    EXPECT_EQ(DecodeIso2022Jp(jis), std::optional<std::string>(text));
  }
}

TEST(EncodeHeaderWord, WrapsBase64OfTheJisBytesInOneWord) {
  const struct {
    const char* name;
    std::string subject;
    std::string word;
  } cases[] = {
      {"three letters: no padding", "abc", "=?ISO-2022-JP?B?YWJj?="},
      {"four letters: two padding characters", "abcd", "=?ISO-2022-JP?B?YWJjZA==?="},
      {"five letters: one padding character", "abcde", "=?ISO-2022-JP?B?YWJjZGU=?="},
      {"empty name: nothing between the markers", "",
       "=?ISO-2022-JP?B?"
       "?="},
      {"kanji name", "山田太郎", "=?ISO-2022-JP?B?GyRCOzNFREJATzobKEI=?="},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeHeaderWord(JisEncode(c.subject)), c.word) << c.name;

  // A long subject stays one word.
  const std::string word = EncodeHeaderWord(JisEncode(std::string(300, 'x')));
  // 300 bytes make 100 groups of three, hence 400 base64 characters, plus 18 for the markers.
  EXPECT_EQ(word.size(), std::string("=?ISO-2022-JP?B?"
                                     "?=")
                                 .size() +
                             400);
  // The search starts after the 16-character opening marker; base64 has no '?', so the first hit
  // must be the closing one.
  EXPECT_EQ(word.find("?=", 16), word.size() - 2);
}

}  // namespace
}  // namespace tallyroll
