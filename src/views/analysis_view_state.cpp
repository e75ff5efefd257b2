// The controls the analyses read when a command starts and write while and after it runs: the
// parameter edits and check boxes, the 選択 list, the 削除数字 page's condition and flags, the
// result and hit lists, button 1000, the page tabs and the progress windows.
#include <algorithm>
#include <utility>

#include "platform/text.h"
#include "res/dlg_144_batch_page.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

// Moves values between the dialog controls and the plain types an analysis works with. A run
// starts from ReadAnalysisParams, which copies the parameter controls into one value, and reports
// back through the result lists, the button caption and the progress calls. List rows count from 0
// while positions and numbers count from 1, so the conversions shift by one. Check boxes are
// looked up by id, and a missing control, or one of another type, counts as unchecked. The pages
// must be attached before a method that reads them runs.
bool Checked(const Dialog& dialog, int id) {
  const auto* check = dynamic_cast<const CheckControl*>(dialog.Find(id));
  return check && check->check() != 0;
}

int ResultListId(MainViews::ResultList list) {
  return list == MainViews::ResultList::kCombination ? ids::kCombinationResultList
                                                     : ids::kResultList;
}

}  // namespace

void MainViews::OnCalculateClicked(std::function<void()> handler) {
  main_.On(ids::kCalculateButton, Notification::kClicked, std::move(handler));
}

void MainViews::OnStopClicked(std::function<void()> handler) {
  main_.On(ids::kStopButton, Notification::kClicked, std::move(handler));
}

// ---------------------------------------------------------------------------------------------
// Parameters

AnalysisParams MainViews::ReadAnalysisParams() const {
  // Returned by value, so a control the user changes later does not alter the parameters a caller
  // already holds.
  AnalysisParams params;
  params.count = TargetCountValue();
  params.range = RangeValue();
  params.base = BaseValue();
  params.order = OrderChanged();
  params.positions = SelectedPositions();
  params.same_row_filter = Checked(main_, ids::kSameRowCheck);
  params.consecutive_row_filter = Checked(main_, ids::kConsecutiveRowCheck);
  params.exclude_origin = flags_.ExcludeOriginHit != 0;
  const Dialog& page = deletion_page().page();
  // The condition is the offset of the first checked radio from kAndRadio, so the three ids must
  // be consecutive: with only the second one checked it becomes 1. With none checked it stays
  // kNoCondition.
  params.deletion.condition = DeletionRule::kNoCondition;
  for (int i = 0; i < 3; ++i) {
    if (Checked(page, deletion_ids::kAndRadio + i)) {
      params.deletion.condition = i;
      break;
    }
  }
  // Numbers and ranks are indexed 1 to 43 directly; entry 0 is not written here.
  for (int n = 1; n <= 43; ++n) {
    params.deletion.numbers[n] = Checked(page, deletion_ids::NumberButtonId(n));
    params.deletion.ranks[n] = Checked(page, deletion_ids::RankButtonId(n));
  }
  return params;
}

bool MainViews::OrderChanged() const {
  return Checked(main_, ids::kOrderCheck);
}

// ---------------------------------------------------------------------------------------------
// The 選択 list

PositionMask MainViews::SelectedPositions() const {
  const ListBoxControl& list = main_.List(ids::kPositionList);
  PositionMask mask = 0;
  // Row 0 gives PositionBit(1), row 4 gives PositionBit(5). The second bound keeps surplus rows
  // from asking for a bit past kPositionCount.
  for (int i = 0; i < list.count() && i < kPositionCount; ++i) {
    if (list.IsSelected(i)) mask |= PositionBit(i + 1);
  }
  return mask;
}

int MainViews::SelectedPositionCount() const {
  return main_.List(ids::kPositionList).SelCount();
}

void MainViews::SelectPositionRow(int row, bool selected) {
  ListBoxControl& list = main_.List(ids::kPositionList);
  // SelectAllHitRows uses row -1 to address a whole list, so the lower bound also keeps a "not
  // found" index from selecting everything.
  if (row >= 0 && row < list.count()) list.SetSel(row, selected);
}

void MainViews::ShowSelectedPositions(PositionMask positions) {
  ListBoxControl& list = main_.List(ids::kPositionList);
  for (int row = 0; row < list.count(); ++row) {
    // Each row is written, not just the chosen ones, so the old selection is replaced rather than
    // added to. Rows past kPositionCount end up deselected.
    list.SetSel(row, row < kPositionCount && (positions & PositionBit(row + 1)) != 0);
  }
}

MainViews::PositionListSnapshot MainViews::SnapshotPositionList() const {
  const ListBoxControl& list = main_.List(ids::kPositionList);
  PositionListSnapshot snapshot;
  snapshot.caret = list.cur_sel();
  snapshot.selected.resize(static_cast<std::size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i) snapshot.selected[i] = list.IsSelected(i);
  return snapshot;
}

void MainViews::RestorePositionList(const PositionListSnapshot& snapshot) {
  ListBoxControl& list = main_.List(ids::kPositionList);
  // The list may have been refilled since the snapshot, so only rows present in both are restored:
  // 43 saved flags on a list of 10 rows restore 10.
  const int rows = std::min(list.count(), static_cast<int>(snapshot.selected.size()));
  for (int i = 0; i < rows; ++i) list.SetSel(i, snapshot.selected[i] != 0);
  // The caret goes back last, so that whatever the row loop did to it is overwritten.
  list.SetCurSel(snapshot.caret);
}

SequencePatterns MainViews::CombinationPatterns() const {
  // Starts zeroed because the loop only ORs bits in. List k fills patterns[k] and entry 0 stays
  // empty: rows 0 and 4 selected in the third list set bits 1 and 5 of patterns[3].
  SequencePatterns patterns{};
  const Dialog& page = combination_page().page();
  for (int k = 1; k <= 7; ++k) {
    const ListBoxControl& list = page.List(ids::kSequenceLists[k - 1]);
    for (int row : list.SelectedItems()) patterns[k] |= PositionBit(row + 1);
  }
  return patterns;
}

// ---------------------------------------------------------------------------------------------
// Filters and the 削除数字 condition

void MainViews::SwitchRowFiltersOff() {
  main_.Check(ids::kSameRowCheck).SetCheck(0);
  main_.Check(ids::kConsecutiveRowCheck).SetCheck(0);
}

bool MainViews::DeletionConditionOn() const {
  const Dialog& page = deletion_page().page();
  // Either radio turns the condition on; kNoneRadio is not consulted, so a page with no radio
  // checked counts as off.
  return Checked(page, deletion_ids::kAndRadio) || Checked(page, deletion_ids::kApplyRadio);
}

void MainViews::SwitchDeletionConditionOff() {
  Dialog& page = deletion_page().page();
  // All three radios are written explicitly, without counting on the group to clear the others.
  // DeletionConditionOn is false afterwards.
  for (auto [id, check] :
       {std::pair{deletion_ids::kNoneRadio, 1}, std::pair{deletion_ids::kAndRadio, 0},
        std::pair{deletion_ids::kApplyRadio, 0}}) {
    if (auto* radio = dynamic_cast<CheckControl*>(page.Find(id))) radio->SetCheck(check);
  }
}

// ---------------------------------------------------------------------------------------------
// Result and hit lists, button 1000, the tabs

void MainViews::ClearResultList(ResultList list) {
  main_.List(ResultListId(list)).ResetContent();
}

void MainViews::AddResultRows(ResultList list, std::vector<std::string> rows) {
  ListBoxControl& control = main_.List(ResultListId(list));
  // Appends after the rows already there; a caller that wants a fresh list calls ClearResultList
  // first.
  for (std::string& row : rows) control.AddString(std::move(row));
}

void MainViews::SelectAllHitRows() {
  main_.List(ids::kHitList).SetSel(-1, true);
}

int MainViews::HitRowCount() const {
  return main_.List(ids::kHitList).count();
}

std::optional<std::string> MainViews::SelectedHitRow(int row) const {
  const ListBoxControl& hits = main_.List(ids::kHitList);
  // A row that does not exist and a row that is not selected give the same empty result, so a
  // caller can walk 0 to HitRowCount() - 1 and skip the empty ones.
  if (row < 0 || row >= hits.count() || !hits.IsSelected(row)) return std::nullopt;
  return hits.item(row);
}

void MainViews::ShowDrawOnTargetButton(int draw) {
  // This caption is more than display: Jump takes its draw from the same button.
  main_.Button(ids::kTargetDrawButton).SetText(Format("%d", draw));
}

// EnterBusyState does not touch the tab control, so locking the page during a run takes this
// separate call, and it does not nest as the busy state does.
void MainViews::EnablePageTabs(bool enabled) {
  main_.Tab(ids::kMainTab).Enable(enabled);
}

// ---------------------------------------------------------------------------------------------
// Progress

void MainViews::SetBatchProgressText(const std::string& text) {
  // The batch page is optional in AttachPages, so progress text is dropped when there is none.
  if (!batch_) return;
  if (auto* edit = dynamic_cast<EditControl*>(batch_->Find(batch_ids::kProgressEdit))) {
    edit->SetText(text);
  }
}

void MainViews::OpenProgress(const std::string& message, int range) {
  progress_->SetMessage(message);
  progress_->Create();
  // The bar is used only after Create. The positions passed to ShowProgress are on this scale from
  // 0 to `range`.
  progress_->bar().SetRange(0, range);
}

void MainViews::ShowProgress(int position, const std::string& message) {
  progress_->bar().SetPos(position);
  progress_->Static(ProgressDialog::kMessageStatic).SetText(message);
}

void MainViews::CloseProgress() {
  progress_->Close();
}

}  // namespace tallyroll
