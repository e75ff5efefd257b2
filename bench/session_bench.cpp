// The analyses on the session path (what tallyroll-cli analyze and batch run), on the shipped
// history, count 340, range N - 341, base 0: the best-selection analysis from positions 1-6
// with its report kept in memory or written as the CSV file, the past-winning analysis, and
// 数列分析 (also with 順番変更).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "session/analysis_session.h"
#include "session/csv_report.h"

namespace tallyroll {
namespace {

AnalysisParams ShippedParams() {
  AnalysisParams p;
  p.count = 340;
  p.range = ShippedDrawTable().draw_count() - 341;
  p.base = 0;
  return p;
}

class CsvFileSink : public ReportSink {
 public:
  explicit CsvFileSink(CsvReport& report) : report_(report) {}
  void Write(std::string_view text) override { report_.Write(text); }

 private:
  CsvReport& report_;
};

int Blocks(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return (lines - 1) / 4;
}

// One run as a fresh command starts it: a new session (its steps built by the run).
void BM_SessionBestSelection(benchmark::State& state, bool to_file) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "tallyroll-bench-session-best.csv").string();
  int blocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AnalysisSession session(ShippedDrawTable(), ShippedParams());
    session.params().positions = MaskOfPositions({1, 2, 3, 4, 5, 6});
    StringSink memory;
    CsvReport file;
    CsvFileSink file_sink(file);
    if (to_file && !file.Open(path)) state.SkipWithError("cannot create the report");
    state.ResumeTiming();
    if (session.Run(AnalysisKind::kBestSelection, to_file ? static_cast<ReportSink&>(file_sink)
                                                          : static_cast<ReportSink&>(memory)) !=
        RunStatus::kCompleted) {
      state.SkipWithError("run failed");
    }
    if (to_file) file.Close();
    state.PauseTiming();
    if (!to_file) blocks = Blocks(memory.text());
    state.ResumeTiming();
  }
  if (!to_file) state.counters["evaluations"] = blocks;
  std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_SessionBestSelection, memory, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SessionBestSelection, csv_file, true)->Unit(benchmark::kMillisecond);

void BM_SessionPastWinning(benchmark::State& state) {
  int blocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AnalysisSession session(ShippedDrawTable(), ShippedParams());
    StringSink memory;
    state.ResumeTiming();
    session.Run(AnalysisKind::kPastWinning, memory);
    state.PauseTiming();
    blocks = Blocks(memory.text());
    state.ResumeTiming();
  }
  state.counters["evaluations"] = blocks;
}
BENCHMARK(BM_SessionPastWinning)->Unit(benchmark::kMillisecond);

void BM_SessionHitAnalysis(benchmark::State& state) {
  AnalysisSession session(ShippedDrawTable(), ShippedParams());
  for (auto _ : state) benchmark::DoNotOptimize(session.RunHitAnalysis().size());
}
BENCHMARK(BM_SessionHitAnalysis)->Unit(benchmark::kMillisecond);

// The same with 順番変更 (newest draws first, complete rows frozen).
void BM_SessionHitAnalysisOrdered(benchmark::State& state) {
  AnalysisParams params = ShippedParams();
  params.order = true;
  AnalysisSession session(ShippedDrawTable(), params);
  for (auto _ : state) benchmark::DoNotOptimize(session.RunHitAnalysis().size());
}
BENCHMARK(BM_SessionHitAnalysisOrdered)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyroll
