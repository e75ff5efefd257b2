/*
 * Checks how a finished verification is graded, summed up and written out as summary text, CSV and
 * SVG chart. The report tests share SmallResult, a hand-built run of three draws whose totals come
 * from TotalsOf, so the expected figures can be worked out on paper. A test that edits the steps
 * has to compute the totals again before it formats them. The remaining tests cover number counts
 * over the stored history and the choice of chart labels.
 */
#include "verify/verify_report.h"

#include <gtest/gtest.h>

#include "platform/fileio.h"
#include "platform/text.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "verify/number_frequency.h"
#include "verify/profit_chart.h"
#include "verify/ticket_grading.h"

namespace tallyroll {
namespace {

TEST(TicketGrading, TheRealRules) {
  // The bonus 27 matters only beside five main numbers: it lifts the second ticket to grade 2,
  // while four or three mains with it stay at 4 and 5, and two mains with it win nothing.
  const DrawNumbers draw{{3, 8, 15, 22, 31, 40}, 27};
  struct Case {
    TicketNumbers ticket;
    int grade;
  } cases[] = {
      {{3, 8, 15, 22, 31, 40}, 1}, {{3, 8, 15, 22, 27, 31}, 2}, {{3, 8, 15, 22, 31, 43}, 3},
      {{3, 8, 15, 22, 27, 43}, 4}, {{1, 3, 8, 15, 27, 43}, 5},  {{1, 2, 8, 15, 27, 43}, 0},
      {{1, 2, 4, 5, 6, 27}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GradeOf(c.ticket, draw), c.grade) << c.ticket[4];
}

// Three draws ending at 2130, the size of the history. The first wins nothing, the second has a
// grade 5 on its third ticket, the last a grade 4 on its seventh.
VerifyResult SmallResult() {
  VerifyResult result;
  result.params.test_draws = 3;
  result.params.selection = MaskOfPositions({1, 2, 3, 4, 5, 43});
  result.params.width = 100;
  result.params.count = 7;
  result.history_draws = 2130;
  const DrawTable history = GeneratedHistory(3, 5);
  double net = 0;
  for (int i = 0; i < 3; ++i) {
    VerifyStep step;
    step.draw = 2128 + i;
    step.date = DrawDateOf(2026, 8, 13 + 3 * i);
    step.selection = MaskOfPositions({1, 2, 3, 4, 5, 43});
    // Only the first number differs between the seven tickets, which makes each one recognisable
    // in the CSV row.
    for (int s = 0; s < 7; ++s) step.tickets[s] = {1 + s, 10, 20, 30, 40, 43};
    step.grades[2] = i == 1 ? 5 : 0;
    step.grades[6] = i == 2 ? 4 : 0;
    step.prize = i == 1 ? 1000 : i == 2 ? 6800 : 0;
    step.chance_prize = 600;
    step.prize_known = {false, true, true, true, true, true};
    // The other entries stay 0, so a draw has at most one winning ticket by chance and the p-value
    // can be done by hand: 3 x 0.1 x 0.1 x 0.9 + 0.001 = 0.028.
    step.win_chance = {0.9, 0.1};
    // A running sum over the draws, each costing 1400: -1400, then -1800, then 3600.
    net += step.prize - 1400;
    step.net = net;
    step.chance_net = -800.0 * (i + 1);
    step.band_low = -1400.0 * (i + 1);
    step.band_high = 500.0 * (i + 1);
    result.steps.push_back(step);
  }
  result.completed = true;
  // Has to follow the loop, since the totals are taken from the finished steps.
  result.totals = TotalsOf(result.steps);
  return result;
}

TEST(VerifyReport, SummaryLinesNameEveryParameter) {
  VerifyResult result = SmallResult();
  const std::string lines = SummaryLines(result);
  // Everything before the chance figures is compared exactly, so a new or reordered line has to be
  // entered here too. The 21 tickets are 3 draws of 7, and the cost is 3 x 1400.
  EXPECT_EQ(lines.substr(0, lines.find("chance-wins")),
            "method: fixed\ntest-draws: 3\nselect: 1,2,3,4,5,43\ncount: 7\nrange: 100\nbase: 0\n"
            "order: 0\nhistory: 2130 draws\nchance-paths: 100000\nseed: 1\n"
            "draws: 3\ntickets: 21\nwins: 0 0 0 1 1\nunknown-prize-wins: 0 0 0 0 0\n"
            "unknown-prize-draws: 0 0 0 0 0\nprize: 7800\ncost: 4200\n");
  // Expected wins over all 21 tickets; for grade 5 that is 21 x 155400 / 6096454 = 0.535295.
  EXPECT_NE(lines.find("\nchance-wins: 0.000003 0.000021 0.000744 0.034412 0.535295\n"),
            std::string::npos)
      << lines;
  // Two of three draws with one winning ticket in ten: at least two of three is 0.028.
  EXPECT_NE(lines.find("\nchance-prize: 1800\np-value: 0.028\n"), std::string::npos) << lines;
  // Without the run count passed in, the lines about repeated verifications are left out.
  EXPECT_EQ(lines.find("verifications:"), std::string::npos);

  // The adjustment multiplies by the number of runs: 5 x 0.028 = 0.14.
  const VerifyRuns runs{5, AdjustedPValue(0.028, 5), true};
  const std::string logged = SummaryLines(result, &runs);
  EXPECT_NE(logged.find("\nverifications: 5\nadjusted-p-value: 0.14\n"), std::string::npos)
      << logged;
  EXPECT_NE(logged.find("5 verifications on this history"), std::string::npos) << logged;
}

TEST(VerifyReport, WindowFiguresAreJapaneseAndSayWhatTheyMean) {
  VerifyResult result = SmallResult();
  const VerifyRuns runs{2, 0.056, true};
  const std::string text = SummaryText(result, &runs);
  // Notation from statistics must not reach the text shown in the window.
  for (const char* jargon : {"p =", " K "}) {
    EXPECT_EQ(text.find(jargon), std::string::npos) << jargon << " in\n" << text;
  }
  for (const SummaryRow& row : SummaryRows(result, &runs)) {
    EXPECT_FALSE(row.label.empty());
    EXPECT_FALSE(row.meaning.empty()) << row.label;
  }
  EXPECT_NE(text.find("当選枚数の確率: 2.8%"), std::string::npos) << text;
  EXPECT_NE(text.find("補正した確率: 5.6%"), std::string::npos) << text;
  EXPECT_NE(text.find("検証を2回試したうち"), std::string::npos) << text;
  EXPECT_NE(text.find("条件: 方法 選択のまま (fixed) / 検証回数 3 / 選択 1,2,3,4,5,43"),
            std::string::npos);

  // A cancelled run reports both numbers: the 52 draws asked for and the three steps that were
  // completed.
  result.completed = false;
  result.params.test_draws = 52;
  EXPECT_NE(SummaryText(result).find("中止: 52回のうち完了した3回分の結果"), std::string::npos);
}

TEST(VerifyReport, AWinWithoutAKnownPrizeIsShownAndLeftOut) {
  VerifyResult result = SmallResult();
  result.steps[2].prize_known[4] = false;  // the 4等 win of the last draw
  // The flag does not touch the stored amount, so the 6800 is taken out by hand, leaving the 1000
  // of the second draw.
  result.steps[2].prize = 0;
  result.totals = TotalsOf(result.steps);
  EXPECT_EQ(result.totals.wins[4], 1);
  EXPECT_EQ(result.totals.unknown_wins[4], 1);
  EXPECT_EQ(result.totals.unknown_draws[4], 1);
  EXPECT_EQ(result.totals.prize, 1000);
  const std::string lines = SummaryLines(result);
  EXPECT_NE(lines.find("unknown-prize-wins: 0 0 0 1 0\nunknown-prize-draws: 0 0 0 1 0\n"),
            std::string::npos);
  EXPECT_NE(lines.find("no known prize"), std::string::npos);
  EXPECT_NE(SummaryText(result).find("4等 1枚 (当せん金なし 1枚)"), std::string::npos);
  EXPECT_EQ(GradeText(1, false), "1等 (当せん金なし)");
  EXPECT_EQ(GradeText(4, true), "4等");
  const std::string csv = CsvText(result);
  // Amounts to checking that the text ends with a line feed.
  EXPECT_EQ(csv.substr(csv.rfind('\n', csv.size() - 2)).back(), '\n');
  // The last column of draw 2130 is 1 here, against 0 when the prize is known.
  EXPECT_NE(csv.find(",1\n", csv.rfind("2130,")), std::string::npos) << csv;
}

TEST(VerifyReport, CsvIsCp932WithOneRowPerDraw) {
  TempHome home;
  const VerifyResult result = SmallResult();
  ASSERT_TRUE(WriteCsvFile(home.File("v.csv"), result));
  const std::string bytes = *ReadFileBytes(home.File("v.csv"));
  // The first line feed must directly follow a carriage return; if neither were present the two
  // sides would still differ.
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
  const std::string text = Cp932ToUtf8(bytes);
  // The lines are views into text, which therefore has to stay alive and unchanged.
  std::vector<std::string_view> lines = SplitLines(text);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // The parameter line, the column names and three draws.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "# 方法 選択のまま (fixed) / 検証回数 3 / 選択 1,2,3,4,5,43 / 対象の抽選回数 7 / "
            "個数計算範囲 100 / "
            "数列の基準値 0 / 順番変更 0 / 抽選数 2130 / 偶然の経路 100000 / 乱数の種 1");
  EXPECT_EQ(lines[1].rfind("回,日付,位置1,位置2,", 0), 0u);
  EXPECT_NE(lines[1].find(",累計収支,偶然の累計収支,偶然の下限,偶然の上限,"), std::string::npos);
  // After the seven grades come the prize, the running net of -1800, chance's net of 2 x -800 and
  // the band from -2800 to 1000.
  EXPECT_EQ(lines[3],
            "2129,2026/08/16,1,2,3,4,5,43,1 10 20 30 40 43,2 10 20 30 40 43,3 10 20 30 40 43,"
            "4 10 20 30 40 43,5 10 20 30 40 43,6 10 20 30 40 43,7 10 20 30 40 43,"
            "0,0,5,0,0,0,0,1000,-1800,-1600,-2800,1000,0.0000,0.0000,0");
  // The last ",4," is the seventh ticket's grade, so the comparison covers the end of the row;
  // 3600 is -1800 + 6800 - 1400.
  EXPECT_EQ(lines[4].substr(lines[4].rfind(",4,")),
            ",4,6800,3600,-2400,-4200,1500,0.0000,0.0000,0");
}

TEST(VerifyReport, SvgHoldsTheLinesAndTheBand) {
  const VerifyResult result = SmallResult();
  const std::string svg = ProfitChartSvg(result, 800, 480);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  // Equal counts of opening and closing brackets are a cheap check that no tag is left unfinished.
  EXPECT_EQ(std::count(svg.begin(), svg.end(), '<') - std::count(svg.begin(), svg.end(), '>'), 0);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // Two polylines of three points each, and a band of six.
  std::size_t at = 0;
  int polylines = 0;
  while ((at = svg.find("<polyline", at)) != std::string::npos) {
    // The 8 skips the attribute name, the equals sign and the opening quote, so the list starts at
    // the first coordinate.
    const std::size_t points = svg.find("points=\"", at) + 8;
    const std::string list = svg.substr(points, svg.find('"', points) - points);
    // A point is written as x,y, so the commas count the points.
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), 3) << list;
    ++polylines;
    // Without this step the search would find the same element again and never end.
    ++at;
  }
  EXPECT_EQ(polylines, 2);
  const std::size_t band = svg.find("points=\"", svg.find("<polygon")) + 8;
  const std::string list = svg.substr(band, svg.find('"', band) - band);
  // Each of the three draws gives the band a lower and an upper point.
  EXPECT_EQ(std::count(list.begin(), list.end(), ','), 6);
  for (int draw : {2128, 2129, 2130}) {
    EXPECT_NE(svg.find(Format(">%d</text>", draw)), std::string::npos) << draw;
  }
  EXPECT_NE(
      svg.find(">方法 選択のまま (fixed) / 検証回数 3 / 選択 1,2,3,4,5,43 / 対象の抽選回数 7 / "),
      std::string::npos);
  EXPECT_NE(svg.find("各回ごと"), std::string::npos);  // the band is pointwise, and says so
}

TEST(NumberFrequency, CountsTheMainNumbersOfTheNewestDraws) {
  const DrawTable& history = ShippedHistory();
  const NumberFrequency f = NumberFrequencyOf(history, 100);
  int total = 0;
  for (int n = 1; n <= 43; ++n) total += f.count[n];
  // 100 draws of six main numbers; spread evenly over 43 numbers that is about 13.95 each.
  EXPECT_EQ(total, 600);
  EXPECT_DOUBLE_EQ(f.expected, 600.0 / 43);
  int newest = 0;
  // Columns 3 to 8 hold the main numbers, so this is 1 if the draw contains 7 and 0 if not. Draw
  // 2130 must be the newest in the shipped history for the comparison to hold.
  for (int c = 3; c <= 8; ++c) newest += history.Number(2130, c) == 7;
  const NumberFrequency last = NumberFrequencyOf(history, 1);
  EXPECT_EQ(last.count[7], newest);
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

TEST(ProfitChart, LabelledPointsEndOnTheLastWithoutCrowding) {
  EXPECT_EQ(LabelledPoints(0), std::vector<int>{});
  EXPECT_EQ(LabelledPoints(1), std::vector<int>{0});
  EXPECT_EQ(LabelledPoints(8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // 60 points at no more than eight labels need a step of 8. The label at 56 gives way to the last
  // point, 59, which is too close to it; with 52 points the step is 7 and 49 gives way to 51.
  EXPECT_EQ(LabelledPoints(60), (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 59}));
  EXPECT_EQ(LabelledPoints(52), (std::vector<int>{0, 7, 14, 21, 28, 35, 42, 51}));
}

}  // namespace
}  // namespace tallyroll
