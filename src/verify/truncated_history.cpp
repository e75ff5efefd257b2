/*
 * Copies the leading rows cell by cell into a new table that keeps the column count and the loaded
 * state. A last of 0 or less gives no rows, and one past the end gives them all.
 */
#include "verify/truncated_history.h"

#include <algorithm>
#include <vector>

#include "store/draw_table.h"

namespace tallyroll {

DrawTable TruncatedHistory(const DrawTable& table, int last) {
  const int rows = std::clamp(last, 0, table.draw_count());
  const int columns = table.column_count();
  std::vector<Variant> cells;
  cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) cells.push_back(table.Cell(r, c));
  }
  DrawTable truncated;
  truncated.AssignCells(std::move(cells), rows, columns);
  truncated.SetLoaded(table.loaded());
  return truncated;
}

}  // namespace tallyroll
