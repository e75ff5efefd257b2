/*
 * Follows draws from a cleaned results page to records. ParsePage appends the page's table cells
 * to a text file as "|"-separated lines, and BuildRecords then yields one record per line, ordered
 * by draw number. The CellLineTest cases skip the page and feed single lines to ParseCellLine,
 * which takes each value by its field position. The fixture keeps the order a run needs: open the
 * line file, set and parse each page, build the records last.
 */
#include "retrieval/results_page_parser.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/fileio.h"
#include "platform/text.h"
#include "retrieval/page_cleanup.h"
#include "support/cpu_time.h"
#include "support/results_page_fixture.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// One draw's cells as the bank's page lays them out, fields 0..31.
std::string DrawLine(const std::string& number_field, const std::string& date_field) {
  // Fields count from 0, labels included: the main numbers are 5 to 10 and the bonus is 12. Grade
  // g has its label at 13 + 3(g - 1), then units and amount, so 3等 is at 19, "240口" at 20 and
  // "456,700円" at 21.
  return "回別|" + number_field + "|抽せん日|" + date_field +
         "|本数字|01|02|03|04|05|06|ボーナス数字|07"
         "|1等|2口|200,000,000円|2等|該当なし|該当なし|3等|240口|456,700円"
         "|4等|11000口|8,900円|5等|180000口|1,000円|販売実績額|3,456,789,000円"
         "|キャリーオーバー|123,456,789.5円";
}

// A bank page as the clean-up leaves it (CP932 bytes).
std::string CleanedPage(const std::vector<DrawRecord>& draws) {
  return CleanPage(ResultsPageBytes(draws));
}

class ParserTest : public ::testing::Test {
 protected:
  // Parses these cleaned pages (file bytes) in one run and builds the records.
  void ParsePages(const std::vector<std::string>& pages) {
    // A failed ASSERT leaves only this helper; the calling test goes on with whatever was parsed
    // so far.
    ASSERT_TRUE(parser_.OpenCellLines(home_.File("download.txt")));
    for (const std::string& page : pages) {
      // All pages of a run share this one file, so each must be parsed before the next overwrites
      // it.
      ASSERT_TRUE(WriteFileAtomically(home_.File("mizuho.xml"), page));
      parser_.SetSource(home_.File("mizuho.xml"));
      parser_.ParsePage();
    }
    // A line file that cannot be read shows as "?", which keeps it apart from the empty file left
    // by pages without cells.
    cell_lines_ = Cp932ToUtf8(ReadFileBytes(home_.File("download.txt")).value_or("?"));
    parser_.BuildRecords();
  }

  // Declared before parser_, so it is destroyed after it: the parser is gone before the home that
  // holds its files.
  TempHome home_;
  ResultsPageParser parser_;
  std::string cell_lines_;
};

TEST(CellLineTest, FieldsBecomeADrawResult) {
  const DrawResult r = ParseCellLine(DrawLine("第415回", "2009年12月3日"));
  EXPECT_EQ(r.draw_number, 415);
  EXPECT_TRUE(r.draw_date.valid());
  // The cell gives only a date; the result carries 19:00 on that day.
  EXPECT_DOUBLE_EQ(r.draw_date.days(), OleDateTime::FromCivil({2009, 12, 3, 19, 0, 0}).days());
  EXPECT_EQ(r.main_numbers, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(r.bonus_number, 7);
  EXPECT_EQ(r.grades[0].units, 2);
  EXPECT_EQ(r.grades[0].amount, 200000000.0);
  EXPECT_EQ(r.grades[1].units, 0);  // units without digits
  EXPECT_EQ(r.grades[1].amount, 0.0);
  EXPECT_EQ(r.grades[2].units, 240);
  EXPECT_EQ(r.grades[3].amount, 8900.0);
  EXPECT_EQ(r.grades[4].units, 180000);
  EXPECT_EQ(r.carryover, 123456789.5);
}

TEST(CellLineTest, OddFieldsReadAsZero) {
  struct Case {
    std::string line;
    int number;
    double date_days;  // 0: no date
  };
  const double dec3 = OleDateTime::FromCivil({2009, 12, 3, 19, 0, 0}).days();
  // The number is found among repeated 第 and 回, without them, and with a minus sign. A date with
  // no day, or written with slashes, counts as none, while blanks and a trailing weekday do no
  // harm. In "||a||第9回||||" the empty stretches vanish, so "a" is field 0 and "第9回" field 1, where
  // the draw number is expected.
  const Case cases[] = {
      {DrawLine("第第415回回", "2009年12月3日"), 415, dec3},
      {DrawLine("415", "  2009年 12月 03日（木）"), 415, dec3},
      {DrawLine("回別", "2009年12月"), 0, 0.0},
      {DrawLine("第-3回", "2009/12/03"), -3, 0.0},
      {"||a||第9回||||", 9, 0.0},
      {"", 0, 0.0},
  };
  for (const Case& c : cases) {
    const DrawResult r = ParseCellLine(c.line);
    EXPECT_EQ(r.draw_number, c.number) << c.line;
    EXPECT_DOUBLE_EQ(r.draw_date.days(), c.date_days) << c.line;
  }
  // A leading "|", repeated "|" and a trailing "|" make no field; nothing beyond the line is
  // read.
  const DrawResult short_line = ParseCellLine("|a||第8回|x|2009年1月2日|");
  // The fields are a, 第8回, x and the date, 0 to 3. The main numbers would start at field 5, so
  // they stay zero.
  EXPECT_EQ(short_line.draw_number, 8);
  EXPECT_EQ(short_line.main_numbers, (std::array<int, 6>{}));
  EXPECT_EQ(short_line.carryover, 0.0);
}

TEST_F(ParserTest, BankPageBecomesOneCellLinePerDraw) {
  ParsePages({CleanedPage({SampleDraw(414, 2009, 11, 26, true), SampleDraw(415, 2009, 12, 3)})});
  const std::string first = cell_lines_.substr(0, cell_lines_.find("\r\n"));
  EXPECT_EQ(first,
            "回別|第414回|抽せん日|2009年11月26日|本数字|35|36|37|38|39|40|ボーナス数字|41"
            "|1等|該当なし|該当なし|2等|11口|12,345,600円|3等|244口|456,700円"
            "|4等|11004口|8,900円|5等|180004口|1,000円|販売実績額|3,456,789,000円"
            "|キャリーオーバー|400,000,414円");
  ASSERT_EQ(parser_.records().size(), 2u);
  EXPECT_EQ(parser_.newest_draw_number(), 415);
  EXPECT_EQ(parser_.Find(414)->ToRecord(), SampleDraw(414, 2009, 11, 26, true));
  EXPECT_EQ(parser_.Find(415)->ToRecord(), SampleDraw(415, 2009, 12, 3));
  EXPECT_EQ(parser_.Find(416), nullptr);
}

TEST_F(ParserTest, LineEndFlagFollowsLabels) {
  // A label with both 第 and 回 clears the flag and キャリーオーバー sets it; while it is set, each value
  // cell ends its line instead of adding "|". So "a" is followed by "|", "b" and "c" each end a
  // line, "d" and "g" do too because their labels leave the flag set, and "(第2回)" clears it again
  // for "h" and for "i" on the next page.
  ParsePages({
      "<table><tr>"
      "<th class=\"txtAC vAM\">第1回</th><td class=\"txtAR vAM\">a</td>"
      "<th class=\"txtAC vAM\">キャリーオーバー</th><td class=\"txtAR vAM\">b</td>"
      "<td class=\"txtAR vAM\">c</td>"      // after the carry-over: a line each
      "<th class=\"txtAC vAM\">第2等</th>"  // 第 without 回: flag stays
      "<td class=\"txtAR vAM\">d</td>"
      "<td class=\"vAM\">e</td><td class=\"txtAR\">f</td>"  // other classes: nothing
      "<th class=\"txtAC vAM\">回別</th>"                   // 回 without 第: flag stays
      "<td class=\"txtAR vAM\">g</td>"
      "<th class=\"txtAC vAM\">(第2回)</th><td class=\"txtAR vAM\">h</td>"
      "</tr></table>",
      // The flag carries over to the next page of the run.
      "<table><td class=\"txtAR vAM\">i</td></table>",
  });
  EXPECT_EQ(cell_lines_, "第1回|a|キャリーオーバー|b\r\nc\r\n第2等|d\r\n回別|g\r\n(第2回)|h|i|");
  // The fifth line has no line end and still makes a record, as do the lines that hold no draw
  // number.
  EXPECT_EQ(parser_.records().size(), 5u);
}

TEST_F(ParserTest, EmptyLabelShiftsTheLaterFields) {
  // The page is decoded to find the label and encoded again for the parser. The empty label still
  // writes its "|", giving "41||42", but splitting the line merges the two bars. From there on
  // each field sits one place lower: 42 lands in field 11, where the label belongs.
  std::string page = Cp932ToUtf8(CleanedPage({SampleDraw(415, 2009, 12, 3)}));
  const std::string label = "<th class=\"txtAC vAM\">ボーナス数字</th>";
  page.replace(page.find(label), label.size(), "<th class=\"txtAC vAM\"></th>");
  ParsePages({Utf8ToCp932(page)});
  EXPECT_NE(cell_lines_.find("|41||42|1等|"), std::string::npos);
  const DrawResult& r = *parser_.Find(415);
  EXPECT_EQ(r.main_numbers, (std::array<int, 6>{36, 37, 38, 39, 40, 41}));
  EXPECT_EQ(r.bonus_number, 1);       // field 12 now holds the label "1等"
  EXPECT_EQ(r.grades[0].units, 200);  // and field 14 the amount "200,000,000円"
}

TEST_F(ParserTest, SameDrawOnTwoPagesYieldsTwoRecords) {
  ParsePages({CleanedPage({SampleDraw(415, 2009, 12, 3), SampleDraw(414, 2009, 11, 26)}),
              CleanedPage({SampleDraw(414, 2009, 11, 26)})});
  ASSERT_EQ(parser_.records().size(), 3u);
  // The pages bring 415, 414, 414; the records come out by ascending number with the duplicate
  // kept. Find has to return one of the two, and the test leaves open which.
  EXPECT_EQ(parser_.records()[0]->draw_number, 414);
  EXPECT_EQ(parser_.records()[1]->draw_number, 414);
  EXPECT_EQ(parser_.records()[2]->draw_number, 415);
  ASSERT_NE(parser_.Find(414), nullptr);
  EXPECT_EQ(parser_.Find(414)->draw_number, 414);
}

TEST_F(ParserTest, PagesThatAreNotXmlOrHaveNoCellsAddNothing) {
  // The first page still has its doctype and unclosed tags, the second is well formed but its cell
  // lacks the class the parser looks for, and the third is empty.
  ParsePages({
      ResultsPageBytes({SampleDraw(415, 2009, 12, 3)}),  // not cleaned
      "<html><body><td>第415回</td></body></html>",
      "",
  });
  parser_.SetSource(home_.File("missing.xml"));
  parser_.ParsePage();
  EXPECT_EQ(cell_lines_, "");
  EXPECT_TRUE(parser_.records().empty());
  // Without records the newest number is -1, which a caller can tell from the 0 of a line whose
  // number is unreadable.
  EXPECT_EQ(parser_.newest_draw_number(), -1);
  EXPECT_EQ(parser_.Find(415), nullptr);
}

TEST_F(ParserTest, DestroyCallsBackOncePerRecord) {
  ParsePages({CleanedPage({SampleDraw(413, 2009, 11, 19), SampleDraw(414, 2009, 11, 26),
                           SampleDraw(415, 2009, 12, 3)})});
  int freed = 0;
  parser_.Destroy([&] { ++freed; });
  EXPECT_EQ(freed, 3);
  EXPECT_TRUE(parser_.records().empty());
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

TEST(CellLineTest, ACellThatIsNoNumberIsNamed) {
  // This line has 該当なし in both 2等 cells. They hold no digit either, yet they are a regular entry
  // and must not be reported.
  EXPECT_EQ(ParseCellLine(DrawLine("第415回", "2009年12月3日")).unreadable, "");
  struct Case {
    std::string from, to, unreadable;
  };
  // Each swap leaves one number cell without a digit. The message gives the cell's name, with 口数
  // for units or 賞金 for the amount of a grade, then the raw text in quotes.
  const Case cases[] = {
      {"|キャリーオーバー|123,456,789.5円", "|キャリーオーバー|円", "キャリーオーバー \"円\""},
      // An empty cell makes no field: the carry-over is missing from the line.
      {"|キャリーオーバー|123,456,789.5円", "|キャリーオーバー|", "キャリーオーバー \"\""},
      {"|240口|", "|口|", "3等の口数 \"口\""},
      {"|8,900円|", "|,,,|", "4等の賞金 \",,,\""},
      {"|04|", "|x|", "本数字 \"x\""},
  };
  for (const Case& c : cases) {
    std::string line = DrawLine("第415回", "2009年12月3日");
    line.replace(line.find(c.from), c.from.size(), c.to);
    EXPECT_EQ(ParseCellLine(line).unreadable, c.unreadable) << line;
  }
}

TEST(ParserSpeed, SixteenMebibytesOfCommasInACellAreReadInWellUnderASecond) {
  // 9 MiB of commas still make a cell the XML reader takes; 16 MiB (the download cap) make a
  // text node it refuses, and the page adds nothing. Both end quickly.
  for (const std::size_t size : {9u << 20, 16u << 20}) {
    SCOPED_TRACE(size);
    TempHome home;
    std::string page = ResultsPageBytes({SampleDraw(414, 2009, 11, 26)});
    const std::string amount = "12,345,600";
    const std::size_t at = page.find(amount);
    ASSERT_NE(at, std::string::npos);
    // The commas fill the page up to just under the wanted size: ten bytes go, and two digits plus
    // size - page.size() commas come, which ends 8 bytes short of it.
    page.replace(at, amount.size(), "1" + std::string(size - page.size(), ',') + "2");
    ASSERT_TRUE(WriteFileAtomically(home.File("miztmp.xml"), page));

    // Taken after the page is built and written, so only clean-up, parsing and record building
    // count. CPU time of this thread keeps other load on the machine out of the figure.
    const auto start = ThreadCpuTime();
    ASSERT_TRUE(CleanPageFile(home.File("miztmp.xml"), home.File("mizuho.xml")));
    ResultsPageParser parser;
    ASSERT_TRUE(parser.OpenCellLines(home.File("download.txt")));
    parser.SetSource(home.File("mizuho.xml"));
    parser.ParsePage();
    parser.BuildRecords();
    EXPECT_LT(ThreadCpuTime() - start, std::chrono::milliseconds(1000) * kTimeScale);
    // Only the 9 MiB page yields a record. Its amount is "1", millions of commas and "2", which
    // reads as 12 because commas are skipped.
    if (size < (10u << 20)) {
      ASSERT_NE(parser.Find(414), nullptr);
      EXPECT_EQ(parser.Find(414)->grades[1].amount, 12.0);
    }
  }
}

}  // namespace
}  // namespace tallyroll
