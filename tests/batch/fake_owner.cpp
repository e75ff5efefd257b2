/*
 * Answers the batch page from memory: list controls and positions stand ready, and each analysis
 * is replaced by a prepared report and result. The row tables are read from the same lists that
 * SelectPattern changes, so tests select before they click. Calls and selections are logged in
 * order for the tests to compare.
 */
#include "batch/fake_owner.h"

#include <algorithm>

#include "batch/report_fixtures.h"
#include "platform/text.h"

namespace tallyroll {

FakeOwner::FakeOwner() {
  for (int k = 1; k <= 7; ++k) {
    auto list = std::make_unique<ListBoxControl>(1000 + k, kListExtended);
    for (int r = 1; r <= 43; ++r) {
      std::string row = Format(" %2d|%1s|%2d", r, "-", NumberAt(k, r));
      // Marks one row in each list, row 2 for k = 1 up to row 8 for k = 7, so row texts of both
      // forms get parsed.
      if (r == k + 1) row += "*";
      list->AddString(row);
    }
    sequences.push_back(std::move(list));
    auto pattern = std::make_unique<ListBoxControl>(1000 + k, kListExtended);
    for (int r = 1; r <= 43; ++r) pattern->AddString(Format(" %2d|-|", r));
    patterns.push_back(std::move(pattern));
  }
}

// Drops values outside 1 to 43, sorts the rest and keeps duplicates; the log receives this cleaned
// list.
void FakeOwner::SetPositionSelection(const std::vector<int>& p) {
  positions.clear();
  for (int position : p) {
    if (position >= 1 && position <= 43) positions.push_back(position);
  }
  std::sort(positions.begin(), positions.end());
  selections_set.push_back(positions);
}

int FakeOwner::LargestPatternSize() const {
  int largest = 0;
  for (const auto& pattern : patterns) largest = std::max(largest, pattern->SelCount());
  return largest;
}

SequenceRowTable FakeOwner::SequenceRows() const {
  SequenceRowTable rows;
  for (int k = 1; k <= 7; ++k) {
    for (const std::string& item : sequences[k - 1]->items()) {
      rows[k].push_back(SequenceRowNumber(item));
    }
  }
  return rows;
}

SequenceRowTable FakeOwner::PatternRows() const {
  SequenceRowTable rows;
  for (int k = 1; k <= 7; ++k) rows[k] = patterns[k - 1]->SelectedItems();
  return rows;
}

// k counts from 1, rows from 0. The old selection is cleared first, so calls replace it.
void FakeOwner::SelectPattern(int k, const std::vector<int>& rows) {
  ListBoxControl& pattern = *patterns[k - 1];
  pattern.SetSel(-1, false);
  for (int row : rows) pattern.SetSel(row, true);
}

int FakeOwner::Run(const char* name, Analysis& analysis, std::string& path) {
  calls.push_back(name);
  path = analysis.report_path;
  // File and result are independent: an empty text with result 1 imitates a completed analysis
  // without a report.
  if (!analysis.report_text.empty()) WriteReport(path, analysis.report_text);
  return analysis.result;
}

int FakeOwner::RunPastWinningAnalysis(std::string& path, int select_all) {
  return Run(select_all == 1 ? "past" : "past without select-all", past, path);
}

int FakeOwner::RunBestSelectionAnalysis(std::string& path) {
  return Run("best", best, path);
}

int FakeOwner::RunBestDeletionAnalysis(std::string& path) {
  return Run("deletion", deletion, path);
}

}  // namespace tallyroll
