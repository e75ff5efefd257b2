/*
 * Keeps the draw history as one flat block of cells, with a parallel block of integers computed
 * once at assignment. Copies and truncated views share both through a pointer to const and differ
 * in their own row count, so reads are checked against that count and not against the size of the
 * block.
 */
#include "store/draw_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tallyroll {
namespace {

const Variant& EmptyCell() {
  static const Variant empty;
  return empty;
}

// Truncation toward zero, saturating where the double leaves the int range (a carry-over can).
int Truncate(double value) {
  // NaN fails both comparisons below and would reach a cast that is undefined for it.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

void DrawTable::Assign(std::vector<std::vector<Variant>> rows, int columns) {
  std::vector<Variant> cells;
  cells.reserve(rows.size() * static_cast<std::size_t>(columns > 0 ? columns : 0));
  for (auto& row : rows) {
    row.resize(static_cast<std::size_t>(columns));
    for (auto& cell : row) cells.push_back(std::move(cell));
  }
  AssignCells(std::move(cells), static_cast<int>(rows.size()), columns);
}

void DrawTable::AssignCells(std::vector<Variant> cells, int rows, int columns) {
  if (rows < 0) rows = 0;
  if (columns < 0) columns = 0;
  n_ = rows;
  c_ = columns;
  const std::size_t stored = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  // 3 rows of 20 columns give 60 stored cells and 80 in all.
  cells.resize(stored + static_cast<std::size_t>(columns));  // row N + 1, all empty
  auto shared = std::make_shared<Cells>();
  shared->numbers.resize(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) shared->numbers[i] = Truncate(cells[i].AsDouble());
  shared->values = std::move(cells);
  cells_ = std::move(shared);
  // Date reads through Cell, so n_, c_ and cells_ must be set by now.
  latest_ = rows > 0 ? Date(rows) : OleDateTime(0.0);
}

// Drops this table's hold only; truncated copies keep the cells alive. The loaded flag stays as it
// is.
void DrawTable::Release() {
  n_ = 0;
  c_ = 0;
  cells_.reset();
  latest_ = OleDateTime(0.0);
}

DrawTable DrawTable::Truncated(int last) const {
  DrawTable truncated = *this;
  // Row offsets still hold because c_ is unchanged. With 100 rows, last = 150 gives 100 and last =
  // -1 gives 0.
  truncated.n_ = std::clamp(last, 0, n_);
  truncated.latest_ = truncated.n_ > 0 ? Date(truncated.n_) : OleDateTime(0.0);
  return truncated;
}

// Row N + 1 reads as empty whether or not the shared cells hold a later draw there.
const Variant& DrawTable::Cell(int row, int col) const {
  if (row < 1 || row > n_ || col < 1 || col > c_) return EmptyCell();
  return cells_->values[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(c_) +
                        static_cast<std::size_t>(col - 1)];
}

int DrawTable::Number(int row, int col) const {
  // Returning here also keeps a table without cells, where n_ is 0, from following a null pointer.
  if (row < 1 || row > n_ || col < 1 || col > c_) return 0;
  return cells_->numbers[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(c_) +
                         static_cast<std::size_t>(col - 1)];
}

double DrawTable::Value(int row, int col) const {
  return Cell(row, col).AsDouble();
}

OleDateTime DrawTable::Date(int row) const {
  return OleDateTime(Value(row, 2));
}

}  // namespace tallyroll
