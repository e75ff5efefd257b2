/*
 * Counts how many numbers of one selection each sequence of a run contains, either summed into
 * totals or kept as lane masks per step. SumTotals and ClassifySteps are the entry points: on
 * first use each tests the processor, keeps the answer in a local static, and from then on runs an
 * AVX-512 routine or its portable twin. Both kinds walk the two mask arrays eight lanes a step and
 * have to give equal results, so a change to a scoring rule belongs in both.
 */
#include "scoring/totals_kernel.h"

#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tallyroll {
namespace {

// Eight 64-bit masks fill one 512-bit register, and one bit per lane fits a std::uint8_t of
// StepLanes. The empty eighth lane still takes its place in both arrays; its zero mask lands in
// by_hits[0], which nothing reads.
constexpr int kLanes = 8;

// Grade draws of one step from the lanes with 3, 4, 5 and 6 hits and the lanes whose bonus
// position is chosen: 5等, 4等, 3等 (five without the bonus), 2等 (five with it), 1等.
inline int GradeDrawsOf(unsigned three, unsigned four, unsigned five, unsigned six, unsigned bonus,
                        bool without_grade_one) {
  // Each term is 0 or 1, so several lanes with the same grade count once. With five = 0b101 and
  // bonus = 0b100, lane 0 gives a 3等 and lane 2 a 2等, which makes 2.
  return (three != 0) + (four != 0) + ((five & ~bonus) != 0) + ((five & bonus) != 0) +
         (!without_grade_one && six != 0);
}

}  // namespace

// Without the processor's popcount instruction std::popcount becomes a library call.
[[gnu::target_clones("popcnt", "default")]] SelectionTotals SumTotalsPortable(
    const PositionMask* mains, const PositionMask* bonuses, std::size_t steps,
    PositionMask selection, bool without_grade_one) {
  SelectionTotals totals;
  for (std::size_t i = 0; i < steps; ++i, mains += kLanes, bonuses += kLanes) {
    // Entry h collects the lanes with exactly h hits. The popcount is used as the index, so a main
    // mask may share at most six bits with the selection.
    unsigned by_hits[7] = {};
    unsigned bonus = 0;
    for (int k = 0; k < kLanes; ++k) {
      by_hits[std::popcount(mains[k] & selection)] |= 1u << k;
      bonus |= static_cast<unsigned>((bonuses[k] & selection) != 0) << k;
    }
    // A lane sits in exactly one entry, so the popcount of the union is the number of winning
    // lanes. Lanes with 3, 3 and 4 hits in one step add 3 units here but only 2 to grade_draws.
    totals.total_units += std::popcount(by_hits[3] | by_hits[4] | by_hits[5]) +
                          (without_grade_one ? 0 : std::popcount(by_hits[6]));
    totals.grade_draws +=
        GradeDrawsOf(by_hits[3], by_hits[4], by_hits[5], by_hits[6], bonus, without_grade_one);
  }
  return totals;
}

// Keeps the masks that SumTotalsPortable reduces to counts. There is no without_grade_one here:
// lanes with six hits stay in both six and wins, and a caller excluding an origin draw has to
// account for that.
[[gnu::target_clones("popcnt", "default")]] void ClassifyStepsPortable(const PositionMask* mains,
                                                                       const PositionMask* bonuses,
                                                                       std::size_t steps,
                                                                       PositionMask selection,
                                                                       StepLanes* out) {
  for (std::size_t i = 0; i < steps; ++i, mains += kLanes, bonuses += kLanes) {
    unsigned by_hits[kLanes] = {};
    unsigned bonus = 0;
    for (int k = 0; k < kLanes; ++k) {
      by_hits[std::popcount(mains[k] & selection)] |= 1u << k;
      bonus |= static_cast<unsigned>((bonuses[k] & selection) != 0) << k;
    }
    // The initialisers are positional and must follow the declaration order of StepLanes; two
    // swapped masks would still compile.
    out[i] = {static_cast<std::uint8_t>(by_hits[2]),
              static_cast<std::uint8_t>(by_hits[3]),
              static_cast<std::uint8_t>(by_hits[4]),
              static_cast<std::uint8_t>(by_hits[5]),
              static_cast<std::uint8_t>(by_hits[6]),
              static_cast<std::uint8_t>(bonus),
              static_cast<std::uint8_t>(by_hits[3] | by_hits[4] | by_hits[5] | by_hits[6])};
  }
}

namespace {

#if defined(__x86_64__)
[[gnu::target("avx512f,avx512vpopcntdq")]] void ClassifyAvx512(const PositionMask* mains,
                                                               const PositionMask* bonuses,
                                                               std::size_t steps,
                                                               PositionMask selection,
                                                               StepLanes* out) {
  const __m512i chosen = _mm512_set1_epi64(static_cast<long long>(selection));
  const __m512i two = _mm512_set1_epi64(2), three = _mm512_set1_epi64(3),
                four = _mm512_set1_epi64(4), five = _mm512_set1_epi64(5),
                six = _mm512_set1_epi64(6);
  for (std::size_t i = 0; i < steps; ++i, mains += kLanes, bonuses += kLanes) {
    // The load is unaligned, so the arrays need no 64-byte alignment, but it reads all eight masks
    // of the step, the empty lane included.
    const __m512i hits = _mm512_popcnt_epi64(_mm512_and_si512(_mm512_loadu_si512(mains), chosen));
    // Each compare yields a mask with bit k for lane k, the numbering that 1u << k gives in the
    // portable loop. The final compare, hits >= 3, equals the union of three to six only because a
    // lane has at most six hits.
    out[i] = {
        static_cast<std::uint8_t>(_mm512_cmpeq_epi64_mask(hits, two)),
        static_cast<std::uint8_t>(_mm512_cmpeq_epi64_mask(hits, three)),
        static_cast<std::uint8_t>(_mm512_cmpeq_epi64_mask(hits, four)),
        static_cast<std::uint8_t>(_mm512_cmpeq_epi64_mask(hits, five)),
        static_cast<std::uint8_t>(_mm512_cmpeq_epi64_mask(hits, six)),
        static_cast<std::uint8_t>(_mm512_test_epi64_mask(_mm512_loadu_si512(bonuses), chosen)),
        static_cast<std::uint8_t>(_mm512_cmpge_epu64_mask(hits, three))};
  }
}
#endif

bool HasAvx512() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  // Both features are required: the 512-bit loads and compares belong to avx512f, the popcount per
  // lane to avx512vpopcntdq. Executing either on a processor without it raises an illegal
  // instruction.
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
#else
  return false;
#endif
}

}  // namespace

void ClassifySteps(const PositionMask* mains, const PositionMask* bonuses, std::size_t steps,
                   PositionMask selection, StepLanes* out) {
#if defined(__x86_64__)
  // Initialised by the first call, once even if several threads arrive together; later calls pay
  // only for a branch.
  static const bool vector = HasAvx512();
  if (vector) {
    ClassifyAvx512(mains, bonuses, steps, selection, out);
    return;
  }
#endif
  ClassifyStepsPortable(mains, bonuses, steps, selection, out);
}

namespace {

#if defined(__x86_64__)
[[gnu::target("avx512f,avx512vpopcntdq")]] SelectionTotals Avx512(const PositionMask* mains,
                                                                  const PositionMask* bonuses,
                                                                  std::size_t steps,
                                                                  PositionMask selection,
                                                                  bool without_grade_one) {
  const __m512i chosen = _mm512_set1_epi64(static_cast<long long>(selection));
  const __m512i three = _mm512_set1_epi64(3), four = _mm512_set1_epi64(4),
                five = _mm512_set1_epi64(5), six = _mm512_set1_epi64(6);
  SelectionTotals totals;
  for (std::size_t i = 0; i < steps; ++i, mains += kLanes, bonuses += kLanes) {
    const __m512i hits = _mm512_popcnt_epi64(_mm512_and_si512(_mm512_loadu_si512(mains), chosen));
    const unsigned bonus = _mm512_test_epi64_mask(_mm512_loadu_si512(bonuses), chosen);
    const unsigned h3 = _mm512_cmpeq_epi64_mask(hits, three);
    const unsigned h4 = _mm512_cmpeq_epi64_mask(hits, four);
    const unsigned h5 = _mm512_cmpeq_epi64_mask(hits, five);
    const unsigned h6 = _mm512_cmpeq_epi64_mask(hits, six);
    // Dropping h6 before the union matches the portable loop, which adds its popcount separately:
    // the masks are disjoint, so both ways give the same number.
    totals.total_units += std::popcount(h3 | h4 | h5 | (without_grade_one ? 0u : h6));
    totals.grade_draws += GradeDrawsOf(h3, h4, h5, h6, bonus, without_grade_one);
  }
  return totals;
}
#endif

using Kernel = SelectionTotals (*)(const PositionMask*, const PositionMask*, std::size_t,
                                   PositionMask, bool);

Kernel ChooseKernel() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq")) {
    return Avx512;
  }
#endif
  return SumTotalsPortable;
}

}  // namespace

SelectionTotals SumTotals(const PositionMask* mains, const PositionMask* bonuses, std::size_t steps,
                          PositionMask selection, bool without_grade_one) {
  static const Kernel kernel = ChooseKernel();
  // A call through a function pointer has no default arguments, so without_grade_one is always
  // passed on explicitly.
  return kernel(mains, bonuses, steps, selection, without_grade_one);
}

}  // namespace tallyroll
