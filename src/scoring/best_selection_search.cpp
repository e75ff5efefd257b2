#include "scoring/best_selection_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <set>
#include <vector>

#include "scoring/lane_planes.h"

namespace tallyroll {
namespace {

// Scoring thousands of steps takes the time of one replayed step; asking for a stop every so
// many steps keeps a stop prompt without slowing the run down.
constexpr int kStepsPerPoll = 512;

struct Exchange {
  int given_up = 0;  // index into the selected positions
  int taken = 0;     // index into the unselected positions
  int total = 0;     // total units of the resulting selection
  int draws = 0;     // its summed grade draws
};

// The bits of word `w` of a lane plane that belong to the steps from .. to - 1.
[[gnu::always_inline]] inline std::uint64_t StepsOfWord(long long w, long long from, long long to) {
  const long long low = std::max<long long>(8 * from - 64 * w, 0);
  const long long high = std::min<long long>(8 * to - 64 * w, 64);
  const std::uint64_t below_high = high >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << high) - 1;
  return below_high & ~((std::uint64_t{1} << low) - 1);
}

// Bit 0 of each byte of `x` set when the byte is not zero (a step with at least one such lane).
[[gnu::always_inline]] inline std::uint64_t ByteFlags(std::uint64_t x) {
  x |= x >> 4;
  x |= x >> 2;
  x |= x >> 1;
  return x & 0x0101010101010101u;
}

// The bytes of `x` that are not zero.
[[gnu::always_inline]] inline int NonzeroBytes(std::uint64_t x) {
  return std::popcount(ByteFlags(x));
}

// Each byte of `x` replaced by the number of its set bits (the lanes of a step).
[[gnu::always_inline]] inline std::uint64_t BytePopcounts(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
}

}  // namespace

StepRunEnd ScoreSteps(const StepTable& steps, const SequencePatterns& patterns, int origin_draw,
                      StopPoll& stop, WinningStatsTable& table) {
  table.Reset();
  const int n = steps.draw_count();
  const int width = steps.params().width;
  int start = steps.first_start();
  StepRunEnd end;
  for (int taken = 0;; ++taken) {
    if (taken % kStepsPerPoll == 0) stop.Poll();
    if (static_cast<long long>(start) + width >= n) {
      --start;
      break;
    }
    const StepEntry* step = steps.StepAt(start);
    const int target = step ? step->target : start + width + 1;
    StepScore score = step ? ScoreStep(*step, patterns, &table.sequence_wins()) : StepScore{};
    if (score.units[1] > 0 && origin_draw > 0 && target == origin_draw) {
      RemoveOriginWin(score, step->prize[1]);
    }
    table.AddStep(target, score);
    end.last_start = start;
    end.any_step = true;
    ++start;
    if (stop.stopped()) break;
  }
  end.final_start = start;
  return end;
}

// Without the processor's popcount instruction std::popcount becomes a library call.
[[gnu::target_clones("popcnt", "default")]] StepRunEnd ScoreSelectionSteps(
    const StepTable& steps, PositionMask selection, int origin_draw, StopPoll& stop,
    WinningStatsTable& table) {
  if (!steps.prizes_finite()) {
    return ScoreSteps(steps, SamePatternForAll(selection), origin_draw, stop, table);
  }
  table.Reset();
  const std::vector<StepEntry>& entries = steps.steps();
  thread_local LanePlanes lanes;
  ClassifyPlanes(steps.planes(), selection, lanes);
  std::array<int, 8>& sequence_wins = table.sequence_wins();
  const long long origin_index = origin_draw > 0 ? steps.StepIndexOfTarget(origin_draw) : -1;
  const long long n = steps.draw_count();
  const int width = steps.params().width;
  int start = steps.first_start();
  StepRunEnd end;
  for (long long taken = 0;;) {
    if (taken % kStepsPerPoll == 0) stop.Poll();
    if (static_cast<long long>(start) + width >= n) {
      --start;
      break;
    }
    // The steps up to the next poll at once, unless a stop is seen (it ends the run after one
    // step) or may come between polls.
    long long block = std::min<long long>(n - width - start, kStepsPerPoll - taken % kStepsPerPoll);
    if (stop.stopped() || stop.peeks()) block = 1;
    // The stored steps of the block are its steps lo..hi - 1; the others find no number.
    const long long first_index = start - steps.stored_start();
    const long long stored = static_cast<long long>(entries.size());
    const long long lo = std::clamp<long long>(-first_index, 0, block);
    const long long hi = std::clamp<long long>(stored - first_index, lo, block);
    // Those steps' lanes are the bits 8 * from .. 8 * to - 1 of the planes.
    const long long from = first_index + lo, to = first_index + hi;
    // Units and draws only add up, so they are summed a word of steps at a time; what each
    // win adds besides (its prize money, its entry in the log, the gaps) follows in order.
    std::array<int, 6> units{}, draws{};
    std::array<int, 7> lane_wins{};  // per sequence, its steps with three or more hits
    int two_units = 0, two_draws = 0;
    long long quiet_from = 0;  // the block's step after the last win
    // The words holding those bits (none for a block without stored steps).
    const long long words_end = from < to ? (to + 7) / 8 : from / 8;
    for (long long w = from / 8; w < words_end; ++w) {
      const std::uint64_t range = StepsOfWord(w, from, to);
      // The step of the excluded origin draw, when it won grade 1 here, is scored on its own.
      std::uint64_t origin = 0;
      if (origin_index >= 0 && origin_index / 8 == w) {
        origin = range & lanes.six[w] & (std::uint64_t{0xFF} << (8 * (origin_index % 8)));
        if (origin != 0) origin = std::uint64_t{0xFF} << (8 * (origin_index % 8));
      }
      const std::uint64_t keep = range & ~origin;
      const std::uint64_t two = lanes.two[w] & range, wins = lanes.wins[w] & range;
      const std::uint64_t six = lanes.six[w] & keep, four = lanes.four[w] & keep,
                          three = lanes.three[w] & keep, bonus = lanes.bonus[w];
      const std::uint64_t five_bonus = lanes.five[w] & bonus & keep,
                          five_plain = lanes.five[w] & ~bonus & keep;
      two_units += std::popcount(two);
      two_draws += NonzeroBytes(two);
      const std::uint64_t by_grade[6] = {0, six, five_bonus, five_plain, four, three};
      // Per step (byte): its best grade, how many grades it won, its units of grades 1..5.
      std::uint64_t best_grade = 0, grades_won = 0, taken = 0;
#pragma GCC unroll 5
      for (int g = 1; g <= 5; ++g) {
        const std::uint64_t won = ByteFlags(by_grade[g]);
        units[g] += std::popcount(by_grade[g]);
        draws[g] += std::popcount(won);
        best_grade += static_cast<std::uint64_t>(g) * (won & ~taken);
        taken |= won;
        grades_won += won;
      }
      const std::uint64_t step_units = BytePopcounts(wins);
#pragma GCC unroll 7
      for (int k = 0; k < 7; ++k) {
        lane_wins[k] += std::popcount(wins & (0x0101010101010101u << k));
      }
      for (std::uint64_t left = wins; left != 0;) {
        const int shift = std::countr_zero(left) & ~7;
        left &= ~(std::uint64_t{0xFF} << shift);
        const long long index = 8 * w + shift / 8;
        const long long i = index - first_index;
        table.AddStepsWithoutWin(static_cast<int>(i - quiet_from), 0, 0);
        quiet_from = i + 1;
        const StepEntry& e = entries[index];
        auto lanes_of = [shift](std::uint64_t plane) {
          return static_cast<unsigned>(plane >> shift) & 0xFFu;
        };
        if (index == origin_index && lanes_of(origin) != 0) {
          const unsigned five = lanes_of(lanes.five[w]), chosen = lanes_of(bonus);
          StepScore score;
          score.units = {0,
                         std::popcount(lanes_of(lanes.six[w])),
                         std::popcount(five & chosen),
                         std::popcount(five & ~chosen),
                         std::popcount(lanes_of(lanes.four[w])),
                         std::popcount(lanes_of(lanes.three[w]))};
          for (int g = 1; g <= 5; ++g) score.amount += score.units[g] * e.prize[g];
          RemoveOriginWin(score, e.prize[1]);
          table.AddStep(e.target, score);
          continue;
        }
        // The grades a step does not win add a zero to the amount, which changes no sum that
        // starts at +0 (the prizes are finite here): only the won grades are added, in order.
        // Nearly every winning step wins one grade only, with all its winning lanes.
        const int best = static_cast<int>(lanes_of(best_grade));
        const int won_units = static_cast<int>(lanes_of(step_units));
        double amount = 0.0;
        if (lanes_of(grades_won) == 1) {
          amount += won_units * e.prize[best];
        } else {
          for (int g = best; g <= 5; ++g) {
            if (const int won = std::popcount(lanes_of(by_grade[g])); won != 0) {
              amount += won * e.prize[g];
            }
          }
        }
        table.AddWinningStep(e.target, best, won_units, amount);
      }
    }
    table.AddGradeCounts(units, draws);
    for (int k = 0; k < 7; ++k) sequence_wins[k + 1] += lane_wins[k];
    table.AddStepsWithoutWin(0, two_units, two_draws);
    table.AddStepsWithoutWin(static_cast<int>(block - quiet_from), 0, 0);
    start += static_cast<int>(block);
    taken += block;
    end.last_start = start - 1;
    end.any_step = true;
    if (stop.stopped()) break;
  }
  end.final_start = start;
  return end;
}

BestSelectionTrace SearchBestSelectionWith(
    PositionMask start, const std::function<std::optional<SelectionScore>(PositionMask)>& evaluate,
    StopPoll& stop) {
  std::vector<int> sel, unsel;  // positions 1..43, ascending
  for (int p = 1; p <= kPositionCount; ++p) {
    ((start & PositionBit(p)) != 0 ? sel : unsel).push_back(p);
  }
  const int k = static_cast<int>(sel.size());
  const int m = static_cast<int>(unsel.size());
  BestSelectionTrace trace;
  if (k == 0) return trace;

  std::vector<Exchange> candidates;
  candidates.reserve(static_cast<std::size_t>(k) * static_cast<std::size_t>(m));
  int best = 0;
  if (const std::optional<SelectionScore> first = evaluate(MaskOfPositions(sel))) {
    best = first->total;
  }
  // A stop while the start is scored only cuts that evaluation short.
  stop.Clear();
  int previous_best = best;
  bool first_pass = true;
  std::size_t next = 0;
  std::vector<int> saved_sel = sel, saved_unsel = unsel;

  while (true) {
    stop.Poll();
    bool improved = false;
    for (int r = 0; r < k && !stop.stopped(); ++r) {
      PositionMask rest = 0;
      for (int q = 0; q < k; ++q) {
        if (q != r) rest |= PositionBit(sel[q]);
      }
      stop.Poll();
      for (int u = 0; u < m && !stop.stopped(); ++u) {
        stop.Poll();
        const std::optional<SelectionScore> score = evaluate(rest | PositionBit(unsel[u]));
        if (score && score->total >= best && (score->total > previous_best || first_pass)) {
          if (score->total > best) {
            candidates.clear();
            next = 0;
          }
          candidates.push_back({r, u, score->total, score->grade_draws});
          improved = true;
          best = score->total;
        }
      }
    }

    if (improved) {
      // Most grade draws first; ties keep the order in which they were found.
      std::stable_sort(candidates.begin(), candidates.end(),
                       [](const Exchange& a, const Exchange& b) { return a.draws > b.draws; });
      next = 0;
    } else if (next >= candidates.size()) {
      break;
    }
    // Adopt candidate `next`, always from the selection its exchanges were found on.
    if (next == 0) {
      saved_sel = sel;
      saved_unsel = unsel;
    } else {
      sel = saved_sel;
      unsel = saved_unsel;
    }
    const Exchange& c = candidates[next];
    std::swap(sel[c.given_up], unsel[c.taken]);
    best = previous_best = c.total;
    std::sort(sel.begin(), sel.end());
    std::sort(unsel.begin(), unsel.end());
    ++next;
    first_pass = false;
    if (stop.stopped()) {
      trace.ended_on_search = false;
      break;
    }
  }
  trace.result.selection = MaskOfPositions(sel);
  trace.result.completed = !stop.stopped();
  return trace;
}

BestSelectionResult SearchBestSelection(const StepTable& steps, PositionMask start,
                                        const BestSelectionOptions& options) {
  StopPoll stop(options.stop);
  std::set<PositionSignature> evaluated;
  WinningStatsTable table;
  auto evaluate = [&](PositionMask selection) -> std::optional<SelectionScore> {
    if (!evaluated.insert(SignatureOf(selection)).second) return std::nullopt;
    ScoreSelectionSteps(steps, selection, options.origin_draw, stop, table);
    if (options.evaluated) options.evaluated(selection, table);
    return SelectionScore{table.TotalUnits(), table.GradeDraws()};
  };
  return SearchBestSelectionWith(start & kAllPositions, evaluate, stop).result;
}

}  // namespace tallyroll
