// The controls of the main dialog and its pages that 計算 and the 出力 analyses read when a
// command starts and write while and after it runs. The analyses reach those controls only
// through here; each function makes the control calls a user's run makes, in that order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "session/analysis_params.h"

namespace tallyroll {

class Dialog;
class MainViews;
struct RunFlags;

class AnalysisScreen {
 public:
  // `views` gives the parameter edits, the pages and the progress window; `flags` the
  // exclude-origin flag of the parameters.
  AnalysisScreen(Dialog& main, MainViews& views, const RunFlags& flags);
  AnalysisScreen(const AnalysisScreen&) = delete;
  AnalysisScreen& operator=(const AnalysisScreen&) = delete;

  // --- The commands and the window around a run: 計算 (1020), 計算中止 (1033), the page tabs
  // (1067) and button 1000.
  void OnCalculateClicked(std::function<void()> handler);
  void OnStopClicked(std::function<void()> handler);
  void EnablePageTabs(bool enabled);
  void ShowDrawOnTargetButton(int draw);

  // --- Parameters: the edits, check boxes, 選択 list and 削除数字 page of a run, read into
  // the session's params by MainViews::ReadParams.
  const AnalysisParams& ReadAnalysisParams() const;
  bool OrderChanged() const;  // 順番変更
  // Per sequence 1..7, the rows selected in its pattern list on the 組合せ予想 page.
  SequencePatterns CombinationPatterns() const;
  // 同一行当選数字のみ表示 and 連続行当選数字のみ表示 unchecked, in that order.
  void SwitchRowFiltersOff();
  // Switches the 削除数字 condition off: checks なし.
  void SwitchDeletionConditionOff();

  // --- The 選択 list: rows 0..42 are positions 1..43. Setting raises no notification; every
  // SetSel moves the caret to its row, so the order of the calls is what a user sees.
  PositionMask SelectedPositions() const;
  int SelectedPositionCount() const;
  void SelectPositionRow(int row, bool selected);  // rows the list lacks are left alone
  // Every row from the first, selected exactly when its position is in `positions` (one pass,
  // unlike MainViews::SetPositionSelection, which clears first and leaves another caret).
  void ShowSelectedPositions(PositionMask positions);
  struct PositionListSnapshot {
    std::vector<char> selected;
    int caret = -1;
  };
  PositionListSnapshot SnapshotPositionList() const;
  // Every row back as it was, then the caret.
  void RestorePositionList(const PositionListSnapshot& snapshot);

  // --- The 計算結果 lists: the main one (1038) and the 組合せ予想 page's (1042).
  enum class ResultList { kMain, kCombination };
  void ClearResultList(ResultList list);
  void AddResultRows(ResultList list, std::vector<std::string> rows);

  // --- The sequence-hit list 1029, read row by row while a run pumps messages.
  void SelectAllHitRows();
  int HitRowCount() const;
  // The text of the row when it exists and is selected.
  std::optional<std::string> SelectedHitRow(int row) const;

  // --- Progress: the " 予 想 " page's progress line (nothing without that page) and the
  // progress window, opened with a message and a bar of 0..range, moved on, closed.
  void SetBatchProgressText(const std::string& text);
  void OpenProgress(const std::string& message, int range);
  void ShowProgress(int position, const std::string& message);
  void CloseProgress();

 private:
  Dialog& main_;
  MainViews& views_;
  const RunFlags& flags_;
};

}  // namespace tallyroll
