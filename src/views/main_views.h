// The main dialog's views around the analysis window: the draw list and the navigation
// commands, the parameter spins and edits, the sequences display with its filters and toggle,
// the prize panels, the combination listings and the sequence-hit analysis. They present an
// AnalysisSession, which holds the window, the counters, the follow-up sequences and the hit
// list; the views keep only what belongs to the screen (saved selections, the progress window,
// the busy state) and register their handlers on the main dialog's public message map.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "session/analysis_session.h"
#include "views/page_interfaces.h"
#include "views/progress_dialog.h"
#include "views/run_flags.h"

namespace tallyroll {

class MainViews {
 public:
  MainViews(Dialog& main, RunFlags& flags);
  ~MainViews();
  MainViews(const MainViews&) = delete;
  MainViews& operator=(const MainViews&) = delete;

  // The pages are created by the owner of the main dialog; `batch` is the " 予 想 " page.
  // They become the four tabs of control 1067 (" 数 列 ", 組合せ予想, " 予 想 ", 削除数字),
  // hosted there in that order, with the sequence page shown.
  void AttachPages(SequencePage& sequence, CombinationPage& combination, DeletionPage& deletion,
                   Dialog* batch);
  // Registers every handler of the views on the main dialog (the pages register their own).
  void Bind();
  // False while a refresh or an analysis of the views is running: user commands that arrive
  // through a pumped message then do nothing, so that nothing is rebuilt under a running loop.
  bool idle() const { return depth_ == 0; }

  // --- Load -------------------------------------------------------------------------------
  // Fills the 43 rows of the 選択 list and selects those whose state is not 0.
  void FillPositionList(std::span<const int> position_states);
  // After every load of the draw table: a new session on a copy of it, the draw rows of list
  // 1028, the history counters and their listings, the window ending at the newest draw, and
  // the spin ranges 1..N-1, 0..N, 1..N.
  void OnHistoryLoaded(const DrawTable& table);
  // The end of the start-up load: button 1000 on N + 1 and the newest window shown.
  void ShowNewestDraw();
  // Shows and hides the controls that follow the visible page and the caption "%d選択".
  void UpdateDependentControls();

  // --- State --------------------------------------------------------------------------------
  Dialog& main() const { return main_; }
  RunFlags& flags() const { return flags_; }
  // The window, counters, follow-up sequences and hits the views show.
  AnalysisSession& session() { return *session_; }
  const AnalysisSession& session() const { return *session_; }
  const DrawTable& table() const { return session_->table(); }
  int draw_count() const { return session_->draw_count(); }
  // D, the number of deleted numbers of the last sequences refresh.
  int deleted_count() const { return deleted_count_; }
  // The progress window of the start-up load and of the sequence-hit analysis.
  ProgressDialog& progress() { return *progress_; }

  SequencePage& sequence_page() const { return *sequence_; }
  CombinationPage& combination_page() const { return *combination_; }
  DeletionPage& deletion_page() const { return *deletion_; }
  Dialog* batch_page() const { return batch_; }
  bool SequencePageVisible() const;
  bool CombinationPageVisible() const;

  // The 選択 list: positions 1..43 ascending. Setting raises no notification.
  std::vector<int> GetPositionSelection() const;
  void SetPositionSelection(std::span<const int> positions);

  // --- Parameters -----------------------------------------------------------------------------
  // Integer values of the parameter edits.
  int TargetCountValue() const;  // 1062
  int BaseValue() const;         // 1064
  int RangeValue() const;        // 1066
  // Reads the main dialog's parameter controls into session().params() as a command starts:
  // count, range and base as the edits' integer values (out of range or not), 順番変更, the
  // 選択 list, the two row filters, exclude-origin and the 削除数字 page's rule.
  const AnalysisParams& ReadParams();
  void UpdateWindowFromStart();  // re-reads 1066
  // What the checks of the parameter edits last rewrote ("入力値を直しました: ..."), empty when
  // the last check kept what was typed; the window shows it in its status bar.
  const std::string& edit_notice() const { return edit_notice_; }
  int FirstWindowStart();  // N - W - C from the edits; keeps C as the window's target count

  // --- Navigation -----------------------------------------------------------------------------
  void First();
  void Previous();
  void Next();
  void Last();
  // Shows the window ending before the draw on button 1000; with `asking`, lets the user
  // choose the draw first.
  void Jump(bool asking);
  void ClearSavedSelections();

  // --- Sequences display ----------------------------------------------------------------------
  void RefreshSequences();
  // Lets the visible page score the selection; with flag 1 and an existing target draw the
  // result goes to `out`. Returns the amount in yen.
  double SelectionRefresh(int flag, Evaluation* out = nullptr, SequenceWinCount* win = nullptr);
  void SameRowFilter(int deleted);
  void ConsecutiveRowFilter(int deleted);
  void Toggle();

  // --- Sequence-hit analysis ----------------------------------------------------------------
  // Button 数列分析: busy state, hit listing, selection refresh, the view shown again.
  void RunSequenceAnalysisCommand();
  // The analysis, the listings of HitRankCounters and the rows of list 1029.
  void RunHitListing();
  // Menu 出現回数.
  void AppearanceCount();
  // The batch page's search for the target count.
  void RunTargetCountSearch();

  // --- Busy state -----------------------------------------------------------------------------
  // Disables the pages (except 組合せ予想) and the inputs, enables 計算中止; Leave undoes it.
  // Calls nest: a run started inside another (数列分析 within an analysis or the batch) leaves
  // the outer run busy and stoppable.
  void EnterBusyState();
  void LeaveBusyState();

  // --- Page switching -------------------------------------------------------------------------
  // Shows the page of tab index 0..3 (sequence, 組合せ予想, 予想, 削除数字), hides the others.
  void ShowPage(int tab_index);

 private:
  class Scope;
  // Runs a check of the parameter edits and notes in edit_notice() what it rewrote.
  void CheckEdits(void (MainViews::*check)());
  // The session's sequence-hit analysis with the progress window, button 1000 on each
  // window's target and 計算中止 honoured while hits_stoppable_.
  void RunHitAnalysis();
  // The sequence lists and summaries of the follow-up sequences the session holds.
  void ShowSequences();
  void RefreshAfterMove(int own_button, bool clear_saved);
  void FillDrawList();
  void OnSpin(Event& event);
  void OnCountKillFocus();
  void OnBaseKillFocus();
  void OnRangeKillFocus();
  void CheckWidth();
  void OnOptionClicked(int id);
  void OnPositionSelChange();
  void OnClearPositions();
  void OnHitListingDoubleClick(int id);
  void OnHistoryListingDoubleClick(int id);
  void OnMarkButton(int id);
  void RewriteHitRows();
  void UpdatePositionCaption();
  ListBoxControl& SequenceList(int k) const;  // k = 1..7 on the sequence page

  Dialog& main_;
  RunFlags& flags_;
  std::unique_ptr<AnalysisSession> session_;
  SequencePage* sequence_ = nullptr;
  CombinationPage* combination_ = nullptr;
  DeletionPage* deletion_ = nullptr;
  Dialog* batch_ = nullptr;

  int deleted_count_ = 0;
  std::string edit_notice_;
  std::array<std::array<char, 43>, 7> saved_selections_{};
  std::unique_ptr<ProgressDialog> progress_;
  int depth_ = 0;                // > 0 while a refresh or analysis of the views runs
  int busy_depth_ = 0;           // nesting of EnterBusyState
  bool hits_stoppable_ = false;  // 計算中止 ends the running sequence-hit analysis
};

// Marks a refresh or analysis of the views as running for as long as it lives.
class MainViews::Scope {
 public:
  explicit Scope(MainViews& views) : views_(views) { ++views_.depth_; }
  ~Scope() { --views_.depth_; }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  MainViews& views_;
};

}  // namespace tallyroll
