/*
 * Keeps list boxes without a window in step with an AnalysisSession, so that code written against
 * the batch page's owner can run from the command line. RefreshLists derives rows and selections
 * from the session, and ShowDraw calls it again after moving to another draw. The report analyses
 * go through Run to MakeReport, which works on the same session.
 */
#include "cli/session_batch_owner.h"

#include <algorithm>
#include <bit>

#include "cli/cli_runs.h"
#include "platform/dialog_template.h"
#include "platform/text.h"

namespace tallyroll {

SessionBatchOwner::SessionBatchOwner(AnalysisSession& session, Prompter& prompter,
                                     MailSettings mail)
    : session_(session), prompter_(prompter), mail_(std::move(mail)) {
  // Slots 1 to 7 are filled and slot 0 stays null, so k indexes directly; the boxes must exist
  // before RefreshLists writes to them.
  for (int k = 1; k <= 7; ++k) {
    sequences_[k] = std::make_unique<ListBoxControl>(0, kListExtended);
    patterns_[k] = std::make_unique<ListBoxControl>(0, kListExtended);
  }
  RefreshLists();
}

void SessionBatchOwner::RefreshLists() {
  const std::array<std::vector<int>, 8> rows = session_.SequenceRows();
  for (int k = 1; k <= 7; ++k) {
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < rows[k].size(); ++r) {
      lines.push_back(Format(" %2d|-|%2d", static_cast<int>(r + 1), rows[k][r]));
    }
    sequences_[k]->SetItems(std::move(lines));
    std::vector<std::string> pattern_rows;
    for (int p = 1; p <= 43; ++p) pattern_rows.push_back(Format(" %2d|-|", p));
    patterns_[k]->SetItems(std::move(pattern_rows));
    // Position p sits in row p - 1, so position 1 selects row 0; the rows must be in place first.
    for (int p : PositionsOfMask(session_.params().patterns[k])) patterns_[k]->SetSel(p - 1, true);
  }
}

std::vector<int> SessionBatchOwner::GetPositionSelection() const {
  return PositionsOfMask(session_.params().positions);
}

void SessionBatchOwner::SetPositionSelection(const std::vector<int>& positions) {
  // A mask holds neither order nor repeats, so GetPositionSelection need not return the vector as
  // it was given here.
  session_.params().positions = MaskOfPositions(positions);
}

int SessionBatchOwner::LargestPatternSize() const {
  int largest = 0;
  for (int k = 1; k <= 7; ++k) {
    largest = std::max(largest, std::popcount(session_.params().patterns[k]));
  }
  return largest;
}

// The box stays owned by this object; a k outside 1 to 7 gives null.
const ListBoxControl* SessionBatchOwner::SequenceList(int k) const {
  return k >= 1 && k <= 7 ? sequences_[k].get() : nullptr;
}

const ListBoxControl* SessionBatchOwner::PatternList(int k) const {
  return k >= 1 && k <= 7 ? patterns_[k].get() : nullptr;
}

void SessionBatchOwner::ShowDraw(int draw) {
  session_.JumpTo(draw);
  RefreshLists();
}

int SessionBatchOwner::Run(AnalysisKind kind, std::string& report_path) {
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
