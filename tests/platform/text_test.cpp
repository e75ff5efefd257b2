#include "platform/text.h"

#include <gtest/gtest.h>

namespace tallyroll {
namespace {

TEST(TextTest, Cp932RoundTripKeepsBackslashAndKanji) {
  const std::string text = "C:\\Data\\当選 ｶﾅ ①";
  std::string bytes = Utf8ToCp932(text);
  // 0x5C stays the backslash (not the yen sign), half-width katakana are one byte.
  EXPECT_EQ(bytes.substr(0, 3), "C:\\");
  EXPECT_EQ(Cp932ToUtf8(bytes), text);
  EXPECT_EQ(Cp932Length("当選"), 4u);
  EXPECT_EQ(Cp932Length("ｶﾅ"), 2u);
}

TEST(TextTest, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_FALSE(FitsCp932("€"));
  EXPECT_EQ(Utf8ToCp932("a€b"), "a?b");
  EXPECT_TRUE(FitsCp932("ロト６"));
}

// Decoding piece by piece (ASCII as it is, the other runs through the converter) gives what
// decoding the whole text gives: a leading byte 0xFD sends the whole text through the
// converter.
TEST(TextTest, Cp932DecodesPieceByPieceAsAWhole) {
  const std::string kanji = Utf8ToCp932("回,等,口,差,番号,ｶﾀｶﾅ,\\");
  for (const std::string& text :
       {kanji, kanji + "\x81", std::string("\x81 a\x82\xa0z"), std::string("\x88\x9f\x88"),
        std::string("abc\x81\x40\xe0\x40\xa1\xdf,1\r\n"), std::string("\xfc\xfc\xfc"),
        std::string()}) {
    EXPECT_EQ(Cp932ToUtf8("\xfd" + text), Cp932ToUtf8("\xfd") + Cp932ToUtf8(text)) << text;
  }
  EXPECT_EQ(Cp932ToUtf8(kanji), "回,等,口,差,番号,ｶﾀｶﾅ,\\");
}

TEST(TextTest, TruncateNeverSplitsADoubleByteCharacter) {
  EXPECT_EQ(TruncateCp932("ab当選", 3), "ab");
  EXPECT_EQ(TruncateCp932("ab当選", 4), "ab当");
  EXPECT_EQ(TruncateCp932("short", 100), "short");
}

TEST(TextTest, LeadingIntegerReadsLikeTheProfileReader) {
  struct Case {
    const char* text;
    int value;
    bool any;
  } cases[] = {{"340", 340, true},
               {"-1", -1, true},
               {"abc", 0, false},
               {"12abc", 12, true},
               {"", 0, false},
               {"+7", 7, true},
               {" 42", 42, true},
               {"-", 0, false},
               {"99999999999", 2147483647, true},
               {"-99999999999", -2147483647 - 1, true}};
  for (const Case& c : cases) {
    int value = -5;
    EXPECT_EQ(ParseLeadingInt(c.text, value), c.any) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(TextTest, FormatHandlesLongOutput) {
  EXPECT_EQ(Format("%4d_(%2d", 1, 2), "   1_( 2");
  std::string long_text(1000, 'x');
  EXPECT_EQ(Format("%s!", long_text.c_str()).size(), 1001u);
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

TEST(TextTest, SplitLinesTakesLfAndCrLfAndNoTrailingEmptyLine) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(SplitLines(""), Lines{});
  EXPECT_EQ(SplitLines("a"), Lines{"a"});
  EXPECT_EQ(SplitLines("a\r\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitLines("a\n\nb\r"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitLines("\r\n"), Lines{""});
}

}  // namespace
}  // namespace tallyroll
