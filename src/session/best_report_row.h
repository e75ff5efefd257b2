// Reads an analysis report back and picks the number set of one evaluated selection: among the
// selections whose last win lies `target` draws back, the one that won most often, ties broken
// by the most winning units. When no selection has that gap, the target drops to the largest
// smaller gap that occurs in the report.
#pragma once

#include <array>
#include <string>

namespace tallyroll {

inline constexpr int kMaxReportNumbers = 43;

// numbers: the chosen row's No columns (the rest of the 43 set to 0); left untouched when no
//   row matched.
// count: the number of No columns of the header; 0 when the report has no data line.
// target: in, the gap asked for (-1 for any gap); out, the gap the search ended with.
// best_units, best_win_count: 計口 and 計回 of the chosen row, -1 when none matched.
// The gap of a row is its "現在値" column; reports without one give it as "不出値", the draws
// since the last win counted so that 1 is the newest step.
// Returns false when the report cannot be read; the outputs are then as for a report without
// data lines.
bool SelectBestReportRow(const std::string& report_path,
                         std::array<int, kMaxReportNumbers>& numbers, int& count, int& target,
                         int& best_units, int& best_win_count);

}  // namespace tallyroll
