#include "scoring/lane_planes.h"

#include <bit>

namespace tallyroll {

PositionPlanes::PositionPlanes(const PositionMask* mains, const PositionMask* bonuses,
                               std::size_t steps)
    : words_((steps + 7) / 8), main_(44 * words_, 0), bonus_(44 * words_, 0) {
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

// The loops over the words are what the vector units speed up.
[[gnu::target_clones("avx2", "default")]] void CountHits(
    const PositionPlanes& planes, PositionMask selection, std::uint64_t* __restrict c0,
    std::uint64_t* __restrict c1, std::uint64_t* __restrict c2, std::uint64_t* __restrict bonus) {
  const std::size_t words = planes.words();
  for (std::size_t w = 0; w < words; ++w) c0[w] = c1[w] = c2[w] = bonus[w] = 0;
  // A lane holds at most six main numbers, so three bits count its hits without overflow.
  for (PositionMask rest = selection & kAllPositions; rest != 0; rest &= rest - 1) {
    const int p = std::countr_zero(rest) + 1;
    const std::uint64_t* main = planes.main_plane(p);
    const std::uint64_t* extra = planes.bonus_plane(p);
    for (std::size_t w = 0; w < words; ++w) {
      const std::uint64_t b = main[w];
      const std::uint64_t carry0 = c0[w] & b;
      c0[w] ^= b;
      const std::uint64_t carry1 = c1[w] & carry0;
      c1[w] ^= carry0;
      c2[w] |= carry1;
      bonus[w] |= extra[w];
    }
  }
}

[[gnu::target_clones("avx2", "default")]] void SplitByHits(std::size_t words,
                                                           const std::uint64_t* c0,
                                                           const std::uint64_t* c1,
                                                           const std::uint64_t* c2,
                                                           LanePlanes& out) {
  for (std::size_t w = 0; w < words; ++w) {
    const std::uint64_t b0 = c0[w], b1 = c1[w], b2 = c2[w];
    out.two[w] = ~b2 & b1 & ~b0;
    out.three[w] = ~b2 & b1 & b0;
    out.four[w] = b2 & ~b1 & ~b0;
    out.five[w] = b2 & ~b1 & b0;
    out.six[w] = b2 & b1 & ~b0;
    out.wins[w] = out.three[w] | out.four[w] | out.five[w] | out.six[w];
  }
}

}  // namespace

void ClassifyPlanes(const PositionPlanes& planes, PositionMask selection, LanePlanes& out) {
  const std::size_t words = planes.words();
  for (std::vector<std::uint64_t>* plane :
       {&out.two, &out.three, &out.four, &out.five, &out.six, &out.bonus, &out.wins}) {
    plane->resize(words);
  }
  // The three bits of every lane's hit counter.
  thread_local std::vector<std::uint64_t> counts;
  counts.resize(3 * words);
  std::uint64_t* c = counts.data();
  CountHits(planes, selection, c, c + words, c + 2 * words, out.bonus.data());
  SplitByHits(words, c, c + words, c + 2 * words, out);
}

}  // namespace tallyroll
