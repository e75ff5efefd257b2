// A stand-in for the main dialog around the batch page: seven sequence lists and seven pattern
// lists as real list models, a position selection, and analyses that write a given report.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_page_owner.h"
#include "platform/controls.h"

namespace tallyroll {

class FakeOwner : public BatchPageOwner {
 public:
  FakeOwner();

  void EnterBusyState() override {
    ++busy_depth;
    ++busy_entries;
  }
  void LeaveBusyState() override { --busy_depth; }
  int DrawCount() const override { return draw_count; }
  int TargetCountValue() const override { return statistics_count; }
  std::vector<int> GetPositionSelection() const override { return positions; }
  void SetPositionSelection(const std::vector<int>& p) override;
  int LargestPatternSize() const override;
  // The rows of the list models as the main dialog reads its pages.
  SequenceRowTable SequenceRows() const override;
  SequenceRowTable PatternRows() const override;
  void ShowDraw(int draw) override { shown_draws.push_back(draw); }
  MailSettings Mail() const override { return mail; }
  int RunPastWinningAnalysis(std::string& path, int select_all) override;
  int RunBestSelectionAnalysis(std::string& path) override;
  int RunBestDeletionAnalysis(std::string& path) override;
  void RunSequenceAnalysis() override { calls.push_back("sequence-analysis"); }
  void RunTargetCountSearch() override { calls.push_back("target-count"); }

  // Sequence k (1..7) ranks the numbers so that rank r holds (r - 1 + 5k) mod 43 + 1; the
  // row of that number + 1 carries the bonus mark.
  static int NumberAt(int k, int rank) { return (rank - 1 + 5 * k) % 43 + 1; }
  void SelectPattern(int k, const std::vector<int>& rows);

  int draw_count = 2037;
  int statistics_count = 340;
  std::vector<int> positions;
  std::vector<std::unique_ptr<ListBoxControl>> sequences;
  std::vector<std::unique_ptr<ListBoxControl>> patterns;
  MailSettings mail;

  // What an analysis does: store its report path, maybe write the report, return 1 or 0.
  struct Analysis {
    std::string report_path;
    std::string report_text;  // written when not empty
    int result = 1;
  };
  Analysis past, best, deletion;

  int busy_depth = 0;
  int busy_entries = 0;
  std::vector<int> shown_draws;
  std::vector<std::string> calls;                // analyses and commands, in order
  std::vector<std::vector<int>> selections_set;  // every SetPositionSelection

 private:
  int Run(const char* name, Analysis& analysis, std::string& path);
};

}  // namespace tallyroll
