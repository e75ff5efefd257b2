#include "retrieval/retrieve_latest_results.h"

#include <memory>
#include <vector>

#include "files/file_names.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "retrieval/page_cleanup.h"
#include "retrieval/results_page_parser.h"
#include "retrieval/results_pages.h"
#include "store/archive_merge.h"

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
  const std::function<void(bool)>& show_;
  bool on_ = true;
};

struct WorkingFiles {
  std::string cleaned = ProgramFilePath(kFileResultsXml);
  std::string downloaded = ProgramFilePath(kFileResultsTempXml);
  std::string cell_lines = ProgramFilePath(kFileCellLines);
};

void ParseDownloadedPage(ResultsPageParser& parser, const WorkingFiles& files) {
  RemoveFile(files.cleaned);
  CleanPageFile(files.downloaded, files.cleaned);
  parser.SetSource(files.cleaned);
  parser.ParsePage();
}

// Appends the draws after the stored ones, up to the first one no page gave. True when the
// archive was rewritten.
bool MergeNewerDraws(const RetrievalContext& context, const ResultsPageParser& parser) {
  Prompter& prompter = *context.prompter;
  const int stored = context.archive->table.draw_count();
  std::vector<DrawRecord> records;
  for (const auto& result : parser.records()) {
    if (result->draw_number <= stored) continue;
    // Of a draw on two pages, the one Find gives is taken.
    if (const DrawResult* chosen = parser.Find(result->draw_number); chosen == result.get()) {
      records.push_back(chosen->ToRecord());
    }
  }
  int first_missing = 0;
  const std::vector<DrawRecord> newer = ConsecutiveNewerDraws(records, stored, &first_missing);
  if (first_missing > 0 && newer.empty()) {
    prompter.ShowMessage(Format("第%d回のデータが見つかりませんでした", first_missing));
  } else if (first_missing > 0) {
    prompter.ShowMessage(
        Format("第%d回のデータが見つかりませんでした。第%d回までのデータを追加します",
               first_missing, first_missing - 1));
  }
  if (newer.empty()) {
    prompter.ShowMessage(kNoNewDataMessage);
    return false;
  }
  const MergeResult merged =
      MergeDrawsIntoArchive(ProgramFilePath(kFileArchive), *context.archive, newer);
  if (!merged.ok || !merged.written) {
    prompter.ShowMessage(merged.message.empty() ? kNoNewDataMessage : merged.message);
    return false;
  }
  return true;
}

}  // namespace

void FetchLatestResultsCommand(const RetrievalContext& context) {
  const double age =
      context.dialog_start_time.days() - context.archive->table.latest_draw_date().days();
  if (age < 7.0) {
    context.prompter->ShowMessage(kDataIsCurrentMessage);
    return;
  }
  RetrieveLatestResults(context);
}

void RetrieveLatestResults(const RetrievalContext& context) {
  Prompter& prompter = *context.prompter;
  auto parser = std::make_unique<ResultsPageParser>();
  const CivilTime now = LocalNow();
  const WorkingFiles files;
  const std::string host = ResultsHost();
  const int stored = context.archive->table.draw_count();
  int newest_known = stored;

  WaitCursor cursor(context.wait_cursor);
  parser->OpenCellLines(files.cell_lines);
  for (const MonthlyPage& page : MonthlyPagesBefore(now)) {
    const std::string url = PageUrl(host, MonthlyPagePath(page));
    if (!DownloadToFile(url, files.downloaded, context.download).ok()) continue;
    ParseDownloadedPage(*parser, files);
  }

  bool rewritten = false;
  if (!DownloadToFile(PageUrl(host, kNewestPagePath), files.downloaded, context.download).ok()) {
    cursor.End();
    prompter.ShowMessage(kNewestPageFailedMessage);
  } else {
    ParseDownloadedPage(*parser, files);
    parser->BuildRecords();
    newest_known = parser->newest_draw_number();
    cursor.End();
  }
  if (newest_known > stored) {
    rewritten = MergeNewerDraws(context, *parser);
  } else {
    prompter.ShowMessage(kNoNewDataMessage);
  }

  RemoveFile(files.downloaded);
  RemoveFile(files.cleaned);
  RemoveFile(files.cell_lines);
  parser->Destroy();
  if (rewritten && context.end_dialog) context.end_dialog(kEndRestart);
}
}  // namespace tallyroll
