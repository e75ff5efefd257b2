// Two windows of the shipped history whose display was worked out by hand with
// tests/data/views/make_expected.py (the arguments are in each case below) and compared here
// line by line: the seven sequences with their selections, the row and hit summaries, the
// picked numbers, the prize panel and the target draw.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "views_fixture.h"

namespace tallyroll::test {
namespace {

std::vector<std::string> ReadLines(const std::string& name) {
  std::ifstream in(std::string(TALLYROLL_SOURCE_DIR) + "/tests/data/views/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Shown(MainWindow& w) {
  std::string all;
  for (int id : ids::kSequenceLists) all += DumpList(w.sequence, id);
  all += DumpList(w.sequence, ids::kRowSummaryList);
  all += DumpList(w.main, ids::kHitSummaryList);
  all += DumpList(w.main, ids::kPickedList);
  all += "[102/1016]\n " + w.main.Static(ids::kPickedCaption).text() + "\n";
  all += DumpList(w.main, ids::kSequencePrizeList);
  all += "[102/1000]\n " + w.main.Button(ids::kTargetDrawButton).text() + "\n";
  std::vector<std::string> lines;
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ExpectSameLines(const std::vector<std::string>& expected,
                     const std::vector<std::string>& shown) {
  ASSERT_FALSE(expected.empty());
  for (std::size_t i = 0; i < std::max(expected.size(), shown.size()); ++i) {
    ASSERT_LT(i, shown.size()) << "missing line " << i + 1 << ": " << expected[i];
    ASSERT_LT(i, expected.size()) << "extra line " << i + 1 << ": " << shown[i];
    EXPECT_EQ(expected[i], shown[i]) << "line " << i + 1;
  }
}

// make_expected.py loto6-history.csv 2000 100 0 0 0 - 1,...,20
TEST(GoldenWindow, Draw2001WithPositionsOneToTwenty) {
  MainWindow w(ShippedHistory(), {"340", "100", "0"});
  std::vector<int> positions;
  for (int p = 1; p <= 20; ++p) positions.push_back(p);
  w.ChoosePositions(positions);
  w.ShowWindowEnding(2000);
  ExpectSameLines(ReadLines("window_2001.txt"), Shown(w));
}

// make_expected.py loto6-history.csv 1500 600 2 1 1 2,3,5,7,11 3,7,12,18,25,33,36,38,40
// 順番変更 freezes complete follow rows here; the option 当選番号のみ表示 widens the lines.
TEST(GoldenWindow, Draw1501OrderedWithDeletionsAndWinningOnly) {
  MainWindow w(ShippedHistory(), {"340", "600", "2"});
  w.main.Check(ids::kOrderCheck).SetCheck(1);
  w.main.Check(ids::kWinningOnlyCheck).SetCheck(1);
  w.deletion.SetCondition(1);
  for (int n : {2, 3, 5, 7, 11})
    w.deletion.Check(DeletionPageDialog::NumberButtonId(n)).SetCheck(1);
  w.ChoosePositions({3, 7, 12, 18, 25, 33, 36, 38, 40});
  w.ShowWindowEnding(1500);
  ExpectSameLines(ReadLines("window_1501_ordered.txt"), Shown(w));
}

}  // namespace
}  // namespace tallyroll::test
