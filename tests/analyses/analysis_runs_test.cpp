// What the consecutive-number, best-deletion and best-selection analyses evaluate, read back
// from their reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "analysis_fixture.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

const DrawTable& History() {
  static const DrawTable table = GeneratedHistory(90, 5);
  return table;
}

struct Block {
  std::vector<int> positions;  // the label's position columns
  int total = 0;               // 計口
  int grade_draws = 0;         // 1等回 + ... + 5等回
};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
  return fields;
}

// The 回 rows of a report whose label has `k` position columns then range and base.
std::vector<Block> ReadBlocks(const std::string& path, int k) {
  const std::vector<std::string> lines = ReportLines(path);
  std::vector<Block> blocks;
  EXPECT_EQ((lines.size() - 1) % 4, 0u);
  for (std::size_t i = 1; i < lines.size(); i += 4) {
    const std::vector<std::string> f = Split(lines[i]);
    EXPECT_EQ(f[0], "回");
    Block b;
    for (int j = 1; j <= k; ++j) b.positions.push_back(LeadingInt(f[j]));
    const int grades = k + 3;  // after Mode, the positions, range and base
    for (int g = 0; g < 5; ++g) b.grade_draws += LeadingInt(f[grades + 2 * g + 1]);
    b.total = LeadingInt(f[grades + 10]);
    blocks.push_back(b);
  }
  return blocks;
}

class Runs : public ::testing::Test {
 protected:
  TempHome home;
  MainWindow w{History(), {8, 30, 2, false}, ScoringPath::kFast};

  std::string Run(int command, int run_length = 6) {
    w.prompter.save_answers.push_back(home.File("out.csv"));
    w.prompter.modal_actions.push_back([run_length](Dialog& d) {
      d.Edit(1062).SetText(std::to_string(run_length));
      d.PressOk();
    });
    w.Menu(command);
    return home.File("out.csv");
  }
};

TEST_F(Runs, ConsecutiveSpacingsAndWrap) {
  const std::string path = Run(32783, 6);
  EXPECT_EQ(w.prompter.LastMessage(), "終了しました");
  EXPECT_EQ(w.prompter.modal_templates, std::vector<int>{134});
  const std::vector<std::string> lines = ReportLines(path);
  EXPECT_EQ(lines[0],
            "Mode,No1,No2,No3,No4,No5,No6,範囲,前,1等口,1等回,2等口,2等回,3等口,"
            "3等回,4等口,4等回,5等口,5等回,計口,計回,最大値,不出値,差,惜口,惜回,当選金額,"
            "　　,");
  const std::vector<Block> blocks = ReadBlocks(path, 6);
  ASSERT_EQ(blocks.size(), 43u * 7u);  // spacings 1..7
  EXPECT_EQ(blocks[0].positions, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(blocks[40].positions, (std::vector<int>{41, 42, 43, 1, 2, 3}));
  EXPECT_EQ(blocks[43 * 6 + 42].positions, (std::vector<int>{43, 7, 14, 21, 28, 35}));
  EXPECT_TRUE(lines[1 + 4 * 40].starts_with("回,41,42,43,1,2,3,30,2,")) << lines[1 + 4 * 40];
  EXPECT_TRUE(w.Positions().empty());
  EXPECT_TRUE(FileExists(home.path() + "Data/ren30_2_0_6_8.csv"));
}

TEST_F(Runs, ConsecutiveExtremeLengths) {
  const std::vector<Block> all = ReadBlocks(Run(32783, 43), 43);
  ASSERT_EQ(all.size(), 43u);
  EXPECT_EQ(all[5].positions.front(), 6);
  EXPECT_EQ(all[5].positions.back(), 5);
  for (const Block& b : all) EXPECT_EQ(b.total, all[0].total);  // the same selection rotated

  RemoveFile(home.File("out.csv"));
  EXPECT_EQ(ReadBlocks(Run(32783, 2), 2).size(), 43u * 21u);
}

TEST_F(Runs, ConsecutiveLengthOutsideTwoToFortyThreeIsRefused) {
  for (int n : {0, 1, 44, 50}) {
    Run(32783, n);
    EXPECT_EQ(w.prompter.LastMessage(), "連続する個数は 2 から 43 の間で入力してください") << n;
  }
  EXPECT_FALSE(FileExists(home.File("out.csv")));
  // Cancelling the number input is a stop: nothing to copy, 中止しました.
  w.prompter.save_answers.push_back(home.File("out.csv"));
  w.prompter.modal_actions.push_back([](Dialog& d) { d.PressCancel(); });
  w.Menu(32783);
  EXPECT_EQ(w.prompter.LastMessage(), "中止しました");
  EXPECT_FALSE(FileExists(home.File("out.csv")));
}

TEST_F(Runs, BestDeletionLeavesOutEachPositionInTurn) {
  w.ChoosePositions({3, 9, 14, 22, 30, 41});
  const std::vector<Block> blocks = ReadBlocks(Run(32784), 5);
  ASSERT_EQ(blocks.size(), 6u);
  EXPECT_EQ(blocks[0].positions, (std::vector<int>{9, 14, 22, 30, 41}));
  EXPECT_EQ(blocks[5].positions, (std::vector<int>{3, 9, 14, 22, 30}));
  EXPECT_EQ(w.Positions(), (std::vector<int>{3, 9, 14, 22, 30, 41}));  // restored
}

TEST_F(Runs, BestDeletionOfASinglePosition) {
  w.ChoosePositions({17});
  const std::string path = Run(32784);
  const std::vector<std::string> lines = ReportLines(path);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0].starts_with("Mode,範囲,前,1等口,"));
  EXPECT_TRUE(lines[1].starts_with("回,30,2,0,0,0,0,0,0,0,0,0,0,0,0,0,9,-9,0,0,\\0")) << lines[1];
}

TEST_F(Runs, NothingSelectedIsRefused) {
  for (int command : {32782, 32784}) {
    Run(command);
    EXPECT_EQ(w.prompter.messages.front(), "番号を選択してください");
    EXPECT_EQ(w.prompter.LastMessage(), "中止しました");
    w.prompter.messages.clear();
  }
  EXPECT_FALSE(FileExists(home.File("out.csv")));
}

// The search never scores a selection twice, starts from the user's selection, and ends on
// the best total it met.
TEST_F(Runs, BestSelectionSearch) {
  w.ChoosePositions({2, 19, 33});
  std::string path;
  ASSERT_EQ(w.analyses.RunBestSelectionAnalysis(&path), 1);
  // Position 2 is bit 17 and position 19 bit 2 of the low mask, 33 bit 0 of the high one.
  EXPECT_EQ(path, home.path() + "Data/30_2_0_1_131076_8.csv");
  const std::vector<Block> blocks = ReadBlocks(path, 3);
  ASSERT_GT(blocks.size(), 1u + 3u * 40u);
  EXPECT_EQ(blocks[0].positions, (std::vector<int>{2, 19, 33}));
  std::set<std::vector<int>> seen;
  int best = -1;
  for (const Block& b : blocks) {
    EXPECT_TRUE(seen.insert(b.positions).second) << "evaluated twice";
    best = std::max(best, b.total);
  }
  // The first pass tries every single exchange, in order of the position given up.
  EXPECT_EQ(blocks[1].positions, (std::vector<int>{1, 19, 33}));
  EXPECT_EQ(blocks[40].positions, (std::vector<int>{19, 33, 43}));
  EXPECT_EQ(blocks[41].positions, (std::vector<int>{1, 2, 33}));
  const std::vector<int> result = w.Positions();
  ASSERT_EQ(result.size(), 3u);
  int result_total = -1;
  for (const Block& b : blocks) {
    if (b.positions == result) result_total = b.total;
  }
  EXPECT_EQ(result_total, best);
}

// The second pass starts from the first-pass exchange with the most units; among equal totals
// the one with the most grade draws, the earliest of those on a further tie.
TEST(BestSelection, MostGradeDrawsBreakTies) {
  TempHome home;
  // Here two first-pass exchanges share the best total with different grade draws.
  MainWindow w(History(), {20, 40, 0, false}, ScoringPath::kFast);
  w.ChoosePositions({3, 8, 14, 20, 26, 33});
  std::string path;
  ASSERT_EQ(w.analyses.RunBestSelectionAnalysis(&path), 1);
  const std::size_t k = 6, m = 37;
  const std::vector<Block> blocks = ReadBlocks(path, 6);
  // The second pass starts from the first-pass exchange with the most units; among equal
  // totals the one with the most grade draws, the earliest of those on a further tie.
  const std::size_t first_pass = 1 + k * m;
  const Block* chosen = nullptr;
  for (std::size_t i = 1; i < first_pass; ++i) {
    const Block& b = blocks[i];
    if (b.total < blocks[0].total) continue;
    if (!chosen || b.total > chosen->total ||
        (b.total == chosen->total && b.grade_draws > chosen->grade_draws)) {
      chosen = &b;
    }
  }
  ASSERT_NE(chosen, nullptr);
  std::vector<int> unselected;
  for (int p = 1; p <= 43; ++p) {
    if (std::find(chosen->positions.begin(), chosen->positions.end(), p) ==
        chosen->positions.end()) {
      unselected.push_back(p);
    }
  }
  std::set<std::vector<int>> before;
  for (std::size_t i = 0; i < first_pass; ++i) before.insert(blocks[i].positions);
  std::vector<int> expected_next;
  for (std::size_t r = 0; r < k && expected_next.empty(); ++r) {
    for (int u : unselected) {
      std::vector<int> attempt = chosen->positions;
      attempt[r] = u;
      std::sort(attempt.begin(), attempt.end());
      if (!before.count(attempt)) {
        expected_next = attempt;
        break;
      }
    }
  }
  ASSERT_GT(blocks.size(), first_pass);
  EXPECT_EQ(blocks[first_pass].positions, expected_next);
}

// A stop pressed during an earlier run does not cut the first evaluation of the next one short.
TEST(BestSelection, LeftoverStopDoesNotTruncateTheStart) {
  std::string reports[2];
  for (int stale = 0; stale < 2; ++stale) {
    TempHome home;
    MainWindow w(History(), {8, 30, 2, false}, ScoringPath::kFast);
    w.ChoosePositions({5, 6, 7});
    w.flags.StopRequested = stale;
    std::string path;
    EXPECT_EQ(w.analyses.RunBestSelectionAnalysis(&path), 1);
    reports[stale] = FileText(path);
  }
  EXPECT_EQ(reports[1], reports[0]);
}

// With 42 positions selected there is one position to take: every exchange leads to a
// selection without one of the 43, so the run scores each of them exactly once.
TEST_F(Runs, BestSelectionWithOneFreePosition) {
  std::vector<int> all_but_seven;
  for (int p = 1; p <= 43; ++p) {
    if (p != 7) all_but_seven.push_back(p);
  }
  w.ChoosePositions(all_but_seven);
  const std::vector<Block> blocks = ReadBlocks(Run(32782), 42);
  EXPECT_EQ(blocks.size(), 43u);
  EXPECT_EQ(w.Positions(), all_but_seven);  // the menu command restores the user's choice
}

}  // namespace
}  // namespace tallyroll
