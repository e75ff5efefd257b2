// The winning statistics on the shipped history, on both scoring paths: one evaluation of six
// positions over count 340 with range 1696 (what 計算 computes), 計算 as a whole, and the whole
// best-selection analysis from positions 1-6, report included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "analyses/analyses.h"
#include "app/tallyroll_dlg.h"
#include "bench/bench_support.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/history_csv.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

// The main dialog started on the shipped history in a home of its own, count 340, range
// N - 340 - 1 (what a first start computes for count 340), base 0, order off.
CTallyrollDlg& ShippedDialog() {
  static QuietPrompter prompter;
  static std::unique_ptr<CTallyrollDlg> dialog = [] {
    ShippedHome("tallyroll-bench-analyses");
    auto d = std::make_unique<CTallyrollDlg>(prompter);
    d->LoadSettings();
    d->Initialize();
    const int n = d->draws().draw_count();
    d->Edit(ids::kCountEdit).SetText("340");
    d->Edit(ids::kRangeEdit).SetText(std::to_string(n - 340 - 1));
    d->Edit(ids::kBaseEdit).SetText("0");
    return d;
  }();
  return *dialog;
}

void SelectPositions(CTallyrollDlg& d, int first, int last) {
  ListBoxControl& list = d.List(ids::kPositionList);
  for (int i = 0; i < list.count(); ++i) list.SetSel(i, i + 1 >= first && i + 1 <= last);
}

// One evaluation of positions 1-6. The fast path builds its steps on the first evaluation of a
// run and reuses them for every further selection; "cold" includes that build every time.
void BM_EvaluateSix(benchmark::State& state, ScoringPath path, bool cold) {
  CTallyrollDlg& d = ShippedDialog();
  SelectPositions(d, 1, 6);
  auto analyses = std::make_unique<Analyses>(d.views());
  analyses->set_scoring_path(path);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      analyses = std::make_unique<Analyses>(d.views());
      state.ResumeTiming();
    }
    d.List(ids::kResultList).ResetContent();
    analyses->BuildWinningStats(nullptr);
    benchmark::DoNotOptimize(analyses->last_table().TotalUnits());
  }
  state.counters["total_units"] = analyses->last_table().TotalUnits();
}
BENCHMARK_CAPTURE(BM_EvaluateSix, fast, ScoringPath::kFast, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EvaluateSix, fast_cold, ScoringPath::kFast, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EvaluateSix, replay, ScoringPath::kReplay, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The 計算 button: the evaluation, the result list and the newest window shown again.
void BM_CalculateButton(benchmark::State& state, ScoringPath path) {
  CTallyrollDlg& d = ShippedDialog();
  SelectPositions(d, 1, 6);
  d.analyses().set_scoring_path(path);
  for (auto _ : state) d.analyses().CalculateCommand();
  d.analyses().set_scoring_path(ScoringPath::kFast);
}
BENCHMARK_CAPTURE(BM_CalculateButton, fast, ScoringPath::kFast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalculateButton, replay, ScoringPath::kReplay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// 最良選択分析 from positions 1-6 as a run of its own: its steps built, every selection of the
// search evaluated and written to the report, the views brought up to date at the end.
void BM_BestSelectionFromOneToSix(benchmark::State& state) {
  CTallyrollDlg& d = ShippedDialog();
  std::string report;
  int blocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!report.empty()) RemoveFile(report);
    SelectPositions(d, 1, 6);
    Analyses analyses(d.views());
    state.ResumeTiming();
    if (analyses.RunBestSelectionAnalysis(&report) != 1) state.SkipWithError("run failed");
    state.PauseTiming();
    const auto bytes = ReadFileBytes(report);
    blocks = 0;
    if (bytes) {
      for (char c : *bytes) blocks += c == '\n';
    }
    blocks = (blocks - 1) / 4;
    state.ResumeTiming();
  }
  state.counters["evaluations"] = blocks;
}
BENCHMARK(BM_BestSelectionFromOneToSix)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyroll
