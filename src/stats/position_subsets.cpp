/*
 * Builds the position lists once, on the first request, and hands out references to them.
 */
#include "stats/position_subsets.h"

namespace tallyroll {
namespace {

std::vector<PositionSubset> Build(int arity) {
  std::vector<PositionSubset> out;
  if (arity < 1 || arity > 7) return out;
  // Plain lexicographic order would start with 1..6, omitting 7 first; this branch starts with
  // 2..7, omitting 1.
  if (arity == 6) {
    for (int omitted = 1; omitted <= 7; ++omitted) {
      PositionSubset s;
      int at = 0;
      for (int p = 1; p <= 7; ++p) {
        if (p != omitted) s.positions[at++] = static_cast<std::uint8_t>(p);
      }
      out.push_back(s);
    }
    return out;
  }
  // Lexicographic enumeration of ascending position tuples.
  std::array<int, 7> idx{};
  for (int i = 0; i < arity; ++i) idx[i] = i + 1;
  while (true) {
    PositionSubset s;
    for (int i = 0; i < arity; ++i) s.positions[i] = static_cast<std::uint8_t>(idx[i]);
    out.push_back(s);
    // Finds the rightmost position that can still grow, raises it and restarts those after it: for
    // arity 3, 1,2,7 becomes 1,3,4, and 5,6,7 ends the walk.
    int i = arity - 1;
    while (i >= 0 && idx[i] == 7 - (arity - 1 - i)) --i;
    if (i < 0) break;
    ++idx[i];
    for (int j = i + 1; j < arity; ++j) idx[j] = idx[j - 1] + 1;
  }
  return out;
}

}  // namespace

const std::vector<PositionSubset>& PositionSubsets(int arity) {
  // Slots 0 and 8 hold empty lists; slot 0 also answers arities outside 0..8.
  static const std::array<std::vector<PositionSubset>, 9> kLists = {
      Build(0), Build(1), Build(2), Build(3), Build(4), Build(5), Build(6), Build(7), Build(8)};
  if (arity < 0 || arity > 8) return kLists[0];
  return kLists[arity];
}

int SubsetCount(int arity) {
  static constexpr int kCounts[] = {0, 7, 21, 35, 35, 21, 7, 1};
  return arity >= 0 && arity <= 7 ? kCounts[arity] : 0;
}

}  // namespace tallyroll
