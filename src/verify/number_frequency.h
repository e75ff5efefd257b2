// How often each of the 43 numbers was drawn as a main number in the newest W draws, against
// the 6W/43 that chance expects.
#pragma once

#include <array>

namespace tallyroll {

class DrawTable;

struct NumberFrequency {
  int width = 0;                // the draws counted
  std::array<int, 44> count{};  // by number 1..43
  double expected = 0.0;        // 6W / 43
};

NumberFrequency NumberFrequencyOf(const DrawTable& table, int width);

}  // namespace tallyroll
