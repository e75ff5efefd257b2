/*
 * Runs the fetch command once on the stored archive and counts the draws before and after. The
 * prompter it passes in refuses whatever it is asked, so the command can run unattended. A call of
 * the end_dialog callback is the one sign taken for a rewritten history, and the new count then
 * comes from the file on disk, not from the copy loaded at the start.
 */
#include "cli/fetch_run.h"

#include <optional>

#include "cli/cli_runs.h"
#include "files/file_names.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "retrieval/fetch_command.h"
#include "store/archive_reader.h"

namespace tallyroll {
namespace {

// The fetch asks nothing and opens no dialog; its one message is the report the command prints.
class FetchPrompter : public Prompter {
 public:
  void ShowMessage(std::string_view) override {}
  bool AskYesNo(std::string_view) override { return false; }
  std::optional<std::string> AskSaveFile(const FileDialogSpec&) override { return std::nullopt; }
  std::vector<std::string> AskOpenFiles(const FileDialogSpec&) override { return {}; }
  int RunModal(Dialog&) override { return kIdCancel; }
};

}  // namespace

FetchRun RunFetchOnce() {
  FetchRun run;
  std::optional<LoadedArchive> archive = OpenCliArchive(run.shown);
  if (!archive) {
    run.shown += "\n";
    return run;
  }
  run.draws_before = archive->table.draw_count();
  FetchPrompter prompter;
  bool rewritten = false;
  RetrievalContext context;
  context.archive = &*archive;
  context.dialog_start_time = OleNow();
  context.prompter = &prompter;
  context.end_dialog = [&rewritten](int) { rewritten = true; };
  context.report = &run.report;
  FetchLatestResultsCommand(context);
  if (rewritten) {
    const ArchiveReadResult read = ReadArchiveFile(ProgramFilePath(kFileArchive));
    // If the rewritten file cannot be read back, the old count stands in, so callers see no new
    // draws instead of the -1 that means nothing was rewritten.
    run.draws_after = read.ok() ? read.archive.table.draw_count() : run.draws_before;
  }
  return run;
}

}  // namespace tallyroll
