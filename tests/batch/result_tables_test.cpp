// The two result tables as list 1001 and the mail body show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_page.h"
#include "batch/fake_owner.h"
#include "support/recording_prompter.h"

namespace tallyroll {
namespace {

using namespace batch_ids;

// The statistics line for the -1, -1, -1, -1 arguments and for both tables of a manual run, where
// no hit counts exist. The 340 comes from the page's owner, not from the arguments.
const std::string kNoStats = "過去340回の抽選があり、当選回数は、”計算”ボタンを押してください。";

// Puts the two blanks in front that the list box shows before a table line. The mail body gets its
// lines without them, and so does the closing line of a run.
std::vector<std::string> Prefixed(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back("  " + line);
  return out;
}

// The page is built from references to the prompter and the owner, and members are constructed in
// declaration order, so these two must stay declared before it. Each test gets its own three
// objects and starts with an empty list.
class ResultTables : public ::testing::Test {
 protected:
  ResultTables() : page(prompter, owner) { page.Initialize(); }
  // This is a reference into the list box, so fetch it again after the list has been emptied or
  // refilled.
  const std::vector<std::string>& Shown() const { return page.List(kResultList).items(); }

  RecordingPrompter prompter;
  FakeOwner owner;
  BatchPage page;
};

// The fake owner's numbers follow from rank and sequence: sequence 1 holds 6 at rank 1 and 8 at
// rank 3, sequence 2 holds 11 and 13. A table row stands for one sequence, while the sequence
// table's columns are ranks.
TEST_F(ResultTables, ManualRunShowsTheSequenceTableThenThePredictionTable) {
  owner.positions = {1, 3};
  // Pattern rows count from 0 and ranks from 1, so rows 0, 2 and 4 are ranks 1, 3 and 5, with the
  // numbers 6, 8 and 10. This longest selection gives the prediction table its three columns.
  owner.SelectPattern(1, {0, 2, 4});
  owner.SelectPattern(2, {2});  // the bonus row of sequence 2, "13*"
  page.UserClick(kRunButton);

  // The prediction table packs each row to the left: the 13 of sequence 2 stands in column 1
  // although it was picked at rank 3.
  std::vector<std::string> expected = Prefixed({
      "",
      "手動",
      kNoStats,
      "+---------+----+----+",
      "| 数列番号|  1 |  3 |",
      "+---------+----+----+",
      "|予想数字1|  6 |  8 |",
      "|予想数字2| 11 | 13 |",
      "|予想数字3| 16 | 18 |",
      "|予想数字4| 21 | 23 |",
      "|予想数字5| 26 | 28 |",
      "|予想数字6| 31 | 33 |",
      "|予想数字7| 36 | 38 |",
      "+---------+----+----+",
      "",
      "手動",
      kNoStats,
      "+---------+----+----+----+",
      "| 番   号 |  1 |  2 |  3 |",
      "+---------+----+----+----+",
      "|予想数字1|  6 |  8 | 10 |",
      "|予想数字2| 13 |    |    |",
      "|予想数字3|    |    |    |",
      "|予想数字4|    |    |    |",
      "|予想数字5|    |    |    |",
      "|予想数字6|    |    |    |",
      "|予想数字7|    |    |    |",
      "+---------+----+----+----+",
  });
  // Added after Prefixed() because the closing line has no leading blanks.
  expected.push_back("計算終了....");
  EXPECT_EQ(Shown(), expected);
  // Both tables show the coming draw; the run is one busy period.
  EXPECT_EQ(owner.shown_draws, (std::vector<int>{2038, 2038}));
  EXPECT_EQ(owner.busy_entries, 1);
  EXPECT_EQ(owner.busy_depth, 0);
  EXPECT_TRUE(prompter.messages.empty());
  // Nothing mailed: the mail body is emptied at the end of the run.
  EXPECT_TRUE(page.mail_body().empty());
}

TEST_F(ResultTables, MailLinesOfBothTables) {
  owner.positions = {1, 3};
  owner.SelectPattern(1, {0, 2, 4});
  owner.SelectPattern(2, {2});
  // A copy, because ComposeSequenceTable may sort the array it is given and the owner's own
  // selection should stay as set.
  std::vector<int> positions = owner.positions;
  page.ComposeSequenceTable(kManualRadio, positions, -1, -1, -1, -1);
  page.ComposePredictionTable(kManualRadio, 3);
  // Each table gives ten lines: title, statistics, heading and seven rows. Numbers are padded to
  // two places, and empty cells are dropped, so an unused row is just its label and a comma.
  EXPECT_EQ(page.mail_body(),
            (std::vector<std::string>{"手動",         kNoStats,       " 結, 1, 3", "1予, 6, 8",
                                      "2予,11,13",    "3予,16,18",    "4予,21,23", "5予,26,28",
                                      "6予,31,33",    "7予,36,38",    "手動",      kNoStats,
                                      " 結, 1, 2, 3", "1予, 6, 8,10", "2予,13",    "3予,",
                                      "4予,",         "5予,",         "6予,",      "7予,"}));
}

// With sorting on, the rule under the heading is drawn with = instead of -. The mail has no rule,
// so the sequence table says it with an extra line instead.
TEST_F(ResultTables, SortingOrdersEachRowAndOnlyTheSequenceTableSaysSo) {
  page.Check(kSortCheck).SetCheck(1);
  // Ranks 38 and 39 of sequence 1 hold 43 and 1.
  std::vector<int> positions = {39, 38};
  page.ComposeSequenceTable(kManualRadio, positions, -1, -1, -1, -1);
  EXPECT_EQ(positions, (std::vector<int>{38, 39}));  // the caller's array comes back sorted
  owner.SelectPattern(1, {37, 38});
  page.ComposePredictionTable(kManualRadio, 2);

  const auto& shown = Shown();
  // The heading keeps the order 39, 38 that was passed in, although the array itself comes back as
  // 38, 39.
  EXPECT_EQ(shown[4], "  | 数列番号| 39 | 38 |");
  EXPECT_EQ(shown[5], "  +=========+====+====+");
  EXPECT_EQ(shown[6], "  |予想数字1|  1 | 43 |");
  // The first table fills entries 0 to 13, so the second starts at 14 and its rule and first row
  // are entries 19 and 20.
  EXPECT_EQ(shown[19], "  +=========+====+====+");
  EXPECT_EQ(shown[20], "  |予想数字1|  1 | 43 |");
  const auto& mail = page.mail_body();
  EXPECT_EQ(std::vector<std::string>(mail.begin() + 2, mail.begin() + 5),
            (std::vector<std::string>{" 結,39,38", "昇順", "1予, 1,43"}));
  EXPECT_EQ(std::count(mail.begin(), mail.end(), "昇順"), 1);
  // Counted from the end, because the extra line moves everything after it by one; the last seven
  // lines are the rows of the prediction table.
  EXPECT_EQ(mail[mail.size() - 7], "1予, 1,43");
}

TEST_F(ResultTables, LoweredTargetIsExplainedBeforeTheStatistics) {
  std::vector<int> positions = {2};
  // The last four arguments are the target asked for (5), the target used (3), the winning units
  // (4) and the number of draws that won (2). An explanation appears when the first two differ.
  page.ComposeSequenceTable(kBestSelectionCheck, positions, 5, 3, 4, 2);
  const auto& shown = Shown();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[1], "  最良選択分析");
  EXPECT_EQ(shown[2], "  5回前に当選した実績がなかったので、3回前に当選した検索に変更しました");
  EXPECT_EQ(shown[3], "  過去340回中、2回、4口出現しています。");
  // The same target asked for and used: no explanation.
  page.List(kResultList).ResetContent();
  page.ComposeSequenceTable(kBestSelectionCheck, positions, 3, 3, 4, 2);
  // Without the explanation the statistics move up from entry 3 to entry 2.
  EXPECT_EQ(Shown()[2], "  過去340回中、2回、4口出現しています。");
}

TEST_F(ResultTables, NumbersThatCannotBeReadShowAsQuestionMarks) {
  // Sequence 1 lost its last rows to deleted numbers; its row 41 does not exist.
  ListBoxControl& first = *owner.sequences[0];
  while (first.count() > 40) first.DeleteString(first.count() - 1);
  owner.SelectPattern(2, {42});
  std::vector<int> positions = {2, 41};
  page.ComposeSequenceTable(kManualRadio, positions, -1, -1, -1, -1);
  owner.SelectPattern(1, {41});
  page.ComposePredictionTable(kManualRadio, 1);

  const auto& shown = Shown();
  EXPECT_EQ(shown[6], "  |予想数字1|  7 | ?? |");
  EXPECT_EQ(shown[7], "  |予想数字2| 12 |  8 |");
  EXPECT_EQ(shown[20], "  |予想数字1| ?? |");
  const auto& mail = page.mail_body();
  EXPECT_EQ(mail[3], "1予, 7,??");
  EXPECT_EQ(mail[13], "1予,??");
}

TEST_F(ResultTables, ManualRunWithoutAnySelectionAsksForOne) {
  page.UserClick(kRunButton);
  EXPECT_EQ(prompter.messages, std::vector<std::string>{"\"選択\"の数字を選んでください"});
  // The refusal comes before any table is composed: the closing line is the whole list, and the
  // busy state has been left again.
  EXPECT_EQ(Shown(), std::vector<std::string>{"計算中止...."});
  EXPECT_TRUE(owner.shown_draws.empty());
  EXPECT_EQ(owner.busy_depth, 0);
}

}  // namespace
}  // namespace tallyroll
