// 全探索分析 on an AnalysisSession against the main dialog's menu command: the same report for
// the same parameters, with the deleted numbers switched off first; a stop writes nothing.
#include <gtest/gtest.h>

#include <bit>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "platform/fileio.h"
#include "session/analysis_session.h"
#include "session/csv_report.h"
#include "support/history_fixtures.h"
#include "support/report_files.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

constexpr int kExhaustive = 32800;

// Runs the search once through the window and once on a session with the same parameters copied by
// hand, then compares the bytes of the two reports.
TEST(ExhaustiveSession, WritesTheWindowsReport) {
  TempHome home;
  const DrawTable table = GeneratedHistory(160, 23);
  const Settings settings{40, 60, 1, true};
  const std::vector<int> candidates = {1, 2, 3, 5, 8, 13, 21, 34, 43};
  MainWindow w(table, settings, ScoringPath::kFast);
  w.ChoosePositions({4, 9, 30});  // K = 3
  // Struck out on purpose: the search must switch deletions off and say so on both sides.
  w.StrikeOut({7, 12});
  w.analyses.set_exhaustive_scope(MaskOfPositions(candidates), 5);
  w.prompter.save_answers = {home.File("window.csv")};
  w.Menu(kExhaustive);
  ASSERT_EQ(w.prompter.LastMessage(), "終了しました");

  AnalysisParams p;
  p.count = settings.count;
  p.range = settings.range;
  p.base = settings.base;
  p.order = settings.order;
  p.positions = MaskOfPositions({4, 9, 30});
  // Matches the window, where striking out takes effect; without it the session would have nothing
  // to reset.
  p.deletion.condition = DeletionRule::kApply;
  p.deletion.numbers[7] = p.deletion.numbers[12] = true;
  AnalysisSession s(table, p);
  ExhaustiveScope scope;
  // The session takes the subset size from the scope, where the window takes it from the number of
  // chosen positions.
  scope.k = 3;
  scope.positions = MaskOfPositions(candidates);
  scope.top = 5;
  std::vector<std::string> notices;
  RunHooks hooks;
  hooks.notice = [&notices](const std::string& text) { notices.push_back(text); };
  StringSink report;
  ASSERT_EQ(s.RunExhaustive(scope, report, hooks), RunStatus::kCompleted);
  // The sink holds UTF-8 text with plain newlines, while the file is in code page 932 with CR LF,
  // so the text is encoded before comparing.
  EXPECT_EQ(CsvReport::Encode(report.text()), FileText(home.File("window.csv")));
  EXPECT_EQ(notices, std::vector<std::string>{kDeletionResetNotice});
  // The reset stays in the session's parameters after the run.
  EXPECT_EQ(s.params().deletion.condition, DeletionRule::kNone);
}

// A history where selections win in every lane of every step: the report is the same scored
// with the processor's widest vectors and without, and ranks the best selection first.
TEST(ExhaustiveSession, TheReportLeadsWithTheBestSelectionWhereEveryStepWins) {
  const DrawTable table = CyclingHistory(400);
  AnalysisParams p;
  p.count = 300;
  p.range = 40;
  AnalysisSession s(table, p);
  ExhaustiveScope scope;
  scope.k = 6;
  const std::vector<int> positions = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
  scope.positions = MaskOfPositions(positions);
  scope.top = 50;
  StringSink report;
  ASSERT_EQ(s.RunExhaustive(scope, report), RunStatus::kCompleted);
  // The best of every subset, scored one by one on the same steps.
  StepParams steps_params;
  steps_params.count = p.count;
  steps_params.width = p.range;
  const StepTable steps = StepTable::Build(table, steps_params);
  RankedSelection best;
  bool first = true;
  for (unsigned bits = 0; bits < (1u << positions.size()); ++bits) {
    if (std::popcount(bits) != scope.k) continue;
    PositionMask mask = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
      if (bits & (1u << i)) mask |= PositionBit(positions[i]);
    }
    const RankedSelection candidate{mask, steps.Totals(mask)};
    if (first || RanksBefore(candidate, best)) best = candidate;
    first = false;
  }
  std::string label;
  for (int position : PositionsOfMask(best.selection)) label += std::to_string(position) + ",";
  // The best selection's first row: its positions, and total units (計口) far more than a byte
  // counts.
  const std::size_t row = report.text().find('\n') + 1;
  const std::string line = report.text().substr(row, report.text().find('\n', row) - row);
  std::vector<std::string> fields;
  std::stringstream split(line);
  for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
  ASSERT_GT(fields.size(), 19u) << report.text().substr(0, 300);
  EXPECT_EQ(line.find("," + label + std::to_string(p.range) + ","), line.find(',')) << line;
  EXPECT_EQ(std::stoi(fields[19]), best.totals.total_units) << line;
  EXPECT_GT(best.totals.total_units, 7 * 255);
}

TEST(ExhaustiveSession, StopWritesNothingAndKBelowOneIsRefused) {
  const DrawTable table = GeneratedHistory(160, 23);
  AnalysisParams p;
  p.count = 40;
  p.range = 60;
  AnalysisSession s(table, p);
  ExhaustiveScope scope;
  scope.k = 12;  // C(43, 12) selections: minutes even on many cores
  int polls = 0;
  StringSink report;
  EXPECT_EQ(s.RunExhaustive(scope, report, {},
                            [&polls](const ExhaustiveProgress& progress) {
                              EXPECT_EQ(progress.total, SubsetCount(kPositionCount, 12));
                              return ++polls < 2;
                            }),
            RunStatus::kStopped);
  EXPECT_EQ(polls, 2);
  EXPECT_TRUE(report.text().empty());
  scope.k = 0;
  EXPECT_EQ(s.RunExhaustive(scope, report), RunStatus::kNothingSelected);
  EXPECT_TRUE(report.text().empty());
}

}  // namespace
}  // namespace tallyroll
