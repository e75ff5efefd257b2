#include "session/best_report_row.h"

#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/fileio.h"
#include "platform/text.h"
#include "session/report_header_index.h"

namespace tallyroll {
namespace {

struct Columns {
  int win_count = -1;        // 計回
  int gap = -1;              // 現在値, else 不出値
  int mode = -1;             // Mode
  int units = -1;            // 計口
  std::vector<int> numbers;  // No1, No2, ... up to the first missing name
};

Columns FindColumns(std::string_view header) {
  const ReportHeaderIndex index(header);
  Columns c;
  c.win_count = index.Lookup("計回");
  c.gap = index.Lookup("現在値");
  if (c.gap < 0) c.gap = index.Lookup("不出値");
  c.mode = index.Lookup("Mode");
  c.units = index.Lookup("計口");
  for (int i = 1; i <= kMaxReportNumbers; ++i) {
    const int column = index.Lookup(Format("No%d", i));
    if (column < 0) break;
    c.numbers.push_back(column);
  }
  return c;
}

// A field of a data line; a column the line does not reach reads as empty.
std::string_view Field(const std::vector<std::string_view>& fields, int column) {
  return column >= 0 && column < static_cast<int>(fields.size()) ? fields[column]
                                                                 : std::string_view();
}

}  // namespace

bool SelectBestReportRow(const std::string& report_path,
                         std::array<int, kMaxReportNumbers>& numbers, int& count, int& target,
                         int& best_units, int& best_win_count) {
  best_units = -1;
  best_win_count = -1;
  count = 0;
  const std::optional<std::string> bytes = ReadFileBytes(report_path);
  if (!bytes) return false;
  const std::string text = Cp932ToUtf8(*bytes);
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() < 2) return true;  // no data line: nothing to choose from

  const Columns columns = FindColumns(lines[0]);
  count = static_cast<int>(columns.numbers.size());

  std::set<int> gaps_seen;
  for (;;) {
    bool found = false;
    for (std::size_t line = 1; line < lines.size(); ++line) {
      // Each selection has four rows; only the first of them, its 回 row, is evaluated.
      if ((line - 1) % 4 != 0) continue;
      const std::vector<std::string_view> fields = SplitReportFields(lines[line]);
      const int gap = LeadingInt(Field(fields, columns.gap));
      gaps_seen.insert(gap);
      const bool gap_matches = target == -1 || gap == target;
      const bool kind_matches = Field(fields, columns.mode) == "回";
      if (!gap_matches || !kind_matches) continue;
      found = true;
      const int win_count = LeadingInt(Field(fields, columns.win_count));
      const int units = LeadingInt(Field(fields, columns.units));
      if (win_count > best_win_count || (win_count == best_win_count && units > best_units)) {
        best_win_count = win_count;
        best_units = units;
        numbers.fill(0);
        for (int i = 0; i < count; ++i) {
          numbers[i] = LeadingInt(Field(fields, columns.numbers[i]));
        }
      }
    }
    if (found) return true;
    // Nothing at this gap: retry with the largest smaller gap that some row has.
    auto below = gaps_seen.lower_bound(target);
    if (below == gaps_seen.begin()) return true;
    const int lower = *std::prev(below);
    if (lower < 1) return true;
    target = lower;
  }
}

}  // namespace tallyroll
