// 過去当選分析 on the shipped history with count 340, range 1696, base 0 and order 0, compared
// with blocks worked out independently by tests/data/analyses/make_past_expected.py:
//   make_past_expected.py data/loto6-history.csv 340 1696 0 yes 0 1 2 38 117 372 441 1190 2379
//   make_past_expected.py data/loto6-history.csv 340 1696 0 no 0 117 2379
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "analysis_fixture.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

// The line count of the whole report, heading included, and the rows of selected blocks by block
// number. Blocks that are not listed are covered by the count alone.
struct Expected {
  std::size_t lines = 0;
  std::map<int, std::vector<std::string>> blocks;
};

// Reads a "lines N" entry and "block N" entries, each followed by its rows. A file that can't be
// opened gives a count of 0, which the caller's first check rejects.
Expected ReadExpected(const std::string& name) {
  std::ifstream in(std::string(TALLYROLL_SOURCE_DIR) + "/tests/data/analyses/" + name);
  Expected e;
  int block = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("lines ")) {
      e.lines = std::stoul(line.substr(6));
    } else if (line.starts_with("block ")) {
      block = std::stoi(line.substr(6));
    } else {
      e.blocks[block].push_back(line);
    }
  }
  return e;
}

// Runs the analysis with the given answer to the origin question and checks the prompts, the line
// count, the heading and the listed blocks.
void CheckPastReport(bool exclude, const std::string& expected_name) {
  const Expected expected = ReadExpected(expected_name);
  ASSERT_GT(expected.lines, 1u);
  TempHome home;
  MainWindow w(ShippedHistory(), {340, 1696, 0, false}, ScoringPath::kFast);
  w.prompter.save_answers.push_back(home.File("past.csv"));
  w.prompter.yes_no_answers.push_back(exclude);
  w.Menu(32781);
  EXPECT_EQ(w.prompter.questions,
            std::vector<std::string>{"分析する回数の１等当選回数を無効にしますか？"});
  EXPECT_EQ(w.prompter.LastMessage(), "終了しました");
  const std::vector<std::string> lines = ReportLines(home.File("past.csv"));
  // Must end the check on a mismatch, because the lines are indexed below.
  ASSERT_EQ(lines.size(), expected.lines);
  EXPECT_EQ(lines[0],
            "Mode,No1,No2,No3,No4,No5,No6,No7,回,番号,1等口,1等回,2等口,2等回,3等口,3等回,4等口,"
            "4等回,5等口,5等回,計口,計回,最大値,不出値,差,惜口,惜回,当選金額,　　,");
  for (const auto& [block, rows] : expected.blocks) {
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(lines[1 + 4 * block + i], rows[i]) << "block " << block << " row " << i;
    }
  }
  // The report stays in the work folder under its conditions' name, ready for reuse.
  EXPECT_EQ(FileText(home.path() + "Data/1696_0_0_340.csv"), FileText(home.File("past.csv")));
}

TEST(PastWinningOnShippedHistory, ExcludingTheOriginWin) {
  CheckPastReport(true, "past_340_1696_0_exclude.txt");
}

// Only the answer to the question differs from the test above, so each answer needs its own
// expected file.
TEST(PastWinningOnShippedHistory, KeepingTheOriginWin) {
  CheckPastReport(false, "past_340_1696_0_keep.txt");
}

}  // namespace
}  // namespace tallyroll
