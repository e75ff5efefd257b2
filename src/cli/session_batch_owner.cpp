/*
 * Lets a batch run work on an analysis session by reading and writing the session's parameters and
 * passing its analyses to MakeReport. The position selection lives in those parameters as a bit
 * mask, so a selection set by the run stays in the session until it is set again.
 */
#include "cli/session_batch_owner.h"

#include <algorithm>
#include <bit>

#include "cli/cli_runs.h"

namespace tallyroll {

SessionBatchOwner::SessionBatchOwner(AnalysisSession& session, Prompter& prompter)
    : session_(session), prompter_(prompter) {}

std::vector<int> SessionBatchOwner::GetPositionSelection() const {
  return PositionsOfMask(session_.params().positions);
}

void SessionBatchOwner::SetPositionSelection(const std::vector<int>& positions) {
  session_.params().positions = MaskOfPositions(positions);
}

int SessionBatchOwner::LargestPatternSize() const {
  int largest = 0;
  // Patterns are numbered from 1 to 7, and the size of one is the number of bits set in its mask.
  for (int k = 1; k <= 7; ++k) {
    largest = std::max(largest, std::popcount(session_.params().patterns[k]));
  }
  return largest;
}

SequenceRowTable SessionBatchOwner::SequenceRows() const {
  return session_.SequenceRows();
}

SequenceRowTable SessionBatchOwner::PatternRows() const {
  SequenceRowTable rows;
  for (int k = 1; k <= 7; ++k) {
    // Rows hold positions counted from 0: a pattern of positions 1 and 4 gives 0 and 3.
    for (int p : PositionsOfMask(session_.params().patterns[k])) rows[k].push_back(p - 1);
  }
  return rows;
}

void SessionBatchOwner::ShowDraw(int draw) {
  session_.JumpTo(draw);
}

int SessionBatchOwner::Run(AnalysisKind kind, std::string& report_path) {
  // The flag is not passed on; the run sees only the return value and the report path.
  bool failed = false;
  return MakeReport(session_, kind, prompter_, report_path, failed, true);
}

int SessionBatchOwner::RunPastWinningAnalysis(std::string& report_path, int) {
  return Run(AnalysisKind::kPastWinning, report_path);
}

int SessionBatchOwner::RunBestSelectionAnalysis(std::string& report_path) {
  return Run(AnalysisKind::kBestSelection, report_path);
}

int SessionBatchOwner::RunBestDeletionAnalysis(std::string& report_path) {
  return Run(AnalysisKind::kBestDeletion, report_path);
}

}  // namespace tallyroll
