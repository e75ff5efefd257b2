/*
 * Builds each result table as two parallel sets of lines, framed ones for display and
 * comma-separated ones for mail, appended together so that both show the same numbers.
 * SelectionTable reads the same positions from all seven sequences, while PredictionTable reads
 * rows chosen separately for each sequence. Both fetch numbers through NumberAt, whose -1 travels
 * unchanged through sorting to the line builders, which print it as question marks.
 * SequenceRowNumber works the other way and takes a number out of a list row's text.
 */
#include "session/batch_tables.h"

#include <algorithm>
#include <numeric>

#include "platform/text.h"

namespace tallyroll {
namespace {

// The non-empty pieces between any of the separators.
std::vector<std::string_view> Pieces(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    // Steps over the separator; when none was left this goes past the end of the text and stops
    // the loop.
    start = end + 1;
  }
  return pieces;
}

}  // namespace

std::string NumberListLine(std::string_view prefix, const std::vector<int>& numbers) {
  std::string line(prefix);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) line += ",";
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
  // Adds nothing when there are already `columns` numbers or more; surplus numbers are not cut
  // off.
  for (int i = static_cast<int>(numbers.size()); i < columns; ++i) line += "    |";
  return line;
}

int SequenceRowNumber(std::string_view row) {
  // Pieces drops empty pieces, so a leading "|" does not count: "|a|b|12|" gives a, b and 12, and
  // the result is 12. A piece of blanks does count.
  const std::vector<std::string_view> pieces = Pieces(row, "|");
  return pieces.size() >= 3 ? LeadingInt(pieces[2]) : -1;
}

namespace {

// The number at `row` of sequence m, -1 when the sequence has no such row.
int NumberAt(const SequenceRowTable& rows, int m, int row) {
  // Only `row` is checked; `m` has to be a valid index of the table, and the callers pass 1 to 7.
  return row >= 0 && row < static_cast<int>(rows[m].size()) ? rows[m][row] : -1;
}

}  // namespace

BatchTable SelectionTable(const BatchTableTexts& texts, const std::string& title,
                          const std::vector<int>& positions, const SelectionFigures& figures,
                          int statistics_count, bool sorted, const SequenceRowTable& rows) {
  BatchTable t;
  t.display.push_back("");
  auto both = [&t](const std::string& line) {
    t.mail.push_back(line);
    t.display.push_back(line);
  };
  const int columns = static_cast<int>(positions.size());
  both(title);
  // The user's own selection has -1 in both fields and so gets no such line.
  if (figures.target != figures.target_used) {
    both(Format(texts.target_moved.c_str(), figures.target, figures.target_used));
  }
  // A step whose report had no matching row also has -1 in both, and then gets the plain
  // statistics line.
  if (figures.best_win_count == -1 && figures.best_units == -1) {
    both(Format(texts.statistics.c_str(), statistics_count));
  } else {
    both(Format(texts.best_statistics.c_str(), statistics_count, figures.best_win_count,
                figures.best_units));
  }
  t.mail.push_back(NumberListLine(texts.numbers_prefix, positions));
  t.display.push_back(FrameLine(columns));
  t.display.push_back(HeaderLine("| 数列番号|", positions));
  t.display.push_back(FrameLine(columns, sorted));
  if (sorted) t.mail.push_back("昇順");
  for (int m = 1; m <= 7; ++m) {
    std::vector<int> numbers;
    // Positions count from 1 and rows from 0, so position 5 reads rows[m][4].
    for (int p : positions) numbers.push_back(NumberAt(rows, m, p - 1));
    if (sorted) std::sort(numbers.begin(), numbers.end());
    t.mail.push_back(NumberListLine(Format(texts.sequence_prefix.c_str(), m), numbers));
    // There is one number per position, readable or not, so no padding is needed and 0 is passed.
    t.display.push_back(NumberRowLine(m, numbers, 0));
  }
  t.display.push_back(FrameLine(columns));
  return t;
}

BatchTable PredictionTable(const BatchTableTexts& texts, const std::string& title, int columns,
                           int statistics_count, bool sorted, const SequenceRowTable& patterns,
                           const SequenceRowTable& rows) {
  BatchTable t;
  t.display.push_back("");
  auto both = [&t](const std::string& line) {
    t.mail.push_back(line);
    t.display.push_back(line);
  };
  both(title);
  both(Format(texts.statistics.c_str(), statistics_count));
  // A negative `columns` would turn into a huge unsigned size here.
  std::vector<int> column_numbers(std::max(columns, 0));
  std::iota(column_numbers.begin(), column_numbers.end(), 1);
  t.mail.push_back(NumberListLine(texts.numbers_prefix, column_numbers));
  t.display.push_back(FrameLine(columns));
  t.display.push_back(HeaderLine("| 番   号 |", column_numbers));
  t.display.push_back(FrameLine(columns, sorted));
  for (int m = 1; m <= 7; ++m) {
    std::vector<int> numbers;
    // The chosen rows already count from 0, so nothing is subtracted, unlike in SelectionTable.
    for (int row : patterns[m]) numbers.push_back(NumberAt(rows, m, row));
    if (sorted) std::sort(numbers.begin(), numbers.end());
    t.mail.push_back(NumberListLine(Format(texts.sequence_prefix.c_str(), m), numbers));
    // A sequence may have fewer chosen rows than the table has columns; with 4 numbers in 6
    // columns, two empty cells keep the frame closed.
    t.display.push_back(NumberRowLine(m, numbers, columns));
  }
  t.display.push_back(FrameLine(columns));
  return t;
}

}  // namespace tallyroll
