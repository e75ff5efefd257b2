/*
 * Cuts display lines at separator characters and picks numbers by field place. The pieces are
 * views into the caller's text, which must outlive them.
 */
#include "views/line_parsing.h"

#include "platform/text.h"

namespace tallyroll {

std::vector<std::string_view> SplitTokens(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    i = text.find_first_not_of(separators, i);
    if (i == std::string_view::npos) break;
    std::size_t end = text.find_first_of(separators, i);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

int SequenceLineNumber(std::string_view line) {
  auto pieces = SplitTokens(line, "|");
  return pieces.size() >= 3 ? LeadingInt(pieces[2]) : 0;
}

int LastFieldNumber(std::string_view line) {
  // Empty pieces are skipped, so a closing "*" does not hide the number: "3|7*" ends in the piece
  // "7".
  auto pieces = SplitTokens(line, "|*");
  return pieces.empty() ? 0 : LeadingInt(pieces.back());
}

bool HasBonusMark(std::string_view line) {
  return line.size() > 1 && line.find('*', 1) != std::string_view::npos;
}

std::vector<int> ListingLineNumbers(std::string_view line) {
  std::vector<int> out;
  auto pieces = SplitTokens(line, "|");
  // "|    1|  5回| 3 | 8 |" splits into rank, count, " 3 " and " 8 ", so reading starts at index 2.
  for (std::size_t i = 2; i < pieces.size(); ++i) out.push_back(LeadingInt(pieces[i]));
  return out;
}

}  // namespace tallyroll
