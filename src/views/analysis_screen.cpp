// AnalysisScreen: every control lookup of 計算 and the 出力 analyses, each call in the order the
// analyses make it.
#include "views/analysis_screen.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"
#include "res/dlg_144_batch_page.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

bool Checked(const Dialog& dialog, int id) {
  // The cast gives null both for a missing control and for one of another type, so either reads as
  // unchecked.
  const auto* check = dynamic_cast<const CheckControl*>(dialog.Find(id));
  return check && check->check() != 0;
}

int ResultListId(AnalysisScreen::ResultList list) {
  return list == AnalysisScreen::ResultList::kCombination ? ids::kCombinationResultList
                                                          : ids::kResultList;
}

}  // namespace

AnalysisScreen::AnalysisScreen(Dialog& main, MainViews& views, const RunFlags& flags)
    : main_(main), views_(views), flags_(flags) {}

// ---------------------------------------------------------------------------------------------
// The commands and the window around a run

void AnalysisScreen::OnCalculateClicked(std::function<void()> handler) {
  main_.On(ids::kCalculateButton, Notification::kClicked, std::move(handler));
}

void AnalysisScreen::OnStopClicked(std::function<void()> handler) {
  main_.On(ids::kStopButton, Notification::kClicked, std::move(handler));
}

void AnalysisScreen::EnablePageTabs(bool enabled) {
  main_.Tab(ids::kMainTab).Enable(enabled);
}

void AnalysisScreen::ShowDrawOnTargetButton(int draw) {
  main_.Button(ids::kTargetDrawButton).SetText(Format("%d", draw));
}

// ---------------------------------------------------------------------------------------------
// Parameters

const AnalysisParams& AnalysisScreen::ReadAnalysisParams() const {
  // Hands on a reference into the session's params. MainViews::OnHistoryLoaded replaces that
  // session, so a caller that needs the values across a load must copy them.
  return views_.ReadParams();
}

bool AnalysisScreen::OrderChanged() const {
  return Checked(main_, ids::kOrderCheck);
}

SequencePatterns AnalysisScreen::CombinationPatterns() const {
  SequencePatterns patterns{};
  const Dialog& page = views_.combination_page().page();
  for (int k = 1; k <= 7; ++k) {
    const ListBoxControl& list = page.List(ids::kSequenceLists[k - 1]);
    // Entry 0 of the patterns stays empty, while the list ids count from 0. Rows 0 and 4 selected
    // in the third list give patterns[3] the bits of positions 1 and 5.
    for (int row : list.SelectedItems()) patterns[k] |= PositionBit(row + 1);
  }
  return patterns;
}

void AnalysisScreen::SwitchRowFiltersOff() {
  main_.Check(ids::kSameRowCheck).SetCheck(0);
  main_.Check(ids::kConsecutiveRowCheck).SetCheck(0);
}

void AnalysisScreen::SwitchDeletionConditionOff() {
  Dialog& page = views_.deletion_page().page();
  // All three radio buttons are written, so the outcome does not depend on which one was checked
  // before. A button the page lacks is passed over.
  for (auto [id, check] :
       {std::pair{deletion_ids::kNoneRadio, 1}, std::pair{deletion_ids::kAndRadio, 0},
        std::pair{deletion_ids::kApplyRadio, 0}}) {
    if (auto* radio = dynamic_cast<CheckControl*>(page.Find(id))) radio->SetCheck(check);
  }
}

// ---------------------------------------------------------------------------------------------
// The 選択 list

PositionMask AnalysisScreen::SelectedPositions() const {
  // The list holds the 43 positions, so the views' reading of it is the mask's.
  return MaskOfPositions(views_.GetPositionSelection());
}

int AnalysisScreen::SelectedPositionCount() const {
  return main_.List(ids::kPositionList).SelCount();
}

void AnalysisScreen::SelectPositionRow(int row, bool selected) {
  ListBoxControl& list = main_.List(ids::kPositionList);
  // The lower bound matters as much as the upper one: SelectAllHitRows shows that row -1 addresses
  // every row at once, so a "no row" value must not reach SetSel.
  if (row >= 0 && row < list.count()) list.SetSel(row, selected);
}

void AnalysisScreen::ShowSelectedPositions(PositionMask positions) {
  ListBoxControl& list = main_.List(ids::kPositionList);
  for (int row = 0; row < list.count(); ++row) {
    // Rows outside the set are deselected in the same pass, so no earlier selection survives. The
    // row test comes first so that PositionBit is asked only for positions the mask can hold. The
    // caret ends on the last row.
    list.SetSel(row, row < kPositionCount && (positions & PositionBit(row + 1)) != 0);
  }
}

// Only reads the list, so neither selection nor caret moves. Paired with RestorePositionList, it
// lets a caller change the selection for a while and then put it back.
AnalysisScreen::PositionListSnapshot AnalysisScreen::SnapshotPositionList() const {
  const ListBoxControl& list = main_.List(ids::kPositionList);
  PositionListSnapshot snapshot;
  snapshot.caret = list.cur_sel();
  snapshot.selected.resize(static_cast<std::size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i) snapshot.selected[i] = list.IsSelected(i);
  return snapshot;
}

void AnalysisScreen::RestorePositionList(const PositionListSnapshot& snapshot) {
  ListBoxControl& list = main_.List(ids::kPositionList);
  // The list may have been refilled since the snapshot, so the shorter length bounds the loop.
  // With 43 rows now and 40 in the snapshot, rows 40..42 keep their present state.
  const int rows = std::min(list.count(), static_cast<int>(snapshot.selected.size()));
  for (int i = 0; i < rows; ++i) list.SetSel(i, snapshot.selected[i] != 0);
  // Must come after the loop, because each SetSel moves the caret and would overwrite a caret
  // restored earlier.
  list.SetCurSel(snapshot.caret);
}

// ---------------------------------------------------------------------------------------------
// The 計算結果 lists

void AnalysisScreen::ClearResultList(ResultList list) {
  main_.List(ResultListId(list)).ResetContent();
}

void AnalysisScreen::AddResultRows(ResultList list, std::vector<std::string> rows) {
  ListBoxControl& control = main_.List(ResultListId(list));
  // Adds to whatever the list already holds, so ClearResultList has to come first when a run wants
  // a fresh list. The rows are taken by value, which lets each string be moved in.
  for (std::string& row : rows) control.AddString(std::move(row));
}

// ---------------------------------------------------------------------------------------------
// The sequence-hit list

void AnalysisScreen::SelectAllHitRows() {
  // Row -1 stands for all rows of a multiple-selection list box, so one call covers the list
  // whatever its length.
  main_.List(ids::kHitList).SetSel(-1, true);
}

int AnalysisScreen::HitRowCount() const {
  return main_.List(ids::kHitList).count();
}

std::optional<std::string> AnalysisScreen::SelectedHitRow(int row) const {
  const ListBoxControl& hits = main_.List(ids::kHitList);
  // Messages are pumped between calls, so the row count and the selection can change during a run
  // and are checked anew each time. An empty result covers both a row that is gone and one that is
  // not selected. The text is returned as a copy and does not depend on the list afterwards.
  if (row < 0 || row >= hits.count() || !hits.IsSelected(row)) return std::nullopt;
  return hits.item(row);
}

// ---------------------------------------------------------------------------------------------
// Progress

void AnalysisScreen::SetBatchProgressText(const std::string& text) {
  Dialog* batch = views_.batch_page();
  // The page is optional in MainViews::AttachPages, so callers may report progress without
  // checking for it.
  if (!batch) return;
  if (auto* edit = dynamic_cast<EditControl*>(batch->Find(batch_ids::kProgressEdit))) {
    edit->SetText(text);
  }
}

void AnalysisScreen::OpenProgress(const std::string& message, int range) {
  ProgressDialog& progress = views_.progress();
  // Set before Create so that the text is already in place when the window opens; the range
  // follows before the first ShowProgress moves the bar.
  progress.SetMessage(message);
  progress.Create();
  progress.bar().SetRange(0, range);
}

void AnalysisScreen::ShowProgress(int position, const std::string& message) {
  ProgressDialog& progress = views_.progress();
  // The position is absolute within the 0..range given to OpenProgress, not a step to add.
  progress.bar().SetPos(position);
  progress.Static(ProgressDialog::kMessageStatic).SetText(message);
}

void AnalysisScreen::CloseProgress() {
  views_.progress().Close();
}

}  // namespace tallyroll
