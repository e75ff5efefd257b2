// A 予想 batch run on a session instead of the main window: what the run asks of its owner
// (selection, the sequences' numbers by row, the patterns, the analyses and their reports)
// answered by an AnalysisSession, for tallyroll-cli batch and cycle.
#pragma once

#include "session/analysis_session.h"
#include "session/batch_run.h"

namespace tallyroll {

class Prompter;

class SessionBatchOwner : public BatchRunOwner {
 public:
  SessionBatchOwner(AnalysisSession& session, Prompter& prompter);

  void EnterBusyState() override {}
  void LeaveBusyState() override {}
  int DrawCount() const override { return session_.draw_count(); }
  int TargetCountValue() const override { return session_.params().count; }
  std::vector<int> GetPositionSelection() const override;
  void SetPositionSelection(const std::vector<int>& positions) override;
  int LargestPatternSize() const override;
  SequenceRowTable SequenceRows() const override;
  SequenceRowTable PatternRows() const override;
  void ShowDraw(int draw) override;
  int RunPastWinningAnalysis(std::string& report_path, int select_all) override;
  int RunBestSelectionAnalysis(std::string& report_path) override;
  int RunBestDeletionAnalysis(std::string& report_path) override;

 private:
  int Run(AnalysisKind kind, std::string& report_path);

  AnalysisSession& session_;
  Prompter& prompter_;
};

}  // namespace tallyroll
