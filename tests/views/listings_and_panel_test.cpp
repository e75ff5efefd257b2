// The combination listings of a counter table and the prize panel of a target draw.
#include <gtest/gtest.h>

#include "views/combination_listings.h"
#include "views/draw_details.h"
#include "views_fixture.h"

namespace tallyroll::test {
namespace {

// Feeds groups of seven numbers into a counter table, turns the table into ranked list box lines
// and compares these with results worked out by hand, then does the same for the prize panel of
// one draw. The listing tests share a fixture: groups are added first, then a single call merges
// and lists, and the four list boxes of the dialog hold the result. Singles, pairs and triples
// each have a list, while combinations of four to six share the last one, under a header line per
// size.
constexpr ListingIds kHistory{ids::kHistorySingles, ids::kHistoryPairs, ids::kHistoryTriples,
                              ids::kHistoryOthers};

// GoogleTest constructs a new fixture for each test, so counts never carry over from one test to
// the next.
class Listings : public ::testing::Test {
 protected:
  Listings() : main(MainTemplate(), prompter) { table.Build(40); }
  void Add(std::array<int, 7> v, int times = 1) {
    for (int i = 0; i < times; ++i)
      table.AddGroup({0, v[0], v[1], v[2], v[3], v[4], v[5], v[6]}, 1, 6);
  }
  // Call this after the last Add: the merge has to come before the listing reads the table. It
  // returns only the list of larger combinations; the other three are read from the dialog.
  std::vector<std::string> Produce() {
    table.MergeRows(4, 6);
    ProduceListings(main, kHistory, table);
    return main.List(ids::kHistoryOthers).items();
  }
  // Must stay declared before main, whose constructor receives it, because members are constructed
  // in declaration order.
  RecordingPrompter prompter;
  Dialog main;
  CounterTable table;
};

TEST_F(Listings, EmptyTableListsEverythingWithZero) {
  EXPECT_TRUE(Produce().empty());
  const ListBoxControl& singles = main.List(ids::kHistorySingles);
  ASSERT_EQ(singles.count(), 43);
  EXPECT_EQ(singles.item(0), "|    1|  0回|  1 |");
  EXPECT_EQ(singles.item(42), "|   43|  0回| 43 |");
  // Combinations that never occurred are listed too: 43*42/2 = 903 pairs and 43*42*41/6 = 12341
  // triples.
  EXPECT_EQ(main.List(ids::kHistoryPairs).count(), 903);
  EXPECT_EQ(main.List(ids::kHistoryPairs).item(0), "|    1|  0回|  1 |  2 |");
  EXPECT_EQ(main.List(ids::kHistoryTriples).count(), 12341);
  EXPECT_EQ(main.List(ids::kHistoryTriples).item(12340), "|12341|  0回| 41 | 42 | 43 |");
}

TEST_F(Listings, RankedByCountThenNumbers) {
  Add({1, 2, 3, 4, 5, 6, 7});
  Add({1, 2, 3, 4, 8, 9, 10});
  Add({3, 4, 20, 21, 22, 23, 24});
  // 3 and 4 are in all three groups, 1 and 2 in two, so equal counts fall back to ascending
  // numbers.
  Produce();
  const ListBoxControl& singles = main.List(ids::kHistorySingles);
  EXPECT_EQ(singles.item(0), "|    1|  3回|  3 |");
  EXPECT_EQ(singles.item(1), "|    2|  3回|  4 |");
  EXPECT_EQ(singles.item(2), "|    3|  2回|  1 |");
  const ListBoxControl& pairs = main.List(ids::kHistoryPairs);
  EXPECT_EQ(pairs.item(0), "|    1|  3回|  3 |  4 |");
  EXPECT_EQ(pairs.item(1), "|    2|  2回|  1 |  2 |");
  EXPECT_EQ(main.List(ids::kHistoryTriples).item(0), "|    1|  2回|  1 |  2 |  3 |");
}

TEST_F(Listings, OthersWithMaximumTwoListEveryRepeatOnce) {
  Add({1, 2, 3, 4, 5, 6, 7});
  Add({1, 2, 3, 4, 8, 9, 10});
  // The groups share exactly four numbers, so no five or six repeat and those sizes get no header.
  EXPECT_EQ(Produce(),
            (std::vector<std::string>{"4個組み|最大値(2)", "|    1|  2回|  1|  2|  3|  4|"}));
}

TEST_F(Listings, OthersWithMaximumFiveSkipThree) {
  // 1-2-3-4 five times, 11-12-13-14 four times, 31-32-33-34 three times; the other numbers of
  // each group differ so that nothing else repeats.
  const int extra[5][3] = {{20, 21, 22}, {23, 24, 25}, {26, 27, 28}, {35, 36, 37}, {38, 39, 40}};
  for (int i = 0; i < 5; ++i) Add({1, 2, 3, 4, extra[i][0], extra[i][1], extra[i][2]});
  // Reusing the extra rows repeats triples such as 20-21-22, but never a combination of four.
  for (int i = 0; i < 4; ++i) Add({11, 12, 13, 14, extra[i][0], extra[i][1], extra[i][2]});
  // Adding 15 moves 20..28 to 35..43, clear of 31..34 and still within 43.
  for (int i = 0; i < 3; ++i)
    Add({31, 32, 33, 34, extra[i][0] + 15, extra[i][1] + 15, extra[i][2] + 15});
  EXPECT_EQ(Produce(),
            (std::vector<std::string>{"4個組み|最大値(5)", "|    1|  5回|  1|  2|  3|  4|",
                                      "|    2|  4回| 11| 12| 13| 14|"}));
}

TEST_F(Listings, EveryArityWhenAGroupRepeats) {
  Add({1, 2, 3, 4, 5, 6, 7}, 2);
  const std::vector<std::string> others = Produce();
  // Headers plus C(7,4) = 35, C(7,5) = 21 and C(7,6) = 7 lines, which puts the headers at 0, 36
  // and 58.
  ASSERT_EQ(others.size(), 1u + 35 + 1 + 21 + 1 + 7);
  EXPECT_EQ(others[0], "4個組み|最大値(2)");
  EXPECT_EQ(others[1], "|    1|  2回|  1|  2|  3|  4|");
  EXPECT_EQ(others[35], "|   35|  2回|  4|  5|  6|  7|");
  EXPECT_EQ(others[36], "5個組み|最大値(2)");
  EXPECT_EQ(others[58], "6個組み|最大値(2)");
  EXPECT_EQ(others[59], "|    1|  2回|  1|  2|  3|  4|  5|  6|");
}

// A score with the units of grades 1..5 and the two-hit units.
StepScore Score(std::array<int, 5> units, int two_hit) {
  // Grades index units from 1, the argument array from 0.
  StepScore score;
  for (int g = 1; g <= 5; ++g) score.units[g] = units[g - 1];
  score.two_hit = two_hit;
  return score;
}

TEST(DrawDetails, PanelOfTheTargetDraw) {
  DrawRecord r = Draw(1, {1, 2, 3, 4, 5, 6}, 7);
  r.date = DrawDateOf(2009, 12, 3);
  r.prize = {200000000.0, 0.0, 300000.0, 5000.0, 1000.4};
  const DrawTable table = TableOf({r});
  RecordingPrompter prompter;
  Dialog main(MainTemplate(), prompter);
  ListBoxControl& panel = main.List(ids::kSequencePrizeList);

  // 1*200000000 + 2*0 + 2*1000.4 = 200002000.8. The return value keeps the fraction while the
  // panel rounds it, and the 3 two-hit units stay out of the total of 5.
  EXPECT_DOUBLE_EQ(ShowDrawDetails(panel, table, 1, 1, Score({1, 2, 0, 0, 2}, 3)), 200002000.8);
  EXPECT_EQ(panel.items(),
            (std::vector<std::string>{"第1回抽選日 2009/12/3", "+----+------+-------------+",
                                      "| 1等|  1口 |  200000000円|", "| 2等|  2口 |          0円|",
                                      "| 3等|  0口 |     300000円|", "| 4等|  0口 |       5000円|",
                                      "| 5等|  2口 |       1000円|", "+----+------+-------------+",
                                      "|  計|  5口 |  200002001円|", "|惜等|  3口 |             |",
                                      "+----+------+-------------+"}));
  // No draw after the last one, and nothing shown without the show flag.
  EXPECT_EQ(ShowDrawDetails(panel, table, 2, 1, Score({1, 0, 0, 0, 0}, 0)), 0.0);
  // The eleven lines of the previous call must be gone, not merely left without additions.
  EXPECT_EQ(panel.count(), 0);
  EXPECT_EQ(ShowDrawDetails(panel, table, 1, 0, Score({1, 0, 0, 0, 0}, 0)), 0.0);
  EXPECT_EQ(panel.count(), 0);
}

}  // namespace
}  // namespace tallyroll::test
