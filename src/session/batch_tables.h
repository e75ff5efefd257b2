// The result tables of the " 予 想 " page, built from typed rows: the framed display lines of
// list 1001 and the compact comma-separated mail lines. A negative number stands for one that
// could not be read (a row the list does not have).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tallyroll {

// Per sequence k (1..7): its numbers by row as the 数列 page lists them for the coming draw, or
// the rows chosen in its list of the 組合せ予想 page (0-based, ascending). Element 0 is unused.
using SequenceRowTable = std::array<std::vector<int>, 8>;

// The texts of the tables that come from the string table, as printf formats.
struct BatchTableTexts {
  std::string target_moved;     // two ints: the target asked for and the one used
  std::string statistics;       // one int: the statistics count, for the user's own selection
  std::string best_statistics;  // three ints: statistics count, win count, units
  std::string numbers_prefix;   // the mail line of the column numbers
  std::string sequence_prefix;  // one int: the mail line of sequence m
};

struct BatchTable {
  std::vector<std::string> display;  // the lines of list 1001 (without their indent)
  std::vector<std::string> mail;     // the lines of the mail body
};

// What the table of a selection shows besides its numbers; -1 for the user's own selection.
struct SelectionFigures {
  int target = -1;
  int target_used = -1;
  int best_units = -1;
  int best_win_count = -1;
};

// The table of `positions` (in the caller's order; each row sorted with `sorted`): the numbers
// at those rows of every sequence in `rows`.
BatchTable SelectionTable(const BatchTableTexts& texts, const std::string& title,
                          const std::vector<int>& positions, const SelectionFigures& figures,
                          int statistics_count, bool sorted, const SequenceRowTable& rows);
// The table of the 組合せ予想 patterns: per sequence the numbers at its chosen rows, in
// `columns` columns.
BatchTable PredictionTable(const BatchTableTexts& texts, const std::string& title, int columns,
                           int statistics_count, bool sorted, const SequenceRowTable& patterns,
                           const SequenceRowTable& rows);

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

}  // namespace tallyroll
