/*
 * Tallies the main-number columns of the newest draws. The window is clamped to the history first,
 * so a table without draws yields zero counts and an expectation of 0.
 */
#include "verify/number_frequency.h"

#include <algorithm>

#include "store/draw_table.h"

namespace tallyroll {

NumberFrequency NumberFrequencyOf(const DrawTable& table, int width) {
  NumberFrequency frequency;
  const int n = table.draw_count();
  frequency.width = std::clamp(width, 0, n);
  // With 100 draws and a width of 10 this reads rows 91..100.
  for (int r = n - frequency.width + 1; r <= n; ++r) {
    for (int c = 3; c <= 8; ++c) {
      const int number = table.Number(r, c);
      if (number >= 1 && number <= 43) ++frequency.count[number];
    }
  }
  frequency.expected = 6.0 * frequency.width / 43.0;
  return frequency;
}

}  // namespace tallyroll
