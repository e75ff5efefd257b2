/*
 * Converts selections between mask, list and two-word signature through PositionBit, keeping no
 * state between calls.
 */
#include "scoring/position_signature.h"

namespace tallyroll {

PositionSignature SignatureOf(PositionMask positions) {
  PositionSignature s;
  for (int p = 1; p <= kPositionCount; ++p) {
    if (!(positions & PositionBit(p))) continue;
    if (p >= 33) {
      s.high |= std::uint32_t{1} << (p - 33);
    } else if (p <= 16) {
      // Positions 1..16 fill the upper half: 1 gives bit 16, 16 gives bit 31, clear of 17..32
      // below.
      s.low |= std::uint32_t{1} << (p - 1 + 16);
    } else {
      s.low |= std::uint32_t{1} << (p - 17);
    }
  }
  return s;
}

PositionMask MaskOfPositions(const std::vector<int>& positions) {
  PositionMask mask = 0;
  // Duplicates set the same bit again, so PositionsOfMask returns them once, in ascending order.
  for (int p : positions) mask |= PositionBit(p);
  return mask;
}

std::vector<int> PositionsOfMask(PositionMask mask) {
  std::vector<int> positions;
  for (int p = 1; p <= kPositionCount; ++p) {
    if (mask & PositionBit(p)) positions.push_back(p);
  }
  return positions;
}

}  // namespace tallyroll
