// Whole-history CSV files whose first line names the columns: the draw number, the date, the
// six main numbers, the bonus and, when the file has them, the units and prizes of each grade
// and the carry-over, in Japanese or English and in any order. Other columns are ignored; the
// rows may run newest or oldest first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "importer/history_layouts.h"

namespace tallyroll {

// True when a heading line names enough known columns to be read as such a file (it may still
// lack some that a draw needs; ParseHeadingLayout then says which).
bool IsHeadingLine(const std::vector<std::string>& fields);

// Reads the decoded text. A row that names a payout column must fill it.
ParsedHistoryFile ParseHeadingLayout(std::string_view text, const std::string& name);

}  // namespace tallyroll
