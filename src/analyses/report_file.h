// The report name of an analysis run, as the window and the command line ask for it.
#pragma once

#include <optional>
#include <string>

#include "files/file_names.h"

namespace tallyroll {

class Prompter;

// ReportFilePath, saying "IDがありません" for an unknown identifier.
std::optional<std::string> ReportFilePathOrSay(unsigned report_id, const ReportKey& key,
                                               Prompter& prompter);

}  // namespace tallyroll
