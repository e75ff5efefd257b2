/*
 * Puts report naming and save failures into words for the user: one function shows its message
 * itself, the other returns text for the caller to show.
 */
#include "analyses/report_file.h"

#include "platform/fileio.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace tallyroll {

std::optional<std::string> ReportFilePathOrSay(unsigned report_id, const ReportKey& key,
                                               Prompter& prompter) {
  std::optional<std::string> path = ReportFilePath(report_id, key);
  // The empty optional still goes back, so callers must test it.
  if (!path) prompter.ShowMessage("IDがありません");
  return path;
}

std::string SaveFailureText(const std::string& destination) {
  return Format("ファイルを保存できませんでした。\n%s", destination.c_str()) +
         WriteRefusalNote(destination);
}

}  // namespace tallyroll
