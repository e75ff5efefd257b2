/*
 * Takes a list row apart in one pass from left to right, telling ranks from the tail by the length
 * of each piece.
 */
#include "session/pattern_row.h"

#include "platform/text.h"

namespace tallyroll {

PatternRow ParsePatternRow(std::string_view row) {
  PatternRow result;
  if (!row.empty() && row.front() == '(') row.remove_prefix(1);
  std::size_t start = 0;
  while (start <= row.size()) {
    const std::size_t end = row.find_first_of(",)", start);
    const std::string_view piece =
        row.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // In "(10,12)_345_2" the pieces "10" and "12" are short enough for ranks, while "_345_2"
    // becomes the tail.
    if (piece.size() > 2) {
      result.tail = std::string(piece);
      break;
    }
    const int p = LeadingInt(piece);
    if (p >= 1 && p <= 43) result.positions.push_back(p);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return result;
}

}  // namespace tallyroll
