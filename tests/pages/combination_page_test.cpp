// The 組合せ予想 page: its patterns, the copies from and to the sequences, the marks, scoring
// with a pattern per sequence, and the sections "pattern%d" of the settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/profile.h"
#include "support/temp_home.h"
#include "views/line_parsing.h"
#include "views/views_fixture.h"

namespace tallyroll::test {
namespace {

// Collects the selected rows of the pattern lists in the order of ids::kSequenceLists, so index 0
// is list 1002, pattern 1. Rows are zero-based: row 0 stands for rank 1.
std::vector<std::vector<int>> Patterns(MainWindow& w) {
  std::vector<std::vector<int>> out;
  for (int id : ids::kSequenceLists) out.push_back(w.combination.List(id).SelectedItems());
  return out;
}

// Gives the sequence lists' selections in the same shape as Patterns(), so the two results compare
// directly. SequenceList() counts from 1, so the selection of sequence k lands at index k - 1.
std::vector<std::vector<int>> SequenceSelections(MainWindow& w) {
  std::vector<std::vector<int>> out;
  for (int k = 1; k <= 7; ++k) out.push_back(w.SequenceList(k).SelectedItems());
  return out;
}

// Reads the check states as 0 or 1 in the order of ids::kPatternMarks, which lets a whole row of
// marks be compared with one literal.
std::vector<int> Marks(MainWindow& w) {
  std::vector<int> out;
  for (int id : ids::kPatternMarks) out.push_back(w.combination.Check(id).check());
  return out;
}

// The settings path lies in a new temporary folder, so no stored section can preselect a row. Each
// pattern then lists all 43 ranks with nothing chosen.
TEST(CombinationPage, FreshPatterns) {
  TempHome home;
  MainWindow w(ShippedHistory(), {"10", "50", "0"}, home.File("tallyroll.ini"));
  for (int k = 0; k < 7; ++k) {
    const ListBoxControl& list = w.combination.List(ids::kSequenceLists[k]);
    ASSERT_EQ(list.count(), 43);
    EXPECT_EQ(list.item(0), "  1|-|");
    EXPECT_EQ(list.item(42), " 43|-|");
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_EQ(w.combination.Check(ids::kSequenceChecks[k]).text(), "0個選");
  }
  EXPECT_EQ(w.combination.LargestPatternSize(), 0);
}

// A sequence loses one row per deleted number, while a pattern list keeps its 43 rows. Three
// deletions leave 43 - 3 = 40 sequence rows, so pattern rows 40 to 42 have no counterpart and have
// to end up unselected.
TEST(CombinationPage, CopyFromSequencesWithDeletedNumbers) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  // SetCheck only sets the button state; the following ShowWindowEnding rebuilds the sequences
  // without these numbers.
  for (int n : {4, 20, 33}) w.deletion.Check(DeletionPageDialog::NumberButtonId(n)).SetCheck(1);
  w.ShowWindowEnding(2000);
  ASSERT_EQ(w.SequenceList(1).count(), 40);
  // Row 42 lies beyond the 40 rows of the sequence. A copy that touched only the rows both lists
  // share would leave it selected.
  w.combination.List(1002).SetSel(42, true);  // cleared by the copy
  w.combination.UserClick(ids::kCopyFromSequencesButton);
  EXPECT_EQ(Patterns(w), SequenceSelections(w));
  for (int id : ids::kSequenceLists) {
    for (int row = 40; row < 43; ++row) EXPECT_FALSE(w.combination.List(id).IsSelected(row));
  }
  // The window ends at draw 2000, so the copied selections belong to the draw after it, 2001, and
  // the label names that one.
  EXPECT_EQ(w.combination.Static(ids::kPatternDrawStatic).text(), "No.2001");
  // The expected size comes from the first pattern alone, which is enough as long as no other
  // sequence has more selected rows than sequence 1.
  EXPECT_EQ(w.combination.LargestPatternSize(), static_cast<int>(Patterns(w)[0].size()));
  // 解除 empties them again.
  w.combination.UserClick(ids::kPatternClearButton);
  EXPECT_EQ(w.combination.LargestPatternSize(), 0);
  EXPECT_EQ(w.combination.Static(ids::kPatternDrawStatic).text(), "");
  EXPECT_EQ(w.combination.Check(1054).text(), "0個選");
}

// Five of the seven patterns stay empty here. Comparing whole vectors therefore also demands that
// the copy clears the selections of those five sequences, not just that it sets the chosen rows of
// the other two.
TEST(CombinationPage, CopyToSequencesAndBackKeepsThePatterns) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  w.ShowWindowEnding(2000);
  w.combination.UserSelect(1002, {0, 5, 9});
  w.combination.UserSelect(1006, {2, 3});
  // The wording is part of the check: three rows read 個選択, while the counts 0 and 1 in the
  // neighbouring tests read 個選.
  EXPECT_EQ(w.combination.Check(1054).text(), "3個選択");
  // Taken before either copy, so both directions are measured against what the user chose.
  const auto patterns = Patterns(w);
  w.combination.UserClick(ids::kCopyToSequencesButton);
  EXPECT_EQ(SequenceSelections(w), patterns);
  w.combination.UserClick(ids::kCopyFromSequencesButton);
  EXPECT_EQ(Patterns(w), patterns);
}

TEST(CombinationPage, PatternsPickNumbersAndScorePerSequence) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  // Tab 1 swaps the sequence page for the combination page, and the main window's prize list and
  // arrow check have to follow.
  w.main.UserSelectTab(ids::kMainTab, 1);
  EXPECT_TRUE(w.combination.shown());
  EXPECT_FALSE(w.sequence.shown());
  EXPECT_TRUE(w.main.Find(ids::kCombinationPrizeList)->visible());
  EXPECT_FALSE(w.main.Find(ids::kSequencePrizeList)->visible());
  EXPECT_FALSE(w.main.Find(ids::kArrowCheck)->visible());
  w.ShowWindowEnding(2000);
  // Pattern 2 takes rows 0 and 1 of sequence 2: those two numbers are picked.
  w.combination.UserSelect(1003, {0, 1});
  // Rows of one sequence hold different numbers, so two rows give two picked numbers.
  EXPECT_EQ(w.main.List(ids::kCombinationPickedList).count(), 2);
  // Only the running index is compared, since the number behind it depends on the shipped history.
  EXPECT_EQ(w.main.List(ids::kCombinationPickedList).item(0).substr(0, 4), "( 1)");
  EXPECT_EQ(w.main.Static(ids::kCombinationPickedCaption).text(), "2個選択");
  // Patterns holding exactly the drawn rows of their sequence score one 1等 each while 計算 runs.
  w.combination.UserClick(ids::kCopyFromSequencesButton);
  // The flag is raised for this one refresh and lowered right after it, so nothing later in the
  // test runs as a calculation.
  w.flags.calculating = 1;
  Evaluation out;
  w.views.SelectionRefresh(1, &out);
  w.flags.calculating = 0;
  EXPECT_EQ(out.units[1], 7);
  // The expected amount is built from the shipped history's own value for draw 2001, taken once
  // for each of the seven winning patterns, so no prize is written into the test.
  EXPECT_DOUBLE_EQ(out.amount, 7 * ShippedHistory().Value(2001, 10));
  EXPECT_EQ(w.main.List(ids::kCombinationPrizeList).count(), 11);
  // A winning pattern gets its check set. All seven win here, so all seven are set.
  for (int id : ids::kSequenceChecks) EXPECT_EQ(w.combination.Check(id).check(), 1) << id;
}

TEST(CombinationPage, MarkButtons) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  w.main.UserSelectTab(ids::kMainTab, 1);
  // Odd refers to the pattern's place counted from 1: patterns 1, 3, 5 and 7 are marked.
  w.main.UserClick(ids::kMarkOddButton);
  EXPECT_EQ(Marks(w), (std::vector<int>{1, 0, 1, 0, 1, 0, 1}));
  w.main.UserClick(ids::kMarkInvertButton);
  EXPECT_EQ(Marks(w), (std::vector<int>{0, 1, 0, 1, 0, 1, 0}));
  w.main.UserClick(ids::kMarkAllButton);
  EXPECT_EQ(Marks(w), std::vector<int>(7, 1));
  w.main.UserClick(ids::kMarkNoneButton);
  EXPECT_EQ(Marks(w), std::vector<int>(7, 0));
  // All patterns of one size: both marks take all seven.
  w.main.UserClick(ids::kMarkMinimumButton);
  EXPECT_EQ(Marks(w), std::vector<int>(7, 1));
  // Clears the marks between the two buttons, so the seven marks seen next can only come from the
  // maximum button.
  w.main.UserClick(ids::kMarkNoneButton);
  w.main.UserClick(ids::kMarkMaximumButton);
  EXPECT_EQ(Marks(w), std::vector<int>(7, 1));
  // Patterns 3 and 4 now have 2 and 1 rows and the others none, so the sizes are 0, 0, 2, 1, 0, 0,
  // 0. The minimum 0 marks five patterns, and the maximum 2 marks pattern 3 alone.
  w.combination.UserSelect(1004, {1, 2});
  w.combination.UserSelect(1005, {1});
  w.main.UserClick(ids::kMarkMinimumButton);
  EXPECT_EQ(Marks(w), (std::vector<int>{1, 1, 0, 0, 1, 1, 1}));
  // No clearing in between this time: the button has to take away the five marks of the minimum as
  // well as set its own.
  w.main.UserClick(ids::kMarkMaximumButton);
  EXPECT_EQ(Marks(w), (std::vector<int>{0, 0, 1, 0, 0, 0, 0}));
}

TEST(CombinationPage, DoubleClicksOnListingsFillMarkedPatterns) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  w.ShowWindowEnding(2000);
  w.main.UserSelectTab(ids::kMainTab, 1);
  // Double clicks write into marked patterns, so all marks go first and exactly one is set again.
  // Pattern 1 then serves as the unmarked one that has to stay empty.
  w.main.UserClick(ids::kMarkNoneButton);
  w.combination.Check(1063).SetCheck(1);  // pattern 3 only
  // A history pair: its two numbers are found in sequence 3 and their rows are chosen.
  ListBoxControl& pairs = w.main.List(ids::kHistoryPairs);
  // UserDoubleClick is given only the list, so the line it acts on is selected beforehand.
  pairs.SetSel(0, true);
  const std::vector<int> numbers = ListingLineNumbers(pairs.item(0));
  w.main.UserDoubleClick(ids::kHistoryPairs);
  // Works out the expected rows by searching sequence 3 for the two numbers. The scan runs
  // upwards, which gives the same ascending order as SelectedItems().
  std::vector<int> rows;
  for (int i = 0; i < w.SequenceList(3).count(); ++i) {
    const int n = LastFieldNumber(w.SequenceList(3).item(i));
    if (n == numbers[0] || n == numbers[1]) rows.push_back(i);
  }
  EXPECT_EQ(w.combination.List(1004).SelectedItems(), rows);
  EXPECT_EQ(w.combination.List(1002).SelCount(), 0);
  EXPECT_EQ(w.combination.Check(1056).text(), "2個選択");
  // A hit-rank listing line chooses its ranks as rows.
  w.Click(ids::kSequenceAnalysisButton);
  ListBoxControl& hit_pairs = w.main.List(ids::kHitPairs);
  hit_pairs.SetSel(0, true);
  const std::vector<int> ranks = ListingLineNumbers(hit_pairs.item(0));
  // Empties the pattern first, so rows left from the number pair cannot mix with those of the rank
  // pair.
  w.combination.UserClick(ids::kPatternClearButton);
  w.main.UserDoubleClick(ids::kHitPairs);
  // Ranks count from 1 and rows from 0, so a line naming ranks 3 and 8 chooses rows 2 and 7.
  EXPECT_EQ(w.combination.List(1004).SelectedItems(),
            (std::vector<int>{ranks[0] - 1, ranks[1] - 1}));
}

TEST(CombinationPage, SettingsRoundTrip) {
  TempHome home;
  const std::string ini = home.File("tallyroll.ini");
  // Sections count patterns from 0, so pattern6 is the seventh, list 1024. The file holds this
  // single key when the window opens; the rows without a key come up unselected.
  WriteProfileText(ini, "pattern6", "row42", "1");
  {
    MainWindow w(ShippedHistory(), {"10", "50", "0"}, ini);
    EXPECT_EQ(w.combination.List(1024).SelectedItems(), std::vector<int>{42});
    EXPECT_EQ(w.combination.Check(1060).text(), "1個選");
    w.combination.UserSelect(1002, {0, 7});
    // The selections are taken over from the controls before the save, so that the file gets the
    // rows just chosen.
    w.combination.CopyControlsToMembers();
    w.combination.SaveSettings(ini);
  }
  // Binary mode keeps the CR LF line ends as stored, and the expected lines include them.
  std::ifstream in(ini, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // Unselected rows are written too: row42=0 comes from a section other than pattern6, whose row
  // 42 is chosen.
  for (const char* line :
       {"[pattern0]\r\n", "row0=1\r\n", "row7=1\r\n", "row42=0\r\n", "[pattern6]\r\n"}) {
    EXPECT_NE(s.str().find(line), std::string::npos) << line;
  }
  MainWindow again(ShippedHistory(), {"10", "50", "0"}, ini);
  EXPECT_EQ(again.combination.List(1002).SelectedItems(), (std::vector<int>{0, 7}));
  EXPECT_EQ(again.combination.List(1024).SelectedItems(), std::vector<int>{42});
  // Pattern 1 has two rows and pattern 7 has one, so the largest is 2.
  EXPECT_EQ(again.combination.LargestPatternSize(), 2);
}

}  // namespace
}  // namespace tallyroll::test
