#include "scoring/step_table.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "scoring/step_score.h"
#include "scoring/totals_kernel.h"
#include "stats/follow_up.h"
#include "store/draw_table.h"

namespace tallyroll {
namespace {

using DrawNumbers = std::array<std::uint8_t, 7>;  // six main numbers, then the bonus
using FollowRow = std::array<int, 44>;

// The seven numbers of every draw, 0 for rows outside 1..N and for cells that hold no
// number 1..43, so a window reaching before draw 1 counts nothing there.
class DrawNumberRows {
 public:
  explicit DrawNumberRows(const DrawTable& table)
      : n_(table.draw_count()), rows_(static_cast<std::size_t>(n_) + 1) {
    for (int r = 1; r <= n_; ++r) {
      for (int c = 0; c < 7; ++c) {
        const int v = table.Number(r, 3 + c);
        rows_[r][c] = static_cast<std::uint8_t>(v >= 1 && v <= 43 ? v : 0);
      }
    }
  }
  const DrawNumbers& operator()(int r) const { return r >= 1 && r <= n_ ? rows_[r] : zeros_; }

 private:
  int n_;
  std::vector<DrawNumbers> rows_;
  DrawNumbers zeros_{};
};

// The follow matrix of one window: cell [a][b] counts the draws of the window holding b whose
// predecessor held a.
class FollowMatrix {
 public:
  FollowMatrix() : cells_(44 * 44, 0) {}
  void AddPair(const DrawNumbers& before, const DrawNumbers& after, int delta) {
    for (std::uint8_t a : before) {
      if (a == 0) continue;
      int* row = &cells_[a * 44];
      for (std::uint8_t b : after) {
        if (b != 0) row[b] += delta;
      }
    }
  }
  const int* Row(int a) const { return &cells_[a * 44]; }

 private:
  std::vector<int> cells_;
};

// Rank order: follow count ascending, then number ascending.
SequenceOrder OrderOf(const FollowRow& follow) {
  SequenceOrder order{};
  for (int i = 0; i < 43; ++i) order[i] = static_cast<std::uint8_t>(i + 1);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint8_t x, std::uint8_t y) { return follow[x] < follow[y]; });
  return order;
}

// The follow row of number a with 順番変更: draws newest first, stopping for good once every
// number has followed a at least once. `after_draws` lists, ascending, the draws r whose
// predecessor holds a.
void FrozenWalk(const std::vector<int>& after_draws, const DrawNumberRows& draws, int start,
                int end, FollowRow& follow) {
  auto it = std::upper_bound(after_draws.begin(), after_draws.end(), end);
  int filled = 0;
  while (it != after_draws.begin()) {
    const int r = *--it;
    if (r < start || filled == 43) break;
    for (std::uint8_t b : draws(r)) {
      if (b != 0 && follow[b]++ == 0) ++filled;
    }
  }
}

// The position among the keys 1..43 of each wanted key: 1 + the keys below it. All eight in
// one pass over the keys, which the vector units take eight lanes at a time.
[[gnu::target_clones("avx2", "default")]] std::array<int, 8> PositionsOfKeys(
    const std::array<int, 44>& key, const std::array<int, 8>& wanted) {
  std::array<int, 8> position;
  position.fill(1);
  for (int j = 1; j <= 43; ++j) {
    for (int c = 0; c < 8; ++c) position[c] += key[j] < wanted[c];
  }
  return position;
}

// Ranks 1..43 of the numbers by appearance count, then number.
std::array<int, 44> RanksOfCounts(const std::array<int, 44>& counts) {
  std::array<int, 44> ranks{};
  for (int i = 1; i <= 43; ++i) ranks[i] = i;
  std::stable_sort(ranks.begin() + 1, ranks.end(),
                   [&](int x, int y) { return counts[x] < counts[y]; });
  return ranks;
}

}  // namespace

bool DeletionRule::DependsOnWindow() const {
  if (condition != kAnd && condition != kApply) return false;
  return std::find(ranks.begin() + 1, ranks.end(), true) != ranks.end();
}

std::array<bool, 44> DeletionRule::Apply(const std::array<int, 44>* rank_numbers) const {
  std::array<bool, 44> by_rank{};
  if (rank_numbers) {
    for (int r = 1; r <= 43; ++r) {
      const int number = (*rank_numbers)[r];
      if (ranks[r] && number >= 1 && number <= 43) by_rank[number] = true;
    }
  }
  std::array<bool, 44> deleted{};
  for (int n = 1; n <= 43; ++n) {
    if (condition == kAnd) deleted[n] = numbers[n] && by_rank[n];
    if (condition == kApply) deleted[n] = numbers[n] || by_rank[n];
  }
  return deleted;
}

std::array<int, 44> AppearanceRanks(const DrawTable& table, int start, int width) {
  const DrawNumberRows draws(table);
  std::array<int, 44> counts{};
  for (int r = start; r <= start + width; ++r) {
    for (std::uint8_t b : draws(r)) ++counts[b];
  }
  return RanksOfCounts(counts);
}

std::array<SequenceOrder, 8> ComputeSequenceOrders(const DrawTable& table, int start, int width,
                                                   int base, bool order) {
  const DrawNumberRows draws(table);
  const int end = start + width;
  std::vector<FollowRow> matrix(44, FollowRow{});
  std::array<bool, 44> frozen{};
  DrawNumbers reference{};
  auto count_draw = [&](int r) {
    const DrawNumbers& before = draws(r - 1);
    const DrawNumbers& current = draws(r);
    for (std::uint8_t a : before) {
      if (a == 0) continue;
      if (order) {
        if (frozen[a]) continue;
        if (std::count(matrix[a].begin() + 1, matrix[a].end(), 0) == 0) {
          frozen[a] = true;
          continue;
        }
      }
      for (std::uint8_t b : current) {
        if (b != 0) ++matrix[a][b];
      }
    }
    if (r == end - base) reference = current;
  };
  if (order) {
    for (int r = end; r >= start; --r) count_draw(r);
  } else {
    for (int r = start; r <= end; ++r) count_draw(r);
  }
  std::array<SequenceOrder, 8> sequences{};
  for (int k = 1; k <= 7; ++k) sequences[k] = OrderOf(matrix[reference[k - 1]]);
  return sequences;
}

const StepEntry* StepTable::StepAt(int start) const {
  const long long index = static_cast<long long>(start) - stored_start_;
  if (index < 0 || index >= static_cast<long long>(steps_.size())) return nullptr;
  return &steps_[static_cast<std::size_t>(index)];
}

StepTable StepTable::Build(const DrawTable& table, const StepParams& params) {
  StepTable result;
  result.params_ = params;
  result.draw_count_ = table.draw_count();
  const int n = table.draw_count();
  const int width = params.width;
  const long long first = static_cast<long long>(n) - width - params.count;
  result.first_start_ = FirstWindowStart(n, width, params.count);
  // Steps whose target lies before draw 1 find no number: they are not stored, so however
  // large a count comes from the settings the table holds at most N steps.
  const long long stored = std::max(first, -static_cast<long long>(width));
  result.stored_start_ = stored;
  if (stored + width >= n || width < 0) return result;
  const int begin = static_cast<int>(stored);

  const DrawNumberRows draws(table);
  const bool has_reference = params.base >= 0 && params.base <= width;
  // The draws of the first stored window that exist; the others count nothing.
  const int from = std::max(begin, 1);
  const int to = static_cast<int>(std::min<long long>(stored + width, n));

  // 順番変更: for each number, the draws that follow a draw holding it.
  std::array<std::vector<int>, 44> after_draws;
  FollowMatrix matrix;
  if (params.order) {
    for (int r = 2; r <= n; ++r) {
      for (std::uint8_t a : draws(r - 1)) {
        if (a != 0) after_draws[a].push_back(r);
      }
    }
  } else {
    for (int r = from; r <= to; ++r) matrix.AddPair(draws(r - 1), draws(r), 1);
  }
  // Numbers struck out by appearance rank change with the window; the others do not.
  const bool sliding_deletion = params.deletion.DependsOnWindow();
  std::array<int, 44> appearances{};
  if (sliding_deletion) {
    for (int r = from; r <= to; ++r) {
      for (std::uint8_t b : draws(r)) ++appearances[b];
    }
  }
  std::array<bool, 44> deleted = params.deletion.Apply(nullptr);

  const auto step_count = static_cast<std::size_t>(n - width - begin);
  result.steps_.reserve(step_count);
  result.main_masks_.reserve(kLanesPerStep * step_count);
  result.bonus_masks_.reserve(kLanesPerStep * step_count);
  for (int start = begin; start + width < n; ++start) {
    const int end = start + width;
    StepEntry entry;
    entry.target = end + 1;
    for (int g = 1; g <= 5; ++g) {
      entry.prize[g] = table.Value(entry.target, 8 + 2 * g);
      result.prizes_finite_ = result.prizes_finite_ && std::isfinite(entry.prize[g]);
    }

    const DrawNumbers& target = draws(entry.target);
    std::array<bool, 44> is_main{};
    for (int c = 0; c < 6; ++c) is_main[target[c]] = target[c] != 0;
    const int bonus = target[6] != 0 && !is_main[target[6]] ? target[6] : 0;
    const DrawNumbers reference = has_reference ? draws(end - params.base) : DrawNumbers{};
    if (sliding_deletion) {
      const std::array<int, 44> ranks = RanksOfCounts(appearances);
      deleted = params.deletion.Apply(&ranks);
    }

    for (int k = 1; k <= 7; ++k) {
      const int a = reference[k - 1];
      FollowRow follow{};
      if (a != 0) {
        if (params.order) {
          FrozenWalk(after_draws[a], draws, start, end, follow);
        } else {
          std::copy_n(matrix.Row(a), 44, follow.begin());
        }
      }
      // A unique sort key per number; deleted numbers sort after every other and get no row.
      std::array<int, 44> key{};
      for (int j = 1; j <= 43; ++j) key[j] = deleted[j] ? 1 << 30 : follow[j] * 64 + j;
      // Lanes 0..5 the main numbers, lane 6 the bonus (number 0 stands for none).
      std::array<int, 8> wanted{};
      for (int c = 0; c < 6; ++c) wanted[c] = key[target[c]];
      wanted[6] = key[bonus];
      const std::array<int, 8> position = PositionsOfKeys(key, wanted);
      for (int c = 0; c < 6; ++c) {
        const int t = target[c];
        if (t != 0 && !deleted[t]) entry.main_ranks[k] |= PositionBit(position[c]);
      }
      if (bonus != 0 && !deleted[bonus]) {
        entry.bonus_rank[k] = static_cast<std::uint8_t>(position[6]);
      }
    }
    result.steps_.push_back(entry);
    for (int k = 1; k <= kLanesPerStep; ++k) {
      result.main_masks_.push_back(k <= 7 ? entry.main_ranks[k] : 0);
      result.bonus_masks_.push_back(k <= 7 ? PositionBit(entry.bonus_rank[k]) : 0);
    }

    if (!params.order) {
      matrix.AddPair(draws(start - 1), draws(start), -1);
      matrix.AddPair(draws(end), draws(end + 1), 1);
    }
    if (sliding_deletion) {
      for (std::uint8_t b : draws(start)) --appearances[b];
      for (std::uint8_t b : draws(end + 1)) ++appearances[b];
    }
  }
  result.planes_ =
      PositionPlanes(result.main_masks_.data(), result.bonus_masks_.data(), result.steps_.size());
  return result;
}

SequencePatterns SamePatternForAll(PositionMask positions) {
  SequencePatterns patterns{};
  for (int k = 1; k <= 7; ++k) patterns[k] = positions;
  return patterns;
}

// Without the processor's popcount instruction std::popcount becomes a library call.
[[gnu::target_clones("popcnt", "default")]] StepScore ScoreStep(const StepEntry& step,
                                                                const SequencePatterns& patterns,
                                                                std::array<int, 8>* sequence_wins) {
  // GradeOfHits by table: a switch here costs a mispredicted jump per sequence.
  static constexpr auto kGrades = [] {
    std::array<std::uint8_t, 14> grades{};
    for (int hits = 0; hits <= 6; ++hits) {
      for (int bonus = 0; bonus <= 1; ++bonus) {
        grades[2 * hits + bonus] = static_cast<std::uint8_t>(GradeOfHits(hits, bonus != 0));
      }
    }
    return grades;
  }();
  std::array<int, 8> by_grade{};  // 1..5 the grades, kTwoHit the two-hit units
  for (int k = 1; k <= 7; ++k) {
    const PositionMask chosen = patterns[k];
    const int hits = std::popcount(step.main_ranks[k] & chosen);
    const int bonus = (chosen & PositionBit(step.bonus_rank[k])) != 0;
    ++by_grade[kGrades[2 * hits + bonus]];
    if (sequence_wins) (*sequence_wins)[k] += hits >= 3;
  }
  StepScore score;
  for (int g = 1; g <= 5; ++g) score.units[g] = by_grade[g];
  score.two_hit = by_grade[kTwoHit];
  for (int g = 1; g <= 5; ++g) score.amount += score.units[g] * step.prize[g];
  return score;
}

int StepTable::StepIndexOfTarget(int draw) const {
  if (steps_.empty()) return -1;
  const long long index = static_cast<long long>(draw) - steps_.front().target;
  return index >= 0 && index < static_cast<long long>(steps_.size()) ? static_cast<int>(index) : -1;
}

SelectionTotals StepTable::Totals(PositionMask selection, int excluded_origin) const {
  const SelectionTotals totals = TotalsOfPlanes(planes_, selection);
  const int origin = excluded_origin != 0 ? StepIndexOfTarget(excluded_origin) : -1;
  if (origin < 0) return totals;
  // Put the origin step's own contribution right: its grade-1 units and its 1等 draw go.
  const std::size_t at = static_cast<std::size_t>(origin) * kLanesPerStep;
  const SelectionTotals own = SumTotals(&main_masks_[at], &bonus_masks_[at], 1, selection);
  const SelectionTotals kept =
      SumTotals(&main_masks_[at], &bonus_masks_[at], 1, selection, /*without_grade_one=*/true);
  return {totals.total_units - own.total_units + kept.total_units,
          totals.grade_draws - own.grade_draws + kept.grade_draws};
}

WinningStatsTable EvaluateSelection(const StepTable& steps, const SequencePatterns& patterns,
                                    int excluded_origin) {
  WinningStatsTable table;
  const int n = steps.draw_count();
  const int width = steps.params().width;
  for (int start = steps.first_start(); static_cast<long long>(start) + width < n; ++start) {
    const StepEntry* step = steps.StepAt(start);
    const int target = step ? step->target : start + width + 1;
    StepScore score = step ? ScoreStep(*step, patterns, &table.sequence_wins()) : StepScore{};
    if (score.units[1] > 0 && excluded_origin != 0 && target == excluded_origin) {
      RemoveOriginWin(score, step->prize[1]);
    }
    table.AddStep(target, score);
  }
  return table;
}

}  // namespace tallyroll
