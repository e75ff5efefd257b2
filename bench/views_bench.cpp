// The main views on the shipped history with count 340 and range N - 341 (a first start's
// parameters): one navigation step (a refresh of every view), the load with the combination
// listings, and the sequence-hit analysis behind 数列分析.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "pages/combination_page.h"
#include "pages/deletion_page.h"
#include "pages/sequence_page.h"
#include "platform/prompter.h"
#include "res/templates.h"
#include "store/draw_rows.h"
#include "store/history_csv.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

const DrawTable& Shipped() {
  return ShippedDrawTable();
}

// The main dialog with its pages, as the application puts them together.
struct Views {
  Views()
      : main(MainTemplate(), prompter),
        views(main, flags),
        sequence(prompter, views),
        combination(prompter, views),
        deletion(prompter),
        batch(BatchPageTemplate(), prompter) {
    views.AttachPages(sequence, combination, deletion, &batch);
    views.Bind();
    for (const Dialog::Child& page : main.children()) page.dialog->Initialize();
    const int none[43] = {};
    views.FillPositionList(none);
    const int n = Shipped().draw_count();
    main.Edit(ids::kCountEdit).SetText("340");
    main.Edit(ids::kRangeEdit).SetText(std::to_string(n - 341));
    main.Edit(ids::kBaseEdit).SetText("0");
    views.OnHistoryLoaded(Shipped());
    views.ShowNewestDraw();
  }
  QuietPrompter prompter;
  RunFlags flags;
  Dialog main;
  MainViews views;
  SequencePageDialog sequence;
  CombinationPageDialog combination;
  DeletionPageDialog deletion;
  Dialog batch;
};

// One click of "<--" or "++>": the follow-up computation over the window, the seven lists,
// the summaries and the scoring of both pages.
void BM_NavigationStep(benchmark::State& state) {
  Views v;
  const std::vector<int> six = {1, 2, 3, 4, 5, 6};
  v.views.SetPositionSelection(six);
  bool back = true;
  for (auto _ : state) {
    v.main.Notify(back ? ids::kPreviousButton : ids::kNextButton, Notification::kClicked);
    back = !back;
  }
  state.counters["window_end"] = v.views.session().window().end;
}
BENCHMARK(BM_NavigationStep)->Unit(benchmark::kMicrosecond);

// The post-processing of a load: draw list, history counters, the 当選 listings, the window.
void BM_LoadWithListings(benchmark::State& state) {
  Views v;
  for (auto _ : state) {
    v.views.OnHistoryLoaded(Shipped());
    benchmark::DoNotOptimize(v.main.List(ids::kHistoryTriples).count());
  }
}
BENCHMARK(BM_LoadWithListings)->Unit(benchmark::kMillisecond);

// 数列分析 with count 340: 341 windows, the hit-rank listings and the hit rows.
void BM_SequenceAnalysis(benchmark::State& state) {
  Views v;
  for (auto _ : state) {
    v.main.Notify(ids::kSequenceAnalysisButton, Notification::kClicked);
    benchmark::DoNotOptimize(v.main.List(ids::kHitList).count());
  }
}
BENCHMARK(BM_SequenceAnalysis)->Unit(benchmark::kMillisecond);

// The follow-up computation alone for the newest window (WindowCounters included).
void BM_FollowUp(benchmark::State& state) {
  const DrawTable& table = Shipped();
  CounterTable counters;
  counters.Build(table.draw_count());
  AnalysisWindow window;
  window.end = table.draw_count();
  UpdateWindowFromEnd(window, table.draw_count() - 341);
  FollowUpSequences sequences;
  for (auto _ : state) {
    sequences.Compute(table, window, {}, counters);
    benchmark::DoNotOptimize(sequences.hit_ranks(1));
  }
}
BENCHMARK(BM_FollowUp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallyroll
