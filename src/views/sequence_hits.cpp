// The sequence-hit analysis: the follow-up computation replayed for the last C + 1 windows,
// recording at which ranks the following draw's numbers stood, and what builds on it.
#include <algorithm>
#include <climits>

#include "platform/pump.h"
#include "platform/text.h"
#include "store/draw_table.h"
#include "views/combination_listings.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {

void MainViews::RunHitAnalysis() {
  Scope scope(*this);
  const long long n = draw_count();
  window_.target_count = TargetCountValue();
  const long long c = window_.target_count;
  hit_list_.clear();
  counters_.HitRankCounters.ResetRows(1, 7);
  const AnalysisWindow saved = window_;
  ButtonControl& target_button = main_.Button(ids::kTargetDrawButton);
  const std::string saved_caption = target_button.text();

  progress_->SetMessage("数列分析を実行しています。");
  progress_->Create();
  ProgressControl& bar = progress_->bar();
  bar.SetRange(static_cast<int>(std::max<long long>(n - c, INT_MIN)), static_cast<int>(n));

  const long long width = RangeValue();
  // Windows whose following draw lies before draw 1 cannot record anything.
  const long long start = std::max<long long>(FirstWindowStart(), -width);
  // Each window is the one before moved on by a draw: the follow counts slide along.
  bool slid = false;
  for (long long i = start; i <= n; ++i) {
    window_.start = static_cast<int>(i);
    UpdateWindowFromStart();
    PumpOneMessage();
    if (hits_stoppable_ && flags_.StopRequested) {
      // A stopped analysis leaves no half-counted listings behind.
      hit_list_.clear();
      counters_.HitRankCounters.ResetRows(1, 7);
      break;
    }
    if (i == start) {
      ComputeFollowUp();
    } else {
      FollowUpOptions options;
      options.order_changed = main_.Check(ids::kOrderCheck).check() != 0;
      options.base_value = BaseValue();
      follow_.Slide(*table_, window_, options);
      slid = true;
    }
    target_button.SetText(Format("%d", window_.target));
    for (int j = 1; j <= 7; ++j) {
      const ValueRow& ranks = follow_.hit_ranks(j);
      if (ranks[6] == 0) continue;
      hit_list_.push_back({ranks, window_.end, j});
      counters_.HitRankCounters.AddGroup(ranks, 1, 6);
    }
    if (progress_->open()) bar.SetPos(window_.end);
    if (window_.end >= n) break;
  }
  // The follow-up state and the window counters end as a full computation of the last window
  // leaves them.
  if (slid) ComputeFollowUp();
  counters_.HitRankCounters.MergeRows(4, 6);
  progress_->Close();
  // The window and the draw on button 1000 are as they were, so the view returns to them.
  window_ = saved;
  target_button.SetText(saved_caption);
}

void MainViews::RewriteHitRows() {
  std::vector<std::string> rows;
  rows.reserve(hit_list_.size());
  for (const HitRecord& r : hit_list_) {
    PumpOneMessage();
    const ValueRow& v = r.ranks;
    rows.push_back(Format("(%2d,%2d,%2d,%2d,%2d,%2d,%2d)_%4d_%d", v[1], v[2], v[3], v[4], v[5],
                          v[6], v[7], r.window_end + 1, r.sequence));
  }
  main_.List(ids::kHitList).SetItems(std::move(rows));
}

void MainViews::RunHitListing() {
  Scope scope(*this);
  RunHitAnalysis();
  ProduceListings(main_, {ids::kHitSingles, ids::kHitPairs, ids::kHitTriples, ids::kHitOthers},
                  counters_.HitRankCounters);
  RewriteHitRows();
}

void MainViews::RunSequenceAnalysisCommand() {
  EnterBusyState();
  flags_.StopRequested = 0;
  const bool was_stoppable = hits_stoppable_;
  hits_stoppable_ = true;
  RunHitListing();
  hits_stoppable_ = was_stoppable;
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
  const CombinationCounter* counter = counters_.HitRankCounters.counter(c);
  const int count = counter ? counter->LookUp(positions) : 0;
  main_.prompter().ShowMessage(Format("指定した%d個の出現回数は、%d回です。", c, count));
}

void MainViews::RunTargetCountSearch() {
  const int n = draw_count();
  EditControl& count = main_.Edit(ids::kCountEdit);
  for (int i = 0; i < n; ++i) {
    PumpOneMessage();
    count.SetText(Format("%d", i));
    RunHitAnalysis();
    const ListCounter* sixes = counters_.HitRankCounters.list_counter(6);
    if (sixes && sixes->maximum_count() > 0) {
      count.SetText(Format("%d", i - 1));
      break;
    }
  }
  UpdateWindowFromStart();
  RunSequenceAnalysisCommand();
}

}  // namespace tallyroll
