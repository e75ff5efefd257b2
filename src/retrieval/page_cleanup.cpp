/*
 * Rewrites a page line by line: CleanPage cuts the text at each line feed, CleanLine decides what
 * becomes of the line, and CleanPageFile wraps both in a read and a write of whole files.
 */
#include "retrieval/page_cleanup.h"

#include <cstdio>

#include "platform/fileio.h"

namespace tallyroll {

std::string CleanLine(std::string_view line, bool& dropped) {
  dropped = false;
  // A prefix test, so the rest of the line does not matter. The tests below compare the whole
  // line, so one with a leading blank is copied unchanged.
  if (line.substr(0, 9) == "<!DOCTYPE") {
    dropped = true;
    return {};
  }
  if (line == "<thead>") return "<tbody>";
  if (line == "<td colspan=\"5\"><br></td>") return "<td colspan=\"5\"><br/></td>";
  if (line == "<td class=\"vAM\">&nbsp;</td>") return "<td class=\"vAM\"> </td>";
  return std::string(line);
}

std::string CleanPage(std::string_view page) {
  std::string out;
  out.reserve(page.size() + page.size() / 16);
  std::size_t start = 0;
  while (start < page.size()) {
    std::size_t end = page.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? page.size() : end + 1;
    if (end == std::string_view::npos) end = page.size();
    std::string_view line = page.substr(start, end - start);
    // A carriage return counts as part of the line end only when a line feed follows; at the very
    // end of the page it stays in the text.
    if (!line.empty() && line.back() == '\r' && end < page.size()) line.remove_suffix(1);
    bool dropped = false;
    std::string cleaned = CleanLine(line, dropped);
    if (!dropped) {
      out += cleaned;
      out += "\r\n";
    }
    start = next;
  }
  return out;
}

bool CleanPageFile(const std::string& source, const std::string& destination) {
  const auto page = ReadFileBytes(source);
  if (!page) return false;
  // A working file that lives for one retrieval: a plain write is enough, into a file created
  // new at its name (never through a link left there).
  std::FILE* out = CreateFreshFile(destination);
  if (!out) return false;
  const std::string cleaned = CleanPage(*page);
  const bool written = std::fwrite(cleaned.data(), 1, cleaned.size(), out) == cleaned.size();
  // fclose comes first so that the file is closed even after a short write, and a failure to flush
  // the last bytes also gives false.
  return std::fclose(out) == 0 && written;
}

}  // namespace tallyroll
