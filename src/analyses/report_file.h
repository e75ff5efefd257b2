// The report name of an analysis run, as the window and the command line ask for it, and the
// message for a copy that could not be saved where the user chose.
#pragma once

#include <optional>
#include <string>

#include "files/file_names.h"

namespace tallyroll {

class Prompter;

// ReportFilePath, saying "IDがありません" for an unknown identifier.
std::optional<std::string> ReportFilePathOrSay(unsigned report_id, const ReportKey& key,
                                               Prompter& prompter);

// "ファイルを保存できませんでした。" and the chosen name, with the reason when what stands there is
// no file that may be replaced.
std::string SaveFailureText(const std::string& destination);

}  // namespace tallyroll
