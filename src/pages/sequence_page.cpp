/*
 * Scores the rows selected in seven sequence lists against the positions chosen in the main views.
 * Prepare collects the selected numbers into the main dialog's list, counts per sequence the
 * selected rows at chosen positions, grades them into one Evaluation and keeps it in result_.
 * Selection changes reach the main views through SelectionRefresh, and only while they are idle.
 */
#include "pages/sequence_page.h"

#include <array>

#include "platform/pump.h"
#include "platform/text.h"
#include "res/templates.h"
#include "views/control_ids.h"
#include "views/draw_details.h"
#include "views/line_parsing.h"
#include "views/main_views.h"

namespace tallyroll {

SequencePageDialog::SequencePageDialog(Prompter& prompter, MainViews& views)
    : Dialog(SequencePageTemplate(), prompter), views_(views) {
  for (int id : ids::kSequenceLists) {
    On(id, Notification::kSelChange, [this] {
      if (views_.idle()) views_.SelectionRefresh(0);
    });
  }
  On(ids::kToggleButton, Notification::kClicked, [this] {
    if (views_.idle()) views_.Toggle();
  });
}

void SequencePageDialog::Prepare(int scoring_flag, SequenceWinCount* win_count) {
  Dialog& main = views_.main();
  // The numbers picked by the selected rows of all seven lists.
  std::array<bool, 44> picked{};
  for (int id : ids::kSequenceLists) {
    const ListBoxControl& list = List(id);
    for (int i : list.SelectedItems()) {
      const int n = SequenceLineNumber(list.item(i));
      if (n >= 1 && n <= 43) picked[n] = true;
    }
  }
  std::vector<std::string> lines;
  for (int n = 1; n <= 43; ++n) {
    PumpOneMessage();
    if (picked[n]) lines.push_back(Format("(%2d)%2d", static_cast<int>(lines.size()) + 1, n));
  }
  const int picked_count = static_cast<int>(lines.size());
  main.List(ids::kPickedList).SetItems(std::move(lines));
  main.Static(ids::kPickedCaption).SetText(Format("%2d個選択", picked_count));

  std::array<bool, 43> chosen{};
  // Positions count from 1 and rows from 0, so positions 1 to 43 set chosen[0] to chosen[42].
  for (int p : views_.GetPositionSelection()) chosen[p - 1] = true;
  // bonus_row is -1 when no row qualifies, so a row outside 0 to 42 has to count as not chosen.
  auto is_chosen = [&chosen](int row) { return row >= 0 && row < 43 && chosen[row]; };

  Evaluation e;
  for (int k = 0; k < 7; ++k) {
    CheckControl& button = Check(ids::kSequenceChecks[k]);
    button.SetCheck(0);
    const ListBoxControl& list = List(ids::kSequenceLists[k]);
    int hits = 0;
    int bonus_row = -1;
    for (int i = 0; i < list.count(); ++i) {
      // Only an unselected row can be the bonus row; a marked row that is selected counts as an
      // ordinary hit if its position is chosen.
      if (list.IsSelected(i)) {
        if (is_chosen(i)) ++hits;
      } else if (bonus_row < 0 && HasBonusMark(list.item(i))) {
        bonus_row = i;
      }
    }
    GradeSequence(hits, is_chosen(bonus_row), e);
    if (scoring_flag == 1 && hits >= 3) {
      if (win_count) ++(*win_count)[k + 1];
      button.SetCheck(1);
    }
  }
  e.amount = ShowDrawDetails(main.List(ids::kSequencePrizeList), views_.table(),
                             views_.session().window().target, scoring_flag, e);
  result_ = e;
}

}  // namespace tallyroll
