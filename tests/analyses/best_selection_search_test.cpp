// The dialog-free best-selection search against 最良選択分析 of the main dialog: the same
// evaluations in the same order (read back from the analysis's report) and the same end.
#include "scoring/best_selection_search.h"

#include <gtest/gtest.h>

#include <sstream>

#include "analysis_fixture.h"
#include "platform/text.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

struct SearchCase {
  const char* name;
  int draws;
  Settings settings;
  std::vector<int> start;
  bool exclude_origin;
};

// Parameterised test names and failure messages name the case, not its bytes.
void PrintTo(const SearchCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The report label of a selection: its positions, then range and base.
std::string LabelOf(PositionMask selection, const Settings& s) {
  std::string label;
  for (int p : PositionsOfMask(selection)) label += Format("%d,", p);
  return label + Format("%d,%d", s.range, s.base);
}

class BestSelectionSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(BestSelectionSearchTest, EvaluatesAndEndsAsTheAnalysis) {
  const SearchCase& c = GetParam();
  const DrawTable table = GeneratedHistory(c.draws, 11);
  TempHome home;
  MainWindow w(table, c.settings, ScoringPath::kFast);
  w.flags.ExcludeOriginHit = c.exclude_origin ? 1 : 0;
  w.ChoosePositions(c.start);
  std::string path;
  ASSERT_EQ(w.analyses.RunBestSelectionAnalysis(&path), 1);
  const std::vector<std::string> expected = ReportLines(path);

  StepParams params;
  params.count = c.settings.count;
  params.width = c.settings.range;
  params.base = c.settings.base;
  params.order = c.settings.order;
  const StepTable steps = StepTable::Build(table, params);
  std::string report = ReportHeader(static_cast<int>(c.start.size()));
  BestSelectionOptions options;
  // The analysis takes the origin from its label, whose second-to-last piece is the range.
  options.origin_draw = c.exclude_origin ? c.settings.range : 0;
  options.evaluated = [&](PositionMask selection, const WinningStatsTable& t) {
    report += t.ReportBlock(ReportLabelText(LabelOf(selection, c.settings)));
  };
  const BestSelectionResult result = SearchBestSelection(steps, MaskOfPositions(c.start), options);
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(PositionsOfMask(result.selection), w.Positions());
  const std::vector<std::string> got = Lines(report);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Histories, BestSelectionSearchTest,
    ::testing::Values(
        SearchCase{"ThreePositions", 90, {8, 30, 2, false}, {2, 19, 33}, false},
        SearchCase{"SixPositionsTies", 90, {20, 40, 0, false}, {3, 8, 14, 20, 26, 33}, false},
        SearchCase{"ReorderedSequences", 120, {30, 25, 3, true}, {1, 7, 40, 43}, false},
        SearchCase{
            "WindowBeforeDrawOneAndOrigin", 90, {60, 40, 0, false}, {5, 6, 7, 8, 9, 10}, true}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// A stop ends the search at once: the evaluations up to it are those of the full run, the one
// in progress is cut short, and the result says it did not complete.
TEST(BestSelectionSearch, StopEndsTheSearchEarly) {
  const DrawTable table = GeneratedHistory(90, 11);
  StepParams params{8, 30, 2, false, {}};
  const StepTable steps = StepTable::Build(table, params);
  std::vector<PositionMask> full;
  BestSelectionOptions options;
  options.evaluated = [&](PositionMask s, const WinningStatsTable&) { full.push_back(s); };
  const PositionMask start = MaskOfPositions({4, 11, 30});
  ASSERT_TRUE(SearchBestSelection(steps, start, options).completed);
  ASSERT_GT(full.size(), 60u);

  std::vector<PositionMask> seen;
  int polls = 0;
  options.evaluated = [&](PositionMask s, const WinningStatsTable&) { seen.push_back(s); };
  options.stop = [&] { return ++polls > 100; };
  const BestSelectionResult stopped = SearchBestSelection(steps, start, options);
  EXPECT_FALSE(stopped.completed);
  ASSERT_LT(seen.size(), full.size());
  ASSERT_GT(seen.size(), 1u);
  EXPECT_TRUE(std::equal(seen.begin(), seen.end(), full.begin()));
}

TEST(BestSelectionSearch, EmptyStartSearchesNothing) {
  const StepTable steps =
      StepTable::Build(GeneratedHistory(40, 3), StepParams{5, 20, 0, false, {}});
  int evaluations = 0;
  BestSelectionOptions options;
  options.evaluated = [&](PositionMask, const WinningStatsTable&) { ++evaluations; };
  const BestSelectionResult result = SearchBestSelection(steps, 0, options);
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(result.selection, 0u);
  EXPECT_EQ(evaluations, 0);
}

}  // namespace
}  // namespace tallyroll
