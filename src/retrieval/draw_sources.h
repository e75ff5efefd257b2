// The sources 最新データ取得 reads draws from, tried in the order of the settings:
//  - official: the bank's list file loto6.csv and one A102NNNN.CSV per draw;
//  - csv: whole-history CSV files in a layout the importer reads;
//  - pages: the bank's monthly result pages (only with a configured host).
// A source that fails, or stops short of the newest draw it knows of, hands the draws still
// missing to the next one, which checks them against the stored draws and those already
// brought. A run only downloads and checks; it writes nothing but its working files, runs on
// any thread and shows nothing. The caller merges what it brings.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/oledate.h"
#include "platform/task_progress.h"
#include "retrieval/fetch_settings.h"
#include "store/draw_record.h"
#include "store/draw_table.h"

namespace tallyroll {

// What one source brought.
struct SourceResult {
  enum class Kind { kFailed, kUpToDate, kNewDraws } kind = Kind::kFailed;
  std::vector<DrawRecord> draws;   // the draws after the known ones, in order, all checked
  std::vector<std::string> notes;  // for the user beside the new draws (missing payouts)
  std::string failure;             // why it failed
  // The newest draw the source says exists (its list, its file, its pages), 0 when it could not
  // tell; and, when its draws stop before it, why.
  int newest_known = 0;
  std::string shortfall;
  bool stopped = false;  // the user pressed 中止 while it ran
};

// What every source works with.
struct SourceRun {
  const DrawTable* stored = nullptr;
  // The draws earlier sources of this run brought after the stored ones; a source continues
  // after them as after stored draws.
  std::vector<DrawRecord> fetched;
  int wanted = 0;            // the newest draw the earlier sources know of
  CivilTime now;             // the local clock when the run began
  double now_days = 0.0;     // the same, as an OLE date: no draw may lie after it
  DownloadOptions download;  // with the run's deadline and the stop request
  TaskProgress* progress = nullptr;
  std::string work_file;  // where downloads go; removed by the runner at the end
  // The draws known so far: the stored ones and the fetched ones.
  int stored_count() const { return stored->draw_count() + static_cast<int>(fetched.size()); }
  // Draw `number` (1..stored_count()) as known so far.
  DrawRecord Known(int number) const;
};

SourceResult ReadOfficialSource(const SourceRun& run, const std::string& base);
SourceResult ReadCsvSource(const SourceRun& run, const std::vector<std::string>& addresses);
SourceResult ReadPagesSource(const SourceRun& run, const std::string& host);

// Checks draws meant to follow the known ones: numbers N + 1, N + 2, ..., each a valid draw,
// dates never going back and never after the clock. Empty when all pass, else the first fault.
// Draws before `from` are taken as checked already.
std::string CheckNewerDraws(const SourceRun& run, const std::vector<DrawRecord>& draws,
                            std::size_t from = 0);

// The reason of a failed download, for the messages: "HTTP 403", "応答がありません", ...
std::string DownloadFailureText(const DownloadResult& result);

// The draws one source added to a run.
struct SourceShare {
  std::string source;
  int first = 0, last = 0;
  bool operator==(const SourceShare&) const = default;
};

struct FetchOutcome {
  enum class Kind { kFailed, kUpToDate, kNewDraws, kStopped } kind = Kind::kFailed;
  std::vector<DrawRecord> draws;    // to merge
  std::vector<SourceShare> shares;  // where they came from, in draw order
  std::vector<std::string> notes;   // shown with the merge
  // "official: <reason>" for each source that failed or stopped short of its newest draw.
  std::vector<std::string> failures;
  // The newest draw any source said exists; above the last one brought, the rest is missing.
  int newest_known = 0;
};

struct FetchRequest {
  const DrawTable* stored = nullptr;
  CivilTime now;  // the local clock
  FetchSettings settings;
  DownloadOptions download;  // time limits and size cap of each transfer
};

// Tries the sources in order until nothing any of them knows of is missing. The settings'
// deadline bounds the whole run, their connect and stall limits each request.
FetchOutcome RunDrawSources(const FetchRequest& request, TaskProgress& progress);

}  // namespace tallyroll
