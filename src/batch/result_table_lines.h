// The pieces of the result tables: the framed display lines of list 1001 and the compact
// comma-separated mail lines. A negative number stands for one that could not be read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyroll {

// The prefix, then the numbers, the first as "%2d", each further one as ",%2d"; a number that
// could not be read shows as "??". No numbers: the prefix alone.
std::string NumberListLine(std::string_view prefix, const std::vector<int>& numbers);

// "+---------+" and "----+" per column; with `separator`, the "=" line under a sorted header.
std::string FrameLine(int columns, bool separator = false);

// The caption ("| 数列番号|" or "| 番   号 |") and " %2d |" per column number.
std::string HeaderLine(std::string_view caption, const std::vector<int>& columns);

// "|予想数字%d|" with the row 1..7, " %2d |" per number (" ?? |" for an unreadable one), and
// "    |" for each missing column up to `columns`.
std::string NumberRowLine(int row, const std::vector<int>& numbers, int columns);

// The number a sequence-list row shows: the leading integer of its third "|" piece; -1 when the
// row has no third piece.
int SequenceRowNumber(std::string_view row);
// The leading integer of the last piece of a row split at "|" and "*"; -1 when it has none.
int LastPieceNumber(std::string_view row);

}  // namespace tallyroll
