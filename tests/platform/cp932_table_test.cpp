// Every CP932 code against tests/data/cp932-table.txt, the program's conversion on Linux: the
// Windows build (code page 932) must convert each one the same way, in both directions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fileio.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

std::string ToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0xF];
  }
  return hex;
}

struct TableRow {
  std::string code, utf8, back;
};

std::vector<TableRow> ReadTable() {
  const auto text =
      ReadFileBytes(std::string(TALLYROLL_SOURCE_DIR) + "/tests/data/cp932-table.txt");
  std::vector<TableRow> rows;
  if (!text) return rows;
  for (std::string_view line : SplitLines(*text)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
      std::size_t end = line.find(' ', start);
      if (end == std::string_view::npos) end = line.size();
      fields.emplace_back(line.substr(start, end - start));
      start = end + 1;
    }
    TableRow row{FromHex(fields[0]), fields[1] == "-" ? "\xEF\xBF\xBD" : FromHex(fields[1]), {}};
    row.back = fields.size() > 2 ? FromHex(fields[2]) : row.code;
    rows.push_back(std::move(row));
  }
  return rows;
}

TEST(Cp932Table, EveryCodeConvertsAsOnLinux) {
  const std::vector<TableRow> rows = ReadTable();
  // 195 single bytes (01-FF but the lead bytes) and 60 lead bytes with 188 trail bytes each.
  ASSERT_EQ(rows.size(), 195u + 60u * 188u);
  int wrong = 0;
  for (const TableRow& row : rows) {
    const std::string utf8 = Cp932ToUtf8(row.code);
    if (utf8 != row.utf8) {
      if (++wrong <= 20) ADD_FAILURE() << ToHex(row.code) << " decodes to " << ToHex(utf8);
      continue;
    }
    if (row.utf8 == "\xEF\xBF\xBD") continue;
    const std::string back = Utf8ToCp932(utf8);
    if (back != row.back && ++wrong <= 20) {
      ADD_FAILURE() << ToHex(row.code) << " encodes back to " << ToHex(back);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The table's codes in one text: the converter's runs and its piece cache give what converting
// code by code gives.
TEST(Cp932Table, ATextOfAllCodesConvertsAsItsCodes) {
  std::string text, expected;
  for (const TableRow& row : ReadTable()) {
    if (row.utf8 == "\xEF\xBF\xBD") continue;
    text += row.code;
    expected += row.utf8;
  }
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(Cp932ToUtf8(text), expected);
  EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(expected)), expected);
}

// Characters CP932 has no code of its own for, but whose JIS forms text from other systems
// holds (WAVE DASH for FULLWIDTH TILDE ...), are written as the code of the CP932 form.
TEST(Cp932Table, TheJisFormsOfSevenCharactersTakeTheCodesOfTheirCp932Forms) {
  const struct {
    const char* jis_form;
    const char* cp932_form;
    const char* code;
  } cases[] = {
      {"\u301C", "\uFF5E", "\x81\x60"}, {"\u2016", "\u2225", "\x81\x61"},
      {"\u2212", "\uFF0D", "\x81\x7C"}, {"\u00A2", "\uFFE0", "\x81\x91"},
      {"\u00A3", "\uFFE1", "\x81\x92"}, {"\u00AC", "\uFFE2", "\x81\xCA"},
      {"\u2014", "\u2015", "\x81\x5C"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToHex(Utf8ToCp932(std::string("a") + c.jis_form + "b")),
              ToHex("a" + std::string(c.code) + "b"))
        << c.jis_form;
    EXPECT_EQ(Utf8ToCp932(c.cp932_form), c.code) << c.cp932_form;
    EXPECT_EQ(Cp932ToUtf8(c.code), c.cp932_form) << "read back as the CP932 form";
  }
}

}  // namespace
}  // namespace tallyroll
