#include "scoring/lane_planes.h"

#include <bit>

namespace tallyroll {
namespace {

// Four words at a time; with AVX2 one register. The planes may lie at any 8-byte boundary.
using Quad = std::uint64_t __attribute__((vector_size(32), aligned(8), may_alias));

}  // namespace

PositionPlanes::PositionPlanes(const PositionMask* mains, const PositionMask* bonuses,
                               std::size_t steps)
    : words_((steps + 31) / 32 * 4), main_(44 * words_, 0), bonus_(44 * words_, 0) {
  for (std::size_t lane = 0; lane < 8 * steps; ++lane) {
    const std::size_t word = lane / 64;
    const std::uint64_t bit = std::uint64_t{1} << (lane % 64);
    for (PositionMask rest = mains[lane] & kAllPositions; rest != 0; rest &= rest - 1) {
      main_[(std::countr_zero(rest) + 1) * words_ + word] |= bit;
    }
    for (PositionMask rest = bonuses[lane] & kAllPositions; rest != 0; rest &= rest - 1) {
      bonus_[(std::countr_zero(rest) + 1) * words_ + word] |= bit;
    }
  }
}

namespace {

[[gnu::target_clones("avx2", "default")]] void Classify(const PositionPlanes& planes,
                                                        PositionMask selection, LanePlanes& out) {
  int chosen[kPositionCount];
  int k = 0;
  for (PositionMask rest = selection & kAllPositions; rest != 0; rest &= rest - 1) {
    chosen[k++] = std::countr_zero(rest) + 1;
  }
  for (std::size_t w = 0; w < planes.words(); w += 4) {
    // A lane holds at most six main numbers, so three bits count its hits without overflow.
    Quad c0{}, c1{}, c2{}, bonus{};
    for (int i = 0; i < k; ++i) {
      const Quad b = *reinterpret_cast<const Quad*>(planes.main_plane(chosen[i]) + w);
      const Quad carry0 = c0 & b;
      c0 ^= b;
      const Quad carry1 = c1 & carry0;
      c1 ^= carry0;
      c2 |= carry1;
      bonus |= *reinterpret_cast<const Quad*>(planes.bonus_plane(chosen[i]) + w);
    }
    const Quad three = ~c2 & c1 & c0, four = c2 & ~c1 & ~c0, five = c2 & ~c1 & c0,
               six = c2 & c1 & ~c0;
    *reinterpret_cast<Quad*>(&out.two[w]) = ~c2 & c1 & ~c0;
    *reinterpret_cast<Quad*>(&out.three[w]) = three;
    *reinterpret_cast<Quad*>(&out.four[w]) = four;
    *reinterpret_cast<Quad*>(&out.five[w]) = five;
    *reinterpret_cast<Quad*>(&out.six[w]) = six;
    *reinterpret_cast<Quad*>(&out.bonus[w]) = bonus;
    *reinterpret_cast<Quad*>(&out.wins[w]) = three | four | five | six;
  }
}

}  // namespace

void ClassifyPlanes(const PositionPlanes& planes, PositionMask selection, LanePlanes& out) {
  for (std::vector<std::uint64_t>* plane :
       {&out.two, &out.three, &out.four, &out.five, &out.six, &out.bonus, &out.wins}) {
    plane->resize(planes.words());
  }
  Classify(planes, selection, out);
}

namespace {

// The steps (bytes) of a word with at least one such lane.
[[gnu::always_inline]] inline int NonzeroSteps(std::uint64_t x) {
  x |= x >> 4;
  x |= x >> 2;
  x |= x >> 1;
  return std::popcount(x & 0x0101010101010101u);
}

// Without the processor's popcount instruction std::popcount becomes a library call.
[[gnu::target_clones("popcnt", "default")]] SelectionTotals SumPlanes(const LanePlanes& lanes) {
  SelectionTotals totals;
  for (std::size_t w = 0; w < lanes.wins.size(); ++w) {
    const std::uint64_t five = lanes.five[w], bonus = lanes.bonus[w];
    totals.total_units += std::popcount(lanes.wins[w]);
    // 5等, 4等, 3等 (five without the bonus), 2等 (five with it), 1等.
    totals.grade_draws += NonzeroSteps(lanes.three[w]) + NonzeroSteps(lanes.four[w]) +
                          NonzeroSteps(five & ~bonus) + NonzeroSteps(five & bonus) +
                          NonzeroSteps(lanes.six[w]);
  }
  return totals;
}

}  // namespace

SelectionTotals TotalsOfPlanes(const PositionPlanes& planes, PositionMask selection) {
  thread_local LanePlanes lanes;
  ClassifyPlanes(planes, selection, lanes);
  return SumPlanes(lanes);
}

}  // namespace tallyroll
