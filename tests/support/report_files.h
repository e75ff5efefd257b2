// Reading back what a run wrote: a file's bytes and a CSV report's lines.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

// Bytes of a file, or "<missing>".
std::string FileText(const std::string& path);
// The report's lines in UTF-8, without the CR LF.
std::vector<std::string> ReportLines(const std::string& path);

}  // namespace tallyroll
