// The parameters of every computation on the history, as one value: what the main dialog's
// edits, check boxes, 選択 list and 削除数字 page hold when a command starts.
#pragma once

#include <string>

#include "scoring/position_signature.h"
#include "scoring/step_table.h"

namespace tallyroll {

struct MainSettings;
struct DeletionSettings;

struct AnalysisParams {
  int count = 0;                 // 対象の抽選回数 C: the steps of a run
  int range = 0;                 // 個数計算範囲 W: the window width
  int base = 0;                  // 数列の基準値 B
  bool order = false;            // 順番変更: newest draws first
  PositionMask positions = 0;    // the 選択 list
  DeletionRule deletion;         // struck-out numbers, their condition and rank flags
  bool same_row_filter = false;  // 同じ行の数字を削除
  bool consecutive_row_filter = false;
  bool exclude_origin = false;  // the past-winning analysis leaves out each pattern's own win
  int run_length = 6;           // positions per run of the consecutive-number analysis
  SequencePatterns patterns{};  // the 組合せ予想 page: per sequence 1..7 its chosen rows

  bool operator==(const AnalysisParams&) const = default;
  // What the step table of a run is built from.
  StepParams Steps() const;
};

// The parameters the main dialog starts with from its settings on a history of `draw_count`
// draws: a count stored as "-1" becomes 340 + `start_second` % 10, a range stored as "-1" the
// largest that fits (N - C - 1); a plain number is kept within its spin button's range (count
// 1..N-1, base 0..N, range 1..N), any other text counts up to its leading integer.
AnalysisParams ParamsFromSettings(const MainSettings& main, const DeletionSettings& deletion,
                                  int draw_count, int start_second);
AnalysisParams LoadAnalysisParams(const std::string& ini_path, int draw_count, int start_second);

// The deletion rule of the 削除数字 page's settings.
DeletionRule DeletionRuleOf(const DeletionSettings& deletion);

}  // namespace tallyroll
