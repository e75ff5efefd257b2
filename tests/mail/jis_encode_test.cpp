/*
 * Checks how mail text becomes ISO-2022-JP, from single characters up to header words and body
 * lines. Fixed byte strings pin down the encoder's exact output, while longer texts are sent
 * through DecodeIso2022Jp, which shares no code with the encoder, and compared with the original.
 * The later tests cover length limits, where each piece must decode by itself, and the change to
 * UTF-8 for characters that JIS lacks.
 */
#include "mail/jis_encode.h"

#include <gtest/gtest.h>

#include "iso2022jp.h"
#include "mail/kana_width.h"
#include "mail/mail_message.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

// Switches to two-byte JIS X 0208 characters; kOut switches back to ASCII. The expected strings
// show where a run of kanji has to be opened and closed.
const std::string kIn = "\x1b$B";
const std::string kOut = "\x1b(B";

struct JisCase {
  const char* name;
  std::string cp932;
  std::string jis;
};

// The input is code page 932. The 0x5c case is 予, bytes 97 5c, which must become 4d 3d; code that
// looked at single bytes would see a backslash in it. Lead bytes without a valid second byte
// become "?", and a byte that cannot be a second byte is kept, as in "?1".
TEST(JisEncode, ConvertsShiftJisRunsLineEndsAndSingleBytes) {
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
    // The bytes must stay below 0x80, as the encoding is 7-bit.
    for (char c : jis) ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << text;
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
  // 300 letters are 100 groups of three, hence 400 Base64 characters without padding, between the
  // two markers.
  EXPECT_EQ(word.size(), std::string("=?ISO-2022-JP?B?"
                                     "?=")
                                 .size() +
                             400);
  // The opening marker is 16 characters long, so the first "?=" after it must be the closing one;
  // an earlier one would mean a second word.
  EXPECT_EQ(word.find("?=", 16), word.size() - 2);
}

TEST(WidenHalfWidthKana, GivesTheFullWidthFormsWithTheSoundMarksCombined) {
  const struct {
    const char* half;
    const char* full;
  } cases[] = {
      {"ｱｲｳｴｵ ｧｨｩｪｫ ｬｭｮｯ ｦﾝｰ", "アイウエオ ァィゥェォ ャュョッ ヲンー"},
      {"｡｢｣､･", "。「」、・"},
      {"ｶﾞｷﾞｸﾞｹﾞｺﾞ ｻﾞｼﾞｽﾞｾﾞｿﾞ ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", "ガギグゲゴ ザジズゼゾ ダヂヅデド"},
      {"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ ｳﾞ", "バビブベボ パピプペポ ヴ"},
      // A mark after a kana without the combined form stays a mark of its own.
      {"ｱﾞ ﾜﾞ ｶﾟ ｯﾞ ﾞﾟ", "ア゛ ワ゛ カ゜ ッ゛ ゛゜"},
      {"予想ｹｯｶ: 3,12", "予想ケッカ: 3,12"},
      {"ガ 漢字 abc", "ガ 漢字 abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(WidenHalfWidthKana(c.half), c.full) << c.half;
  // What ISO-2022-JP then carries, decoded.
  EXPECT_EQ(DecodeIso2022Jp(JisEncode("ﾃｽﾄ ﾒｰﾙ")), std::optional<std::string>("テスト メール"));
}

// Half-width ｱ does not fit as it stands; WidenHalfWidthKana has to come first. The last two
// refused texts hold control characters, ESC and 0x0e, that would be read as a change of character
// set inside the encoded text.
TEST(FitsIso2022Jp, TellsJisX0208TextFromWhatCp932Adds) {
  for (const char* text : {"", "abc 123 !?~", "漢字 かな カナ ー「」", "∵∩∪≒≡", "タブ\tと\r\n改行",
                           "Ωαβ АБВ ─│┌", "〜～ ‖∥ −－ ¢￠ £￡ ¬￢ —―"})
    EXPECT_TRUE(FitsIso2022Jp(text)) << text;
  for (const char* text :
       {"①", "㈱", "№", "Ⅰ", "髙", "﨑", "ｱ", "😀", "é", "𠮷", "¥", "\x1b$B", "a\x0e"})
    EXPECT_FALSE(FitsIso2022Jp(text)) << text;
}

TEST(EncodeHeaderWords, FoldsIntoWordsOfAtMost75CharactersThatEachDecode) {
  EXPECT_EQ(EncodeHeaderWords("abcd"), std::vector<std::string>{"=?ISO-2022-JP?B?YWJjZA==?="});
  EXPECT_EQ(EncodeHeaderWords(""), std::vector<std::string>{"=?ISO-2022-JP?B??"
                                                            "="});
  // Half-width kana are widened before encoding, so a subject in them stays in ISO-2022-JP.
  EXPECT_EQ(EncodeHeaderWords("ﾃｽﾄ"),
            std::vector<std::string>{EncodeHeaderWord(JisEncode("テスト"))});

  std::string subject;
  for (int i = 0; i < 40; ++i) subject += "予想a";
  const std::vector<std::string> words = EncodeHeaderWords(subject);
  // Guards the loop below: with a single word nothing about folding would be tested.
  ASSERT_GT(words.size(), 1u);
  std::string decoded;
  for (const std::string& word : words) {
    EXPECT_LE(word.size(), kMaxEncodedWord) << word;
    ASSERT_EQ(word.rfind("=?ISO-2022-JP?B?", 0), 0u) << word;
    // Each word starts and ends in ASCII, so that it decodes on its own.
    const std::string jis = [&] {
      // Cuts off the 16 characters of the opening marker and the 2 of the closing one.
      const std::string base64 = word.substr(16, word.size() - 18);
      std::string out;
      int bits = 0, value = 0;
      for (char c : base64) {
        if (c == '=') break;
        value = value << 6 |
                static_cast<int>(
                    std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
                        .find(c));
        // Each character adds 6 bits, and a byte is taken out once 8 are there. For "YW" the
        // values 24 and 22 make 1558 in 12 bits; shifted right by 4 this is 97, the letter a, and
        // 4 bits remain for the next byte.
        if ((bits += 6) >= 8) out += static_cast<char>((value >> (bits -= 8)) & 0xff);
      }
      return out;
    }();
    const std::optional<std::string> text = DecodeIso2022Jp(jis);
    ASSERT_TRUE(text) << word;
    decoded += *text;
  }
  // Joined without any separator, the words must give back the subject, so folding neither loses
  // nor adds a character.
  EXPECT_EQ(decoded, subject);

  // One character outside JIS puts the whole subject into UTF-8 words, the plain letters included,
  // and the length limit still holds.
  for (const std::string& word : EncodeHeaderWords("①" + std::string(200, 'x'))) {
    EXPECT_LE(word.size(), kMaxEncodedWord) << word;
    EXPECT_EQ(word.rfind("=?UTF-8?B?", 0), 0u) << word;
  }
}

TEST(EncodeMailBody, LinesOver998OctetsGoOnOverFurtherLines) {
  // The limit does not count the CR LF: 998 letters stay on one line, while 999 are split into 998
  // and 1.
  const MailBody ascii = EncodeMailBody({std::string(998, 'a'), std::string(999, 'b')});
  EXPECT_FALSE(ascii.utf8);
  EXPECT_EQ(ascii.lines, (std::vector<std::string>{std::string(998, 'a') + "\r\n",
                                                   std::string(998, 'b') + "\r\n", "b\r\n"}));

  std::string kanji;
  for (int i = 0; i < 2000; ++i) kanji += "予";
  const MailBody wrapped = EncodeMailBody({kanji});
  // 2000 characters take 4000 bytes even without escapes, and four lines of 998 hold only 3992, so
  // at least five are needed.
  ASSERT_GT(wrapped.lines.size(), 4u);
  std::string decoded;
  for (const std::string& line : wrapped.lines) {
    EXPECT_LE(line.size(), kMaxMailLine + 2);
    // The CR LF is removed and the line decoded alone, which works only if the break falls between
    // characters and each line opens and closes its own kanji run.
    const std::optional<std::string> text = DecodeIso2022Jp(line.substr(0, line.size() - 2));
    ASSERT_TRUE(text);
    decoded += *text;
  }
  EXPECT_EQ(decoded, kanji);

  // One line outside JIS sends the whole body as UTF-8 in Base64.
  const MailBody utf8 = EncodeMailBody({"予想", "①"});
  EXPECT_TRUE(utf8.utf8);
  EXPECT_EQ(utf8.lines, std::vector<std::string>{Base64Encode("予想\r\n①\r\n") + "\r\n"});
}

}  // namespace
}  // namespace tallyroll
