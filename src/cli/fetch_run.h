// 最新データ取得 as the menu runs it, once, on the program folder's archive with no dialog:
// what `fetch` prints and what the unattended cycle builds on.
#pragma once

#include <string>

#include "retrieval/retrieve_latest_results.h"

namespace tallyroll {

struct FetchRun {
  FetchReport report;    // kNotRun when there was no history to bring up to date (`shown` says why)
  int draws_before = 0;  // stored draws when the fetch began
  int draws_after = -1;  // after a rewrite of the history; -1 when nothing was rewritten
  std::string shown;     // why the fetch did not run
};

FetchRun RunFetchOnce();

}  // namespace tallyroll
