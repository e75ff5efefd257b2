/*
 * Maps a draw record to the 20 cells of a table row and back. The order of the push_back calls is
 * the column order that RecordFromRow reads by number, so the two must change together.
 */
#include "store/draw_rows.h"

#include <algorithm>

namespace tallyroll {

void AppendDrawCells(std::vector<Variant>& cells, const DrawRecord& record) {
  // A copy is sorted, so callers may pass main numbers in any order.
  std::array<int, 6> main = record.main;
  std::sort(main.begin(), main.end());
  cells.push_back(Variant::Double(record.number));
  cells.push_back(Variant::Date(record.date.days()));
  for (int n : main) cells.push_back(Variant::Double(n));
  cells.push_back(Variant::Double(record.bonus));
  for (int g = 0; g < 5; ++g) {
    cells.push_back(Variant::Double(record.prize[g]));
    cells.push_back(Variant::Double(record.units[g]));
  }
  cells.push_back(Variant::Double(record.carryover));
}

// A row outside the table gives zeros, not a failure, because the table's accessors answer that
// way.
DrawRecord RecordFromRow(const DrawTable& table, int row) {
  DrawRecord r;
  r.number = table.Number(row, 1);
  r.date = table.Date(row);
  for (int i = 0; i < 6; ++i) r.main[i] = table.Number(row, 3 + i);
  r.bonus = table.Number(row, 9);
  for (int g = 0; g < 5; ++g) {
    // Prize and units alternate from column 10 on: grade 3 (g = 2) is in columns 14 and 15.
    r.prize[g] = table.Value(row, 10 + 2 * g);
    r.units[g] = table.Value(row, 11 + 2 * g);
  }
  r.carryover = table.Value(row, 20);
  return r;
}

LoadedArchive BuildArchive(const std::vector<DrawRecord>& records) {
  std::vector<Variant> cells;
  cells.reserve(records.size() * kDrawColumns);
  for (const auto& record : records) AppendDrawCells(cells, record);
  LoadedArchive archive;
  archive.table.AssignCells(std::move(cells), static_cast<int>(records.size()), kDrawColumns);
  return archive;
}

}  // namespace tallyroll
