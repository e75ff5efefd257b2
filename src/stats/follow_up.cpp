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

namespace {

// The rows a window counts: draws first..last, those beyond 0..N + 1 left out (they read as
// zeros and count nothing).
long long FirstCounted(const AnalysisWindow& w) {
  return std::max<long long>(w.start, 0);
}
long long LastCounted(const AnalysisWindow& w, int n) {
  return std::min<long long>(w.end, static_cast<long long>(n) + 1);
}

bool IsNumber(int v) {
  return v > 0 && v <= 43;
}

// The 44 candidates of a sequence and four that never rank: the compares go eight to a vector.
constexpr int kPaddedCandidates = 48;

// For every key, how many keys lie below it (the keys are distinct; the padding is INT_MAX).
[[gnu::target_clones("avx2", "default")]] std::array<int, kPaddedCandidates> RanksOfKeys(
    const std::array<int, kPaddedCandidates>& keys) {
  std::array<int, kPaddedCandidates> ranks{};
  for (int i = 0; i < kPaddedCandidates; ++i) {
    const int key = keys[i];
    for (int j = 0; j < kPaddedCandidates; ++j) ranks[j] += key < keys[j];
  }
  return ranks;
}

}  // namespace

void FollowUpSequences::CountPair(const DrawTable& table, int r, int delta) {
  const ValueRow predecessor = ReadDrawNumbers(table, r - 1);
  const ValueRow current = ReadDrawNumbers(table, r);
  for (int j = 1; j <= 7; ++j) {
    if (IsNumber(current[j])) singles_[current[j]] += delta;
  }
  for (int i = 1; i <= 7; ++i) {
    if (!IsNumber(predecessor[i])) continue;
    auto& row = follow_[predecessor[i]];
    for (int j = 1; j <= 7; ++j) {
      if (IsNumber(current[j])) row[current[j]] += delta;
    }
  }
}

void FollowUpSequences::Compute(const DrawTable& table, const AnalysisWindow& window,
                                const FollowUpOptions& options, CounterTable& window_counters) {
  for (auto& row : follow_) row.fill(0);
  singles_.fill(0);
  std::array<bool, 44> frozen{};
  window_counters.ResetRows(1, 1);

  const int n = table.draw_count();
  const long long first = FirstCounted(window);
  const long long last = LastCounted(window, n);

  auto process = [&](int r) {
    const ValueRow predecessor = ReadDrawNumbers(table, r - 1);
    std::array<bool, 8> skip{};
    for (int i = 1; i <= 7; ++i) {
      const int a = predecessor[i];
      if (!IsNumber(a)) {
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
    const ValueRow current = ReadDrawNumbers(table, r);
    for (int i = 1; i <= 7; ++i) {
      if (skip[i]) continue;
      auto& row = follow_[predecessor[i]];
      for (int j = 1; j <= 7; ++j) {
        if (IsNumber(current[j])) ++row[current[j]];
      }
    }
    for (int j = 1; j <= 7; ++j) {
      if (IsNumber(current[j])) ++singles_[current[j]];
    }
    window_counters.AddGroup(current, 1, 1);
  };

  if (options.order_changed) {
    for (long long r = last; r >= first; --r) process(static_cast<int>(r));
  } else {
    for (long long r = first; r <= last; ++r) process(static_cast<int>(r));
  }
  slidable_ = !options.order_changed;
  counted_ = window;
  counted_options_ = options;
  Finish(table, window, options);
}

void FollowUpSequences::Slide(const DrawTable& table, const AnalysisWindow& window,
                              const FollowUpOptions& options) {
  const bool next_window = static_cast<long long>(window.start) == counted_.start + 1LL &&
                           static_cast<long long>(window.end) == counted_.end + 1LL;
  if (!slidable_ || options.order_changed || !next_window ||
      options.base_value != counted_options_.base_value) {
    CounterTable scratch;
    scratch.Build(table.draw_count());
    Compute(table, window, options, scratch);
    return;
  }
  const int n = table.draw_count();
  // Rows outside the counted range count nothing either way, so the pair of the old first
  // row goes and the pair of the new last row comes.
  if (counted_.start >= FirstCounted(counted_) && counted_.start <= LastCounted(counted_, n)) {
    CountPair(table, counted_.start, -1);
  }
  if (window.end >= FirstCounted(window) && window.end <= LastCounted(window, n)) {
    CountPair(table, window.end, +1);
  }
  counted_ = window;
  Finish(table, window, options);
}

void FollowUpSequences::Finish(const DrawTable& table, const AnalysisWindow& window,
                               const FollowUpOptions& options) {
  const int n = table.draw_count();
  const long long first = FirstCounted(window);
  const long long last = LastCounted(window, n);
  // The reference draw counts only while it lies in the window; the current draw is the last
  // one counted (the first one with 順番変更, which counts newest first).
  const long long reference_draw = static_cast<long long>(window.base) - options.base_value;
  reference_.fill(0);
  if (reference_draw >= first && reference_draw <= last) {
    reference_ = ReadDrawNumbers(table, static_cast<int>(reference_draw));
  }
  current_.fill(0);
  if (first <= last) {
    current_ = ReadDrawNumbers(table, static_cast<int>(options.order_changed ? first : last));
  }
  target_ = ReadDrawNumbers(table, window.target);

  std::array<bool, 64> in_target{};
  for (int i = 1; i <= 7; ++i) {
    if (target_[i] >= 0 && target_[i] < 64) in_target[target_[i]] = true;
  }
  in_target[0] = false;
  for (int k = 1; k <= 7; ++k) {
    Sequence& seq = sequences_[k];
    const int ref = reference_[k];
    // Rank order is follow count, then number: one integer key per candidate (candidate 0,
    // number 0 with no follow count, stays first), and each candidate's rank is the number of
    // keys below its own.
    std::array<int, kPaddedCandidates> keys;
    keys.fill(INT_MAX);
    keys[0] = 0;
    for (int i = 1; i <= 43; ++i) keys[i] = (IsNumber(ref) ? follow_[ref][i] : 0) * 64 + i;
    const std::array<int, kPaddedCandidates> ranks = RanksOfKeys(keys);
    for (int i = 0; i <= 43; ++i) {
      const int f = keys[i] >> 6;
      const int c = singles_[i] == 0 ? 1 : singles_[i];
      seq[ranks[i]] =
          i == 0 ? SequenceCandidate{}
                 : SequenceCandidate{static_cast<int>(static_cast<long long>(f) * 10000 / c), f, i};
    }
  }

  for (int k = 1; k <= 7; ++k) {
    ValueRow hits{};
    int used = 0;
    for (int p = 1; p <= 43 && used < 8; ++p) {
      if (in_target[sequences_[k][p].number]) hits[used++] = p;
    }
    std::sort(hits.begin(), hits.end());
    hit_ranks_[k] = hits;
  }
}

}  // namespace tallyroll
