// Start-up: reading the shipped archive, and the whole start of the main dialog up to the point
// where it is interactive (history load, counters, listings, the newest window).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/tallyroll_dlg.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/archive_reader.h"

namespace tallyroll {
namespace {

class SilentPrompter : public Prompter {
 public:
  void ShowMessage(std::string_view) override {}
  bool AskYesNo(std::string_view) override { return false; }
  std::optional<std::string> AskSaveFile(const FileDialogSpec&) override { return std::nullopt; }
  std::vector<std::string> AskOpenFiles(const FileDialogSpec&) override { return {}; }
  int RunModal(Dialog& d) override { return d.end_code(); }
};

// A temporary home holding the archive built from the shipped history.
const std::string& BenchHome() {
  static const std::string home = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "tallyroll-bench").string();
    MakeDirectories(dir);
    CopyFileBytes(ExecutableFolder() + "../loto6.arc", dir + "/loto6.arc");
    SetProgramFolder(dir);
    return ProgramFolder();
  }();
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
  SilentPrompter prompter;
  for (auto _ : state) {
    CTallyrollDlg dialog(prompter);
    dialog.ExchangeSettings(0);
    if (!dialog.Initialize()) state.SkipWithError("the main dialog did not start");
    benchmark::DoNotOptimize(dialog.draws().draw_count());
  }
}
BENCHMARK(BM_StartMainDialog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyroll
