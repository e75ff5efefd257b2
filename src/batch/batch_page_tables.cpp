// The two result tables of the batch page.

#include "batch/batch_page.h"
#include "res/templates.h"

namespace tallyroll {

// Looks up the caption by control id on this page and leaves the table itself to run_, after
// PrepareRun; an id the page does not have gives an empty title instead of a null dereference.
void BatchPage::ComposeSequenceTable(int title_id, std::vector<int>& positions, int target,
                                     int target_used, int best_units, int best_win_count) {
  PrepareRun();
  const Control* title = Find(title_id);
  run_.ComposeSequenceTable(title ? title->text() : std::string(), positions, target, target_used,
                            best_units, best_win_count);
}

// Follows the same order as ComposeSequenceTable: PrepareRun first, then run_.
void BatchPage::ComposePredictionTable(int title_id, int columns) {
  PrepareRun();
  const Control* title = Find(title_id);
  run_.ComposePredictionTable(title ? title->text() : std::string(), columns);
}

}  // namespace tallyroll
