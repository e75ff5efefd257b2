// Scoring the 選択 positions on the sequence page: the grade rule per sequence, the per-sequence
// win count and the amount of the target draw.
#include <gtest/gtest.h>

#include <set>

#include "views/line_parsing.h"
#include "views/views_fixture.h"

namespace tallyroll::test {
namespace {

// Builds 60 repeatable draws. Each formula gives a value from 1 to 43: draw 1 gets 2, 8, 15, 19,
// 27, 40 and bonus 11. Different formulas can meet, so the second loop repairs duplicates; in draw
// 43 the first two both give 1, and the second moves on to 2.
std::vector<DrawRecord> SmallHistory() {
  std::vector<DrawRecord> draws;
  for (int i = 1; i <= 60; ++i) {
    draws.push_back(Draw(i,
                         {i % 43 + 1, (i * 7) % 43 + 1, (i * 11 + 3) % 43 + 1,
                          (i * 13 + 5) % 43 + 1, (i * 17 + 9) % 43 + 1, (i * 19 + 20) % 43 + 1},
                         (i * 23 + 30) % 43 + 1));
  }
  // Keep every draw valid: six distinct main numbers and a bonus apart from them.
  for (DrawRecord& d : draws) {
    // Starts empty for each draw, since numbers may repeat between draws but not within one. At
    // most six of the 43 values are taken, so stepping on, with 43 wrapping to 1, always finds a
    // free one.
    std::set<int> used;
    for (int& n : d.main) {
      while (used.count(n)) n = n % 43 + 1;
      used.insert(n);
    }
    while (used.count(d.bonus)) d.bonus = d.bonus % 43 + 1;
    // Sorting comes last because a number moved by the repair may be out of order.
    d = WithSortedNumbers(d);
  }
  return draws;
}

// Fills sequence list k with rows from a pattern: '+' a selected line, '*' the bonus line,
// '.' an ordinary line; every number is distinct.
void SetList(MainWindow& w, int k, const std::string& pattern) {
  // Row i carries both rank and number i + 1. The pattern "+*" gives "  1|-| 1" and "  2|-| 2*",
  // with the first row selected.
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    lines.push_back(Format(" %2d|-|%2d", static_cast<int>(i) + 1, static_cast<int>(i) + 1) +
                    (pattern[i] == '*' ? "*" : ""));
  }
  ListBoxControl& list = w.SequenceList(k);
  // The lines go in before the selection, since the selected indexes refer to them. An empty
  // pattern leaves an empty list.
  list.SetItems(lines);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '+') list.SetSel(static_cast<int>(i), true);
  }
}

// Both ends are included, matching positions that count from 1. If from is greater than to, the
// result is empty.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int p = from; p <= to; ++p) v.push_back(p);
  return v;
}

// One scoring situation. Lists not given stay empty, positions are ranks counted from 1, and
// units[0] to units[4] hold the expected wins of grades 1 to 5. two_hit counts sequences with
// exactly two hits, which win nothing.
struct ScoringCase {
  const char* what;
  std::vector<std::string> lists;  // patterns of lists 1..
  std::vector<int> positions;
  std::array<int, 5> units;
  int two_hit;
};

TEST(SequenceScoring, GradeRulePerSequence) {
  const DrawTable table = TableOf(SmallHistory());
  MainWindow w(table, {"5", "20", "0"});
  w.ShowWindowEnding(59);  // the target draw 60 exists; its prizes are 5000 .. 1000 yen
  // A hit is a selected row whose rank is among the positions. In the first two cases rows 1 to 5
  // hit; with position 6 the bonus row is covered and grade 2 results, without it grade 3. Seven
  // hits match no grade.
  const ScoringCase cases[] = {
      {"five hits and the bonus row chosen", {"+++++*"}, Range(1, 6), {0, 1, 0, 0, 0}, 0},
      {"five hits without the bonus row", {"+++++*"}, Range(1, 5), {0, 0, 1, 0, 0}, 0},
      {"two sequences with four hits", {"++++..", "++++.."}, Range(1, 4), {0, 0, 0, 2, 0}, 0},
      {"all positions, six hits", {"++++++*"}, Range(1, 43), {1, 0, 0, 0, 0}, 0},
      {"seven selected rows win nothing", {"+++++++"}, Range(1, 43), {0, 0, 0, 0, 0}, 0},
      {"three hits", {"+++", "..+++"}, Range(1, 3), {0, 0, 0, 0, 1}, 0},
      {"two hits and one hit", {"++", "+"}, Range(1, 2), {0, 0, 0, 0, 0}, 1},
      {"hits away from the positions", {"..+++"}, Range(1, 2), {0, 0, 0, 0, 0}, 0},
  };
  const double prizes[5] = {5000, 4000, 3000, 2000, 1000};
  for (const ScoringCase& c : cases) {
    // Fills all seven lists every time, so rows from the preceding case cannot score in this one.
    for (int k = 1; k <= 7; ++k)
      SetList(w, k, k <= static_cast<int>(c.lists.size()) ? c.lists[k - 1] : "");
    w.views.SetPositionSelection(c.positions);
    SequenceWinCount wins{};
    // Prepare() comes before Evaluate(), which takes no arguments and works on the lists and
    // positions prepared for it.
    w.sequence.Prepare(1, &wins);
    const Evaluation e = w.sequence.Evaluate();
    // Evaluation counts grades from index 1, the table of cases from 0.
    const std::array<int, 5> units = {e.units[1], e.units[2], e.units[3], e.units[4], e.units[5]};
    EXPECT_EQ(units, c.units) << c.what;
    EXPECT_EQ(e.two_hit, c.two_hit) << c.what;
    double amount = 0;
    // Two wins of grade 4, for example, make 2 * 2000 = 4000.
    for (int g = 0; g < 5; ++g) amount += c.units[g] * prizes[g];
    EXPECT_DOUBLE_EQ(e.amount, amount) << c.what;
    // The panel has its 11 lines even when nothing is won.
    EXPECT_EQ(w.main.List(ids::kSequencePrizeList).count(), 11) << c.what;
  }
}

TEST(SequenceScoring, WinCountAndButtonsOnlyWhenScoring) {
  const DrawTable table = TableOf(SmallHistory());
  MainWindow w(table, {"5", "20", "0"});
  w.ShowWindowEnding(59);
  // With positions 1 to 4 the hits are 4, 2 and 3. Sequences 1 and 3 win, sequence 2 does not, so
  // both a set and an unset mark are covered.
  SetList(w, 1, "++++");
  SetList(w, 2, "++");
  SetList(w, 3, "+++");
  for (int k = 4; k <= 7; ++k) SetList(w, k, "");
  w.views.SetPositionSelection(Range(1, 4));
  SequenceWinCount wins{};
  w.sequence.Prepare(1, &wins);
  // Index 0 belongs to no sequence and stays 0; sequence k counts at index k.
  EXPECT_EQ(wins, (SequenceWinCount{0, 1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(w.sequence.Check(1054).check(), 1);
  EXPECT_EQ(w.sequence.Check(1055).check(), 0);
  EXPECT_EQ(w.sequence.Check(1056).check(), 1);
  // The picked numbers of all lists, in ascending order.
  EXPECT_EQ(w.main.List(ids::kPickedList).items(),
            (std::vector<std::string>{"( 1) 1", "( 2) 2", "( 3) 3", "( 4) 4"}));
  EXPECT_EQ(w.main.Static(ids::kPickedCaption).text(), " 4個選択");
  // Without the scoring flag nothing is marked and the panel stays empty.
  w.sequence.Prepare(0, &wins);
  // The count from the scoring run is neither raised nor reset, whereas the marks and the panel
  // are cleared.
  EXPECT_EQ(wins[1], 1);
  EXPECT_EQ(w.sequence.Check(1054).check(), 0);
  EXPECT_EQ(w.main.List(ids::kSequencePrizeList).count(), 0);
  EXPECT_EQ(w.sequence.Evaluate().amount, 0.0);
}

TEST(SequenceScoring, SelectionRefreshCopiesOnlyForAnExistingTarget) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  w.ShowWindowEnding(2000);
  // With all 43 positions chosen each drawn row is a hit, so the result does not depend on where
  // the drawn numbers rank.
  w.views.SetPositionSelection(Range(1, 43));
  Evaluation out;
  // The refresh returns its result through this structure. The -1 cannot come from counting, so an
  // overwritten value can be told from an untouched one.
  out.two_hit = -1;
  w.views.SelectionRefresh(1, &out);
  EXPECT_EQ(out.units[1], 7);  // every sequence holds all six drawn numbers
  EXPECT_DOUBLE_EQ(out.amount, 7 * ShippedHistory().Value(2001, 10));
  // The window now ends at the last draw, so no target follows it. The refresh returns 0 and
  // leaves the caller's structure alone.
  w.Click(ids::kLastButton);
  Evaluation untouched;
  untouched.two_hit = -1;
  EXPECT_EQ(w.views.SelectionRefresh(1, &untouched), 0.0);
  EXPECT_EQ(untouched.two_hit, -1);
}

// Striking the number at rank 2 leaves rank 1 in place and moves every later number up by one: the
// old rank 3 becomes rank 2, and so on to the old rank 43, now 42.
TEST(SequenceScoring, DeletedNumberShiftsLaterRanks) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  w.ShowWindowEnding(2000);
  const std::vector<std::string> before = w.SequenceList(1).items();
  const int struck = SequenceLineNumber(before[1]);
  w.deletion.Check(DeletionPageDialog::NumberButtonId(struck)).SetCheck(1);
  w.ShowWindowEnding(2000);
  const std::vector<std::string> after = w.SequenceList(1).items();
  // Stops here on a different size, because the loop reads before[i + 1] up to index 42.
  ASSERT_EQ(after.size(), 42u);
  EXPECT_EQ(SequenceLineNumber(after[0]), SequenceLineNumber(before[0]));
  for (std::size_t i = 1; i < after.size(); ++i) {
    EXPECT_EQ(SequenceLineNumber(after[i]), SequenceLineNumber(before[i + 1])) << i;
    // The printed ranks are numbered afresh without a gap; row i shows i + 1.
    EXPECT_EQ(LeadingInt(after[i]), static_cast<int>(i) + 1);
  }
}

}  // namespace
}  // namespace tallyroll::test
