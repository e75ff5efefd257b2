// The pages source: the bank's monthly result pages from October 2008 and the newest page,
// each cleaned and parsed, then the draws after the stored ones up to the first one no page
// gave. A monthly page that cannot be had is passed over; when the host has not answered
// several requests in a row, the walk gives up on it.
#include <algorithm>
#include <map>

#include "files/file_names.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "retrieval/draw_sources.h"
#include "retrieval/page_cleanup.h"
#include "retrieval/results_page_parser.h"
#include "retrieval/results_pages.h"
#include "store/archive_merge.h"

namespace tallyroll {
namespace {

constexpr int kUnansweredInARow = 3;

struct WorkingFiles {
  std::string cleaned = ProgramFilePath(kFileResultsXml);
  std::string downloaded = ProgramFilePath(kFileResultsTempXml);
  std::string cell_lines = ProgramFilePath(kFileCellLines);
  ~WorkingFiles() {
    RemoveFile(downloaded);
    RemoveFile(cleaned);
    RemoveFile(cell_lines);
  }
};

void ParseDownloadedPage(ResultsPageParser& parser, const WorkingFiles& files) {
  RemoveFile(files.cleaned);
  CleanPageFile(files.downloaded, files.cleaned);
  parser.SetSource(files.cleaned);
  parser.ParsePage();
}

// The draws after the stored ones, up to the first that no page gave or that cannot be read.
SourceResult NewerDraws(const SourceRun& run, const ResultsPageParser& parser) {
  SourceResult result;
  const int stored = run.stored_count();
  std::vector<DrawRecord> records;
  std::map<int, std::string> unreadable;
  for (const auto& page_result : parser.records()) {
    if (page_result->draw_number <= stored) continue;
    // Of a draw on two pages, the one Find gives is taken.
    const DrawResult* chosen = parser.Find(page_result->draw_number);
    if (chosen != page_result.get()) continue;
    if (!chosen->unreadable.empty()) {
      unreadable.emplace(chosen->draw_number, chosen->unreadable);
      continue;
    }
    records.push_back(chosen->ToRecord());
  }
  int first_missing = 0;
  result.draws = ConsecutiveNewerDraws(records, stored, &first_missing);
  const int stop = stored + 1 + static_cast<int>(result.draws.size());
  std::string reason;
  if (auto bad = unreadable.find(stop); bad != unreadable.end()) {
    reason = Format("第%d回のデータを読めません (%s を読めません)", stop, bad->second.c_str());
  } else if (first_missing > 0) {
    reason = Format("第%d回のデータが見つかりませんでした", first_missing);
  }
  result.newest_known = std::max(parser.newest_draw_number(), 0);
  if (result.draws.empty()) {
    if (reason.empty()) {
      result.kind = SourceResult::Kind::kUpToDate;
    } else {
      result.failure = reason;
    }
    return result;
  }
  if (const std::string problem = CheckNewerDraws(run, result.draws); !problem.empty()) {
    result.draws.clear();
    result.newest_known = 0;
    result.failure = problem;
    return result;
  }
  result.kind = SourceResult::Kind::kNewDraws;
  result.shortfall = reason;
  return result;
}

}  // namespace

SourceResult ReadPagesSource(const SourceRun& run, const std::string& host) {
  SourceResult result;
  const WorkingFiles files;
  ResultsPageParser parser;  // freed on this thread without handing on window messages
  parser.OpenCellLines(files.cell_lines);

  std::vector<std::string> paths;
  for (const MonthlyPage& page : MonthlyPagesBefore(run.now))
    paths.push_back(MonthlyPagePath(page));
  paths.push_back(kNewestPagePath);
  int unanswered = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const bool newest = i + 1 == paths.size();
    if (run.progress->StopRequested()) {
      result.stopped = true;
      result.failure = "中止しました";
      return result;
    }
    run.progress->Report(Format("ページ %zu / %zu", i + 1, paths.size()));
    const std::string url = PageUrl(host, paths[i]);
    const DownloadResult got = DownloadToFile(url, files.downloaded, run.download);
    if (got.ok()) {
      unanswered = 0;
      ParseDownloadedPage(parser, files);
      continue;
    }
    if (got.code == kDownloadStopped) {
      result.stopped = true;
      result.failure = "中止しました";
      return result;
    }
    unanswered = got.answered() ? 0 : unanswered + 1;
    if (newest || got.code == kDownloadDeadline || unanswered >= kUnansweredInARow) {
      result.failure =
          Format("%s を取得できませんでした (%s)", url.c_str(), DownloadFailureText(got).c_str());
      if (unanswered >= kUnansweredInARow && !newest) {
        result.failure = Format("%s が %d 回続けて応答しませんでした (%s)", host.c_str(),
                                unanswered, DownloadFailureText(got).c_str());
      }
      return result;
    }
  }
  parser.BuildRecords();
  return NewerDraws(run, parser);
}

}  // namespace tallyroll
