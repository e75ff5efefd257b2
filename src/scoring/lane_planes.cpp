#include "scoring/lane_planes.h"

#include <bit>
#include <cstring>

namespace tallyroll {
namespace {

// Four words at a time; with AVX2 one register. The planes lie in std::vector storage, aligned
// for a word only, so every load and store goes through memcpy (an unaligned move): a compiler
// may assume a Quad pointer is 32-byte aligned whatever attribute asks for less.
using Quad = std::uint64_t __attribute__((vector_size(32)));

// By reference: a Quad passed by value changes the calling convention between AVX and not.
[[gnu::always_inline]] inline void LoadQuad(const std::uint64_t* words, Quad& q) {
  std::memcpy(&q, words, sizeof q);
}

[[gnu::always_inline]] inline void StoreQuad(std::uint64_t* words, const Quad& q) {
  std::memcpy(words, &q, sizeof q);
}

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

// The kernel's body, compiled once for the processor's AVX2 and once portably.
[[gnu::always_inline]] inline void ClassifyWords(const PositionPlanes& planes,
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
      Quad b, bonus_bits;
      LoadQuad(planes.main_plane(chosen[i]) + w, b);
      LoadQuad(planes.bonus_plane(chosen[i]) + w, bonus_bits);
      const Quad carry0 = c0 & b;
      c0 ^= b;
      const Quad carry1 = c1 & carry0;
      c1 ^= carry0;
      c2 |= carry1;
      bonus |= bonus_bits;
    }
    const Quad two = ~c2 & c1 & ~c0, three = ~c2 & c1 & c0, four = c2 & ~c1 & ~c0,
               five = c2 & ~c1 & c0, six = c2 & c1 & ~c0, wins = three | four | five | six;
    StoreQuad(&out.two[w], two);
    StoreQuad(&out.three[w], three);
    StoreQuad(&out.four[w], four);
    StoreQuad(&out.five[w], five);
    StoreQuad(&out.six[w], six);
    StoreQuad(&out.bonus[w], bonus);
    StoreQuad(&out.wins[w], wins);
  }
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] void ClassifyAvx2(const PositionPlanes& planes, PositionMask selection,
                                          LanePlanes& out) {
  ClassifyWords(planes, selection, out);
}

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
#endif

void ResizeLanes(const PositionPlanes& planes, LanePlanes& out) {
  for (std::vector<std::uint64_t>* plane :
       {&out.two, &out.three, &out.four, &out.five, &out.six, &out.bonus, &out.wins}) {
    plane->resize(planes.words());
  }
}

}  // namespace

void ClassifyPlanes(const PositionPlanes& planes, PositionMask selection, LanePlanes& out) {
  ResizeLanes(planes, out);
#if defined(__x86_64__)
  static const bool avx2 = HasAvx2();
  if (avx2) {
    ClassifyAvx2(planes, selection, out);
    return;
  }
#endif
  ClassifyWords(planes, selection, out);
}

void ClassifyPlanesPortable(const PositionPlanes& planes, PositionMask selection, LanePlanes& out) {
  ResizeLanes(planes, out);
  ClassifyWords(planes, selection, out);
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
