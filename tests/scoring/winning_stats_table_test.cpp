/*
 * Pins the exact text and numbers that come out of a WinningStatsTable. The table tests feed a
 * fresh table one score per draw, in ascending order, because gaps and intervals build up from
 * step to step. They then read the totals, the fixed-width rows of ListRows or the four
 * comma-separated rows (回, 等, 口, 差) of ReportBlock. The remaining tests call the free helpers for
 * amounts, labels and headers directly. Expected rows are literals, so a change of padding or row
 * order shows up as a failure.
 */
#include "scoring/winning_stats_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyroll {
namespace {

StepScore Grades(int u1, int u2, int u3, int u4, int u5, int two_hit = 0, double amount = 0) {
  StepScore s;
  // Units are indexed by grade, 1 to 5, so slot 0 is filled with 0 to keep the grade and the index
  // equal.
  s.units = {0, u1, u2, u3, u4, u5};
  s.two_hit = two_hit;
  s.amount = amount;
  return s;
}

const StepScore kMiss{};

// `wins` is indexed by sequence number 1 to 7 and slot 0 is ignored. The padding keeps one- and
// two-digit counts in the same four columns: 3 becomes "   3回" and 12 becomes "  12回".
std::vector<std::string> SequenceRows(const std::array<int, 8>& wins) {
  std::vector<std::string> rows;
  for (int k = 1; k <= 7; ++k) {
    rows.push_back("|数 列" + std::to_string(k) + "|" + std::string(wins[k] < 10 ? "   " : "  ") +
                   std::to_string(wins[k]) + "回         |");
  }
  rows.push_back("+------+---------------+");
  return rows;
}

// `a` is taken by value, so it can be extended and returned without touching the caller's rows.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(WinningStatsTable, SelectionThatNeverWins) {
  WinningStatsTable t;
  // The two-hit score at draw 103 fills the ２個当 row but is no win, so the gap runs on through all
  // five draws.
  for (int draw = 101; draw <= 105; ++draw)
    t.AddStep(draw, draw == 103 ? Grades(0, 0, 0, 0, 0, 2) : kMiss);
  EXPECT_EQ(t.ListRows(), Concat(
                              {
                                  "+------+-------+-------+",
                                  "|  等  | 口 数 | 回 数 |",
                                  "+------+-------+-------+",
                                  "+------+-------+-------+",
                                  "+------+-------+-------+",
                                  "|  計  |   0口 |   0回 |",
                                  "|２個当|   2口 |   1回 |",
                                  "+------+-------+-------+",
                                  "|割  合| 不出値| 最大値|",
                                  "|      |   5回 / 無し  |",
                                  "+------+-------+-------+",
                                  "| 最大小除平均 |  0.000|",
                                  "+------+-------+-------+",
                                  "|判  定|  更  新  中   |",
                              },
                              SequenceRows({})));
  // 最大値 0, 不出値 c + 1, 差 -1 - c, the yen mark and 0, no list.
  const std::string row = "1,2,3,4,5,6,52,0,0,0,0,0,0,0,0,0,0,0,0,0,0,6,-6,2,1,\\0\n";
  EXPECT_EQ(t.ReportBlock(ReportLabelText("1,2,3,4,5,6,52_0")),
            "回," + row + "等," + row + "口," + row + "差," + row);
}

TEST(WinningStatsTable, WinAtEveryStep) {
  WinningStatsTable t;
  for (int draw = 101; draw <= 103; ++draw) t.AddStep(draw, Grades(0, 0, 0, 0, 1, 0, 1000));
  // AddStep is given no sequence information, so the count is written straight into the table. The
  // 3 is expected back on the fourth sequence row.
  t.sequence_wins()[4] = 3;
  std::array<int, 8> wins{};
  wins[4] = 3;
  // The average is the sum of the intervals less the smallest interval and the longest gap, over
  // the wins left: (3 - 1 - 0) / 1 = 2. The judgement is 高 although the current gap is 0, because
  // the longest gap is 0 too.
  EXPECT_EQ(t.ListRows(), Concat(Concat(
                                     {
                                         "+------+-------+-------+",
                                         "|  等  | 口 数 | 回 数 |",
                                         "+------+-------+-------+",
                                         "| 5 等 |   3口 |   3回 |",
                                         "+------+-------+-------+",
                                         "| 合計 |         3000円|",
                                         "+------+-------+-------+",
                                         "|  計  |   3口 |   3回 |",
                                         "+------+-------+-------+",
                                         "|割  合| 不出値| 最大値|",
                                         "|      |   0回 /   0回 |",
                                         "+------+-------+-------+",
                                         "| 最大小除平均 |  2.000|",
                                         "+------+-------+-------+",
                                         "|判  定|      高       |",
                                     },
                                     SequenceRows(wins)),
                                 {
                                     "|回  数|101|102|103|",
                                     "|等  数|5等|5等|5等|",
                                     "|口  数|1口|1口|1口|",
                                     "|不出数|  0|  0|  0|",
                                     "+------+---+---+---+",
                                 }));
  // The lists run newest first; the intervals are 1.
  const std::string fields = ",0,0,0,0,0,0,0,0,3,3,3,3,1,1,0,0,0,\\3000";
  // The report gives both gaps plus one, so the 0回 / 0回 of the list appears here as 1,1 with a
  // difference of 0.
  EXPECT_EQ(t.ReportBlock("7,8,9,10,20,30,52,0"),
            "回,7,8,9,10,20,30,52,0" + fields + ",103,102,101\n" + "等,7,8,9,10,20,30,52,0" +
                fields + ",5,5,5\n" + "口,7,8,9,10,20,30,52,0" + fields + ",1,1,1\n" +
                "差,7,8,9,10,20,30,52,0" + fields + ",1,1,1\n");
}

TEST(WinningStatsTable, SingleWinAtTheLastStep) {
  WinningStatsTable t;
  for (int draw = 11; draw <= 13; ++draw) t.AddStep(draw, kMiss);
  t.AddStep(14, Grades(1, 0, 2, 0, 1, 1, 123456789));
  EXPECT_EQ(t.current_gap(), 0);
  EXPECT_EQ(t.longest_gap(), 3);
  const std::vector<std::string> rows = t.ListRows();
  const std::vector<std::string> tail(rows.end() - 5, rows.end());
  // A draw that wins in several grades gets one column: the best grade (1等) with the units of all
  // grades added up, 1 + 2 + 1 = 4.
  EXPECT_EQ(tail, (std::vector<std::string>{"|回  数| 14|", "|等  数|1等|", "|口  数|4口|",
                                            "|不出数|  3|", "+------+---+"}));
  EXPECT_EQ(rows[3], "| 1 等 |   1口 |   1回 |");
  EXPECT_EQ(rows[4], "| 3 等 |   2口 |   1回 |");
  EXPECT_EQ(rows[5], "| 5 等 |   1口 |   1回 |");
  // From 1億 on, the row is cut down to whole thousands, so 123456789 loses its last 789. The
  // report block below keeps the full amount.
  EXPECT_EQ(rows[7], "| 合計 | 1億2345万6千円|");
  EXPECT_EQ(rows[10], "|２個当|   1口 |   1回 |");
  EXPECT_EQ(rows[13], "|      |   0回 /   3回 |");
  // One win: nothing is left once the extremes are dropped, so the plain mean (4) stands.
  EXPECT_EQ(rows[15], "| 最大小除平均 |  4.000|");
  EXPECT_EQ(rows[17], "|判  定|      低       |");
  const std::string block = t.ReportBlock("x");
  // Three misses before the win give 最大値 3 + 1 = 4, no miss after it gives 不出値 0 + 1 = 1, and 差 is
  // 4 - 1 = 3. The total is 4 units but 1 draw, since the three grades fell in the same one.
  EXPECT_EQ(block.substr(0, block.find('\n') + 1),
            "回,x,1,1,0,0,2,1,0,0,1,1,4,1,4,1,3,1,1,\\123456789,14\n");
}

// The cases sit on either side of each change of layout: no row below 1000 yen, 万 from 10000 with
// a zero remainder left out, and 億 from 100000000 with the zeros kept.
TEST(WinningStatsTable, AmountRowBoundaries) {
  const struct {
    double yen;
    const char* row;
  } cases[] = {
      {0, ""},
      {999, ""},
      {1000, "| 合計 |         1000円|"},
      {9999, "| 合計 |         9999円|"},
      {10000, "| 合計 |          1万円|"},
      {1230000, "| 合計 |        123万円|"},
      {1234567, "| 合計 |    123万4567円|"},
      {99999999, "| 合計 |   9999万9999円|"},
      {100000000, "| 合計 | 1億0000万0千円|"},
      {100005000, "| 合計 | 1億0000万5千円|"},
      {100005999, "| 合計 | 1億0000万5千円|"},
      {1234567890, "| 合計 |12億3456万7千円|"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmountRow(c.yen), c.row) << c.yen;
}

TEST(WinningStatsTable, GridBlocksOfFour) {
  for (int wins : {8, 9}) {
    WinningStatsTable t;
    for (int i = 0; i < wins; ++i) t.AddStep(200 + i, Grades(0, 0, 0, 1, 0));
    std::vector<std::string> rules;
    for (const std::string& row : t.ListRows()) {
      // Only the grid's rules have a + after three dashes. The rules of the summary and sequence
      // rows run on with more dashes and are not collected.
      if (row.starts_with("+------+---+")) rules.push_back(row);
    }
    std::vector<std::string> expected = {"+------+---+---+---+---+", "+------+---+---+---+---+"};
    if (wins == 9) expected.push_back("+------+---+");
    EXPECT_EQ(rules, expected) << wins;
  }
}

// Intervals 1, 6, 1: the average drops the smallest interval and the longest gap (5), not the
// largest interval, leaving 2; the judgement compares it with the current gap.
TEST(WinningStatsTable, JudgementAgainstTheAverage) {
  const struct {
    int misses_at_end;
    const char* judgement;
  } cases[] = {{0, "|判  定|      低       |"},  // |2 - 0| is not below 2
               {1, "|判  定|      中       |"}, {2, "|判  定|      中       |"},
               {4, "|判  定|      高       |"},  // D = MG - 1
               {5, "|判  定|      高       |"}, {6, "|判  定|  更  新  中   |"}};
  for (const auto& c : cases) {
    WinningStatsTable t;
    // The first interval counts from the first step, so wins at draws 1, 7 and 8 give 1, 6 and 1.
    t.AddStep(1, Grades(0, 0, 0, 0, 1));
    for (int i = 0; i < 5; ++i) t.AddStep(2 + i, kMiss);
    t.AddStep(7, Grades(0, 0, 0, 0, 1));
    t.AddStep(8, Grades(0, 0, 0, 0, 1));
    for (int i = 0; i < c.misses_at_end; ++i) t.AddStep(9 + i, kMiss);
    // The average must be 2 in every case, even with six misses at the end. A gap still open
    // therefore does not count as the longest: with 6 in place of 5, the result would be 8 - 1 - 6
    // = 1.
    EXPECT_DOUBLE_EQ(t.AverageExcludingExtremes(), 2.0);
    const std::vector<std::string> rows = t.ListRows();
    // No amount was given, so the 合計 row is absent, but the rule that follows it is still there
    // and counts in these indexes.
    EXPECT_EQ(rows[11], "| 最大小除平均 |  2.000|");
    EXPECT_EQ(rows[13], c.judgement) << c.misses_at_end;
  }
}

// The intervals are 2 and 1. Dropping two extremes would leave nothing to divide by, so the plain
// mean 3 / 2 is used.
TEST(WinningStatsTable, TwoWinsAverageThePlainMean) {
  WinningStatsTable t;
  t.AddStep(1, kMiss);
  t.AddStep(2, Grades(0, 0, 0, 0, 1));
  t.AddStep(3, Grades(0, 0, 0, 0, 1));
  EXPECT_DOUBLE_EQ(t.AverageExcludingExtremes(), 1.5);
}

TEST(WinningStatsTable, OutValuesCountGradesSeparately) {
  WinningStatsTable t;
  t.AddStep(1, Grades(0, 1, 0, 2, 0));
  t.AddStep(2, Grades(0, 0, 0, 1, 3));
  EXPECT_EQ(t.TotalUnits(), 7);
  // Each grade won in a draw counts once here, 2 + 2 = 4, while win_draws counts the two draws
  // themselves.
  EXPECT_EQ(t.GradeDraws(), 4);
  EXPECT_EQ(t.win_draws(), 2);
  // An entry holds the draw, its best grade, the units of all its grades and the interval, which
  // is 1 for a win without a miss before it.
  EXPECT_EQ(t.win_log()[0], (WinLogEntry{1, 2, 3, 1}));
  EXPECT_EQ(t.win_log()[1], (WinLogEntry{2, 4, 4, 1}));
}

TEST(ReportLabel, ReplacementsAndOriginDraw) {
  // Parentheses turn into spaces and underscores into commas, so the length stays the same and the
  // origin draw becomes a field of its own.
  const std::string past = ReportLabelText("( 0, 0, 0, 0, 0, 5,30)_ 123_4");
  EXPECT_EQ(past, "  0, 0, 0, 0, 0, 5,30 , 123,4");
  EXPECT_EQ(OriginDrawOf(past), 123);
  EXPECT_EQ(ReportLabelText("1,2,3,52_0"), "1,2,3,52,0");
  // A label without a comma has no origin draw and gives 0.
  EXPECT_EQ(OriginDrawOf("7"), 0);
  EXPECT_EQ(OriginDrawOf(""), 0);
}

TEST(ReportLabel, OriginWinTakesEveryExcludedPrizeOff) {
  // Two first-grade units are won, so two prizes must come off: 400009000 - 2 * 200000000 leaves
  // the 9000 that goes with the grade 4 unit.
  StepScore s = Grades(2, 0, 0, 1, 0, 0, 2 * 200000000.0 + 9000);
  RemoveOriginWin(s, 200000000.0);
  EXPECT_EQ(s, Grades(0, 0, 0, 1, 0, 0, 9000));
}

TEST(ReportHeader, Layouts) {
  EXPECT_EQ(ReportHeader(0),
            "Mode,範囲,前,1等口,1等回,2等口,2等回,3等口,3等回,4等口,4等回,5等口,5等回,計口,計回,"
            "最大値,不出値,差,惜口,惜回,当選金額,　　,\n");
  // The argument is the number of No columns placed ahead of 範囲; the past-winning header has
  // seven, followed by 回 and 番号 in place of 範囲 and 前.
  EXPECT_TRUE(ReportHeader(2).starts_with("Mode,No1,No2,範囲,前,1等口,"));
  EXPECT_TRUE(
      PastWinningReportHeader().starts_with("Mode,No1,No2,No3,No4,No5,No6,No7,回,番号,1等口,"));
}

}  // namespace
}  // namespace tallyroll
