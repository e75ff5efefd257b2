// The scoring core on the shipped history, count 340, range N - 341, base 0: one evaluation of
// positions 1-6 (the totals the best-selection search ranks by, and the whole table), and the
// exhaustive search of every K-subset of the 43 positions on 1..all cores.
#include <benchmark/benchmark.h>

#include <thread>

#include "bench/bench_support.h"
#include "scoring/exhaustive_search.h"
#include "scoring/step_table.h"

namespace tallyroll {
namespace {

const StepTable& ShippedSteps() {
  static const StepTable steps = [] {
    StepParams params;
    params.count = 340;
    params.width = ShippedDrawTable().draw_count() - 341;
    params.base = 0;
    return StepTable::Build(ShippedDrawTable(), params);
  }();
  return steps;
}

void BM_TotalsOfSix(benchmark::State& state) {
  const StepTable& steps = ShippedSteps();
  PositionMask six = MaskOfPositions({1, 2, 3, 4, 5, 6});
  for (auto _ : state) {
    benchmark::DoNotOptimize(six);
    benchmark::DoNotOptimize(steps.Totals(six));
  }
  state.counters["total_units"] = steps.Totals(six).total_units;
}
BENCHMARK(BM_TotalsOfSix)->Unit(benchmark::kMicrosecond);

void BM_WholeEvaluationOfSix(benchmark::State& state) {
  const StepTable& steps = ShippedSteps();
  const SequencePatterns six = SamePatternForAll(MaskOfPositions({1, 2, 3, 4, 5, 6}));
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateSelection(steps, six).TotalUnits());
}
BENCHMARK(BM_WholeEvaluationOfSix)->Unit(benchmark::kMicrosecond);

void BM_BuildSteps(benchmark::State& state) {
  StepParams params;
  params.count = 340;
  params.width = ShippedDrawTable().draw_count() - 341;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StepTable::Build(ShippedDrawTable(), params).step_count());
  }
}
BENCHMARK(BM_BuildSteps)->Unit(benchmark::kMillisecond);

// 全探索 of every K-subset of the 43 positions with state.range(1) threads.
void BM_Exhaustive(benchmark::State& state) {
  const StepTable& steps = ShippedSteps();
  ExhaustiveOptions options;
  options.k = static_cast<int>(state.range(0));
  options.threads = static_cast<int>(state.range(1));
  ExhaustiveResult result;
  for (auto _ : state) result = RunExhaustiveSearch(steps, options);
  state.counters["selections"] = static_cast<double>(result.evaluated);
  state.counters["best_units"] = result.best.empty() ? 0 : result.best[0].totals.total_units;
}
BENCHMARK(BM_Exhaustive)
    ->ArgsProduct({{6}, {1, 2, 4, 8, 16}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_Exhaustive)
    ->ArgsProduct({{7}, {1, 2, 4, 8, 16}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_Exhaustive)->Args({4, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tallyroll
