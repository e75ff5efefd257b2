// The handlers of the main dialog, the commands that move the session's analysis window and
// present it, the option check boxes, and the small commands that move selections between the
// listings, the 選択 list and the 組合せ予想 page.
#include <algorithm>
#include <climits>

#include "platform/text.h"
#include "res/templates.h"
#include "store/draw_table.h"
#include "views/control_ids.h"
#include "views/line_parsing.h"
#include "views/main_views.h"
#include "views/number_input_dialog.h"

namespace tallyroll {
namespace {

// Saturates instead of wrapping: 3000000000 becomes 2147483647. The callers compute in 64 bits
// from edit contents, which can be any int.
int Clamp(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

// The registered handlers capture this, so the views must stay alive for as long as the main
// dialog dispatches these messages.
void MainViews::Bind() {
  // Wraps a command so that idle() is tested when the message arrives, not at registration. The
  // returned closure copies this and the member pointer, so it stays valid after Bind returns.
  auto guarded = [this](void (MainViews::*command)()) {
    return [this, command] {
      if (idle()) (this->*command)();
    };
  };
  main_.On(ids::kFirstButton, Notification::kClicked, guarded(&MainViews::First));
  main_.On(ids::kPreviousButton, Notification::kClicked, guarded(&MainViews::Previous));
  main_.On(ids::kNextButton, Notification::kClicked, guarded(&MainViews::Next));
  main_.On(ids::kLastButton, Notification::kClicked, guarded(&MainViews::Last));
  main_.On(ids::kTargetDrawButton, Notification::kClicked, [this] {
    if (!idle()) return;
    // Jump leaves the saved selections alone, so both draw buttons clear them beforehand. Here
    // they are gone even if the user then cancels the input.
    ClearSavedSelections();
    Jump(true);
  });
  main_.On(ids::kShowAgainButton, Notification::kClicked, [this] {
    if (!idle()) return;
    ClearSavedSelections();
    Jump(false);
  });
  for (int spin : {ids::kCountSpin, ids::kBaseSpin, ids::kRangeSpin}) {
    main_.On(spin, Notification::kDeltaPos, [this](Event& e) { OnSpin(e); });
  }
  main_.On(ids::kCountEdit, Notification::kKillFocus,
           [this] { CheckEdits(&MainViews::OnCountKillFocus); });
  main_.On(ids::kBaseEdit, Notification::kKillFocus,
           [this] { CheckEdits(&MainViews::OnBaseKillFocus); });
  main_.On(ids::kRangeEdit, Notification::kKillFocus,
           [this] { CheckEdits(&MainViews::OnRangeKillFocus); });
  main_.On(ids::kMainTab, Notification::kSelChange,
           [this] { ShowPage(main_.Tab(ids::kMainTab).cur_sel()); });
  main_.On(ids::kPositionList, Notification::kSelChange, [this] {
    if (idle()) OnPositionSelChange();
  });
  for (int id :
       {ids::kSameRowCheck, ids::kOrderCheck, ids::kConsecutiveRowCheck, ids::kWinningOnlyCheck}) {
    // id is captured by value because one lambda per control is registered from the same loop
    // variable.
    main_.On(id, Notification::kClicked, [this, id] {
      if (idle()) OnOptionClicked(id);
    });
  }
  main_.On(ids::kClearPositionsButton, Notification::kClicked, [this] { OnClearPositions(); });
  for (int id : {ids::kMarkAllButton, ids::kMarkNoneButton, ids::kMarkInvertButton,
                 ids::kMarkMinimumButton, ids::kMarkMaximumButton, ids::kMarkOddButton}) {
    main_.On(id, Notification::kClicked, [this, id] { OnMarkButton(id); });
  }
  main_.On(ids::kSequenceAnalysisButton, Notification::kClicked,
           guarded(&MainViews::RunSequenceAnalysisCommand));
  for (int id : {ids::kHitSingles, ids::kHitPairs, ids::kHitTriples, ids::kHitOthers}) {
    main_.On(id, Notification::kDoubleClicked, [this, id] {
      if (idle()) OnHitListingDoubleClick(id);
    });
  }
  for (int id :
       {ids::kHistorySingles, ids::kHistoryPairs, ids::kHistoryTriples, ids::kHistoryOthers}) {
    main_.On(id, Notification::kDoubleClicked, [this, id] {
      if (idle()) OnHistoryListingDoubleClick(id);
    });
  }
  main_.OnCommand(ids::kAppearanceCountCommand, guarded(&MainViews::AppearanceCount));
}

// ---------------------------------------------------------------------------------------------
// Window commands

void MainViews::ClearSavedSelections() {
  for (auto& list : saved_selections_) list.fill(0);
}

// Presents the window the session already holds, so the session has to be moved first. Pass 0 as
// own_button when no button belongs to the command.
void MainViews::RefreshAfterMove(int own_button, bool clear_saved) {
  Control* button = own_button ? main_.Find(own_button) : nullptr;
  if (button) button->Enable(false);
  ListBoxControl& draws = main_.List(ids::kDrawList);
  const int e = session_->window().end;
  // The window end can lie one past the last list row when the target is the draw still to come:
  // with 100 rows, an end of 100 selects row 99, while 42 selects row 42.
  draws.SetCurSel(e < draws.count() ? e : e - 1);
  if (clear_saved) ClearSavedSelections();
  // The lists come before the score: SelectionRefresh has the visible page grade its selection,
  // which must refer to the rows of the new window.
  ShowSequences();
  SelectionRefresh(1);
  if (button) button->Enable(true);
}

void MainViews::First() {
  // The edits and check boxes go into the session before it moves, so the move works with what is
  // on the screen now.
  ReadParams();
  session_->First();
  RefreshAfterMove(ids::kFirstButton, true);
}

void MainViews::Previous() {
  ReadParams();
  // When the session reports no move, the display and the saved selections stay as they are; only
  // the parameters have been re-read.
  if (!session_->Previous()) return;
  RefreshAfterMove(ids::kPreviousButton, true);
}

void MainViews::Next() {
  ReadParams();
  if (!session_->Next()) return;
  RefreshAfterMove(ids::kNextButton, true);
}

void MainViews::Last() {
  ReadParams();
  session_->Last();
  RefreshAfterMove(ids::kLastButton, true);
}

void MainViews::Jump(bool asking) {
  const AnalysisParams& params = ReadParams();
  // The number on the button is the current target. It stays in force unless the user confirms
  // another one.
  int t = main_.Button(ids::kTargetDrawButton).IntValue();
  if (asking) {
    const long long n = draw_count();
    // With 100 draws and a count of 10 the dialog offers 91 to 101, where 101 is the draw after
    // the newest. n is 64-bit so that an extreme count in the edit can't overflow the subtraction.
    NumberInputDialog input(main_.prompter(), Clamp(n - params.count + 1), Clamp(n + 1));
    input.SetValue(t);
    input.SetPrompt(
        Format("予想画面の回数を入力してください (%d〜%d)", input.minimum(), input.maximum()));
    input.RefuseOutsideRange();
    // Cancel keeps t, and the code below still runs, so the current target is shown afresh with
    // the parameters just read.
    if (main_.prompter().RunModal(input) == kIdOk) t = input.value();
  }
  session_->JumpTo(t);
  // Saved selections are kept because option clicks also come through here with the target
  // unchanged.
  RefreshAfterMove(0, false);
}

// ---------------------------------------------------------------------------------------------
// Options, 選択 list, listings, marks

void MainViews::OnOptionClicked(int id) {
  Control& check = *main_.Find(id);
  check.Enable(false);
  // Jump re-reads the parameters, so a changed order or row filter takes effect on the same target
  // draw. The box is disabled meanwhile so that it can't be clicked again during the refresh.
  Jump(false);
  check.Enable(true);
}

void MainViews::OnPositionSelChange() {
  SelectionRefresh(1);
  UpdatePositionCaption();
}

void MainViews::OnClearPositions() {
  // Index -1 addresses all rows at once. The caption is updated by hand because a selection set
  // from code raises no notification.
  main_.List(ids::kPositionList).SetSel(-1, false);
  UpdatePositionCaption();
}

void MainViews::OnHitListingDoubleClick(int id) {
  const ListBoxControl& list = main_.List(id);
  std::vector<int> numbers;
  // Numbers of all selected lines are pooled. Duplicates do no harm, since selecting a row twice
  // changes nothing.
  for (int i : list.SelectedItems()) {
    for (int n : ListingLineNumbers(list.item(i))) numbers.push_back(n);
  }
  if (SequencePageVisible() && main_.Check(ids::kArrowCheck).check()) {
    ListBoxControl& positions = main_.List(ids::kPositionList);
    for (int n : numbers) {
      // Number n sits in row n - 1, so 7 selects row 6. Numbers without a row are skipped, and
      // rows already selected stay selected.
      if (n >= 1 && n <= positions.count()) positions.SetSel(n - 1, true);
    }
    UpdatePositionCaption();
  }
  if (CombinationPageVisible()) {
    Dialog& page = combination_->page();
    for (int k = 0; k < 7; ++k) {
      const CheckControl& mark = page.Check(ids::kPatternMarks[k]);
      // Only pattern lists whose mark is both checked and enabled receive the numbers.
      if (!mark.check() || !mark.enabled()) continue;
      ListBoxControl& pattern = page.List(ids::kSequenceLists[k]);
      for (int n : numbers) {
        if (n >= 1 && n <= pattern.count()) pattern.SetSel(n - 1, true);
      }
      // Called once per list after all its rows are set, since SetSel does not trigger the page's
      // own reaction.
      combination_->HandlePatternSelChange(k);
    }
  }
}

void MainViews::OnHistoryListingDoubleClick(int id) {
  // The sequence page is needed although the combination page is the visible one: its lists
  // translate numbers into positions below.
  if (!CombinationPageVisible() || !sequence_) return;
  const ListBoxControl& list = main_.List(id);
  std::vector<int> numbers;
  for (int i : list.SelectedItems()) {
    for (int n : ListingLineNumbers(list.item(i))) numbers.push_back(n);
  }
  Dialog& page = combination_->page();
  for (int k = 0; k < 7; ++k) {
    const CheckControl& mark = page.Check(ids::kPatternMarks[k]);
    if (!mark.check() || !mark.enabled()) continue;
    ListBoxControl& pattern = page.List(ids::kSequenceLists[k]);
    // SequenceList counts from 1, the pattern lists from 0.
    const ListBoxControl& sequence = SequenceList(k + 1);
    for (int n : numbers) {
      for (int row = 0; row < sequence.count(); ++row) {
        // A number becomes the row where it stands in this sequence: if 12 ends the line of row 4,
        // pattern row 4 is selected. The first match ends the search, and a number not found
        // selects nothing.
        if (LastFieldNumber(sequence.item(row)) == n) {
          if (row < pattern.count()) pattern.SetSel(row, true);
          break;
        }
      }
    }
    combination_->HandlePatternSelChange(k);
  }
}

void MainViews::OnMarkButton(int id) {
  if (!combination_) return;
  Dialog& page = combination_->page();
  // Minimum and maximum are worked out by the page itself, so they return before the loop that
  // sets the seven marks one by one.
  switch (id) {
    case ids::kMarkMinimumButton:
      combination_->MarkMinimum();
      return;
    case ids::kMarkMaximumButton:
      combination_->MarkMaximum();
      return;
    default:
      break;
  }
  for (int k = 0; k < 7; ++k) {
    CheckControl& mark = page.Check(ids::kPatternMarks[k]);
    switch (id) {
      case ids::kMarkAllButton:
        mark.SetCheck(1);
        break;
      case ids::kMarkNoneButton:
        mark.SetCheck(0);
        break;
      case ids::kMarkInvertButton:
        mark.SetCheck(mark.check() ? 0 : 1);
        break;
      case ids::kMarkOddButton:
        // k starts at 0, so even k checks the marks of sequences 1, 3, 5 and 7 and clears the
        // others.
        mark.SetCheck(k % 2 == 0 ? 1 : 0);
        break;
      default:
        break;
    }
  }
}

}  // namespace tallyroll
