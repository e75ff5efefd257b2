// 最新データ取得 as the menu runs it, once, on the main dialog: what `fetch` prints and what the
// unattended cycle builds on.
#pragma once

#include <string>

#include "retrieval/retrieve_latest_results.h"

namespace tallyroll {

struct FetchRun {
  FetchReport report;    // kNotRun when the dialog did not start (its message in `shown`)
  int draws_before = 0;  // stored draws when the fetch began
  int draws_after = -1;  // after a rewrite of the history; -1 when nothing was rewritten
  std::string shown;     // what the dialogs said besides the fetch's own report
};

// Starts the application as the window does, runs the menu command once and leaves without
// saving; a rewritten history restarts the dialog, which then tells the new number of draws.
FetchRun RunFetchOnce();

}  // namespace tallyroll
