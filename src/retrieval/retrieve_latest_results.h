// 最新データ取得: fetches the bank's monthly result pages and the newest page, collects their
// draws and appends the ones newer than the stored history to loto6.arc. After a rewrite the
// main dialog ends with the restart code, so that the new history is loaded.
#pragma once

#include <functional>

#include "platform/http.h"
#include "platform/oledate.h"
#include "platform/prompter.h"
#include "store/loaded_archive.h"

namespace tallyroll {

// What the retrieval needs from the main dialog.
struct RetrievalContext {
  const LoadedArchive* archive = nullptr;  // the history as loaded, with its reserved values
  OleDateTime dialog_start_time;           // when the main dialog began
  Prompter* prompter = nullptr;
  std::function<void(int code)> end_dialog;    // ends the main dialog (kEndRestart)
  std::function<void(bool busy)> wait_cursor;  // optional
  DownloadOptions download;
};

inline constexpr char kDataIsCurrentMessage[] = "データは最新です。処理を中止します。";
inline constexpr char kNewestPageFailedMessage[] = "最新データの取得に失敗しました";
inline constexpr char kNoNewDataMessage[] = "最新データはありませんでした";

// Menu command 32785: refuses when the newest stored draw is less than 7 days older than the
// dialog's start, else runs RetrieveLatestResults.
void FetchLatestResultsCommand(const RetrievalContext& context);

void RetrieveLatestResults(const RetrievalContext& context);

}  // namespace tallyroll
