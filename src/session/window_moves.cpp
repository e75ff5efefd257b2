/*
 * Each command sets one edge of the window and lets the matching update function work out the
 * rest: first, previous and next set the start, last and target set the end. The two single steps
 * test their limits before changing anything.
 */
#include "session/window_moves.h"

#include <algorithm>
#include <climits>

namespace tallyroll {
namespace {

// Sums are formed in 64 bits and brought back here, so extreme inputs stop at the int limits
// instead of overflowing.
int Clamp(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

void MoveToFirst(AnalysisWindow& window, int draws, int range, int count) {
  window.target_count = count;
  window.start = FirstWindowStart(draws, range, count);
  UpdateWindowFromStart(window, range);
}

bool MoveToPrevious(AnalysisWindow& window, int draws, int range, int count) {
  const long long w = range;
  // With 1000 draws, range 20 and count 100 this is 880: a start of 881 can still step back once,
  // 880 cannot.
  const long long first = static_cast<long long>(draws) - w - count;
  // The window never moves below its first position.
  if (window.start <= first || window.start + w > draws) return false;
  --window.start;
  UpdateWindowFromStart(window, range);
  return true;
}

bool MoveToNext(AnalysisWindow& window, int draws, int range) {
  const int next = Clamp(static_cast<long long>(window.start) + 1);
  // The width of the last update counts here, not the edit's.
  if (static_cast<long long>(draws) < static_cast<long long>(window.width) + next) return false;
  window.start = next;
  UpdateWindowFromStart(window, range);
  return true;
}

void MoveToLast(AnalysisWindow& window, int draws, int range) {
  window.end = draws;
  UpdateWindowFromEnd(window, range);
}

void MoveToTarget(AnalysisWindow& window, int target_draw, int range) {
  window.end = Clamp(static_cast<long long>(target_draw) - 1);
  UpdateWindowFromEnd(window, range);
}

}  // namespace tallyroll
