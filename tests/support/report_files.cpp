/*
 * Reads files back for assertions, either as raw bytes or as CP932 text cut into UTF-8 lines, and
 * checks the line ends on the way.
 */
#include "support/report_files.h"

#include <gtest/gtest.h>

#include "platform/fileio.h"
#include "platform/text.h"

namespace tallyroll {

std::string FileText(const std::string& path) {
  auto bytes = ReadFileBytes(path);
  return bytes ? *bytes : std::string("<missing>");
}

std::vector<std::string> ReportLines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string text = Cp932ToUtf8(FileText(path));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // EXPECT lets the loop go on, so the unterminated rest is still returned. A missing file
    // therefore gives the single line "<missing>" and a failed check.
    EXPECT_NE(end, std::string::npos) << "a line without CR LF in " << path;
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace tallyroll
