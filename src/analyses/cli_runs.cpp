/*
 * Runs the calc and analyze commands by driving the window's own controls and commands.
 * TakeCliRunOptions removes the options it knows from the argument list, FitsHistory checks the
 * resulting parameters against the number of draws, and ControlsForRun writes them into the
 * controls until the run's scope ends. The run itself is then CalculateCommand, whose result rows
 * are copied to the output, or AnalysisCommand, during which an AnsweringPrompter replaces the
 * analyses' prompter. The checks come before the controls are touched, so refused options leave
 * the window as it was.
 */
#include "analyses/cli_runs.h"

#include <ostream>

#include "analyses/analyses.h"
#include "platform/dialog.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

// Removes the first occurrence of `name` together with the argument after it, whatever that looks
// like: in "--count --range" the value of --count is "--range". An absent option returns nullopt
// and leaves `error` alone, while a name at the very end returns nullopt and sets it.
std::optional<std::string> TakeValue(std::vector<std::string>& args, const std::string& name,
                                     std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name) continue;
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    std::string value = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return value;
  }
  return std::nullopt;
}

// Accepts digits with an optional leading minus and leaves `value` unchanged on failure. The limit
// of nine digits keeps the result within an int, as 999999999 is below 2147483647.
bool WholeInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i >= text.size()) return false;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return false;
  }
  if (text.size() - i > 9) return false;
  value = LeadingInt(text);
  return true;
}

}  // namespace

// "1,2,5-8" appends 1, 2, 5, 6, 7, 8. The loop also runs when `start` equals the text's length, so
// empty text or a trailing comma gives an empty piece, which WholeInt refuses. On failure the
// numbers of earlier pieces stay in `positions`; duplicates are kept.
bool ParsePositions(const std::string& text, std::vector<int>& positions) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string piece =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Searching from index 1 leaves a leading minus with its number: "-3" is read as -3 and
    // refused by the range check, not split as a range.
    const std::size_t dash = piece.find('-', 1);
    int from = 0, to = 0;
    if (dash == std::string::npos) {
      if (!WholeInt(piece, from)) return false;
      to = from;
    } else if (!WholeInt(piece.substr(0, dash), from) || !WholeInt(piece.substr(dash + 1), to)) {
      return false;
    }
    if (from < 1 || to > 43 || from > to) return false;
    for (int p = from; p <= to; ++p) positions.push_back(p);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

namespace {

// Answers for the user what a menu command asks, and passes every message on.
class AnsweringPrompter : public Prompter {
 public:
  AnsweringPrompter(Prompter& inner, std::string destination, bool exclude, int run_length)
      : inner_(inner),
        destination_(std::move(destination)),
        exclude_(exclude),
        run_length_(run_length) {}

  // Remembers the text before passing it on, because RunAnalysisFromCli judges the outcome by the
  // last message.
  void ShowMessage(std::string_view text) override {
    last_message_ = std::string(text);
    inner_.ShowMessage(text);
  }
  bool AskYesNo(std::string_view) override { return exclude_; }
  std::optional<std::string> AskSaveFile(const FileDialogSpec&) override { return destination_; }
  std::vector<std::string> AskOpenFiles(const FileDialogSpec&) override { return {}; }
  int RunModal(Dialog& dialog) override {
    // The number input of the consecutive-number analysis: type the run length, press OK.
    if (!dialog.Initialize()) return dialog.end_code();
    if (auto* edit = dynamic_cast<EditControl*>(dialog.Find(1062))) {
      edit->SetText(Format("%d", run_length_));
    }
    dialog.PressOk();
    // If OK did not end the dialog, it is cancelled, so the caller gets an end code and no open
    // dialog is left waiting.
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
  int run_length_;
  std::string last_message_;
};

// Sets the parameter controls and the 選択 list for one run and puts them back afterwards.
class ControlsForRun {
 public:
  // Saves every control before changing any, so the destructor can restore them even for options
  // that were not given. texts_ is filled in the order count, range, base, which the destructor's
  // array must match.
  ControlsForRun(MainViews& views, const CliRunOptions& o) : main_(views.main()) {
    for (int id : {ids::kCountEdit, ids::kRangeEdit, ids::kBaseEdit}) {
      texts_.push_back(main_.Edit(id).text());
    }
    order_ = main_.Check(ids::kOrderCheck).check();
    ListBoxControl& list = main_.List(ids::kPositionList);
    for (int i = 0; i < list.count(); ++i) selection_.push_back(list.IsSelected(i));
    if (o.count) main_.Edit(ids::kCountEdit).SetText(Format("%d", *o.count));
    if (o.range) main_.Edit(ids::kRangeEdit).SetText(Format("%d", *o.range));
    if (o.base) main_.Edit(ids::kBaseEdit).SetText(Format("%d", *o.base));
    if (o.order) main_.Check(ids::kOrderCheck).SetCheck(*o.order);
    if (o.positions) {
      for (int i = 0; i < list.count(); ++i) list.SetSel(i, false);
      for (int p : *o.positions) {
        // Positions beyond the end of the list are skipped.
        if (p - 1 < list.count()) list.SetSel(p - 1, true);
      }
    }
  }
  ~ControlsForRun() {
    const int edits[] = {ids::kCountEdit, ids::kRangeEdit, ids::kBaseEdit};
    for (int i = 0; i < 3; ++i) main_.Edit(edits[i]).SetText(texts_[i]);
    main_.Check(ids::kOrderCheck).SetCheck(order_);
    ListBoxControl& list = main_.List(ids::kPositionList);
    for (int i = 0; i < list.count() && i < static_cast<int>(selection_.size()); ++i) {
      list.SetSel(i, selection_[i]);
    }
  }
  ControlsForRun(const ControlsForRun&) = delete;
  ControlsForRun& operator=(const ControlsForRun&) = delete;

 private:
  Dialog& main_;
  std::vector<std::string> texts_;
  int order_ = 0;
  std::vector<bool> selection_;
};

// The window rules of the parameter edits, for values that come from a command line.
bool FitsHistory(MainViews& views, const CliRunOptions& o, std::ostream& err) {
  const int n = views.draw_count();
  // An option left out falls back to the current control value, so a given --count is checked
  // against the range the run will really use.
  const int count = o.count.value_or(views.TargetCountValue());
  const int range = o.range.value_or(views.RangeValue());
  const int base = o.base.value_or(views.BaseValue());
  if (count < 0 || range < 1 || base < 0) {
    err << "--count and --base must not be negative and --range must be at least 1\n";
    return false;
  }
  // With 100 draws and a range of 10, a count of 89 passes (89 + 10 + 1 = 100) and 90 is refused.
  // The sum is made in long long so that it cannot overflow an int.
  if (static_cast<long long>(count) + range + 1 > n) {
    err << "--count + --range must stay below the number of draws (" << n << ")\n";
    return false;
  }
  return true;
}

}  // namespace

std::string TakeCliRunOptions(std::vector<std::string>& args, CliRunOptions& o) {
  std::string error;
  // Leaves `into` empty when the option is absent or malformed. Errors are gathered across the
  // number options and returned after the last of them; a later error replaces an earlier one.
  auto number = [&](const char* name, std::optional<int>& into) {
    if (auto v = TakeValue(args, name, error)) {
      int value = 0;
      if (!WholeInt(*v, value)) {
        error = std::string(name) + " wants a whole number, got \"" + *v + "\"";
      } else {
        into = value;
      }
    }
  };
  if (auto v = TakeValue(args, "--select", error)) {
    std::vector<int> positions;
    if (!ParsePositions(*v, positions)) return "--select wants positions 1..43 such as 1,2,5-8";
    o.positions = positions;
  }
  number("--count", o.count);
  number("--range", o.range);
  number("--base", o.base);
  number("--order", o.order);
  number("--n", o.run_length);
  if (!error.empty()) return error;
  if (o.order && *o.order != 0 && *o.order != 1) return "--order wants 0 or 1";
  if (auto v = TakeValue(args, "--exclude-origin", error)) {
    if (*v != "yes" && *v != "no") return "--exclude-origin wants yes or no";
    o.exclude_origin = *v == "yes";
  }
  if (auto v = TakeValue(args, "--out", error)) o.out = *v;
  return error;
}

int RunCalcFromCli(Analyses& analyses, const CliRunOptions& options, std::ostream& out,
                   std::ostream& err) {
  MainViews& views = analyses.views();
  if (!FitsHistory(views, options, err)) return 2;
  ControlsForRun controls(views, options);
  Dialog& main = views.main();
  const int list_id =
      views.CombinationPageVisible() ? ids::kCombinationResultList : ids::kResultList;
  // CalculateCommand clears the list only after its own checks pass. Without this reset, a refused
  // run would print the rows of an earlier one and return 0.
  main.List(list_id).ResetContent();
  analyses.CalculateCommand();
  const ListBoxControl& list = main.List(list_id);
  for (const std::string& row : list.items()) out << row << "\n";
  return list.count() > 0 ? 0 : 1;
}

int RunAnalysisFromCli(Analyses& analyses, const std::string& kind, const CliRunOptions& options,
                       std::ostream& err) {
  int command = 0;
  if (kind == "past") command = 32781;
  if (kind == "best") command = 32782;
  if (kind == "consecutive") command = 32783;
  if (kind == "deletion") command = 32784;
  if (kind == "exhaustive") command = 32800;
  if (command == 0) {
    err << "analyze wants past, best, consecutive or deletion\n";
    return 2;
  }
  if (options.out.empty()) {
    err << "analyze wants --out FILE\n";
    return 2;
  }
  MainViews& views = analyses.views();
  if (!FitsHistory(views, options, err)) return 2;
  ControlsForRun controls(views, options);
  AnsweringPrompter answers(analyses.prompter(), options.out,
                            options.exclude_origin.value_or(false), options.run_length.value_or(6));
  analyses.set_prompter(&answers);
  analyses.AnalysisCommand(command);
  // `answers` is a local object, so it must be detached before it goes out of scope; with nullptr,
  // Analyses::prompter() falls back to the main window's prompter.
  analyses.set_prompter(nullptr);
  return answers.last_message() == "終了しました" ? 0 : 1;
}

}  // namespace tallyroll
