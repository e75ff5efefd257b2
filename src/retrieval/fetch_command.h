// 最新データ取得, menu command 32785: brings the stored history up to date from the draw sources
// of the settings and merges the new draws into loto6.arc (retrieval/). The sources run under
// the prompter's progress window (off the GUI thread in the window, with 中止); the merge and
// its one message happen on the calling thread afterwards. After a rewrite the main dialog ends
// with the restart code, so that the new history is loaded.
#pragma once

#include <functional>

#include "platform/http.h"
#include "platform/oledate.h"
#include "platform/prompter.h"
#include "retrieval/retrieve_latest_results.h"
#include "store/loaded_archive.h"

namespace tallyroll {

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

// Refuses when the newest stored draw is less than 7 days older than the dialog's start, else
// runs RetrieveLatestResults.
void FetchLatestResultsCommand(const RetrievalContext& context);

void RetrieveLatestResults(const RetrievalContext& context);

}  // namespace tallyroll
