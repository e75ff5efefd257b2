// The rules of the navigation commands on the analysis window, shared by the main dialog's
// buttons and AnalysisSession: where each command moves the window and where it refuses to.
// `draws` is N, `range` the value of 個数計算範囲, `count` that of 対象の抽選回数.
#pragma once

#include "stats/follow_up.h"

namespace tallyroll {

// "<<": the first window start N - W - C (count kept as the window's target count).
void MoveToFirst(AnalysisWindow& window, int draws, int range, int count);
// "<--": one draw back; false, nothing changed, at the first position or past the newest.
bool MoveToPrevious(AnalysisWindow& window, int draws, int range, int count);
// "++>": one draw on; false, nothing changed, when the window of the last width would pass N.
bool MoveToNext(AnalysisWindow& window, int draws, int range);
// ">>": the window ending at the newest draw.
void MoveToLast(AnalysisWindow& window, int draws, int range);
// The window ending just before `target_draw`.
void MoveToTarget(AnalysisWindow& window, int target_draw, int range);

}  // namespace tallyroll
