// What 実行 of the " 予 想 " page does, without the page: the manual mode's tables of the current
// selections, or the automatic mode's analyses (RunBatchSequence) each tabulated from its best
// report row, every table into the mail body and, as the options say, mailed. The page runs it
// with the options its controls hold; tallyroll-cli batch and cycle with the options of the
// settings file. Lines go out through a callback; nothing here shows or pumps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "session/batch_plan.h"
#include "session/batch_sequence.h"
#include "session/batch_tables.h"

namespace tallyroll {

// What a run needs of the window around it (or of a session standing in for it).
class BatchRunOwner {
 public:
  virtual ~BatchRunOwner() = default;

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

  // The analyses: each stores its report path first and returns 1 when it completed or its
  // report already existed, 0 when it was stopped or could not start.
  virtual int RunPastWinningAnalysis(std::string& report_path, int select_all) = 0;
  virtual int RunBestSelectionAnalysis(std::string& report_path) = 0;
  virtual int RunBestDeletionAnalysis(std::string& report_path) = 0;
};

// The page's modes and check boxes as one value.
struct BatchOptions {
  bool automatic = false;  // 自動 (else 手動)
  bool sorted = false;     // 昇順
  bool mail_each = false;  // a mail per table
  bool mail = false;       // one mail at the end (with mail_each: a mail per table)
  BatchPlan plan;
};

// The options the settings file gives the page (section "command"), over its defaults.
BatchOptions LoadBatchOptions(const std::string& ini_path);

// The texts of a run that come from the string table and the page's captions.
struct BatchTexts {
  BatchTableTexts table;
  std::string manual_title;  // the caption of 手動
  std::string past_winning_title, best_selection_title, best_deletion_title;
  std::string first_step;        // the line before the past-winning analysis
  std::string second_step;       // the line after it
  std::string nothing_selected;  // told when the manual mode has nothing to tabulate
  std::string subject;           // one int: the coming draw
  std::string caution;           // the last line of every mail
};

class BatchRun {
 public:
  struct Io {
    std::function<void(const std::string&)> add_line;  // a line of list 1001
    std::function<void(const std::string&)> tell;      // a message for the user
    // Sends a mail; true when it was taken.
    std::function<bool(const std::string& subject, const std::vector<std::string>& body)> send;
  };
  BatchRun(BatchRunOwner& owner, BatchTexts texts, Io io);

  // 実行 with `options`: the tables, then "計算終了...." or "計算中止....". True when it
  // completed.
  bool Run(const BatchOptions& options);

  // One table each, appended to the lines and to the mail body; each may mail it. On return
  // `positions` is sorted ascending. target, target_used, best_units and best_win_count are
  // all -1 for a table of the user's own selection.
  void ComposeSequenceTable(const std::string& title, std::vector<int>& positions, int target,
                            int target_used, int best_units, int best_win_count);
  void ComposePredictionTable(const std::string& title, int columns);

  // The options the compositions follow (Run sets them), and the texts.
  void set_options(const BatchOptions& options) { options_ = options; }
  void set_texts(BatchTexts texts) { texts_ = std::move(texts); }
  const std::vector<std::string>& mail_body() const { return mail_body_; }
  const std::string& report_path() const { return report_path_; }

 private:
  bool RunManual();
  bool RunAutomatic();
  void PresentStep(const BatchStepResult& step);
  void PresentTable(BatchTable table, bool mails);
  bool SendResultMail();
  const std::string& TitleOf(AnalysisKind kind) const;

  BatchRunOwner& owner_;
  BatchTexts texts_;
  Io io_;
  BatchOptions options_;
  std::vector<std::string> mail_body_;
  std::string report_path_;
};

}  // namespace tallyroll
