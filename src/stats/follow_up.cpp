#include "stats/follow_up.h"

#include <algorithm>
#include <climits>

#include "store/draw_table.h"

namespace tallyroll {
namespace {

int Clamp(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

void UpdateWindowFromStart(AnalysisWindow& w, int width) {
  w.width = width;
  w.end = Clamp(static_cast<long long>(w.start) + width);
  w.base = w.end;
  w.target = Clamp(static_cast<long long>(w.end) + 1);
}

void UpdateWindowFromEnd(AnalysisWindow& w, int width) {
  w.width = width;
  w.base = w.end;
  w.target = Clamp(static_cast<long long>(w.end) + 1);
  w.start = Clamp(static_cast<long long>(w.end) - width);
}

int FirstWindowStart(int draws, int width, int target_count) {
  return Clamp(static_cast<long long>(draws) - width - target_count);
}

ValueRow ReadDrawNumbers(const DrawTable& table, int row) {
  ValueRow v{};
  if (row < 1 || row > table.draw_count()) return v;
  for (int i = 1; i <= 7; ++i) v[i] = table.Number(row, i + 2);
  return v;
}

void FollowUpSequences::Compute(const DrawTable& table, const AnalysisWindow& window,
                                const FollowUpOptions& options, CounterTable& window_counters) {
  current_.fill(0);
  reference_.fill(0);
  target_.fill(0);
  for (auto& row : follow_) row.fill(0);
  std::array<bool, 44> frozen{};
  window_counters.ResetRows(1, 7);

  const long long reference_draw = static_cast<long long>(window.base) - options.base_value;
  // Rows beyond 0..N + 1 read as zeros and count nothing; only their share of the window's
  // group list is skipped, which no reader looks at.
  const int n = table.draw_count();
  const long long first = std::max<long long>(window.start, 0);
  const long long last = std::min<long long>(window.end, static_cast<long long>(n) + 1);

  auto process = [&](int r) {
    const ValueRow predecessor = ReadDrawNumbers(table, r - 1);
    std::array<bool, 8> skip{};
    for (int i = 1; i <= 7; ++i) {
      const int a = predecessor[i];
      if (a <= 0 || a > 43) {
        skip[i] = true;
        continue;
      }
      if (!options.order_changed) continue;
      if (frozen[a]) {
        skip[i] = true;
        continue;
      }
      bool complete = true;
      for (int b = 1; b <= 43 && complete; ++b) complete = follow_[a][b] != 0;
      if (complete) {
        frozen[a] = true;
        skip[i] = true;
      }
    }
    current_ = ReadDrawNumbers(table, r);
    if (r == reference_draw) reference_ = current_;
    for (int i = 1; i <= 7; ++i) {
      if (skip[i]) continue;
      auto& row = follow_[predecessor[i]];
      for (int j = 1; j <= 7; ++j) {
        const int b = current_[j];
        if (b > 0 && b <= 43) ++row[b];
      }
    }
    window_counters.AddGroup(current_, 1, 6);
  };

  if (options.order_changed) {
    for (long long r = last; r >= first; --r) process(static_cast<int>(r));
  } else {
    for (long long r = first; r <= last; ++r) process(static_cast<int>(r));
  }

  target_ = ReadDrawNumbers(table, window.target);

  const CombinationCounter* singles = window_counters.counter(1);
  for (int k = 1; k <= 7; ++k) {
    Sequence& seq = sequences_[k];
    seq[0] = SequenceCandidate{};
    const int ref = reference_[k];
    for (int i = 1; i <= 43; ++i) {
      int c = singles ? singles->LookUp1(i) : 0;
      if (c == 0) c = 1;
      const int f = ref > 0 && ref <= 43 ? follow_[ref][i] : 0;
      seq[i] = SequenceCandidate{static_cast<int>(static_cast<long long>(f) * 10000 / c), f, i};
    }
    std::sort(seq.begin(), seq.end(), [](const SequenceCandidate& a, const SequenceCandidate& b) {
      return a.follow != b.follow ? a.follow < b.follow : a.number < b.number;
    });
  }

  for (int k = 1; k <= 7; ++k) {
    ValueRow hits{};
    int used = 0;
    for (int p = 1; p <= 43 && used < 8; ++p) {
      const int number = sequences_[k][p].number;
      if (number == 0) continue;
      if (std::find(target_.begin() + 1, target_.end(), number) != target_.end()) {
        hits[used++] = p;
      }
    }
    std::sort(hits.begin(), hits.end());
    hit_ranks_[k] = hits;
  }
}

}  // namespace tallyroll
