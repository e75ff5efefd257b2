// The draw history in memory: N draws in rows 1..N (row j holds draw j) and one empty row N + 1
// for the coming draw. 20 columns: 1 draw number, 2 date (19:00), 3..8 the six ascending main
// numbers, 9 the bonus, 10..19 prize per unit and units of grades 1..5, 20 carry-over.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/oledate.h"
#include "platform/variant.h"

namespace tallyroll {

inline constexpr int kDrawColumns = 20;

class DrawTable {
 public:
  DrawTable() = default;

  // Replaces the table with these rows (each with `columns` cells); adds the empty row N + 1.
  void Assign(std::vector<std::vector<Variant>> rows, int columns);
  // Same, from `rows` x `columns` cells in row order (the form the archive reader builds).
  void AssignCells(std::vector<Variant> cells, int rows, int columns);
  void Release();

  // The history as it stood after draw `last`: draws 1..last and an empty row after them,
  // nothing of the later draws readable. It shares this table's cells, so it costs nothing to
  // make and lives on when this table is reassigned.
  DrawTable Truncated(int last) const;

  int draw_count() const { return n_; }    // N
  int column_count() const { return c_; }  // C
  bool loaded() const { return loaded_; }
  void SetLoaded(bool loaded) { loaded_ = loaded; }

  // Valid for 1 <= row <= N + 1 and 1 <= col <= C; row N + 1 holds empty cells. Copies share
  // the cells, which no table changes once assigned.
  const Variant& Cell(int row, int col) const;
  // The cell's double truncated to an integer; 0 for row N + 1 and for cells out of range.
  int Number(int row, int col) const;
  // The cell as a double (dates as their day count); 0 for empty cells.
  double Value(int row, int col) const;
  OleDateTime Date(int row) const;
  double GradeOnePrize(int row) const { return Value(row, 10); }

  // Date of row N; day 0 (30 December 1899) when N = 0.
  OleDateTime latest_draw_date() const { return latest_; }
  void SetLatestDrawDate(OleDateTime date) { latest_ = date; }

 private:
  int n_ = 0;
  int c_ = 0;
  bool loaded_ = false;
  OleDateTime latest_{0.0};
  struct Cells {
    std::vector<Variant> values;  // (rows + 1) x C, row-major from row 1
    std::vector<int> numbers;     // truncated values of the same cells, for the hot readers
  };
  std::shared_ptr<const Cells> cells_;  // rows >= N; only rows 1..N are read
};

}  // namespace tallyroll
