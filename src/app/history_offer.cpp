/*
 * Gets a first archive into place, either by copying the shipped one or by building one from CSV
 * files the user picks. The user chooses between the two only when a shipped archive exists apart
 * from the target; otherwise import is the sole offer. The bool handed back tells the caller
 * whether reading the archive again is worthwhile.
 */
#include "app/history_offer.h"

#include "importer/history_import.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"

namespace tallyroll {
namespace {

constexpr char kChoiceQuestion[] =
    "当選番号の履歴を用意しますか?\n"
    "はい: 同梱の履歴から始めます\n"
    "いいえ: 履歴ファイル (CSV) を取り込みます\n"
    "キャンセル: 終了します";
constexpr char kImportQuestion[] = "履歴ファイル (CSV) を取り込みますか?";

bool CopyShipped(Prompter& prompter, const std::string& from, const std::string& to) {
  const auto bytes = ReadFileBytes(from);
  // An unreadable source and a failed write end in the same message.
  if (bytes && WriteFileAtomically(to, *bytes)) return true;
  prompter.ShowMessage("同梱の履歴を " + to + " に書き込めませんでした。");
  return false;
}

bool ImportFiles(Prompter& prompter, const std::string& to) {
  FileDialogSpec spec;
  spec.default_extension = "csv";
  spec.filters = {{"CSV ファイル (*.csv)", "*.csv"}, {"すべてのファイル (*.*)", "*"}};
  const std::vector<std::string> files = prompter.AskOpenFiles(spec);
  // Closing the file dialog without a choice counts as a refusal and needs no message.
  if (files.empty()) return false;
  const ImportResult result = ImportHistoryToNewArchive(files, to);
  std::string message = result.message;
  for (const std::string& note : result.notes) message += "\n" + note;
  prompter.ShowMessage(message);
  // The message appears on success and failure alike; only `written` says whether an archive now
  // exists.
  return result.written;
}

}  // namespace

std::string ShippedArchiveFile() {
  const std::string shipped = ShippedDataFolder() + "loto6.arc";
  // A folder of that name does not count as an archive.
  return FileExists(shipped) && !IsDirectory(shipped) ? shipped : std::string();
}

bool OfferHistory(Prompter& prompter, const std::string& archive_path) {
  const std::string shipped = ShippedArchiveFile();
  // The shipped archive may be the very file that is missing (a home in the build folder).
  if (!shipped.empty() && shipped != archive_path) {
    switch (prompter.AskYesNoCancel(kChoiceQuestion)) {
      case YesNoCancel::kYes:
        return CopyShipped(prompter, shipped, archive_path);
      case YesNoCancel::kNo:
        return ImportFiles(prompter, archive_path);
      case YesNoCancel::kCancel:
        return false;
    }
  }
  // Reached when there is nothing to copy. A no short-circuits, so the file dialog stays closed.
  return prompter.AskYesNo(kImportQuestion) && ImportFiles(prompter, archive_path);
}

}  // namespace tallyroll
