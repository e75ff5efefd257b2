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
  oldest_counted_.fill(0);
  ordered_ready_ = false;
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
      oldest_counted_[predecessor[i]] = r;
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
  slidable_ = true;
  counted_ = window;
  counted_options_ = options;
  Finish(table, window, options);
}

void FollowUpSequences::Slide(const DrawTable& table, const AnalysisWindow& window,
                              const FollowUpOptions& options) {
  const bool next_window = static_cast<long long>(window.start) == counted_.start + 1LL &&
                           static_cast<long long>(window.end) == counted_.end + 1LL;
  if (!slidable_ || options.order_changed != counted_options_.order_changed || !next_window ||
      options.base_value != counted_options_.base_value ||
      (options.order_changed && !ordered_ready_ && !PrepareOrderedSlide(table))) {
    CounterTable scratch;
    scratch.Build(table.draw_count());
    Compute(table, window, options, scratch);
    return;
  }
  const int n = table.draw_count();
  if (options.order_changed) {
    SlideOrdered(table, FirstCounted(counted_), LastCounted(counted_, n), FirstCounted(window),
                 LastCounted(window, n));
    counted_ = window;
    Finish(table, window, options);
    return;
  }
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

bool FollowUpSequences::PrepareOrderedSlide(const DrawTable& table) {
  const int n = table.draw_count();
  for (std::vector<int>& rows : after_draws_) rows.clear();
  for (int r = 1; r <= n; ++r) {
    const ValueRow numbers = ReadDrawNumbers(table, r);
    std::array<bool, 44> seen{};
    for (int i = 1; i <= 7; ++i) {
      const int a = numbers[i];
      if (!IsNumber(a)) continue;
      if (seen[a]) return false;
      seen[a] = true;
      after_draws_[a].push_back(r + 1);
    }
  }
  const long long last = LastCounted(counted_, n);
  for (int a = 1; a <= 43; ++a) {
    const std::vector<int>& rows = after_draws_[a];
    const auto end = std::upper_bound(rows.begin(), rows.end(), last);
    row_end_[a] = static_cast<int>(end - rows.begin());
    row_from_[a] = oldest_counted_[a] == 0
                       ? row_end_[a]
                       : static_cast<int>(std::lower_bound(rows.begin(), end, oldest_counted_[a]) -
                                          rows.begin());
    empty_columns_[a] = static_cast<int>(std::count(follow_[a].begin() + 1, follow_[a].end(), 0));
  }
  ordered_ready_ = true;
  return true;
}

void FollowUpSequences::CountInRow(const DrawTable& table, int a, int r, int delta) {
  const ValueRow current = ReadDrawNumbers(table, r);
  auto& row = follow_[a];
  for (int j = 1; j <= 7; ++j) {
    const int b = current[j];
    if (!IsNumber(b)) continue;
    if (delta > 0 && row[b]++ == 0) --empty_columns_[a];
    if (delta < 0 && --row[b] == 0) ++empty_columns_[a];
  }
}

void FollowUpSequences::SlideOrdered(const DrawTable& table, long long old_first,
                                     long long old_last, long long first, long long last) {
  // The new newest pairs: each goes to the front of the rows of its predecessor's numbers,
  // which then give up their oldest pairs for as long as the row stays complete without them.
  for (long long r = std::max(old_last + 1, first); r <= last; ++r) {
    const ValueRow current = ReadDrawNumbers(table, static_cast<int>(r));
    for (int j = 1; j <= 7; ++j) {
      if (IsNumber(current[j])) ++singles_[current[j]];
    }
    const ValueRow predecessor = ReadDrawNumbers(table, static_cast<int>(r) - 1);
    for (int i = 1; i <= 7; ++i) {
      const int a = predecessor[i];
      if (!IsNumber(a)) continue;
      const std::vector<int>& rows = after_draws_[a];
      CountInRow(table, a, rows[row_end_[a]++], +1);
      while (empty_columns_[a] == 0 && row_from_[a] < row_end_[a]) {
        const ValueRow oldest = ReadDrawNumbers(table, rows[row_from_[a]]);
        bool needed = false;
        for (int j = 1; j <= 7 && !needed; ++j) {
          needed = IsNumber(oldest[j]) && follow_[a][oldest[j]] == 1;
        }
        if (needed) break;
        CountInRow(table, a, rows[row_from_[a]++], -1);
      }
    }
  }
  // The pairs that left the window are the oldest of all; a row that still counts one of them
  // counts everything back to it, and so simply loses it.
  for (long long r = old_first; r <= std::min(first - 1, old_last); ++r) {
    const ValueRow current = ReadDrawNumbers(table, static_cast<int>(r));
    for (int j = 1; j <= 7; ++j) {
      if (IsNumber(current[j])) --singles_[current[j]];
    }
    const ValueRow predecessor = ReadDrawNumbers(table, static_cast<int>(r) - 1);
    for (int i = 1; i <= 7; ++i) {
      const int a = predecessor[i];
      if (!IsNumber(a)) continue;
      const std::vector<int>& rows = after_draws_[a];
      if (row_from_[a] < row_end_[a] && rows[row_from_[a]] == r) {
        CountInRow(table, a, rows[row_from_[a]++], -1);
      }
    }
  }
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
