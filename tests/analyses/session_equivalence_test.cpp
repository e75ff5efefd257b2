// The main dialog presents the session it runs on: for the same parameters the window's 計算
// shows the session's rows and every analysis of the window leaves the session's report, its
// notice and its end selection, also when 計算中止 stops it at the same poll.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "analysis_fixture.h"
#include "platform/fileio.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "session/analysis_session.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

struct SessionCase {
  const char* name;
  int draws;
  Settings settings;
  std::vector<int> positions;
  std::vector<int> struck_out;  // numbers struck out with 適応
  bool exclude_origin;
  int run_length;
};

// Parameterised test names and failure messages name the case, not its bytes.
void PrintTo(const SessionCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

AnalysisParams ParamsOf(const SessionCase& c) {
  AnalysisParams p;
  p.count = c.settings.count;
  p.range = c.settings.range;
  p.base = c.settings.base;
  p.order = c.settings.order;
  p.positions = MaskOfPositions(c.positions);
  // The page starts with 適応 on, as the settings default it.
  p.deletion.condition = DeletionRule::kApply;
  for (int n : c.struck_out) p.deletion.numbers[n] = true;
  p.exclude_origin = c.exclude_origin;
  p.run_length = c.run_length;
  return p;
}

class SessionEquivalence : public ::testing::TestWithParam<SessionCase> {
 protected:
  void SetUp() override {
    const SessionCase& c = GetParam();
    table_ = GeneratedHistory(c.draws, 21);
    window_ = std::make_unique<MainWindow>(table_, c.settings, ScoringPath::kFast);
    window_->ChoosePositions(c.positions);
    if (!c.struck_out.empty()) window_->StrikeOut(c.struck_out);
  }

  // Runs the analysis on the dialog and on a session; compares report, notice and selection.
  void Compare(AnalysisKind kind) {
    const SessionCase& c = GetParam();
    MainWindow& w = *window_;
    std::string path;
    int result = 0;
    switch (kind) {
      case AnalysisKind::kPastWinning:
        w.prompter.yes_no_answers.push_back(c.exclude_origin);
        result = w.analyses.RunPastWinningAnalysis(&path, 1);
        break;
      case AnalysisKind::kBestSelection:
        result = w.analyses.RunBestSelectionAnalysis(&path);
        break;
      case AnalysisKind::kConsecutive:
        w.prompter.modal_actions.push_back([&c](Dialog& d) {
          d.Edit(1062).SetText(std::to_string(c.run_length));
          d.PressOk();
        });
        result = w.analyses.RunConsecutiveAnalysis(&path);
        break;
      case AnalysisKind::kBestDeletion:
        result = w.analyses.RunBestDeletionAnalysis(&path);
        break;
    }
    ASSERT_EQ(result, 1);

    AnalysisSession session(table_, ParamsOf(c));
    StringSink report;
    std::vector<std::string> notices;
    RunHooks hooks;
    hooks.notice = [&](const std::string& text) { notices.push_back(text); };
    ASSERT_EQ(session.Run(kind, report, hooks), RunStatus::kCompleted);
    EXPECT_EQ(Lines(report.text()), ReportLines(path));
    EXPECT_EQ(PositionsOfMask(session.params().positions), w.Positions());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(w.prompter.Shown(notices[0]));
    EXPECT_EQ(session.params().deletion.condition, DeletionRule::kNone);
  }

  TempHome home_;  // the reports go to its work folder
  DrawTable table_;
  std::unique_ptr<MainWindow> window_;
};

TEST_P(SessionEquivalence, Calculate) {
  MainWindow& w = *window_;
  w.Click(ids::kCalculateButton);
  AnalysisSession session(table_, ParamsOf(GetParam()));
  WinningStatsTable table;
  ASSERT_EQ(session.Calculate(table), RunStatus::kCompleted);
  EXPECT_EQ(table.ListRows(), w.Items(ids::kResultList));
  // Both show the newest window again.
  EXPECT_EQ(session.window().start, w.views.session().window().start);
  EXPECT_EQ(session.window().end, w.views.session().window().end);
}

TEST_P(SessionEquivalence, PastWinning) {
  Compare(AnalysisKind::kPastWinning);
}
TEST_P(SessionEquivalence, BestSelection) {
  Compare(AnalysisKind::kBestSelection);
}
TEST_P(SessionEquivalence, Consecutive) {
  Compare(AnalysisKind::kConsecutive);
}
TEST_P(SessionEquivalence, BestDeletion) {
  Compare(AnalysisKind::kBestDeletion);
}

// 計算中止 in the middle of an analysis: pressed at the same pump of the window as the session's
// stop callback answers at the same poll, both end on the same selection, and the window puts
// no report in place (a stopped report is never kept). (The past-winning analysis pumps in its
// sequence-hit listing first, which the session does not.)
TEST_P(SessionEquivalence, StoppedInTheMiddle) {
  const SessionCase& c = GetParam();
  for (AnalysisKind kind :
       {AnalysisKind::kBestSelection, AnalysisKind::kConsecutive, AnalysisKind::kBestDeletion}) {
    SCOPED_TRACE(static_cast<int>(kind));
    int polls = 0;
    {
      AnalysisSession counting(table_, ParamsOf(c));
      StringSink ignored;
      RunHooks hooks;
      hooks.stop = [&] {
        ++polls;
        return false;
      };
      ASSERT_EQ(counting.Run(kind, ignored, hooks), RunStatus::kCompleted);
    }
    const int at = std::max(polls / 2, 1);
    TempHome home;  // a fresh work folder, so that no report is reused
    MainWindow w(table_, c.settings, ScoringPath::kFast);
    w.ChoosePositions(c.positions);
    if (!c.struck_out.empty()) w.StrikeOut(c.struck_out);
    w.prompter.modal_actions.push_back([&c](Dialog& d) {
      d.Edit(1062).SetText(std::to_string(c.run_length));
      d.PressOk();
    });
    int pumps = 0;
    const PumpHook previous = SetPumpHook([&] {
      if (++pumps == at) w.flags.StopRequested = 1;
    });
    std::string path;
    int result = -1;
    switch (kind) {
      case AnalysisKind::kBestSelection:
        result = w.analyses.RunBestSelectionAnalysis(&path);
        break;
      case AnalysisKind::kConsecutive:
        result = w.analyses.RunConsecutiveAnalysis(&path);
        break;
      default:
        result = w.analyses.RunBestDeletionAnalysis(&path);
        break;
    }
    SetPumpHook(previous);
    EXPECT_EQ(result, 0);

    AnalysisSession session(table_, ParamsOf(c));
    StringSink report;
    int seen = 0;
    RunHooks hooks;
    hooks.stop = [&] { return ++seen >= at; };
    EXPECT_EQ(session.Run(kind, report, hooks), RunStatus::kStopped);
    EXPECT_FALSE(NameTaken(path)) << "a stopped run leaves no report at " << path;
    EXPECT_GT(Lines(report.text()).size(), 1u);
    EXPECT_EQ(PositionsOfMask(session.params().positions), w.Positions());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Histories, SessionEquivalence,
    ::testing::Values(
        SessionCase{"Plain", 90, {8, 30, 2, false}, {2, 19, 33}, {}, false, 6},
        SessionCase{"StruckOutAndOrigin", 100, {12, 40, 0, false}, {1, 5, 9, 14}, {5, 22}, true, 3},
        SessionCase{"Reordered", 120, {20, 25, 3, true}, {3, 8, 14, 20, 26, 33}, {}, true, 7},
        SessionCase{"WindowBeforeDrawOne", 60, {40, 30, 1, false}, {7, 43}, {}, false, 2}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallyroll
