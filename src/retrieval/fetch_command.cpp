/*
 * Brings the history up to date and tells the user the result in one message.
 * FetchLatestResultsCommand is only an age check in front of RetrieveLatestResults, which can also
 * be called directly and then fetches whatever the age. The outcome passes from the progress run
 * to ConcludeFetch, whose report becomes the message, then the caller's copy, and last the
 * restart.
 */
#include "retrieval/fetch_command.h"

#include "platform/clock.h"
#include "retrieval/fetch_conclusion.h"

namespace tallyroll {
namespace {

class WaitCursor {
 public:
  explicit WaitCursor(const std::function<void(bool)>& show) : show_(show) {
    if (show_) show_(true);
  }
  ~WaitCursor() { End(); }
  void End() {
    if (on_ && show_) show_(false);
    on_ = false;
  }

 private:
  // A reference, so the function given to the constructor must outlive this object.
  const std::function<void(bool)>& show_;
  bool on_ = true;
};

// Joins with line breaks but puts none before the first text: "a" with {"b", "c"} gives "a\nb\nc".
std::string Lines(const std::string& first, const std::vector<std::string>& more) {
  std::string text = first;
  for (const std::string& line : more) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace

void FetchLatestResultsCommand(const RetrievalContext& context) {
  // Counted from the dialog's start, not the present clock: 6.5 days refuses, 7.0 fetches.
  const double age =
      context.dialog_start_time.days() - context.archive->table.latest_draw_date().days();
  if (age < 7.0) {
    context.prompter->ShowMessage(kDataIsCurrentMessage);
    if (context.report) {
      context.report->result = FetchReport::Result::kCurrent;
      context.report->summary = kDataIsCurrentMessage;
    }
    return;
  }
  RetrieveLatestResults(context);
}

void RetrieveLatestResults(const RetrievalContext& context) {
  Prompter& prompter = *context.prompter;
  FetchRequest request;
  request.stored = &context.archive->table;
  request.now = LocalNow();
  request.settings = ReadFetchSettings();
  request.download = context.download;

  FetchOutcome outcome;
  {
    // The inner block restores the cursor before the merge and the message.
    WaitCursor cursor(context.wait_cursor);
    prompter.RunWithProgress(kFetchCaption, [&](TaskProgress& progress) {
      outcome = RunDrawSources(request, progress);
    });
  }

  bool rewritten = false;
  const FetchReport report = ConcludeFetch(*context.archive, outcome, rewritten);
  // One message: what was added and from where, what is still missing, then the notes and the
  // sources that failed. Its first line stays in the status bar.
  std::vector<std::string> lines;
  for (const std::string* line : {&report.origin, &report.missing}) {
    if (!line->empty()) lines.push_back(*line);
  }
  lines.insert(lines.end(), report.notes.begin(), report.notes.end());
  lines.insert(lines.end(), report.failures.begin(), report.failures.end());
  prompter.ShowMessage(Lines(report.summary, lines));
  if (context.report) *context.report = report;
  // Comes last, since it ends the dialog this command was called for.
  if (rewritten && context.end_dialog) context.end_dialog(kEndRestart);
}

}  // namespace tallyroll
