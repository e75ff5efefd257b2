// What the 検証 window shows and does apart from drawing, the same under every toolkit: the
// texts of its controls, the check before a run, the figures after it, the run's log, saving
// the result by the name's suffix and the text that goes on the clipboard. A front end owns the
// controls, the worker thread and the chart's pixels.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/draw_table.h"
#include "verify/number_frequency.h"
#include "verify/verify_log.h"
#include "verify/verify_report.h"
#include "verify/walk_forward.h"

namespace tallyroll {

inline constexpr char kVerifyTitle[] = "検証";
inline constexpr char kVerifyRunningText[] = "検証中...";
inline constexpr char kVerifyCloseQuestion[] =
    "検証の結果を保存していません。閉じると結果は失われます。閉じますか?";
inline constexpr char kVerifyCopiedText[] = "数値と表、グラフをコピーしました";
inline constexpr char kProfitTabLabel[] = "累計収支";
inline constexpr char kFrequencyTabLabel[] = "数字の出現回数";

// The picture saved or copied has this size, whatever the window's.
inline constexpr int kVerifyImageWidth = 800;
inline constexpr int kVerifyImageHeight = 500;

// "1,2,3" or "なし".
std::string PositionsText(PositionMask mask);

enum class VerifySaveKind { kPng, kSvg, kCsv, kUnknown };
// By the name's suffix, in any case.
VerifySaveKind VerifySaveKindOf(const std::string& path);

class VerifyView {
 public:
  // `params` are the main dialog's; the view keeps its own copy of the draws. Each run is
  // recorded in the log at `log_path` (none when empty).
  VerifyView(const DrawTable& table, const VerifyParams& params, std::string log_path = {});

  const DrawTable& table() const { return table_; }
  const VerifyParams& params() const { return params_; }

  // The two ways of choosing the positions, as the method list shows them.
  static std::vector<std::string> MethodLabels();
  static std::string MethodToolTip();
  int InitialMethod() const;
  // The test draws: 1..MostDraws(), starting at the parameters' number.
  int MostDraws() const;
  int InitialDraws() const;
  std::string DrawsRangeText() const;  // "(1〜2129回)"
  std::string DrawsToolTip() const;
  // "選択 1,2,3 / 対象の抽選回数 100 / ..."
  std::string ConditionsText() const;

  // The parameters of a run with the method and draws chosen; nothing when they are refused,
  // and then the result of the run before is dropped and the refusal is the summary.
  std::optional<VerifyParams> PrepareRun(int method, int draws);
  // Takes a run's result: records it in the log and shows its figures.
  void Finish(const VerifyResult& result);

  const std::optional<VerifyResult>& result() const { return result_; }
  const VerifyRuns* runs() const { return runs_ ? &*runs_ : nullptr; }
  bool HasSteps() const { return result_ && !result_->steps.empty(); }
  bool saved() const { return saved_; }
  // The summary: a refusal, or the figures with what each means (rows, or as plain text).
  const std::string& refusal() const { return refusal_; }
  std::vector<SummaryRow> SummaryRowsShown() const;
  std::string SummaryPlainText() const;
  // The line under the buttons: the log that could not be written, what a save did.
  const std::string& status() const { return status_; }
  void SetStatus(std::string status) { status_ = std::move(status); }

  NumberFrequency Frequency() const;

  // Writes the result by the name's suffix: `png` makes the PNG bytes of the chart shown
  // (nothing when it cannot), ".svg" the cumulative chart, ".csv" the table. False, with the
  // reason in status(), when there is no result, the suffix is none of these or the file
  // cannot be written; nothing half-written is left at the name.
  bool SaveTo(const std::string& path, const std::function<std::optional<std::string>()>& png);
  // The file types of the save dialog, in its order, and the suffix of each.
  struct SaveType {
    std::string label;
    std::string pattern;
    std::string suffix;
  };
  static std::vector<SaveType> SaveTypes();

  // The figures and the table as text, for the clipboard.
  std::string CopyText() const;
  // A result not saved is closed only when the user says so.
  bool AsksBeforeClosing() const { return result_.has_value() && !saved_; }

 private:
  DrawTable table_;
  VerifyParams params_;
  std::string log_path_;
  std::optional<VerifyResult> result_;
  std::optional<VerifyRuns> runs_;
  bool saved_ = false;
  std::string refusal_;
  std::string status_;
};

}  // namespace tallyroll
