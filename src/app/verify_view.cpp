/*
 * Holds the state of one verification window: the draws, the parameters it was opened with, the
 * last result, the logged runs, and the refusal and status texts. A run starts with PrepareRun,
 * which checks the chosen method and draws; the caller carries out the run and hands its result to
 * Finish. The summary, copy and save methods then read what Finish stored, and a result stays
 * marked as unsaved until SaveTo succeeds.
 */
#include "app/verify_view.h"

#include <algorithm>

#include "platform/fileio.h"
#include "platform/text.h"
#include "verify/profit_chart.h"

namespace tallyroll {

std::string PositionsText(PositionMask mask) {
  std::string text;
  for (int p : PositionsOfMask(mask)) {
    if (!text.empty()) text += ",";
    text += std::to_string(p);
  }
  return text.empty() ? "なし" : text;
}

VerifySaveKind VerifySaveKindOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "out.d/chart" has no suffix, while
  // "out.d/chart.PNG" gives "png" after the lowering below.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return VerifySaveKind::kUnknown;
  }
  std::string suffix = path.substr(dot + 1);
  for (char& c : suffix) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (suffix == "png") return VerifySaveKind::kPng;
  if (suffix == "svg") return VerifySaveKind::kSvg;
  if (suffix == "csv") return VerifySaveKind::kCsv;
  return VerifySaveKind::kUnknown;
}

VerifyView::VerifyView(const DrawTable& table, const VerifyParams& params, std::string log_path)
    : table_(table), params_(params), log_path_(std::move(log_path)) {}

std::vector<std::string> VerifyView::MethodLabels() {
  return {"選択の位置をそのまま使う", "各回の前に最良選択分析で位置を選び直す"};
}

std::string VerifyView::MethodToolTip() {
  return "検証する回ごとに、その前の回までの抽選だけを使って位置を決めます";
}

int VerifyView::InitialMethod() const {
  // The index follows the order of MethodLabels, and PrepareRun maps it back; reordering the
  // labels means changing both.
  return params_.method == VerifyMethod::kBest ? 1 : 0;
}

int VerifyView::MostDraws() const {
  // One draw is held back from the count, so 2130 draws allow 2129. The floor of 1 keeps the range
  // valid for the clamp in InitialDraws when the table has one draw or none.
  return std::max(1, table_.draw_count() - 1);
}

int VerifyView::InitialDraws() const {
  return std::clamp(params_.test_draws, 1, MostDraws());
}

std::string VerifyView::DrawsRangeText() const {
  return Format("(1〜%d回)", MostDraws());
}

std::string VerifyView::DrawsToolTip() const {
  return Format("最新の抽選から何回分を検証するか (1〜%d回)", MostDraws());
}

std::string VerifyView::ConditionsText() const {
  return "選択 " + PositionsText(params_.selection) +
         Format(" / 対象の抽選回数 %d / 個数計算範囲 %d / 数列の基準値 %d / 順番変更 ",
                params_.count, params_.width, params_.base) +
         (params_.order ? "あり" : "なし");
}

std::optional<VerifyParams> VerifyView::PrepareRun(int method, int draws) {
  // The choices go into a copy, so params_ keeps what the window was opened with and a refused
  // choice leaves no trace in it.
  VerifyParams params = params_;
  params.method = method == 1 ? VerifyMethod::kBest : VerifyMethod::kFixed;
  params.test_draws = draws;
  status_.clear();
  if (std::string problem = CheckVerifyParams(table_, params, VerifyLanguage::kJapanese);
      !problem.empty()) {
    // Nothing of an earlier run stays beside the refusal.
    result_.reset();
    runs_.reset();
    refusal_ = std::move(problem);
    return std::nullopt;
  }
  refusal_.clear();
  return params;
}

void VerifyView::Finish(const VerifyResult& result) {
  result_ = result;
  saved_ = false;
  refusal_.clear();
  // Cleared before the log is tried, so that a result without steps, or a view without a log path,
  // is not shown beside the runs of an earlier result.
  runs_.reset();
  if (!log_path_.empty() && !result.steps.empty()) {
    runs_ = RecordVerification(log_path_, HistoryKey(table_), result);
    // The runs are kept even when the log could not be written; the status line tells the user
    // about it.
    if (!runs_->logged) status_ = "検証の記録を書き込めませんでした (" + log_path_ + ")";
  }
}

std::vector<SummaryRow> VerifyView::SummaryRowsShown() const {
  if (!result_) return {};
  return SummaryRows(*result_, runs());
}

std::string VerifyView::SummaryPlainText() const {
  // The refusal comes first because it stands for the summary until the next accepted run clears
  // it.
  if (!refusal_.empty()) return refusal_;
  if (!result_) return {};
  return SummaryText(*result_, runs());
}

NumberFrequency VerifyView::Frequency() const {
  return NumberFrequencyOf(table_, params_.width);
}

bool VerifyView::SaveTo(const std::string& path,
                        const std::function<std::optional<std::string>()>& png) {
  if (!result_) {
    status_ = "保存する結果がありません";
    return false;
  }
  bool written = false;
  switch (VerifySaveKindOf(path)) {
    case VerifySaveKind::kPng:
      // A missing callback and one that yields no bytes both leave written false and end in the
      // common failure message below.
      if (const std::optional<std::string> bytes = png ? png() : std::nullopt) {
        written = WriteFileAtomically(path, *bytes);
      }
      break;
    case VerifySaveKind::kSvg:
      written = WriteSvgFile(path, *result_);
      break;
    case VerifySaveKind::kCsv:
      written = WriteCsvFile(path, *result_);
      break;
    case VerifySaveKind::kUnknown:
      status_ = "名前の末尾は .png、.svg か .csv にしてください: " + path;
      // Returns here so that the hint about suffixes is not replaced by the general failure
      // message.
      return false;
  }
  if (!written) {
    status_ = "保存できませんでした (" + path + ")";
    return false;
  }
  // Set only after a successful write, so a failed save still leaves the question before closing
  // in force.
  saved_ = true;
  status_ = "保存しました (" + path + ")";
  return true;
}

std::vector<VerifyView::SaveType> VerifyView::SaveTypes() {
  return {{"グラフ PNG", "*.png", ".png"},
          {"グラフ SVG", "*.svg", ".svg"},
          {"表 CSV", "*.csv", ".csv"}};
}

std::string VerifyView::CopyText() const {
  if (!result_) return {};
  return SummaryText(*result_, runs()) + "\n" + CsvText(*result_);
}

}  // namespace tallyroll
