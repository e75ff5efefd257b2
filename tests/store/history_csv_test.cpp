// The project's own history layout: the shipped file, and rows that are refused.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/fileio.h"
#include "store/archive_reader.h"
#include "store/draw_rows.h"
#include "store/history_csv.h"
#include "store/scratch_dir.h"

namespace tallyroll {
namespace {

const std::string kShipped = std::string(TALLYROLL_SOURCE_DIR) + "/data/loto6-history.csv";

TEST(HistoryCsv, ShippedHistoryBecomesAnArchiveAndExportsBackUnchanged) {
  ScratchDir dir;
  const std::string archive = dir.File("loto6.arc");
  HistoryCsvResult imported = ImportHistoryCsvToArchive(kShipped, archive);
  ASSERT_TRUE(imported.ok) << imported.message;
  // The count and the latest draw date checked below describe the shipped file itself, so adding
  // draws to that file means changing 2130 here, in the two later count checks, and the date.
  EXPECT_EQ(imported.draw_count, 2130);

  ArchiveReadResult read = ReadArchiveFile(archive);
  ASSERT_TRUE(read.ok()) << read.message;
  const DrawTable& t = read.archive.table;
  ASSERT_EQ(t.draw_count(), 2130);
  // A CSV carries no reserved data, so an archive built from one must hold empty strings, no
  // records and zero words.
  EXPECT_EQ(read.archive.reserved_block, "");
  EXPECT_EQ(read.archive.reserved_text, "");
  EXPECT_EQ(read.archive.reserved_record_count, 0);
  EXPECT_EQ(read.archive.reserved_words, (std::array<std::int32_t, 3>{0, 0, 0}));
  // 2037,2025-09-25,7,12,20,23,27,29,10,0,0,19538100,3,...,195374667
  EXPECT_EQ(t.Number(2037, 1), 2037);
  EXPECT_EQ(t.Date(2037).days(), DrawDateOf(2025, 9, 25).days());
  // Table rows and columns count from 1 and follow the CSV fields: columns 3 to 8 are the main
  // numbers, 9 the bonus, and column 12 is the twelfth field, 19538100.
  EXPECT_EQ(t.Number(2037, 3), 7);
  EXPECT_EQ(t.Number(2037, 8), 29);
  EXPECT_EQ(t.Number(2037, 9), 10);
  EXPECT_EQ(t.Value(2037, 12), 19538100.0);
  EXPECT_EQ(t.Value(2037, 20), 195374667.0);
  EXPECT_EQ(t.latest_draw_date().days(), DrawDateOf(2026, 8, 20).days());

  std::ostringstream out;
  HistoryCsvResult exported = ExportArchiveToCsv(archive, out);
  ASSERT_TRUE(exported.ok) << exported.message;
  EXPECT_EQ(exported.draw_count, 2130);
  // The export writes numbers in their plain form; the shipped file spells draw 2000's first
  // two numbers with leading zeros, which no archive keeps. Every other line comes back as is.
  std::string shipped = *ReadFileBytes(kShipped);
  // The newline at both ends makes the search match this one complete line and not part of
  // another.
  const std::string padded =
      "\n2000,2025-05-19,01,02,16,21,25,35,22,0,0,29635400,3,382500,251,8200,12337,1000,206276,"
      "1053097181\n";
  const std::size_t at = shipped.find(padded);
  // replace() with npos would throw std::out_of_range, so the test has to stop here if the line is
  // not found.
  ASSERT_NE(at, std::string::npos);
  shipped.replace(at, padded.size(),
                  "\n2000,2025-05-19,1,2,16,21,25,35,22,0,0,29635400,3,382500,251,8200,12337,1000,"
                  "206276,1053097181\n");
  EXPECT_TRUE(out.str() == shipped) << "export differs from the shipped file";

  // The export imports to the very same archive.
  const std::string again = dir.Write("again.csv", out.str());
  ASSERT_TRUE(ImportHistoryCsvToArchive(again, dir.File("again.arc")).ok);
  EXPECT_TRUE(dir.Read("again.arc") == dir.Read("loto6.arc"));
}

TEST(HistoryCsv, AcceptsCrLfABomAndUnsortedNumbersAndKeepsFractions) {
  std::string text = std::string("\xEF\xBB\xBF") + kHistoryCsvHeader +
                     "\r\n1,2000-10-05,30,2,27,8,13,10,39,45513600.5,2,0,0,0,0,0,0,1000,17,0\r\n";
  HistoryCsvRows rows = ParseHistoryCsv(text, "a.csv");
  ASSERT_TRUE(rows.ok) << rows.message;
  ASSERT_EQ(rows.records.size(), 1u);
  EXPECT_EQ(rows.records[0].main, (std::array<int, 6>{2, 8, 10, 13, 27, 30}));
  EXPECT_EQ(rows.records[0].prize[0], 45513600.5);
  EXPECT_EQ(rows.lines, std::vector<int>{2});
  // Formatting does not restore the input: the byte order mark and CRLF are gone and the numbers
  // stay sorted, while 45513600.5 keeps its fraction and whole values get no decimal point.
  EXPECT_EQ(FormatHistoryCsv(rows.records), std::string(kHistoryCsvHeader) +
                                                "\n1,2000-10-05,2,8,10,13,27,30,39,45513600.5,2,"
                                                "0,0,0,0,0,0,1000,17,0\n");
}

TEST(HistoryCsv, RefusesARowNamingTheLineAndReason) {
  const std::string row1 = "1,2000-10-05,2,8,10,13,27,30,39,1,1,1,1,1,1,1,1,1,1,0\n";
  const std::string good3 = "3,2000-10-19,1,5,15,31,36,38,13,0,0,0,0,0,0,0,0,0,0,0\n";
  // Each case breaks a single rule, so that no other check can supply the message. The repeated
  // draw falls under the same rule as the gap: after draw 1 only draw 2 is accepted, whether the
  // number found is 3 or 1.
  struct Case {
    const char* name;
    std::string rows;  // after the header and row 1
    std::string reason;
  } cases[] = {
      {"gap", good3, "a.csv の 3 行目: 第2回が来るはずのところに第3回があります"},
      {"repeated draw", row1, "a.csv の 3 行目: 第2回が来るはずのところに第1回があります"},
      {"date going back", "2,2000-10-01,1,9,16,20,21,43,5,0,0,0,0,0,0,0,0,0,0,0\n",
       "a.csv の 3 行目: 日付が前の回より前です"},
      {"repeated number", "2,2000-10-12,1,9,16,20,20,43,5,0,0,0,0,0,0,0,0,0,0,0\n",
       "a.csv の 3 行目: 本数字 20 が重複しています"},
      {"number out of range", "2,2000-10-12,1,9,16,20,21,44,5,0,0,0,0,0,0,0,0,0,0,0\n",
       "a.csv の 3 行目: 本数字 44 が 1〜43 の範囲外です"},
      {"zero number", "2,2000-10-12,0,9,16,20,21,43,5,0,0,0,0,0,0,0,0,0,0,0\n", "本数字 0"},
      {"bonus among main", "2,2000-10-12,1,9,16,20,21,43,9,0,0,0,0,0,0,0,0,0,0,0\n",
       "ボーナス数字 9 が本数字と重複しています"},
      {"bonus out of range", "2,2000-10-12,1,9,16,20,21,43,0,0,0,0,0,0,0,0,0,0,0,0\n",
       "ボーナス数字 0 が 1〜43 の範囲外です"},
      {"unreadable number", "2,2000-10-12,1,9,16,2x,21,43,5,0,0,0,0,0,0,0,0,0,0,0\n",
       "a.csv の 3 行目: n4 の値 \"2x\" を読めません"},
      {"impossible date", "2,2001-02-29,1,9,16,20,21,43,5,0,0,0,0,0,0,0,0,0,0,0\n",
       "date の値 \"2001-02-29\""},
      {"negative prize", "2,2000-10-12,1,9,16,20,21,43,5,-1,0,0,0,0,0,0,0,0,0,0\n",
       "prize1 の値 \"-1\""},
      {"missing field", "2,2000-10-12,1,9,16,20,21,43,5,0,0,0,0,0,0,0,0,0,0\n",
       "a.csv の 3 行目: 項目が 19 個あります (20 個のはずです)"},
  };
  ScratchDir dir;
  // The old content is no archive at all; it only has to survive. A refused import must therefore
  // check all the rows before it touches the target.
  const std::string archive = dir.Write("loto6.arc", "old archive");
  for (const auto& c : cases) {
    const std::string csv =
        dir.Write("a.csv", std::string(kHistoryCsvHeader) + "\n" + row1 + c.rows);
    HistoryCsvResult result = ImportHistoryCsvToArchive(csv, archive);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.message.find(c.reason), std::string::npos) << c.name << ": " << result.message;
    EXPECT_EQ(dir.Read("loto6.arc"), "old archive") << c.name;
  }
}

TEST(HistoryCsv, RefusesFilesThatAreNotThisLayout) {
  ScratchDir dir;
  // The test itself never writes to this path, so a file found there afterwards could only come
  // from an import that should have been refused.
  const std::string archive = dir.File("loto6.arc");
  struct Case {
    const char* name;
    // The binary case passes its length of 4, because a string built from the bare literal would
    // end at the leading zero byte.
    std::string text;
    std::string reason;
  } cases[] = {
      {"other header", "draw;date\n1;2\n", "a.csv の 1 行目: 見出しが"},
      {"binary", std::string("\x00\x01\x02\xFF", 4), "見出しが"},
      {"header only", std::string(kHistoryCsvHeader) + "\n", "a.csv に抽選データがありません"},
      {"not starting at draw 1",
       std::string(kHistoryCsvHeader) + "\n2,2000-10-12,1,9,16,20,21,43,5,0,0,0,0,0,0,0,0,0,0,0\n",
       "第1回が来るはずのところに第2回"},
  };
  for (const auto& c : cases) {
    HistoryCsvResult result = ImportHistoryCsvToArchive(dir.Write("a.csv", c.text), archive);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.message.find(c.reason), std::string::npos) << c.name << ": " << result.message;
    EXPECT_FALSE(FileExists(archive)) << c.name;
  }
  EXPECT_EQ(ImportHistoryCsvToArchive(dir.File("none.csv"), archive).message,
            "none.csv を読めません");
}

TEST(HistoryCsv, ExportOfAMissingArchiveSaysSo) {
  ScratchDir dir;
  std::ostringstream out;
  HistoryCsvResult result = ExportArchiveToCsv(dir.File("loto6.arc"), out);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "データがありません");
  // Nothing may reach the stream on failure, not even the header line.
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace tallyroll
