// A selection of rank positions 1..43 as one 64-bit mask, and the two 32-bit values that name
// it in report file names and in the duplicate check of the best-selection search.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

namespace tallyroll {

// Bit p - 1 stands for position p (1..43).
using PositionMask = std::uint64_t;

inline constexpr int kPositionCount = 43;
inline constexpr PositionMask kAllPositions = (PositionMask{1} << kPositionCount) - 1;

inline constexpr PositionMask PositionBit(int position) {
  return position >= 1 && position <= kPositionCount ? PositionMask{1} << (position - 1) : 0;
}

struct PositionSignature {
  std::uint32_t high = 0;  // bit p - 33 for the positions 33..43
  std::uint32_t low = 0;   // bit p + 15 for the positions 1..16, bit p - 17 for 17..32

  auto operator<=>(const PositionSignature&) const = default;
};

PositionSignature SignatureOf(PositionMask positions);

// Positions (1..43) to a mask and back; positions outside 1..43 are ignored.
PositionMask MaskOfPositions(const std::vector<int>& positions);
std::vector<int> PositionsOfMask(PositionMask mask);

}  // namespace tallyroll
