/*
 * Formats the table lines and reads numbers back out of list rows. Both directions use -1 for a
 * number that could not be read, so a failed read can go straight into a line and show as question
 * marks.
 */
#include "batch/result_table_lines.h"

#include "platform/text.h"

namespace tallyroll {
namespace {

// The non-empty pieces between any of the separators.
std::vector<std::string_view> Pieces(std::string_view text, std::string_view separators) {
  // The pieces are views into `text` and must not outlive it.
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    // Adjacent, leading and trailing separators yield no piece, so "|a||b|" gives just "a" and
    // "b".
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace

std::string NumberListLine(std::string_view prefix, const std::vector<int>& numbers) {
  std::string line(prefix);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) line += ",";
    // Padded to two places, so 7 after 12 gives "12, 7".
    line += numbers[i] < 0 ? std::string("??") : Format("%2d", numbers[i]);
  }
  return line;
}

std::string FrameLine(int columns, bool separator) {
  const char* first = separator ? "+=========+" : "+---------+";
  const char* column = separator ? "====+" : "----+";
  std::string line = first;
  for (int i = 0; i < columns; ++i) line += column;
  return line;
}

std::string HeaderLine(std::string_view caption, const std::vector<int>& columns) {
  std::string line(caption);
  for (int column : columns) line += Format(" %2d |", column);
  return line;
}

std::string NumberRowLine(int row, const std::vector<int>& numbers, int columns) {
  std::string line = Format("|予想数字%d|", row);
  for (int number : numbers) line += number < 0 ? std::string(" ?? |") : Format(" %2d |", number);
  for (int i = static_cast<int>(numbers.size()); i < columns; ++i) line += "    |";
  return line;
}

int SequenceRowNumber(std::string_view row) {
  const std::vector<std::string_view> pieces = Pieces(row, "|");
  // In "|1|5|12|" the third piece is "12", so the result is 12.
  return pieces.size() >= 3 ? LeadingInt(pieces[2]) : -1;
}

int LastPieceNumber(std::string_view row) {
  const std::vector<std::string_view> pieces = Pieces(row, "|*");
  // A closing mark does not hide the number: "3|12*" gives 12.
  return pieces.empty() ? -1 : LeadingInt(pieces.back());
}

}  // namespace tallyroll
