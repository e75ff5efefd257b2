/*
 * Turns short descriptions of selections into report text and puts such text on disk. Each
 * selection is replayed as invented draws through the statistics table, which then formats the
 * block itself; writing is a separate step that throws on failure.
 */
#include "batch/report_fixtures.h"

#include <stdexcept>

#include "scoring/winning_stats_table.h"
#include "session/csv_report.h"

namespace tallyroll {

std::string SelectionReport(int columns, const std::vector<FixtureBlock>& blocks) {
  std::string text = ReportHeader(columns);
  for (const FixtureBlock& b : blocks) {
    // Wins at the first steps, the first one carrying the extra units, then gap - 1 misses.
    WinningStatsTable table;
    int draw = 100;
    for (int i = 0; i < b.win_count; ++i) {
      StepScore score;
      // Units 5 with win_count 3 gives steps of 3, 1 and 1; with no wins the units are not used.
      score.units[5] = i == 0 ? b.units - b.win_count + 1 : 1;
      table.AddStep(draw++, score);
    }
    for (int i = 1; i < b.gap; ++i) table.AddStep(draw++, StepScore{});
    std::string label;
    for (int p : b.positions) label += std::to_string(p) + ",";
    label += "1696_0";
    text += table.ReportBlock(ReportLabelText(label));
  }
  return text;
}

void WriteReport(const std::string& path, const std::string& text) {
  CsvReport report;
  if (!report.Open(path)) throw std::runtime_error("cannot write " + path);
  report.Write(text);
  if (!report.Close()) throw std::runtime_error("cannot write " + path);
}

}  // namespace tallyroll
