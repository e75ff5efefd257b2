/*
 * Runs the fetch command from the age check to the restart of the window.
 * FetchLatestResultsCommand stops early when the stored history is recent, otherwise
 * RetrieveLatestResults runs the draw sources under a progress display, merges what they found and
 * shows a message if there is something to tell. The context must carry an archive and a prompter;
 * the report, the wait cursor and the end-of-dialog callback are optional.
 */
#include "retrieval/retrieve_latest_results.h"

#include "files/file_names.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "retrieval/draw_sources.h"
#include "store/archive_merge.h"

namespace tallyroll {
namespace {

// Shows the wait cursor for the length of a scope. It keeps a reference to the callback, which
// must outlive it.
class WaitCursor {
 public:
  explicit WaitCursor(const std::function<void(bool)>& show) : show_(show) {
    if (show_) show_(true);
  }
  ~WaitCursor() { End(); }
  void End() {
    // The flag lets End be called early: the destructor then does not hide the cursor a second
    // time.
    if (on_ && show_) show_(false);
    on_ = false;
  }

 private:
  const std::function<void(bool)>& show_;
  bool on_ = true;
};

std::string AddedText(const std::vector<DrawRecord>& draws) {
  return draws.size() == 1 ? Format("第%d回の 1 回分を追加しました", draws.front().number)
                           : Format("第%d回から第%d回までの %zu 回分を追加しました",
                                    draws.front().number, draws.back().number, draws.size());
}

std::string Lines(const std::string& first, const std::vector<std::string>& more) {
  std::string text = first;
  // No line break goes before the first text, so an empty first with "a" and "b" gives "a\nb".
  for (const std::string& line : more) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// The outcome as the user reads it; a rewritten archive sets `rewritten`.
FetchReport Conclude(const RetrievalContext& context, FetchOutcome& outcome, bool& rewritten) {
  FetchReport report;
  report.failures = outcome.failures;
  report.notes = outcome.notes;
  switch (outcome.kind) {
    case FetchOutcome::Kind::kFailed:
      report.result = FetchReport::Result::kFailed;
      report.summary = kFetchFailedMessage;
      break;
    case FetchOutcome::Kind::kStopped:
      report.result = FetchReport::Result::kStopped;
      report.summary = kFetchStoppedMessage;
      break;
    case FetchOutcome::Kind::kUpToDate:
      report.result = FetchReport::Result::kUpToDate;
      report.summary = kNoNewDataMessage;
      break;
    case FetchOutcome::Kind::kNewDraws: {
      const MergeResult merged =
          MergeDrawsIntoArchive(ProgramFilePath(kFileArchive), *context.archive, outcome.draws);
      // A merge that succeeds but writes nothing is reported as failed too, since the archive was
      // not changed.
      if (!merged.ok || !merged.written) {
        report.result = FetchReport::Result::kFailed;
        report.summary = merged.message.empty() ? kFetchFailedMessage : merged.message;
        report.notes.clear();
        break;
      }
      rewritten = true;
      report.result = FetchReport::Result::kUpdated;
      report.summary = AddedText(outcome.draws);
      break;
    }
  }
  return report;
}

}  // namespace

void FetchLatestResultsCommand(const RetrievalContext& context) {
  const double age =
      context.dialog_start_time.days() - context.archive->table.latest_draw_date().days();
  // The age is in days and may have a fraction: 6.9 days still counts as current, exactly 7.0
  // starts a fetch.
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
  // Points into the context's archive, which must stay alive and in place while the sources run.
  request.stored = &context.archive->table;
  request.now = LocalNow();
  request.settings = ReadFetchSettings();
  request.download = context.download;

  FetchOutcome outcome;
  {
    // The block ends before any message is shown, so the wait cursor is gone by the time the user
    // has to answer.
    WaitCursor cursor(context.wait_cursor);
    // The lambda fills locals by reference, so its work has to be finished when this call returns.
    prompter.RunWithProgress(kFetchCaption, [&](TaskProgress& progress) {
      outcome = RunDrawSources(request, progress);
    });
  }

  bool rewritten = false;
  const FetchReport report = Conclude(context, outcome, rewritten);
  // The window restarts on the new history without a word unless something is worth saying.
  if (!rewritten) {
    // Nothing was added, so the summary comes first, followed by the reason each source gave.
    prompter.ShowMessage(Lines(report.summary, report.failures));
  } else if (!report.notes.empty() || !report.failures.empty()) {
    std::vector<std::string> lines = report.failures;
    lines.insert(lines.end(), report.notes.begin(), report.notes.end());
    prompter.ShowMessage(Lines("", lines));
  }
  if (context.report) *context.report = report;
  // Comes last, after the message and the copied report, and only for a rewritten archive, as the
  // restart is there to load the new history.
  if (rewritten && context.end_dialog) context.end_dialog(kEndRestart);
}

}  // namespace tallyroll
