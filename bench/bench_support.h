// What the benchmarks share: a prompter that answers nothing, and the shipped history.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/draw_rows.h"
#include "store/history_csv.h"

namespace tallyroll {

class QuietPrompter : public Prompter {
 public:
  void ShowMessage(std::string_view) override {}
  bool AskYesNo(std::string_view) override { return false; }
  std::optional<std::string> AskSaveFile(const FileDialogSpec&) override { return std::nullopt; }
  std::vector<std::string> AskOpenFiles(const FileDialogSpec&) override { return {}; }
  int RunModal(Dialog& d) override { return d.end_code(); }
};

inline std::string ShippedCsvPath() {
  return std::string(TALLYROLL_SOURCE_DIR) + "/data/loto6-history.csv";
}

// A fresh program folder named `name` in the temporary folder, holding the archive of the
// shipped history; it becomes the program folder.
inline std::string ShippedHome(const std::string& name) {
  const std::string home = (std::filesystem::temp_directory_path() / name).string();
  std::filesystem::remove_all(home);
  MakeDirectories(home);
  SetProgramFolder(home);
  ImportHistoryCsvToArchive(ShippedCsvPath(), ProgramFolder() + "loto6.arc");
  return ProgramFolder();
}

// The shipped history as a draw table, built once.
inline const DrawTable& ShippedDrawTable() {
  static const LoadedArchive archive = [] {
    const std::string text = ReadFileBytes(ShippedCsvPath()).value_or("");
    return BuildArchive(ParseHistoryCsv(text, ShippedCsvPath()).records);
  }();
  return archive.table;
}

}  // namespace tallyroll
