/*
 * Cuts comma-separated report lines into fields and finds header columns by name. Columns are
 * numbered by their place among the non-empty fields, so a data line matches these numbers only
 * when it is split by the same functions.
 */
#include "session/report_header_index.h"

#include <algorithm>
#include <climits>

namespace tallyroll {

void SplitReportFields(std::string_view line, int limit, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  while (start <= line.size() && static_cast<int>(fields.size()) < limit) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) comma = line.size();
    // The pieces are views into the text behind `line`, which has to outlive them.
    if (comma > start) fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

std::vector<std::string_view> SplitReportFields(std::string_view line) {
  std::vector<std::string_view> fields;
  SplitReportFields(line, INT_MAX, fields);
  return fields;
}

ReportHeaderIndex::ReportHeaderIndex(std::string_view header_line) {
  const std::vector<std::string_view> names = SplitReportFields(header_line);
  entries_.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The names are copied, so the index does not depend on the header line staying alive.
    entries_.emplace_back(std::string(names[i]), static_cast<int>(i));
  }
  // Stable, so that of two equal names the earlier column comes first and wins the lookup.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

int ReportHeaderIndex::Lookup(std::string_view name) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const auto& entry, std::string_view n) { return entry.first < n; });
  // The search stops at the first name not below the wanted one, which may be a different name,
  // hence the equality test.
  return it != entries_.end() && it->first == name ? it->second : -1;
}

}  // namespace tallyroll
