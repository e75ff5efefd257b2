// The exhaustive search's view of a step table: for each position it may choose, one plane of
// lane bits where the position holds a main number of the lane's target, and one where it
// holds the bonus (lane 8 * i + k - 1 for step i and sequence k, lane 8 of a step empty); and
// the kernels of its depth-first walk, which count the hits of every lane bit-sliced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scoring/step_table.h"

namespace tallyroll {

class SearchPlanes {
 public:
  SearchPlanes() = default;
  // The planes of the positions with bit indices `bits` (position - 1), in that order. A
  // grade-1 win in the lanes of step `origin_step` (-1 for none) does not count.
  SearchPlanes(const StepTable& steps, const std::vector<int>& bits, int origin_step);

  // Words of every plane: a multiple of eight, the words past the steps zero.
  std::size_t words = 0;
  // The word holding the excluded step's lanes and those lanes' bits (0 for none).
  std::size_t origin_word = 0;
  std::uint64_t origin_lanes = 0;

  const std::uint64_t* main(int index) const { return &mains_[index * words]; }
  const std::uint64_t* bonus(int index) const { return &bonuses_[index * words]; }

 private:
  std::vector<std::uint64_t> mains_;
  std::vector<std::uint64_t> bonuses_;
};

// The hits of every lane with the positions chosen so far, bit-sliced into three planes (a lane
// holds six main numbers at most, so three bits never overflow), and whether its bonus position
// is chosen. Each points at SearchPlanes::words words.
struct LaneCounters {
  std::uint64_t* hits0;
  std::uint64_t* hits1;
  std::uint64_t* hits2;
  std::uint64_t* bonus;
};

// `to` = `from` with one more position chosen, whose planes are `main` and `bonus`.
void AddPosition(const LaneCounters& from, const LaneCounters& to, const std::uint64_t* main,
                 const std::uint64_t* bonus, std::size_t words);

// Before the last position: writes the lanes with exactly two hits into `two_hits` and returns
// the units already won (lanes with three hits or more; none for a six in the excluded step).
int SplitLanes(const LaneCounters& level, const SearchPlanes& planes, std::uint64_t* two_hits);

// The units the last position with plane `main` adds to SplitLanes' figure: the two-hit lanes
// it holds a main number of, less an excluded step's five-hit lanes it makes six.
int CountNewWins(const std::uint64_t* two_hits, const std::uint64_t* main,
                 const LaneCounters& level, const SearchPlanes& planes);

// The grade draws (per grade the steps that won it, summed) with the last position chosen.
int GradeDrawsWith(const LaneCounters& level, const std::uint64_t* main, const std::uint64_t* bonus,
                   const SearchPlanes& planes);

// The number of bits set in both `a` and `b`: with AVX-512 where the processor has it, and
// without any vector instruction.
int CountCommonBits(const std::uint64_t* a, const std::uint64_t* b, std::size_t words);
int CountCommonBitsPortable(const std::uint64_t* a, const std::uint64_t* b, std::size_t words);
// Whether CountCommonBits takes the AVX-512 path here.
bool CommonBitsAreWide();

}  // namespace tallyroll
