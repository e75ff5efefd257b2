// The sequence-hit analysis of the session presented: its progress, its hit rows and listings,
// and the commands that build on it.
#include <algorithm>
#include <climits>

#include "platform/pump.h"
#include "platform/text.h"
#include "store/draw_table.h"
#include "views/combination_listings.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {

// Runs the session's analysis behind the progress window without listing the result; callers read
// the session's hits and counters afterwards.
void MainViews::RunHitAnalysis() {
  Scope scope(*this);
  const long long n = draw_count();
  const long long c = ReadParams().count;
  ButtonControl& target_button = main_.Button(ids::kTargetDrawButton);
  // The callback writes each window's target on this button, and Jump takes its draw from there,
  // so the caption has to be restored.
  const std::string saved_caption = target_button.text();

  progress_->SetMessage("数列分析を実行しています。");
  progress_->Create();
  ProgressControl& bar = progress_->bar();
  // The bar is moved by window.end, so its range runs from n - c to n.
  bar.SetRange(static_cast<int>(std::max<long long>(n - c, INT_MIN)), static_cast<int>(n));
  session_->RunHitAnalysis([&](const AnalysisWindow& window) {
    PumpOneMessage();
    // StopRequested counts only while a command has declared the run stoppable.
    if (hits_stoppable_ && flags_.StopRequested) return true;
    target_button.SetText(Format("%d", window.target));
    if (progress_->open()) bar.SetPos(window.end);
    return false;
  });
  progress_->Close();
  // The session's window is back where it was; so is the draw on button 1000.
  target_button.SetText(saved_caption);
}

void MainViews::RewriteHitRows() {
  // The rows are collected first and swapped in at once, so messages pumped here still find the
  // old list complete.
  std::vector<std::string> rows;
  rows.reserve(session_->hits().size());
  for (const SequenceHit& hit : session_->hits()) {
    PumpOneMessage();
    rows.push_back(PatternRowText(hit));
  }
  main_.List(ids::kHitList).SetItems(std::move(rows));
}

void MainViews::RunHitListing() {
  Scope scope(*this);
  RunHitAnalysis();
  ProduceListings(main_, {ids::kHitSingles, ids::kHitPairs, ids::kHitTriples, ids::kHitOthers},
                  session_->counters().HitRankCounters);
  RewriteHitRows();
}

void MainViews::RunSequenceAnalysisCommand() {
  EnterBusyState();
  // A stop request left from earlier must not end the new run at once.
  flags_.StopRequested = 0;
  const bool was_stoppable = hits_stoppable_;
  hits_stoppable_ = true;
  RunHitListing();
  hits_stoppable_ = was_stoppable;
  // If the run was already stoppable on entry, the request is left set for the caller to see.
  if (!was_stoppable) flags_.StopRequested = 0;
  SelectionRefresh(1);
  Jump(false);
  LeaveBusyState();
}

void MainViews::AppearanceCount() {
  const std::vector<int> positions = GetPositionSelection();
  const int c = static_cast<int>(positions.size());
  if (c >= 7) {
    main_.prompter().ShowMessage("６個以下を選択してください");
    return;
  }
  if (main_.List(ids::kHitList).count() == 0) RunSequenceAnalysisCommand();
  if (c == 0) {
    main_.prompter().ShowMessage("[選択]より数列番号を選んで下さい");
    return;
  }
  const CombinationCounter* counter = session_->counters().HitRankCounters.counter(c);
  // Counters are kept by combination size: positions 3 and 8 are looked up in counter 2. Without a
  // counter the answer is 0.
  const int count = counter ? counter->LookUp(positions) : 0;
  main_.prompter().ShowMessage(Format("指定した%d個の出現回数は、%d回です。", c, count));
}

// Raises the count from 0 until the analysis counts some combination of six, then settles one
// lower: a first find at 25 leaves 24. The value goes through the edit because RunHitAnalysis
// rereads it there. Without a find the edit stays at n - 1.
void MainViews::RunTargetCountSearch() {
  const int n = draw_count();
  EditControl& count = main_.Edit(ids::kCountEdit);
  for (int i = 0; i < n; ++i) {
    PumpOneMessage();
    count.SetText(Format("%d", i));
    RunHitAnalysis();
    const ListCounter* sixes = session_->counters().HitRankCounters.list_counter(6);
    if (sixes && sixes->maximum_count() > 0) {
      count.SetText(Format("%d", i - 1));
      break;
    }
  }
  UpdateWindowFromStart();
  RunSequenceAnalysisCommand();
}

}  // namespace tallyroll
