/*
 * Runs the main dialog around one AnalysisSession: it hangs the pages on the tab, fills the lists
 * when a history is loaded, shows the controls that belong to the visible page and locks input
 * during a run. AttachPages stores the page pointers that the paging and busy code work on.
 * OnHistoryLoaded replaces the session as a whole, so references into the old one end there. The
 * busy state is counted, so nested runs release the controls only when the outermost one ends.
 */
#include "views/main_views.h"

#include <algorithm>

#include "platform/pump.h"
#include "platform/text.h"
#include "session/history_lists.h"
#include "store/draw_table.h"
#include "views/combination_listings.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

// Inputs the busy state disables; 計算中止 is enabled instead.
constexpr int kBusyControls[] = {ids::kPositionList,
                                 ids::kCalculateButton,
                                 ids::kHitSummaryList,
                                 ids::kSequencePrizeList,
                                 ids::kCombinationPrizeList,
                                 ids::kResultList,
                                 ids::kPickedList,
                                 ids::kSequenceAnalysisButton,
                                 ids::kFirstButton,
                                 ids::kPreviousButton,
                                 ids::kTargetDrawButton,
                                 ids::kNextButton,
                                 ids::kLastButton,
                                 ids::kConsecutiveRowCheck,
                                 ids::kSameRowCheck,
                                 ids::kOrderCheck,
                                 ids::kBaseEdit,
                                 ids::kCountEdit,
                                 ids::kCountSpin,
                                 ids::kBaseSpin,
                                 ids::kRangeEdit,
                                 ids::kRangeSpin,
                                 ids::kShowAgainButton,
                                 ids::kWinningOnlyCheck};

}  // namespace

// Starts with a session over an empty table, so session_ can be used before the first history is
// loaded.
MainViews::MainViews(Dialog& main, RunFlags& flags)
    : main_(main),
      flags_(flags),
      session_(std::make_unique<AnalysisSession>(DrawTable(), AnalysisParams())),
      progress_(std::make_unique<ProgressDialog>(main.prompter())) {}

MainViews::~MainViews() = default;

// Keeps only the addresses of the pages, so they must outlive their use here. `batch` may be null;
// the other three are required.
void MainViews::AttachPages(SequencePage& sequence, CombinationPage& combination,
                            DeletionPage& deletion, Dialog* batch) {
  sequence_ = &sequence;
  combination_ = &combination;
  deletion_ = &deletion;
  batch_ = batch;
  TabControl& tab = main_.Tab(ids::kMainTab);
  tab.DeleteAllItems();
  const char* const captions[4] = {" 数 列 ", "組合せ予想", " 予 想 ", "削除数字"};
  Dialog* const pages[4] = {&sequence.page(), &combination.page(), batch, &deletion.page()};
  for (int i = 0; i < 4; ++i) {
    // The tab is inserted even when its page is missing, so the indices stay those ShowPage uses:
    // 削除数字 is tab 3 with or without the batch page.
    tab.InsertItem(i, captions[i]);
    if (!pages[i]) continue;
    main_.AddChild(pages[i], ids::kMainTab);
    pages[i]->ShowWindow(i == 0);
  }
  tab.SetCurSel(0);
}

bool MainViews::SequencePageVisible() const {
  return sequence_ && sequence_->page().shown();
}

bool MainViews::CombinationPageVisible() const {
  return combination_ && combination_->page().shown();
}

// k runs from 1 to 7. Unlike the visibility checks above, this has no null test, so AttachPages
// must have run.
ListBoxControl& MainViews::SequenceList(int k) const {
  return sequence_->page().List(ids::kSequenceLists[k - 1]);
}

// ---------------------------------------------------------------------------------------------
// Load

void MainViews::FillPositionList(std::span<const int> position_states) {
  ListBoxControl& list = main_.List(ids::kPositionList);
  std::vector<std::string> rows;
  for (int i = 1; i <= 43; ++i) rows.push_back(Format("%2d", i));
  list.SetItems(std::move(rows));
  // The rows must exist before they can be selected, so this follows SetItems. States {0, 1}
  // select only row 1, which is position 2; rows beyond the span stay unselected.
  for (std::size_t i = 0; i < position_states.size() && i < 43; ++i) {
    if (position_states[i] != 0) list.SetSel(static_cast<int>(i), true);
  }
}

void MainViews::FillDrawList() {
  const DrawTable& t = session_->table();
  // The window repaints while a long history is read: a message a draw keeps it responsive.
  std::function<void()> tick;
  if (t.column_count() > 0) tick = PumpOneMessage;
  // Fills the session's HistoryCounters as well as reading the draws, which is why OnHistoryLoaded
  // calls this before it merges and lists them.
  CountHistory(t, session_->counters().HistoryCounters, tick);
  main_.List(ids::kDrawList).SetItems(DrawListRows(t));
}

void MainViews::OnHistoryLoaded(const DrawTable& table) {
  Scope scope(*this);
  const int n = table.draw_count();
  main_.List(ids::kDrawList).ResetContent();
  // The new session ends its window at the newest draw; the count last read stays with it.
  const AnalysisParams params = ReadParams();
  // Copied out, like the parameters above, because the next statement destroys the session it
  // comes from.
  const int target_count = session_->window().target_count;
  // Frees the old session before the new one is built, so both are not held at once. `table` must
  // therefore not refer to the old session's own table.
  session_.reset();
  session_ = std::make_unique<AnalysisSession>(table, params);
  session_->window().target_count = target_count;
  FillDrawList();
  CounterTable& history = session_->counters().HistoryCounters;
  // Runs between the counting in FillDrawList and the listings, which read the merged table.
  history.MergeRows(4, 6, PumpOneMessage);
  ProduceListings(
      main_, {ids::kHistorySingles, ids::kHistoryPairs, ids::kHistoryTriples, ids::kHistoryOthers},
      history);
  // With 100 draws the count goes up to 99, while the base may be 0..100 and the range 1..100.
  main_.Spin(ids::kCountSpin).SetRange(1, n - 1);
  main_.Spin(ids::kBaseSpin).SetRange(0, n);
  main_.Spin(ids::kRangeSpin).SetRange(1, n);
}

void MainViews::ShowNewestDraw() {
  // One past the last stored draw: with 100 draws loaded the button reads 101.
  main_.Button(ids::kTargetDrawButton).SetText(Format("%d", draw_count() + 1));
  Jump(false);
}

void MainViews::UpdatePositionCaption() {
  main_.Static(ids::kPositionCaption)
      .SetText(Format("%d選択", main_.List(ids::kPositionList).SelCount()));
}

void MainViews::UpdateDependentControls() {
  // Visibility is read from the pages themselves, so a page switch has to be finished before this
  // is called. The two groups below are opposites: the combination page brings its own result,
  // picked and prize lists, and the other pages use the main ones.
  const bool combination = CombinationPageVisible();
  for (int id : {ids::kMarkNoneButton, ids::kMarkAllButton, ids::kMarkInvertButton,
                 ids::kMarkMinimumButton, ids::kMarkMaximumButton, ids::kMarkOddButton,
                 ids::kCombinationResultList, ids::kCombinationPickedCaption,
                 ids::kCombinationPickedList, ids::kCombinationPrizeList, ids::kMarksCaption}) {
    if (Control* c = main_.Find(id)) c->Show(combination);
  }
  for (int id :
       {ids::kResultList, ids::kPickedCaption, ids::kPickedList, ids::kSequencePrizeList}) {
    if (Control* c = main_.Find(id)) c->Show(!combination);
  }
  if (Control* arrow = main_.Find(ids::kArrowCheck)) arrow->Show(SequencePageVisible());
  UpdatePositionCaption();
}

void MainViews::ShowPage(int tab_index) {
  TabControl& tab = main_.Tab(ids::kMainTab);
  if (tab.cur_sel() != tab_index) tab.SetCurSel(tab_index);
  Dialog* pages[4] = {sequence_ ? &sequence_->page() : nullptr,
                      combination_ ? &combination_->page() : nullptr, batch_,
                      deletion_ ? &deletion_->page() : nullptr};
  // Every page is hidden before one is shown, so two never overlap. An index out of range or a tab
  // without a page leaves none visible.
  for (Dialog* page : pages) {
    if (page) page->ShowWindow(false);
  }
  if (tab_index >= 0 && tab_index < 4 && pages[tab_index]) pages[tab_index]->ShowWindow(true);
  UpdateDependentControls();
}

// ---------------------------------------------------------------------------------------------
// Position selection

std::vector<int> MainViews::GetPositionSelection() const {
  std::vector<int> out;
  const ListBoxControl& list = main_.List(ids::kPositionList);
  for (int i = 0; i < list.count(); ++i) {
    if (list.IsSelected(i)) out.push_back(i + 1);
  }
  return out;
}

void MainViews::SetPositionSelection(std::span<const int> positions) {
  ListBoxControl& list = main_.List(ids::kPositionList);
  // Clears before selecting, so the result is exactly the given positions, with those outside
  // 1..43 ignored and repeats harmless. The caret follows the last SetSel: {5, 2} leaves it on row
  // 1.
  for (int i = 0; i < 43 && i < list.count(); ++i) list.SetSel(i, false);
  for (int p : positions) {
    if (p >= 1 && p <= 43 && p - 1 < list.count()) list.SetSel(p - 1, true);
  }
}

// ---------------------------------------------------------------------------------------------
// Busy state

void MainViews::EnterBusyState() {
  // Only the outermost call, at depth 0, goes on to disable anything; nested ones just raise the
  // depth.
  if (busy_depth_++ > 0) return;
  for (Dialog* page : {sequence_ ? &sequence_->page() : nullptr,
                       deletion_ ? &deletion_->page() : nullptr, batch_}) {
    if (page) page->EnableWindow(false);
  }
  for (int id : kBusyControls) {
    if (Control* c = main_.Find(id)) c->Enable(false);
  }
  if (Control* stop = main_.Find(ids::kStopButton)) stop->Enable(true);
}

void MainViews::LeaveBusyState() {
  // The first test keeps an unmatched call from taking the depth below 0. From depth 2 this drops
  // to 1 and returns; from 1 it reaches 0 and releases the controls.
  if (busy_depth_ == 0 || --busy_depth_ > 0) return;
  for (Dialog* page : {sequence_ ? &sequence_->page() : nullptr,
                       deletion_ ? &deletion_->page() : nullptr, batch_}) {
    if (page) page->EnableWindow(true);
  }
  // Enables these whatever their state before the run, so a control meant to stay disabled must be
  // disabled again afterwards.
  for (int id : kBusyControls) {
    if (Control* c = main_.Find(id)) c->Enable(true);
  }
  if (Control* stop = main_.Find(ids::kStopButton)) stop->Enable(false);
}

}  // namespace tallyroll
