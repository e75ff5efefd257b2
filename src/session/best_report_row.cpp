#include "session/best_report_row.h"

#include <algorithm>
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

// The fields of a 回 row that the choice reads, taken once however often the gap is retried.
struct CountRow {
  std::size_t line = 0;
  int gap = 0;
  bool counted = false;  // its Mode is 回
  int win_count = 0;
  int units = 0;
};

}  // namespace

bool SelectBestReportRow(const std::string& report_path,
                         std::array<int, kMaxReportNumbers>& numbers, int& count, int& target,
                         int& best_units, int& best_win_count) {
  best_units = -1;
  best_win_count = -1;
  count = 0;
  const std::optional<std::string> bytes = ReadFileBytes(report_path);
  if (!bytes) return false;
  // The lines stay CP932: no byte of a CP932 character is a comma or a line end, the numbers
  // are ASCII, and only the header's names and the Mode field hold other characters.
  const std::vector<std::string_view> lines = SplitLines(*bytes);
  if (lines.size() < 2) return true;  // no data line: nothing to choose from

  const Columns columns = FindColumns(Cp932ToUtf8(lines[0]));
  static const std::string kCountedMode = Utf8ToCp932("回");
  count = static_cast<int>(columns.numbers.size());

  // Each selection has four rows; only the first of them, its 回 row, is evaluated.
  std::vector<CountRow> rows;
  rows.reserve(lines.size() / 4 + 1);
  std::set<int> gaps_seen;
  const int read_fields =
      1 + std::max({columns.gap, columns.mode, columns.win_count, columns.units});
  std::vector<std::string_view> fields;
  for (std::size_t line = 1; line < lines.size(); line += 4) {
    SplitReportFields(lines[line], read_fields, fields);
    CountRow row;
    row.line = line;
    row.gap = LeadingInt(Field(fields, columns.gap));
    row.counted = Field(fields, columns.mode) == kCountedMode;
    if (row.counted) {
      row.win_count = LeadingInt(Field(fields, columns.win_count));
      row.units = LeadingInt(Field(fields, columns.units));
    }
    gaps_seen.insert(row.gap);
    rows.push_back(row);
  }

  for (;;) {
    // The comparison starts from -1, so that a row counting below it is matched but never chosen.
    const CountRow* best = nullptr;
    int win_count = -1, units = -1;
    bool found = false;
    for (const CountRow& row : rows) {
      if (!row.counted || (target != -1 && row.gap != target)) continue;
      found = true;
      if (row.win_count > win_count || (row.win_count == win_count && row.units > units)) {
        win_count = row.win_count;
        units = row.units;
        best = &row;
      }
    }
    if (found) {
      if (best) {
        best_win_count = win_count;
        best_units = units;
        numbers.fill(0);
        const std::vector<std::string_view> fields = SplitReportFields(lines[best->line]);
        for (int i = 0; i < count; ++i) {
          numbers[i] = LeadingInt(Field(fields, columns.numbers[i]));
        }
      }
      return true;
    }
    // Nothing at this gap: retry with the largest smaller gap that some row has.
    auto below = gaps_seen.lower_bound(target);
    if (below == gaps_seen.begin()) return true;
    const int lower = *std::prev(below);
    if (lower < 1) return true;
    target = lower;
  }
}

}  // namespace tallyroll
