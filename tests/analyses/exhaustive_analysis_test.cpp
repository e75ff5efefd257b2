// 全探索分析 through the main dialog: the report holds the best selections in the rows the
// best-selection analysis writes, in the order a scoring of every subset gives; 計算中止 stops
// it without touching the user's file.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis_fixture.h"
#include "platform/fileio.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "scoring/exhaustive_search.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

constexpr int kExhaustive = 32800;

const DrawTable& History() {
  static const DrawTable table = GeneratedHistory(160, 23);
  return table;
}

// Splits at newlines and drops them. Each line, the last included, must end in one, since start
// moves to just past the newline found. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(ExhaustiveAnalysis, ReportEqualsTheOrdinaryEvaluationOfEverySubset) {
  TempHome home;
  const Settings settings{40, 60, 1, false};
  MainWindow w(History(), settings, ScoringPath::kFast);
  w.ChoosePositions({4, 9, 30});  // K = 3
  const std::vector<int> candidates = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  w.analyses.set_exhaustive_scope(MaskOfPositions(candidates), 6);
  w.prompter.save_answers = {home.File("exhaustive.csv")};
  w.Menu(kExhaustive);
  EXPECT_EQ(w.prompter.LastMessage(), "終了しました");
  EXPECT_TRUE(w.prompter.questions.empty()) << "a short search starts without asking";
  EXPECT_EQ(w.prompter.modeless_opened, std::vector<int>{137});
  EXPECT_EQ(w.Positions(), (std::vector<int>{4, 9, 30}));
  EXPECT_FALSE(w.main.Button(ids::kStopButton).enabled());

  // Every subset evaluated as 計算 and the best-selection analysis evaluate a selection.
  // The deleted numbers switched off, as every analysis does before it evaluates.
  MainWindow o(History(), settings, ScoringPath::kFast);
  o.deletion.SetCondition(2);
  std::vector<RankedSelection> all;
  for (std::size_t a = 0; a < candidates.size(); ++a) {
    for (std::size_t b = a + 1; b < candidates.size(); ++b) {
      for (std::size_t c = b + 1; c < candidates.size(); ++c) {
        const std::vector<int> subset = {candidates[a], candidates[b], candidates[c]};
        o.ChoosePositions(subset);
        RankedSelection r{MaskOfPositions(subset), {}};
        o.analyses.BuildWinningStats(nullptr, &r.totals.total_units, &r.totals.grade_draws);
        all.push_back(r);
      }
    }
  }
  std::sort(all.begin(), all.end(), RanksBefore);
  ASSERT_GT(all.front().totals.total_units, 0);
  std::string expected = ReportHeader(3);
  for (int i = 0; i < 6; ++i) {
    const std::vector<int> positions = PositionsOfMask(all[i].selection);
    o.ChoosePositions(positions);
    o.analyses.BuildWinningStats(nullptr);
    const std::string label = Format("%d,%d,%d,%d_%d", positions[0], positions[1], positions[2],
                                     settings.range, settings.base);
    expected += o.analyses.last_table().ReportBlock(ReportLabelText(label));
  }
  EXPECT_EQ(ReportLines(home.File("exhaustive.csv")), Lines(expected));
}

TEST(ExhaustiveAnalysis, StopLeavesTheFileAlone) {
  TempHome home;
  MainWindow w(History(), {40, 60, 0, false}, ScoringPath::kFast);
  w.ChoosePositions({1, 2, 3, 4, 5, 6, 7, 8, 9});  // K = 9: billions of selections
  ASSERT_TRUE(WriteFileAtomically(home.File("kept.csv"), "old"));
  w.prompter.save_answers = {home.File("kept.csv")};
  w.prompter.yes_no_answers = {true};  // where it would take long: go ahead all the same
  const PumpHook previous = SetPumpHook([&w] {
    if (w.main.Button(ids::kStopButton).enabled()) w.main.UserClick(ids::kStopButton);
  });
  w.Menu(kExhaustive);
  SetPumpHook(previous);
  EXPECT_EQ(w.prompter.LastMessage(), "中止しました");
  EXPECT_EQ(FileText(home.File("kept.csv")), "old");
  EXPECT_EQ(w.prompter.modeless_open_now, 0);
}

// A search that would take more than a minute says how large it is and asks first; No runs
// nothing and writes nothing.
TEST(ExhaustiveAnalysis, ALongSearchSaysItsSizeAndAsksFirst) {
  TempHome home;
  MainWindow w(History(), {40, 60, 0, false}, ScoringPath::kFast);
  // Hundreds of billions: hours even on many cores.
  const std::vector<int> chosen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  w.ChoosePositions(chosen);
  w.prompter.save_answers = {home.File("new.csv")};
  w.prompter.yes_no_answers = {false};
  w.Menu(kExhaustive);
  ASSERT_EQ(w.prompter.questions.size(), 1u);
  const std::string& asked = w.prompter.questions[0];
  EXPECT_NE(asked.find("43 個から 18 個を選ぶ 608,359,048,206 通り"), std::string::npos) << asked;
  EXPECT_NE(asked.find("見込み時間は約"), std::string::npos) << asked;
  EXPECT_NE(w.prompter.LastMessage(), "終了しました");
  EXPECT_NE(w.prompter.LastMessage(), "中止しました");
  EXPECT_TRUE(w.prompter.modeless_opened.empty());
  EXPECT_FALSE(FileExists(home.File("new.csv")));
  EXPECT_EQ(w.Positions(), chosen);
}

// With no positions there is no subset size, so the command ends with a message before it asks for
// a file name.
TEST(ExhaustiveAnalysis, WantsASelection) {
  TempHome home;
  MainWindow w(History(), {40, 60, 0, false}, ScoringPath::kFast);
  w.Menu(kExhaustive);
  EXPECT_EQ(w.prompter.messages, std::vector<std::string>{"番号を選択してください"});
  EXPECT_TRUE(w.prompter.save_requests.empty());
}

}  // namespace
}  // namespace tallyroll
