// The column names of a report header and their 0-based column numbers, for lookup by name.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyroll {

// The pieces of a report line split at ",": empty pieces are dropped, so ",," counts as one
// separator and a trailing "," adds nothing.
std::vector<std::string_view> SplitReportFields(std::string_view line);
// The same, only the first `limit` pieces, into `fields` (cleared first), for a caller that
// reads the leading columns of many lines.
void SplitReportFields(std::string_view line, int limit, std::vector<std::string_view>& fields);

class ReportHeaderIndex {
 public:
  ReportHeaderIndex() = default;
  // Builds the index from the header line. A name that occurs twice keeps its first column.
  explicit ReportHeaderIndex(std::string_view header_line);

  // The column of `name`, or -1 when the header has no such column.
  int Lookup(std::string_view name) const;
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<std::pair<std::string, int>> entries_;  // sorted by name, byte-wise
};

}  // namespace tallyroll
