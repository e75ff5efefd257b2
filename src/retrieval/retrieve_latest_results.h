// 最新データ取得: brings the stored history up to date from the draw sources of the settings
// (retrieval/draw_sources.h) and merges the new draws into loto6.arc. The sources run under the
// prompter's progress window (off the GUI thread in the window, with 中止); the merge and every
// message happen on the calling thread afterwards. After a rewrite the main dialog ends with the
// restart code, so that the new history is loaded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/oledate.h"
#include "platform/prompter.h"
#include "store/loaded_archive.h"

namespace tallyroll {

// What a fetch ended with, for the command line.
struct FetchReport {
  enum class Result { kNotRun, kCurrent, kUpToDate, kUpdated, kFailed, kStopped };
  Result result = Result::kNotRun;
  std::string summary;                // what happened: the draws added, or why nothing was
  std::vector<std::string> notes;     // beside the added draws (a gap, missing payouts)
  std::vector<std::string> failures;  // "<source>: <reason>" for each source that failed
};

// What the retrieval needs from the main dialog.
struct RetrievalContext {
  const LoadedArchive* archive = nullptr;  // the history as loaded, with its reserved values
  OleDateTime dialog_start_time;           // when the main dialog began
  Prompter* prompter = nullptr;
  std::function<void(int code)> end_dialog;    // ends the main dialog (kEndRestart)
  std::function<void(bool busy)> wait_cursor;  // optional
  DownloadOptions download;                    // limits of each transfer
  FetchReport* report = nullptr;               // optional: filled with the outcome
};

inline constexpr char kDataIsCurrentMessage[] = "データは最新です。処理を中止します。";
inline constexpr char kFetchFailedMessage[] = "最新データの取得に失敗しました";
inline constexpr char kNoNewDataMessage[] = "最新データはありませんでした";
inline constexpr char kFetchStoppedMessage[] = "最新データの取得を中止しました";
inline constexpr char kFetchCaption[] = "最新データ取得";

// Menu command 32785: refuses when the newest stored draw is less than 7 days older than the
// dialog's start, else runs RetrieveLatestResults.
void FetchLatestResultsCommand(const RetrievalContext& context);

void RetrieveLatestResults(const RetrievalContext& context);

}  // namespace tallyroll
