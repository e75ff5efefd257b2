// The steps' sequences turned on their side: per rank position one bit for every lane of every
// step (bit 8 * i + k - 1 for step i and sequence k), set where that position holds a main
// number of the step's target, and the same for its bonus. A selection then counts its hits
// in all lanes at once, 64 lanes to a word, with a bit-sliced adder per selected position
// instead of a popcount per lane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scoring/position_signature.h"
#include "scoring/totals_kernel.h"

namespace tallyroll {

class PositionPlanes {
 public:
  PositionPlanes() = default;
  // From 8 masks a step (lane 8 empty) as StepTable lays them out.
  PositionPlanes(const PositionMask* mains, const PositionMask* bonuses, std::size_t steps);

  // Words of a plane, a multiple of four (the words past the steps are zero).
  std::size_t words() const { return words_; }
  // Plane of position p (1..43): words() words.
  const std::uint64_t* main_plane(int p) const { return &main_[p * words_]; }
  const std::uint64_t* bonus_plane(int p) const { return &bonus_[p * words_]; }

 private:
  std::size_t words_ = 0;
  std::vector<std::uint64_t> main_;   // 44 planes, plane 0 unused
  std::vector<std::uint64_t> bonus_;  // the same for the bonus
};

// The lanes of every step by what one selection hits in them, as planes laid out like
// PositionPlanes': exactly two, three, four, five or six main numbers, the bonus position
// chosen, and three to six (the lanes that win a grade). Byte i of the planes is StepLanes of
// step i.
struct LanePlanes {
  std::vector<std::uint64_t> two, three, four, five, six, bonus, wins;
};

// With AVX2 where the processor has it.
void ClassifyPlanes(const PositionPlanes& planes, PositionMask selection, LanePlanes& out);
// The same without the processor's vector extensions.
void ClassifyPlanesPortable(const PositionPlanes& planes, PositionMask selection, LanePlanes& out);

// SumTotals of one selection over all the steps of `planes`.
SelectionTotals TotalsOfPlanes(const PositionPlanes& planes, PositionMask selection);

}  // namespace tallyroll
