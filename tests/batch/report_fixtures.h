// Small analysis reports for the batch tests, written with the analyses' own report writer so
// that they have exactly the layout the batch page reads back.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

// One evaluated selection: its positions and what its four rows report.
struct FixtureBlock {
  std::vector<int> positions;
  int win_count = 0;  // 計回
  int units = 0;      // 計口, at least win_count when there are wins
  int gap = 1;        // 不出値: 1 when the newest step won
};

// The report of a best-selection style analysis with `columns` No columns.
std::string SelectionReport(int columns, const std::vector<FixtureBlock>& blocks);

// Writes UTF-8 text as a report on disk: CP932 with CR LF line ends.
void WriteReport(const std::string& path, const std::string& text);

}  // namespace tallyroll
