// Conversion between draw records and rows of the draw table.
#pragma once

#include <vector>

#include "store/draw_record.h"
#include "store/loaded_archive.h"

namespace tallyroll {

// The 20 cells of a row: a date in column 2, doubles elsewhere, main numbers ascending.
void AppendDrawCells(std::vector<Variant>& cells, const DrawRecord& record);

// Row `row` (1..N) of the table as a record.
DrawRecord RecordFromRow(const DrawTable& table, int row);

// A whole new archive of these draws: no reserved block, text or records, reserved words 0.
LoadedArchive BuildArchive(const std::vector<DrawRecord>& records);

}  // namespace tallyroll
