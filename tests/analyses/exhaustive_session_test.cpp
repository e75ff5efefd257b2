// 全探索分析 on an AnalysisSession against the main dialog's menu command: the same report for
// the same parameters, with the deleted numbers switched off first; a stop writes nothing.
#include <gtest/gtest.h>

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

TEST(ExhaustiveSession, WritesTheWindowsReport) {
  TempHome home;
  const DrawTable table = GeneratedHistory(160, 23);
  const Settings settings{40, 60, 1, true};
  const std::vector<int> candidates = {1, 2, 3, 5, 8, 13, 21, 34, 43};
  MainWindow w(table, settings, ScoringPath::kFast);
  w.ChoosePositions({4, 9, 30});  // K = 3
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
  p.deletion.condition = DeletionRule::kApply;
  p.deletion.numbers[7] = p.deletion.numbers[12] = true;
  AnalysisSession s(table, p);
  ExhaustiveScope scope;
  scope.k = 3;
  scope.positions = MaskOfPositions(candidates);
  scope.top = 5;
  std::vector<std::string> notices;
  RunHooks hooks;
  hooks.notice = [&notices](const std::string& text) { notices.push_back(text); };
  StringSink report;
  ASSERT_EQ(s.RunExhaustive(scope, report, hooks), RunStatus::kCompleted);
  EXPECT_EQ(CsvReport::Encode(report.text()), FileText(home.File("window.csv")));
  EXPECT_EQ(notices, std::vector<std::string>{kDeletionResetNotice});
  EXPECT_EQ(s.params().deletion.condition, DeletionRule::kNone);
}

TEST(ExhaustiveSession, StopWritesNothingAndKBelowOneIsRefused) {
  const DrawTable table = GeneratedHistory(160, 23);
  AnalysisParams p;
  p.count = 40;
  p.range = 60;
  AnalysisSession s(table, p);
  ExhaustiveScope scope;
  scope.k = 9;  // C(43, 9) selections
  int polls = 0;
  StringSink report;
  EXPECT_EQ(s.RunExhaustive(scope, report, {},
                            [&polls](const ExhaustiveProgress& progress) {
                              EXPECT_EQ(progress.total, SubsetCount(kPositionCount, 9));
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
