// The " 予 想 " page on a session instead of the main window: what the page asks of its owner
// (selection, the sequences' numbers by row, the patterns, the analyses and their reports)
// answered by an AnalysisSession, for tallyroll-cli batch.
#pragma once

#include "batch/batch_page_owner.h"
#include "session/analysis_session.h"

namespace tallyroll {

class Prompter;

class SessionBatchOwner : public BatchPageOwner {
 public:
  SessionBatchOwner(AnalysisSession& session, Prompter& prompter, MailSettings mail);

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
  MailSettings Mail() const override { return mail_; }
  int RunPastWinningAnalysis(std::string& report_path, int select_all) override;
  int RunBestSelectionAnalysis(std::string& report_path) override;
  int RunBestDeletionAnalysis(std::string& report_path) override;
  void RunSequenceAnalysis() override { session_.RunHitAnalysis(); }
  void RunTargetCountSearch() override {}

 private:
  int Run(AnalysisKind kind, std::string& report_path);

  AnalysisSession& session_;
  Prompter& prompter_;
  MailSettings mail_;
};

}  // namespace tallyroll
