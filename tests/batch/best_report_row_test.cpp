/*
 * Each report-selection test feeds report text to SelectBestReportRow through a file in a
 * temporary home and compares what comes back. Select does this for the tests that have a report,
 * and Outcome carries the reference arguments as they stand after the call. The SelectionTable
 * cases build their text from fixture blocks and cover ranking and gap fallback, while the later
 * tests mostly write rows by hand to reach odd layouts. The last test checks the header lookup
 * directly, without a file.
 */
#include "session/best_report_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/report_fixtures.h"
#include "scoring/winning_stats_table.h"
#include "session/report_header_index.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

struct Outcome {
  bool readable = false;
  std::vector<int> numbers;  // the first `count` entries, or all 43 when count is 0
  // Stays 0 when the report has no data row, even if its header names number columns.
  int count = 0;
  // Goes in as the wanted gap and comes back as the gap used, so a fallback from 5 to 3 leaves 3
  // here.
  int target = 0;
  int units = 0;
  int win_count = 0;
};

// Runs the selection over `text` written as a report, with a result array pre-filled with 99
// so that an untouched result shows.
Outcome Select(const std::string& text, int target) {
  TempHome home;
  const std::string path = home.File("report.csv");
  WriteReport(path, text);
  std::array<int, kMaxReportNumbers> numbers;
  numbers.fill(99);
  Outcome o;
  o.target = target;
  o.readable = SelectBestReportRow(path, numbers, o.count, o.target, o.units, o.win_count);
  // With a count of 0 there is no used prefix to copy, so 43 entries are taken to show that the
  // 99s survived.
  o.numbers.assign(numbers.begin(), numbers.begin() + (o.count > 0 ? o.count : 43));
  return o;
}

// A block lists its positions, then wins, units and gap: {{1, 2, 3}, 2, 9, 1} is two wins worth
// nine units with a gap of 1.
struct SelectionCase {
  const char* name;
  std::vector<FixtureBlock> blocks;
  int target;
  std::vector<int> numbers;
  int target_out;
  int units;
  int win_count;
};

class SelectionTable : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionTable, PicksTheBestRow) {
  const SelectionCase& c = GetParam();
  const Outcome o = Select(SelectionReport(3, c.blocks), c.target);
  ASSERT_TRUE(o.readable);
  EXPECT_EQ(o.count, 3);
  EXPECT_EQ(o.numbers, c.numbers);
  EXPECT_EQ(o.target, c.target_out);
  EXPECT_EQ(o.units, c.units);
  EXPECT_EQ(o.win_count, c.win_count);
}

// Three entries, because count is still the number of columns when rows exist but none matches.
const std::vector<int> kUntouched = {99, 99, 99};

// In the fallback case the target is 5 and the gaps are 2, 3, 3 and 7. No gap equals 5, so 3 is
// used as the largest one below it. Of the two blocks at 3, two wins beat one, and the six wins at
// gap 2 do not count. With target -1 the gap is ignored: two blocks tie at five wins, five units
// beat four, and the target stays -1.
INSTANTIATE_TEST_SUITE_P(
    Reports, SelectionTable,
    ::testing::Values(
        SelectionCase{"MoreWinsBeatMoreUnits",
                      {{{1, 2, 3}, 2, 9, 1}, {{4, 5, 6}, 3, 3, 1}},
                      1,
                      {4, 5, 6},
                      1,
                      3,
                      3},
        SelectionCase{"EqualWinsMoreUnitsWinEqualUnitsKeepTheEarlier",
                      {{{1, 2, 3}, 3, 5, 1}, {{4, 5, 6}, 3, 7, 1}, {{7, 8, 9}, 3, 7, 1}},
                      1,
                      {4, 5, 6},
                      1,
                      7,
                      3},
        SelectionCase{"OnlyRowsAtTheTargetGapCount",
                      {{{1, 2, 3}, 9, 9, 2}, {{4, 5, 6}, 1, 1, 1}},
                      1,
                      {4, 5, 6},
                      1,
                      1,
                      1},
        SelectionCase{"FallsBackFromFiveToThreeTheLargestSmallerGapSeen",
                      {{{1, 2, 3}, 6, 6, 2},
                       {{4, 5, 6}, 1, 1, 3},
                       {{7, 8, 9}, 2, 4, 3},
                       {{10, 11, 12}, 9, 9, 7}},
                      5,
                      {7, 8, 9},
                      3,
                      4,
                      2},
        SelectionCase{"AnyGapWithTargetMinusOne",
                      {{{1, 2, 3}, 2, 2, 4}, {{4, 5, 6}, 5, 5, 9}, {{7, 8, 9}, 5, 4, 1}},
                      -1,
                      {4, 5, 6},
                      -1,
                      5,
                      5},
        SelectionCase{
            "SelectionWithoutWinsStillCounts", {{{1, 2, 3}, 0, 0, 4}}, 4, {1, 2, 3}, 4, 0, 0},
        SelectionCase{"NoMatchAndNoSmallerGapLeavesTheNumbers",
                      {{{1, 2, 3}, 2, 2, 4}, {{4, 5, 6}, 5, 5, 6}},
                      1,
                      kUntouched,
                      1,
                      -1,
                      -1},
        SelectionCase{
            "NoMatchWhenOnlyLargerGapsAreSeen", {{{1, 2, 3}, 2, 2, 8}}, 5, kUntouched, 5, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectBestReportRow, EvaluatesOnlyTheFirstRowOfEachBlockOfFour) {
  // Rows 2 to 4 of a block would win if they were read as candidates.
  std::string text = ReportHeader(2);
  text += "回,1,2,1696,0,0,0,0,0,0,0,0,0,1,1,1,1,0,1,-1,0,0,\\0\n";
  text += "回,7,8,1696,0,0,0,0,0,0,0,0,0,9,9,9,9,0,1,-1,0,0,\\0\n";
  text += "回,7,8,1696,0,0,0,0,0,0,0,0,0,9,9,9,9,0,1,-1,0,0,\\0\n";
  text += "回,7,8,1696,0,0,0,0,0,0,0,0,0,9,9,9,9,0,1,-1,0,0,\\0\n";
  Outcome o = Select(text, 1);
  EXPECT_EQ(o.numbers, (std::vector<int>{1, 2}));
  EXPECT_EQ(o.win_count, 1);

  // The fifth line opens the next block and is a candidate again.
  text += "回,5,6,1696,0,0,0,0,0,0,0,0,0,3,3,3,3,0,1,-1,0,0,\\0\n";
  // A single row is enough to open a block. Its three wins beat the one win of the first block.
  o = Select(text, 1);
  EXPECT_EQ(o.numbers, (std::vector<int>{5, 6}));
  EXPECT_EQ(o.win_count, 3);
}

// The header has six number columns, yet the count is expected to be 0, so a caller cannot take
// the column count from an empty report.
TEST(SelectBestReportRow, HeaderOnlyReportGivesNoCountAndUntouchedNumbers) {
  const Outcome o = Select(ReportHeader(6), 1);
  ASSERT_TRUE(o.readable);
  EXPECT_EQ(o.count, 0);
  EXPECT_EQ(o.units, -1);
  EXPECT_EQ(o.win_count, -1);
  EXPECT_EQ(o.target, 1);
  EXPECT_EQ(o.numbers, std::vector<int>(43, 99));
}

// The four leading zeros in the label are padding, but they are returned as numbers, hence a count
// of 7. The only step is a win, which gives the gap of 1 that the target asks for.
TEST(SelectBestReportRow, ReadsThePastWinningLayoutWithItsPadding) {
  WinningStatsTable table;
  StepScore win;
  win.units[4] = 2;
  table.AddStep(2036, win);
  const std::string text = PastWinningReportHeader() +
                           table.ReportBlock(ReportLabelText("( 0, 0, 0, 0, 5,12,30)_ 123_4"));
  const Outcome o = Select(text, 1);
  EXPECT_EQ(o.count, 7);
  EXPECT_EQ(o.numbers, (std::vector<int>{0, 0, 0, 0, 5, 12, 30}));
  EXPECT_EQ(o.units, 2);
  EXPECT_EQ(o.win_count, 1);
}

// The first block also has nine wins against one, so it would be chosen if the miss count decided
// or if the gap were ignored.
TEST(SelectBestReportRow, PrefersACurrentValueColumnOverTheMissCount) {
  // 現在値 says 1 for the second row only; 不出値 says the opposite.
  const std::string text =
      "Mode,No1,計口,計回,不出値,現在値,\n"
      "回,4,9,9,1,5,\n等,4,9,9,1,5,\n口,4,9,9,1,5,\n差,4,9,9,1,5,\n"
      "回,8,1,1,5,1,\n等,8,1,1,5,1,\n口,8,1,1,5,1,\n差,8,1,1,5,1,\n";
  const Outcome o = Select(text, 1);
  EXPECT_EQ(o.numbers, std::vector<int>{8});
}

TEST(SelectBestReportRow, LongRowsStayOneLine) {
  // 300 wins make a 回 row far longer than 1023 bytes; the next block must still be found.
  FixtureBlock long_block{{1, 2, 3}, 300, 300, 2};
  FixtureBlock short_block{{4, 5, 6}, 1, 1, 1};
  const std::string text = SelectionReport(3, {long_block, short_block});
  // The inner find stops at the end of the header and the outer one at the end of the first data
  // row.
  ASSERT_GT(text.find('\n', text.find('\n') + 1), 1100u);
  // The long block has gap 2, which neither equals target 1 nor lies below it. Only the short
  // block can fill the numbers, and it is found only if the long row counts as one line of its
  // block.
  const Outcome o = Select(text, 1);
  EXPECT_EQ(o.numbers, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(o.target, 1);
}

// The empty line has to count as the third row of the first block; otherwise the row with 6 and 7
// would not be the fifth line and would not be read as a candidate.
TEST(SelectBestReportRow, ShortAndOddLinesReadAsEmptyFields) {
  // A header with doubled and trailing commas, a data line that stops early, an empty line.
  const std::string text =
      "Mode,,No1,No2,,計口,計回,不出値,,\n"
      "回,3\n等\n\n差\n"
      "回,6,7,2,2,1\n";
  const Outcome o = Select(text, -1);
  EXPECT_EQ(o.count, 2);
  EXPECT_EQ(o.numbers, (std::vector<int>{6, 7}));
  EXPECT_EQ(o.win_count, 2);
}

TEST(SelectBestReportRow, MissingReportIsNotReadable) {
  TempHome home;
  std::array<int, kMaxReportNumbers> numbers{};
  // Count, units and wins start at values other than the expected ones, so the checks show that a
  // failed read resets them.
  int count = 5, target = 3, units = 0, wins = 0;
  EXPECT_FALSE(SelectBestReportRow(home.File("absent.csv"), numbers, count, target, units, wins));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(units, -1);
  EXPECT_EQ(wins, -1);
}

// Skipped pieces take no column number: Mode is 0 despite the leading comma, and the second No1
// still occupies 4, which puts the full-width spaces at 5. Those spaces are a name, not an empty
// piece.
TEST(ReportHeaderIndex, LooksUpNamesByColumnSkippingEmptyPieces) {
  const ReportHeaderIndex index(",Mode,,No1,No2,計口,No1,　　,");
  EXPECT_EQ(index.Lookup("Mode"), 0);
  EXPECT_EQ(index.Lookup("No2"), 2);
  EXPECT_EQ(index.Lookup("計口"), 3);
  EXPECT_EQ(index.Lookup("No1"), 1);  // the first of two equal names
  EXPECT_EQ(index.Lookup("　　"), 5);
  EXPECT_EQ(index.Lookup("No3"), -1);
  EXPECT_EQ(index.Lookup(""), -1);
}

}  // namespace
}  // namespace tallyroll
