// Start-up: reading the shipped archive, and the whole start of the main dialog up to the point
// where it is interactive (history load, counters, listings, the newest window).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/tallyroll_dlg.h"
#include "bench/bench_support.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/archive_reader.h"

namespace tallyroll {
namespace {

const std::string& BenchHome() {
  static const std::string home = ShippedHome("tallyroll-bench-startup");
  return home;
}

void BM_ReadShippedArchive(benchmark::State& state) {
  const std::string path = BenchHome() + "loto6.arc";
  for (auto _ : state) {
    ArchiveReadResult result = ReadArchiveFile(path);
    if (!result.ok()) state.SkipWithError(result.message.c_str());
    benchmark::DoNotOptimize(result.archive.table.draw_count());
  }
}
BENCHMARK(BM_ReadShippedArchive)->Unit(benchmark::kMillisecond);

void BM_StartMainDialog(benchmark::State& state) {
  BenchHome();
  QuietPrompter prompter;
  for (auto _ : state) {
    CTallyrollDlg dialog(prompter);
    dialog.LoadSettings();
    if (!dialog.Initialize()) state.SkipWithError("the main dialog did not start");
    benchmark::DoNotOptimize(dialog.draws().draw_count());
  }
}
BENCHMARK(BM_StartMainDialog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyroll
