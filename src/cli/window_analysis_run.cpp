/*
 * Drives a menu command of the main dialog from command-line options, with no user present.
 * RunWindowAnalysis checks the options against the history, writes them into the controls, then
 * swaps in an AnsweringPrompter for the length of the command. That prompter answers the command's
 * questions and remembers the last message, which is how the outcome is learned afterwards.
 */
#include "cli/window_analysis_run.h"

#include <ostream>

#include "analyses/analyses.h"
#include "platform/dialog.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

// Answers for the user what a menu command asks, and passes every message on.
class AnsweringPrompter : public Prompter {
 public:
  AnsweringPrompter(Prompter& inner, std::string destination, bool exclude)
      : inner_(inner), destination_(std::move(destination)), exclude_(exclude) {}

  void ShowMessage(std::string_view text) override {
    last_message_ = std::string(text);
    inner_.ShowMessage(text);
  }
  bool AskYesNo(std::string_view) override { return exclude_; }
  std::optional<std::string> AskSaveFile(const FileDialogSpec&) override { return destination_; }
  std::vector<std::string> AskOpenFiles(const FileDialogSpec&) override { return {}; }
  // Accepts the dialog as it opens. One that stays open after OK is ended as Cancel, since no user
  // is there to correct it.
  int RunModal(Dialog& dialog) override {
    if (!dialog.Initialize()) return dialog.end_code();
    dialog.PressOk();
    if (!dialog.ended()) dialog.EndDialog(kIdCancel);
    return dialog.end_code();
  }
  void OpenModeless(Dialog& dialog) override { inner_.OpenModeless(dialog); }
  void CloseModeless(Dialog& dialog) override { inner_.CloseModeless(dialog); }

  const std::string& last_message() const { return last_message_; }

 private:
  Prompter& inner_;
  std::string destination_;
  bool exclude_;
  std::string last_message_;
};

// Sets the parameter controls and the 選択 list for one run; the run ends without saving, so
// nothing of it outlives the command.
void SetControls(MainViews& views, const CliRunOptions& o) {
  Dialog& main = views.main();
  if (o.count) main.Edit(ids::kCountEdit).SetText(Format("%d", *o.count));
  if (o.range) main.Edit(ids::kRangeEdit).SetText(Format("%d", *o.range));
  if (o.base) main.Edit(ids::kBaseEdit).SetText(Format("%d", *o.base));
  if (o.order) main.Check(ids::kOrderCheck).SetCheck(*o.order);
  if (o.positions) views.SetPositionSelection(*o.positions);
}

}  // namespace

int RunWindowAnalysis(Analyses& analyses, int command, const CliRunOptions& options,
                      std::ostream& err) {
  if (options.out.empty()) {
    err << "analyze wants --out FILE\n";
    return 2;
  }
  MainViews& views = analyses.views();
  const int n = views.draw_count();
  // An option left out falls back to the current value of its control, which SetControls then
  // leaves alone. The sums are done in long long so that large int options cannot overflow.
  const long long count = options.count.value_or(views.TargetCountValue());
  const long long range = options.range.value_or(views.RangeValue());
  const long long base = options.base.value_or(views.BaseValue());
  if (count < 0 || range < 1 || base < 0) {
    err << "--count and --base must not be negative and --range must be at least 1\n";
    return 2;
  }
  // With n = 100, count 10 and range 89 pass (100 is not above 100), while range 90 is refused.
  if (count + range + 1 > n) {
    err << "--count + --range must stay below the number of draws (" << n << ")\n";
    return 2;
  }
  SetControls(views, options);
  AnsweringPrompter answers(analyses.prompter(), options.out,
                            options.exclude_origin.value_or(false));
  // `answers` lives in this call, so the pointer has to be withdrawn again before the function
  // returns.
  analyses.set_prompter(&answers);
  analyses.AnalysisCommand(command);
  analyses.set_prompter(nullptr);
  return answers.last_message() == "終了しました" ? 0 : 1;
}

}  // namespace tallyroll
