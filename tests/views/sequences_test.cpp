// The sequences display: deleted numbers, rows that repeat one number, the two row filters and
// the 切替 toggle.
#include <gtest/gtest.h>

#include "views/line_parsing.h"
#include "views_fixture.h"

namespace tallyroll::test {
namespace {

std::vector<std::vector<bool>> Selections(MainWindow& w) {
  std::vector<std::vector<bool>> out;
  for (int k = 1; k <= 7; ++k) {
    std::vector<bool> rows;
    for (int i = 0; i < w.SequenceList(k).count(); ++i)
      rows.push_back(w.SequenceList(k).IsSelected(i));
    out.push_back(rows);
  }
  return out;
}

TEST(SequencesDisplay, DeletedNumbersGetNoRow) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  w.deletion.SetCondition(1);
  const int struck[] = {1, 9, 17, 30, 43};
  for (int n : struck) w.deletion.Check(DeletionPageDialog::NumberButtonId(n)).SetCheck(1);
  w.ShowWindowEnding(2000);
  EXPECT_EQ(w.views.deleted_count(), 5);
  for (int k = 1; k <= 7; ++k) {
    const ListBoxControl& list = w.SequenceList(k);
    ASSERT_EQ(list.count(), 38);
    for (int i = 0; i < 38; ++i) {
      const std::string& line = list.item(i);
      EXPECT_EQ(LeadingInt(line), i + 1) << line;  // ranks 1..38 without gaps
      for (int n : struck) EXPECT_NE(SequenceLineNumber(line), n) << line;
    }
  }
  EXPECT_EQ(w.sequence.List(ids::kRowSummaryList).count(), 38);
  // On the newest window the first hit summary line counts every remaining row.
  w.Click(ids::kLastButton);
  EXPECT_EQ(w.main.List(ids::kHitSummaryList).item(0).rfind("0個当たり 38口|", 0), 0u);
}

TEST(SequencesDisplay, RowsShowingOneNumberInEverySequence) {
  // With the reference draw before the window every sequence is 1..43: each row repeats its
  // number six times, and a drawn number counts as one hit in its row.
  MainWindow w(ShippedHistory(), {"10", "50", "60"});
  w.ShowWindowEnding(2000);
  const ValueRow& drawn = w.views.session().follow_up().target_numbers();
  const ListBoxControl& summary = w.sequence.List(ids::kRowSummaryList);
  for (int p = 0; p < 43; ++p) {
    const int n = p + 1;
    const bool main_hit = std::find(drawn.begin() + 1, drawn.begin() + 7, n) != drawn.begin() + 7;
    EXPECT_EQ(summary.item(p), main_hit ? "1-1" : "1-  ") << n;
    EXPECT_EQ(w.SequenceList(1).item(p), Format(" %2d|-|%2d", n, n) + (n == drawn[7] ? "*" : ""));
    EXPECT_EQ(w.SequenceList(4).item(p), Format(" %2d| |%2d", n, n) + (n == drawn[7] ? "*" : ""));
  }
  const ListBoxControl& hits = w.main.List(ids::kHitSummaryList);
  EXPECT_EQ(hits.item(0), "0個当たり 37口|有効7個. 0列");
  EXPECT_EQ(hits.item(1), "1個当たり  6口|有効6個. 0列");
  EXPECT_EQ(hits.item(6), "6個当たり  0口|有効1個.43列");
}

struct Override {
  int list, row, number;
};

// Seven lists of `rows` lines with distinct numbers (unless overridden); marks[k - 1][i] is '+'
// for a selected line and '*' for the bonus line.
void Fill(MainWindow& w, const std::vector<std::string>& marks, int rows,
          const std::vector<Override>& overrides = {}) {
  for (int k = 1; k <= 7; ++k) {
    std::vector<std::string> lines;
    for (int i = 0; i < rows; ++i) {
      int number = (k * 5 + i) % 43 + 1;
      for (const Override& o : overrides) {
        if (o.list == k && o.row == i) number = o.number;
      }
      const char m = k - 1 < static_cast<int>(marks.size()) ? marks[k - 1][i] : '.';
      lines.push_back(Format(" %2d|-|%2d", i + 1, number) + (m == '*' ? "*" : ""));
    }
    w.SequenceList(k).SetItems(lines);
    for (int i = 0; i < rows && k - 1 < static_cast<int>(marks.size()); ++i) {
      if (marks[k - 1][i] == '+') w.SequenceList(k).SetSel(i, true);
    }
  }
}

std::vector<std::string> Marks(MainWindow& w, int rows) {
  std::vector<std::string> out;
  for (int k = 1; k <= 7; ++k) {
    std::string m;
    for (int i = 0; i < rows; ++i) {
      const ListBoxControl& list = w.SequenceList(k);
      m += list.IsSelected(i) ? '+' : HasBonusMark(list.item(i)) ? '*' : '.';
    }
    out.push_back(m);
  }
  return out;
}

TEST(RowFilters, SameRowKeepsRowsSelectedInTwoListsWithoutRepeats) {
  MainWindow w(ShippedHistory());
  // Five rows (38 numbers deleted). Row 0 is selected in one list only, row 1 in two, row 2 in
  // three of which the third repeats the number of the first.
  Fill(w, {"..+..", ".++..", "+.+..", ".+...", ".....", ".....", "....."}, 5,
       {{1, 2, 18}, {3, 2, 18}});
  w.views.SameRowFilter(38);
  const auto m = Marks(w, 5);
  EXPECT_EQ(m[0], "..+..");
  EXPECT_EQ(m[1], ".++..");
  EXPECT_EQ(m[2], ".....");
  EXPECT_EQ(m[3], ".+...");
}

TEST(RowFilters, ConsecutiveRowKeepsNeighboursAndBonusNeighbours) {
  MainWindow w(ShippedHistory());
  struct Case {
    std::string before, after;
  };
  const Case cases[] = {
      {"+...+", "+...+"},  // rows 0 and 4 are neighbours across the end
      {".+...", "....."},  // alone
      {".+*..", ".+*.."},  // next to the bonus line
      {"++..+", "++..+"}, {"+.+.+", "+...+"},
  };
  for (const Case& c : cases) {
    Fill(w, {c.before}, 5);
    w.views.ConsecutiveRowFilter(38);
    EXPECT_EQ(Marks(w, 5)[0], c.after) << c.before;
  }
}

TEST(RowFilters, SameRowOptionLeavesEachDrawnNumberOnce) {
  // Every sequence is 1..43 (reference draw before the window): the drawn numbers' rows are
  // selected in all seven lists, and the filter keeps them in the first list only.
  MainWindow w(ShippedHistory(), {"10", "50", "60"});
  w.main.Check(ids::kSameRowCheck).SetCheck(1);
  w.ShowWindowEnding(2000);
  const ValueRow& drawn = w.views.session().follow_up().target_numbers();
  for (int i = 1; i <= 6; ++i) {
    EXPECT_TRUE(w.SequenceList(1).IsSelected(drawn[i] - 1));
    for (int k = 2; k <= 7; ++k) EXPECT_FALSE(w.SequenceList(k).IsSelected(drawn[i] - 1));
  }
}

TEST(Toggle, ClearsThenSelectsChosenRowsThenRestores) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  w.ShowWindowEnding(2000);
  w.ChoosePositions({1, 2, 3});
  const auto shown = Selections(w);
  ASSERT_GT(w.main.List(ids::kPickedList).count(), 0);

  w.sequence.UserClick(ids::kToggleButton);  // clears, keeping what was selected
  for (const auto& list : Selections(w)) EXPECT_EQ(std::count(list.begin(), list.end(), true), 0);
  EXPECT_EQ(w.main.List(ids::kPickedList).count(), 0);
  EXPECT_EQ(w.sequence.List(ids::kRowSummaryList).SelCount(), 0);

  w.sequence.UserClick(ids::kToggleButton);  // the chosen rows in every list
  for (const auto& list : Selections(w)) {
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], i < 3) << i;
  }

  w.sequence.UserClick(ids::kToggleButton);  // back to the first selection
  EXPECT_EQ(Selections(w), shown);
}

TEST(Toggle, WithNothingAnywhereShowsTheWindowAgain) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  w.ShowWindowEnding(2000);
  const auto shown = Selections(w);
  for (int k = 1; k <= 7; ++k) w.SequenceList(k).SetSel(-1, false);
  w.sequence.UserClick(ids::kToggleButton);
  EXPECT_EQ(Selections(w), shown);
  EXPECT_EQ(w.views.session().window().end, 2000);
}

}  // namespace
}  // namespace tallyroll::test
