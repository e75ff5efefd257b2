// The " 予 想 " page's automatic mode on a bare AnalysisSession: the analyses of a plan in their
// order, each one's best report row the selection of the next, a stop that ends the sequence,
// and the steps a plan leaves out.
#include "session/batch_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fileio.h"
#include "platform/text.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

const char* KindName(AnalysisKind kind) {
  switch (kind) {
    case AnalysisKind::kPastWinning:
      return "past-winning";
    case AnalysisKind::kBestSelection:
      return "best-selection";
    case AnalysisKind::kConsecutive:
      return "consecutive";
    case AnalysisKind::kBestDeletion:
      return "best-deletion";
  }
  return "?";
}

}  // namespace

// Names in failure messages.
void PrintTo(AnalysisKind kind, std::ostream* out) {
  *out << KindName(kind);
}
void PrintTo(BatchStepOutcome outcome, std::ostream* out) {
  *out << (outcome == BatchStepOutcome::kCompleted ? "completed"
           : outcome == BatchStepOutcome::kStopped ? "stopped"
                                                   : "unreadable");
}

namespace {

std::vector<int> Sorted(std::vector<int> positions) {
  std::sort(positions.begin(), positions.end());
  return positions;
}

// Runs each analysis on the session and leaves its report as a file of the temporary home, as
// the analyses write it (CP932, CR LF) and whole or cut short as the run ended. `stop_in` stops
// that analysis once it has polled a few times.
class SessionRunner : public BatchAnalysisRunner {
 public:
  SessionRunner(AnalysisSession& session, const TempHome& home) : session_(session), home_(home) {}

  bool RunToReport(AnalysisKind kind, bool, std::string& report_path) override {
    runs.push_back(kind);
    started_from.push_back(PositionsOfMask(session_.params().positions));
    report_path = home_.File(Format("report-%d.csv", static_cast<int>(kind)));
    StringSink report;
    int polls = 0;
    RunHooks hooks;
    hooks.stop = [&] { return stop_in == kind && ++polls > 3; };
    const RunStatus status = session_.Run(kind, report, hooks);
    std::string bytes;
    for (char c : Utf8ToCp932(report.text())) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
    EXPECT_TRUE(WriteFileAtomically(report_path, bytes));
    return status == RunStatus::kCompleted;
  }
  void SetSelection(const std::vector<int>& positions) override {
    selections_set.push_back(positions);
    session_.params().positions = MaskOfPositions(positions);
  }

  std::optional<AnalysisKind> stop_in;
  std::vector<AnalysisKind> runs;
  std::vector<std::vector<int>> started_from;  // the selection each analysis began with
  std::vector<std::vector<int>> selections_set;

 private:
  AnalysisSession& session_;
  const TempHome& home_;
};

AnalysisSession SmallSession() {
  AnalysisParams params;
  params.count = 12;
  params.range = 40;
  params.base = 2;
  params.positions = MaskOfPositions({4, 9, 15, 23, 31});
  return AnalysisSession(GeneratedHistory(120, 9), params);
}

TEST(BatchSequence, EachAnalysisStartsFromTheRowOfThePreviousOne) {
  TempHome home;
  AnalysisSession session = SmallSession();
  SessionRunner runner(session, home);
  BatchPlan plan;
  plan.past_winning_gap = 2;
  plan.best_selection_gap = 3;
  std::vector<AnalysisKind> started;
  std::vector<BatchStepOutcome> heard;
  BatchSequenceHooks hooks;
  hooks.started = [&](AnalysisKind kind) { started.push_back(kind); };
  hooks.finished = [&](const BatchStepResult& step) { heard.push_back(step.outcome); };

  const BatchSequenceResult result = RunBatchSequence(plan, runner, hooks);
  const std::vector<AnalysisKind> all = {AnalysisKind::kPastWinning, AnalysisKind::kBestSelection,
                                         AnalysisKind::kBestDeletion};
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(runner.runs, all);
  EXPECT_EQ(started, all);
  EXPECT_EQ(heard, std::vector<BatchStepOutcome>(3, BatchStepOutcome::kCompleted));
  ASSERT_EQ(result.steps.size(), 3u);

  const std::vector<int> targets = {2, 3, -1};
  for (std::size_t i = 0; i < 3; ++i) {
    const BatchStepResult& step = result.steps[i];
    SCOPED_TRACE(static_cast<int>(i));
    EXPECT_EQ(step.kind, all[i]);
    EXPECT_TRUE(FileExists(step.report_path));
    EXPECT_EQ(step.target, targets[i]);
    // The gap drops only when no row has the one asked for.
    if (step.target != -1) {
      EXPECT_LE(step.target_used, step.target);
    }
    ASSERT_FALSE(step.positions.empty());
    EXPECT_GE(step.best_win_count, 0);
    EXPECT_GE(step.best_units, step.best_win_count);
    for (int p : step.positions) {
      EXPECT_GE(p, 1);  // the zeros that pad a past-winning pattern are no positions
      EXPECT_LE(p, 43);
    }
  }
  // The best-selection and best-deletion analyses start from the row before them; the last row
  // stays selected.
  EXPECT_EQ(runner.started_from[1], Sorted(result.steps[0].positions));
  EXPECT_EQ(runner.started_from[2], Sorted(result.steps[1].positions));
  EXPECT_EQ(PositionsOfMask(session.params().positions), Sorted(result.steps[2].positions));
}

TEST(BatchSequence, StopInTheSecondAnalysisKeepsTheFirstAndRemovesThePartialReport) {
  TempHome home;
  AnalysisSession session = SmallSession();
  SessionRunner runner(session, home);
  runner.stop_in = AnalysisKind::kBestSelection;
  std::vector<AnalysisKind> started;
  BatchSequenceHooks hooks;
  hooks.started = [&](AnalysisKind kind) { started.push_back(kind); };

  const BatchSequenceResult result = RunBatchSequence(BatchPlan{}, runner, hooks);
  EXPECT_FALSE(result.completed);
  const std::vector<AnalysisKind> ran = {AnalysisKind::kPastWinning, AnalysisKind::kBestSelection};
  EXPECT_EQ(runner.runs, ran);
  EXPECT_EQ(started, ran);  // the best-deletion analysis never starts
  ASSERT_EQ(result.steps.size(), 2u);

  const BatchStepResult& first = result.steps[0];
  EXPECT_EQ(first.outcome, BatchStepOutcome::kCompleted);
  ASSERT_FALSE(first.positions.empty());
  EXPECT_TRUE(FileExists(first.report_path));
  EXPECT_EQ(runner.selections_set, std::vector<std::vector<int>>{Sorted(first.positions)});

  const BatchStepResult& stopped = result.steps[1];
  EXPECT_EQ(stopped.kind, AnalysisKind::kBestSelection);
  EXPECT_EQ(stopped.outcome, BatchStepOutcome::kStopped);
  ASSERT_FALSE(stopped.report_path.empty());
  EXPECT_FALSE(FileExists(stopped.report_path));
  EXPECT_TRUE(stopped.positions.empty());
  EXPECT_EQ(stopped.best_win_count, -1);
}

TEST(BatchSequence, UnreadableReportEndsTheSequence) {
  // A runner whose report vanishes before it is read.
  class VanishingReport : public BatchAnalysisRunner {
   public:
    explicit VanishingReport(const TempHome& home) : home_(home) {}
    bool RunToReport(AnalysisKind, bool, std::string& report_path) override {
      ++runs;
      report_path = home_.File("gone.csv");
      return true;
    }
    void SetSelection(const std::vector<int>&) override { ADD_FAILURE() << "nothing to select"; }
    int runs = 0;

   private:
    const TempHome& home_;
  };
  TempHome home;
  VanishingReport runner(home);
  const BatchSequenceResult result = RunBatchSequence(BatchPlan{}, runner);
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(runner.runs, 1);
  ASSERT_EQ(result.steps.size(), 1u);
  EXPECT_EQ(result.steps[0].outcome, BatchStepOutcome::kUnreadable);
  EXPECT_EQ(result.steps[0].report_path, home.File("gone.csv"));
}

struct SkipCase {
  const char* name;
  bool past, best, deletion;
};

void PrintTo(const SkipCase& c, std::ostream* out) {
  *out << c.name;
}

class BatchSequenceSkip : public ::testing::TestWithParam<SkipCase> {};

// An analysis whose check is off does not run; the next one that does starts from the last row
// found, and a row is handed on only to an analysis that follows (the best-deletion analysis,
// the last, always leaves its row selected).
TEST_P(BatchSequenceSkip, OnlyTheCheckedAnalysesRun) {
  const SkipCase& c = GetParam();
  TempHome home;
  AnalysisSession session = SmallSession();
  const std::vector<int> initial = PositionsOfMask(session.params().positions);
  SessionRunner runner(session, home);
  BatchPlan plan;
  plan.past_winning = c.past;
  plan.best_selection = c.best;
  plan.best_deletion = c.deletion;

  const BatchSequenceResult result = RunBatchSequence(plan, runner);
  EXPECT_TRUE(result.completed);
  std::vector<AnalysisKind> expected;
  if (c.past) expected.push_back(AnalysisKind::kPastWinning);
  if (c.best) expected.push_back(AnalysisKind::kBestSelection);
  if (c.deletion) expected.push_back(AnalysisKind::kBestDeletion);
  EXPECT_EQ(runner.runs, expected);
  ASSERT_EQ(result.steps.size(), expected.size());

  std::vector<std::vector<int>> handed;
  for (std::size_t i = 0; i < result.steps.size(); ++i) {
    ASSERT_FALSE(result.steps[i].positions.empty());
    EXPECT_EQ(runner.started_from[i], i == 0 ? initial : Sorted(result.steps[i - 1].positions));
    if (i + 1 < result.steps.size() || expected[i] == AnalysisKind::kBestDeletion) {
      handed.push_back(Sorted(result.steps[i].positions));
    }
  }
  EXPECT_EQ(runner.selections_set, handed);
}

INSTANTIATE_TEST_SUITE_P(Plans, BatchSequenceSkip,
                         ::testing::Values(SkipCase{"WithoutBestSelection", true, false, true},
                                           SkipCase{"WithoutPastWinning", false, true, true},
                                           SkipCase{"WithoutBestDeletion", true, true, false},
                                           SkipCase{"BestDeletionAlone", false, false, true},
                                           SkipCase{"Nothing", false, false, false}),
                         [](const ::testing::TestParamInfo<SkipCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tallyroll
