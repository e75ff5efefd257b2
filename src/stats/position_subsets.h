// The k-element subsets of the seven positions of a group, k = 1..7. Every counter walks the
// list of its arity to pick combinations out of a ValueRow.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tallyroll {

// One subset: `arity` ascending positions 1..7 in positions[0..arity-1].
struct PositionSubset {
  std::array<std::uint8_t, 7> positions{};
};

// The C(7,k) subsets of arity k (1..7): lexicographic for k = 1..5 and 7; for k = 6 ordered by
// the omitted position 1, 2, ..., 7. Empty for any other k.
const std::vector<PositionSubset>& PositionSubsets(int arity);

// C(7,k) for k = 0..7, 0 otherwise.
int SubsetCount(int arity);

}  // namespace tallyroll
