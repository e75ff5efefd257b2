// What the " 予 想 " page needs from the main dialog that owns it: the busy state, the draw
// count and the statistics count, the position selection, the sequence and pattern lists of
// the other pages, the analyses and the mail settings.
#pragma once

#include <string>
#include <vector>

#include "mail/mail_settings.h"
#include "session/batch_tables.h"

namespace tallyroll {

class BatchPageOwner {
 public:
  virtual ~BatchPageOwner() = default;

  // Disables every input but 計算中止; calls nest, so an analysis that enters and leaves the
  // busy state itself keeps the batch run busy.
  virtual void EnterBusyState() = 0;
  virtual void LeaveBusyState() = 0;

  virtual int DrawCount() const = 0;         // N, the number of stored draws
  virtual int TargetCountValue() const = 0;  // L, the integer value of edit 1062

  // The 選択 list of the main dialog: positions 1..43 ascending. Setting selects exactly the
  // given positions (values outside 1..43 are skipped).
  virtual std::vector<int> GetPositionSelection() const = 0;
  virtual void SetPositionSelection(const std::vector<int>& positions) = 0;

  // The largest number of selected rows in one pattern list of the 組合せ予想 page.
  virtual int LargestPatternSize() const = 0;
  // Per sequence k (1..7) the numbers by row as the " 数 列 " page lists them for the draw
  // shown (-1 for a row that shows none), and the rows chosen in its list of the 組合せ予想
  // page.
  virtual SequenceRowTable SequenceRows() const = 0;
  virtual SequenceRowTable PatternRows() const = 0;

  // Puts `draw` on the draw-number button 1000 and shows that draw without asking.
  virtual void ShowDraw(int draw) = 0;

  virtual MailSettings Mail() const = 0;

  // The analyses: each stores its report path first and returns 1 when it completed or its
  // report already existed, 0 when it was stopped or could not start.
  virtual int RunPastWinningAnalysis(std::string& report_path, int select_all) = 0;
  virtual int RunBestSelectionAnalysis(std::string& report_path) = 0;
  virtual int RunBestDeletionAnalysis(std::string& report_path) = 0;

  // The sequence-hit analysis (数列分析) and the search for the target count.
  virtual void RunSequenceAnalysis() = 0;
  virtual void RunTargetCountSearch() = 0;
};

}  // namespace tallyroll
