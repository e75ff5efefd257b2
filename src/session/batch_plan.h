// What the automatic mode of the " 予 想 " page runs: which of its three analyses, the gap each
// of the first two picks its best report row at, and whether the past-winning run takes every
// hit of the sequence-hit analysis. The page reads it from its controls; the settings file keeps
// it in section "command" under the keys below.
#pragma once

namespace tallyroll {

struct BatchPlan {
  bool past_winning = true;    // 過去当選分析
  bool best_selection = true;  // 最良選択分析
  bool best_deletion = true;   // 最良数字削除分析
  int past_winning_gap = 1;    // the 現在値 the past-winning report's best row is sought at
  int best_selection_gap = 1;  // the same for the best-selection report
  bool select_all = true;      // the past-winning run scores every hit pattern

  bool operator==(const BatchPlan&) const = default;
};

// The page's keys in the settings file.
inline constexpr const char kBatchSection[] = "command";
inline constexpr const char kBatchModeKey[] = "calcmode";  // 0 automatic, else manual
inline constexpr const char kPastWinningKey[] = "calc1";
inline constexpr const char kBestSelectionKey[] = "calc2";
inline constexpr const char kBestDeletionKey[] = "calc3";
inline constexpr const char kMailKey[] = "mail1";
inline constexpr const char kMailEachKey[] = "mail2";
inline constexpr const char kSortKey[] = "mail3";
inline constexpr const char kPastWinningGapKey[] = "edit1";
inline constexpr const char kBestSelectionGapKey[] = "edit2";

}  // namespace tallyroll
