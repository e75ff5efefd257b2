/*
 * Turns the step table's per-lane masks into bit planes and counts, for many lanes at once, what a
 * growing selection of positions wins. The constructor builds a main and a bonus plane for each
 * candidate position, and AddPosition derives one depth's hit counters from those of the depth
 * above. Before the last position SplitLanes fixes the units already won and writes the two-hit
 * lanes. CountNewWins then needs just those lanes for each last position, so it must get the same
 * level that SplitLanes saw. GradeDrawsWith works from the counters alone.
 */
#include "scoring/exhaustive_planes.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tallyroll {
namespace {

constexpr std::size_t kWordsPerVector = 8;

// Eight words at a time. Loads and stores go through memcpy, so the planes need no alignment.
using Octet = std::uint64_t __attribute__((vector_size(64)));

// Lanes with exactly h hits, from the three counter bits.
struct HitClasses {
  std::uint64_t two, three, four, five, six;
};
// A lane with hits 1, 0, 1 in h2, h1, h0 is in five; lanes with no hit or one fall in no class.
inline HitClasses ClassesOf(std::uint64_t h0, std::uint64_t h1, std::uint64_t h2) {
  return {~h2 & h1 & ~h0, ~h2 & h1 & h0, h2 & ~h1 & ~h0, h2 & ~h1 & h0, h2 & h1 & ~h0};
}

// Of the eight bytes of a word (the eight lanes of a step), those with any lane set.
inline int StepsWithAny(std::uint64_t lanes) {
  // The shifts total seven, so any set bit of a byte reaches its bit 0, while bits coming down
  // from the next byte get no lower than bit 1 and are masked off.
  lanes |= lanes >> 4;
  lanes |= lanes >> 2;
  lanes |= lanes >> 1;
  return std::popcount(lanes & 0x0101010101010101ULL);
}

#if defined(__x86_64__)
const bool kWide = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
}();

// Reads eight words per pass, so words must be a multiple of eight or the last load runs past the
// plane.
[[gnu::target("avx512f,avx512vpopcntdq")]] int CountCommonBitsWide(const std::uint64_t* a,
                                                                   const std::uint64_t* b,
                                                                   std::size_t words) {
  __m512i sum = _mm512_setzero_si512();
  for (std::size_t w = 0; w < words; w += kWordsPerVector) {
    const __m512i both = _mm512_and_si512(_mm512_loadu_si512(a + w), _mm512_loadu_si512(b + w));
    sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(both));
  }
  std::uint64_t lanes[kWordsPerVector];
  _mm512_storeu_si512(lanes, sum);
  std::uint64_t total = 0;
  for (std::uint64_t lane : lanes) total += lane;
  return static_cast<int>(total);
}
#endif

}  // namespace

SearchPlanes::SearchPlanes(const StepTable& steps, const std::vector<int>& bits, int origin_step) {
  const std::size_t lanes = steps.main_masks().size();
  // Rounds up to whole vectors of 512 lanes: 1000 lanes give 2 vectors, hence 16 words.
  words = (lanes + 64 * kWordsPerVector - 1) / (64 * kWordsPerVector) * kWordsPerVector;
  mains_.assign(bits.size() * words, 0);
  bonuses_.assign(bits.size() * words, 0);
  for (std::size_t lane = 0; lane < lanes; ++lane) {
    const std::uint64_t bit = std::uint64_t{1} << (lane % 64);
    for (std::size_t i = 0; i < bits.size(); ++i) {
      const PositionMask position = PositionMask{1} << bits[i];
      if (steps.main_masks()[lane] & position) mains_[i * words + lane / 64] |= bit;
      if (steps.bonus_masks()[lane] & position) bonuses_[i * words + lane / 64] |= bit;
    }
  }
  if (origin_step >= 0) {
    // Step 13 starts at lane 104, which is word 1, bit 40; a step's eight lanes never straddle two
    // words.
    const std::size_t first = static_cast<std::size_t>(origin_step) * kLanesPerStep;
    origin_word = first / 64;
    origin_lanes = std::uint64_t{0xFF} << (first % 64);
  }
}

void AddPosition(const LaneCounters& from, const LaneCounters& to, const std::uint64_t* main,
                 const std::uint64_t* bonus, std::size_t words) {
  constexpr std::size_t kBytes = sizeof(Octet);
  for (std::size_t w = 0; w < words; w += kWordsPerVector) {
    Octet m, h0, h1, h2, b, chosen_bonus;
    std::memcpy(&m, main + w, kBytes);
    std::memcpy(&h0, from.hits0 + w, kBytes);
    std::memcpy(&h1, from.hits1 + w, kBytes);
    std::memcpy(&h2, from.hits2 + w, kBytes);
    std::memcpy(&b, bonus + w, kBytes);
    std::memcpy(&chosen_bonus, from.bonus + w, kBytes);
    // A ripple-carry add of one bit per lane. Both carries must be taken before h0 and h1 change:
    // a lane at 3 (h0 and h1 set) with m set carries twice and ends at 4, just h2 set.
    const Octet carry0 = h0 & m;
    const Octet carry1 = h1 & carry0;
    h0 ^= m;
    h1 ^= carry0;
    h2 |= carry1;
    chosen_bonus |= b;
    std::memcpy(to.hits0 + w, &h0, kBytes);
    std::memcpy(to.hits1 + w, &h1, kBytes);
    std::memcpy(to.hits2 + w, &h2, kBytes);
    std::memcpy(to.bonus + w, &chosen_bonus, kBytes);
  }
}

[[gnu::target_clones("popcnt", "default")]] int SplitLanes(const LaneCounters& level,
                                                           const SearchPlanes& planes,
                                                           std::uint64_t* two_hits) {
  int units = 0;
  for (std::size_t w = 0; w < planes.words; ++w) {
    const std::uint64_t h0 = level.hits0[w], h1 = level.hits1[w], h2 = level.hits2[w];
    two_hits[w] = ~h2 & h1 & ~h0;
    // Three or more hits means h2 set (four and up) or h1 and h0 both set (three).
    units += std::popcount(h2 | (h1 & h0));
  }
  if (planes.origin_lanes != 0) {
    const std::size_t w = planes.origin_word;
    const HitClasses c = ClassesOf(level.hits0[w], level.hits1[w], level.hits2[w]);
    units -= std::popcount(c.six & planes.origin_lanes);
  }
  return units;
}

int CountNewWins(const std::uint64_t* two_hits, const std::uint64_t* main,
                 const LaneCounters& level, const SearchPlanes& planes) {
  // Lanes with three hits or more are already in SplitLanes' units, and lanes below two cannot
  // reach three with one position.
  int units = CountCommonBits(two_hits, main, planes.words);
  if (planes.origin_lanes != 0) {
    const std::size_t w = planes.origin_word;
    const HitClasses c = ClassesOf(level.hits0[w], level.hits1[w], level.hits2[w]);
    // Such a lane was counted as a five by SplitLanes, so its unit is taken back; the result can
    // therefore be negative.
    units -= std::popcount(c.five & planes.origin_lanes & main[w]);
  }
  return units;
}

[[gnu::target_clones("popcnt", "default")]] int GradeDrawsWith(const LaneCounters& level,
                                                               const std::uint64_t* main,
                                                               const std::uint64_t* bonus,
                                                               const SearchPlanes& planes) {
  int draws = 0;
  for (std::size_t w = 0; w < planes.words; ++w) {
    const HitClasses c = ClassesOf(level.hits0[w], level.hits1[w], level.hits2[w]);
    const std::uint64_t m = main[w];
    // A lane ends with five hits if it had four and the last position adds one, or had five and it
    // adds none; the other grades follow the same pattern.
    const std::uint64_t five = (c.four & m) | (c.five & ~m);
    const std::uint64_t with_bonus = level.bonus[w] | bonus[w];
    std::uint64_t six = (c.five & m) | (c.six & ~m);
    // Without an excluded step origin_word is 0 but origin_lanes is 0 too, so nothing is cleared.
    if (w == planes.origin_word) six &= ~planes.origin_lanes;
    // Each grade is reduced to steps separately: a step with two lanes at three hits and one at
    // four adds 2, not 3.
    draws += StepsWithAny((c.two & m) | (c.three & ~m)) +
             StepsWithAny((c.three & m) | (c.four & ~m)) + StepsWithAny(five & ~with_bonus) +
             StepsWithAny(five & with_bonus) + StepsWithAny(six);
  }
  return draws;
}

[[gnu::target_clones("popcnt", "default")]] int CountCommonBitsPortable(const std::uint64_t* a,
                                                                        const std::uint64_t* b,
                                                                        std::size_t words) {
  int count = 0;
  for (std::size_t w = 0; w < words; ++w) count += std::popcount(a[w] & b[w]);
  return count;
}

int CountCommonBits(const std::uint64_t* a, const std::uint64_t* b, std::size_t words) {
#if defined(__x86_64__)
  if (kWide) return CountCommonBitsWide(a, b, words);
#endif
  return CountCommonBitsPortable(a, b, words);
}

bool CommonBitsAreWide() {
#if defined(__x86_64__)
  return kWide;
#else
  return false;
#endif
}

}  // namespace tallyroll
