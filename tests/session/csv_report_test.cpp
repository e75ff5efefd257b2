#include "session/csv_report.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace tallyroll {
namespace {

// The report bytes are the whole text through the converter with CR LF line ends, whether
// the text is split into ASCII and other runs or not.
TEST(CsvReport, EncodeEqualsConvertingTheWholeText) {
  std::string ascii;
  for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
  for (const std::string& text :
       {ascii, std::string("回,1,2,\\147300,~\n等,差,　　,\n"), std::string("番号を選択\n"),
        std::string("a\xff\xfe"
                    "b\n"),
        std::string("x\xe3\x81\n"), std::string("\xed\xa0\x80,1"), std::string()}) {
    std::string expected;
    for (char c : Utf8ToCp932(text)) {
      if (c == '\n') expected += '\r';
      expected += c;
    }
    EXPECT_EQ(CsvReport::Encode(text), expected) << text;
  }
}

}  // namespace
}  // namespace tallyroll
