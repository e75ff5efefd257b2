// Flags of the main dialog that long computations and their callers share.
#pragma once

#include "platform/oledate.h"

namespace tallyroll {

struct RunFlags {
  // 1 asks the computation in progress to stop (計算中止, OK and Cancel set it).
  int StopRequested = 0;
  // Set while 計算 runs; the selection refresh then lets the visible 組合せ予想 page score.
  int calculating = 0;
  // Set while an analysis writes its CSV report.
  int ReportFileOpen = 0;
  // Set while the past-winning analysis leaves out the grade-1 win of each pattern's own draw.
  int ExcludeOriginHit = 0;
  // Taken from the local clock when the main dialog starts.
  OleDateTime DialogStartTime;
};

}  // namespace tallyroll
