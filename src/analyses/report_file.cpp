/*
 * Wraps ReportFilePath so that a missing path is announced here, while the caller still receives
 * the empty optional.
 */
#include "analyses/report_file.h"

#include "platform/prompter.h"

namespace tallyroll {

std::optional<std::string> ReportFilePathOrSay(unsigned report_id, const ReportKey& key,
                                               Prompter& prompter) {
  std::optional<std::string> path = ReportFilePath(report_id, key);
  if (!path) prompter.ShowMessage("IDがありません");
  return path;
}

}  // namespace tallyroll
